// CreateFile and the calls on open files and on paths. Each open is its own
// host descriptor (its own file pointer, as each Windows handle has); the
// process's opens of one host file are matched by device and inode to enforce
// the share modes.
#include "kernel32/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/machine.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "internal/ansi.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

struct OpenFiles {
  std::mutex lock;
  std::multimap<std::pair<dev_t, ino_t>, const FileObject*> opens;
};

OpenFiles& openFiles() {
  static Immortal<OpenFiles> instance;
  return instance.get();
}

DWORD accessBits(DWORD desired) {
  DWORD bits = 0;
  if (desired & (GENERIC_READ | GENERIC_EXECUTE | GENERIC_ALL)) bits |= GENERIC_READ;
  if (desired & (GENERIC_WRITE | GENERIC_ALL)) bits |= GENERIC_WRITE;
  return bits;
}

// Whether an open with (access, share) may coexist with an open handle: each
// side's share mode must allow the other side's access.
// An open without data access takes no part in sharing.
bool compatible(DWORD access, DWORD share, const FileObject& open) {
  if (!access || !open.access()) return true;
  auto allows = [](DWORD shareMode, DWORD wanted) {
    return (!(wanted & GENERIC_READ) || (shareMode & FILE_SHARE_READ)) &&
           (!(wanted & GENERIC_WRITE) || (shareMode & FILE_SHARE_WRITE));
  };
  return allows(open.share(), access) && allows(share, open.access());
}

// Registers the open unless it conflicts with an open handle of the same file.
std::shared_ptr<FileObject> admit(int fd, DWORD access, DWORD share, const struct stat& st, fs::path deleteOnClose) {
  auto& files = openFiles();
  std::lock_guard<std::mutex> lock(files.lock);
  auto key = std::make_pair(st.st_dev, st.st_ino);
  for (auto [it, end] = files.opens.equal_range(key); it != end; ++it) {
    if (!compatible(access, share, *it->second)) return nullptr;
  }
  auto file = std::make_shared<FileObject>(fd, access, share, st.st_dev, st.st_ino, std::move(deleteOnClose));
  files.opens.emplace(key, file.get());
  return file;
}

// Whether every open handle of the file lets it be deleted.
bool deletable(const struct stat& st) {
  auto& files = openFiles();
  std::lock_guard<std::mutex> lock(files.lock);
  for (auto [it, end] = files.opens.equal_range({st.st_dev, st.st_ino}); it != end; ++it) {
    if (it->second->access() && !(it->second->share() & FILE_SHARE_DELETE)) return false;
  }
  return true;
}

bool isInvalidNameChar(char16_t ch) { return ch < 32 || std::u16string_view(u"<>\"|?*").find(ch) != std::u16string_view::npos; }

bool fail(DWORD error) {
  SetLastError(error);
  return false;
}

struct Opened {
  int fd = -1;
  bool existed = false;
};

// Opens per the disposition; a file that must exist or may be created.
bool openHost(const fs::path& host, int flags, DWORD disposition, Opened& out) {
  const char* path = host.c_str();
  bool mayCreate = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  if (!mayCreate) {
    out.fd = open(path, flags);
    out.existed = true;
    return out.fd >= 0;
  }
  out.fd = open(path, flags | O_CREAT | O_EXCL, 0666);
  if (out.fd >= 0 || errno != EEXIST || disposition == CREATE_NEW) return out.fd >= 0;
  out.fd = open(path, flags);
  out.existed = true;
  if (out.fd >= 0 || errno != ENOENT) return out.fd >= 0;
  // A dangling link, or a file deleted meanwhile: create through it as Windows would.
  out.fd = open(path, flags | O_CREAT, 0666);
  out.existed = false;
  return out.fd >= 0;
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

FileObject::FileObject(int fd, DWORD access, DWORD share, dev_t device, ino_t inode, fs::path deleteOnClose)
    : m_fd(fd), m_access(access), m_share(share), m_device(device), m_inode(inode),
      m_deleteOnClose(std::move(deleteOnClose)) {}

FileObject::~FileObject() {
  {
    auto& files = openFiles();
    std::lock_guard<std::mutex> lock(files.lock);
    for (auto [it, end] = files.opens.equal_range({m_device, m_inode}); it != end; ++it) {
      if (it->second == this) {
        files.opens.erase(it);
        break;
      }
    }
  }
  if (!m_deleteOnClose.empty()) unlink(m_deleteOnClose.c_str());
  close(m_fd);
}

bool hostPathOf(LPCWSTR winPath, fs::path& hostPath) {
  if (!winPath) return fail(ERROR_PATH_NOT_FOUND);
  std::u16string_view path(winPath);
  // Without the long-path prefix, Windows refuses MAX_PATH and longer as a path it cannot find.
  if (path.empty() || path.size() >= MAX_PATH) return fail(ERROR_PATH_NOT_FOUND);
  for (size_t i = 0; i < path.size(); ++i) {
    if (isInvalidNameChar(path[i]) || (path[i] == u':' && i != 1)) return fail(ERROR_INVALID_NAME);
  }
  if (!sim::Machine::current().toHostPath(path, hostPath)) return fail(ERROR_PATH_NOT_FOUND);
  return true;
}

DWORD errorFromErrno(int error, const fs::path& hostPath) {
  switch (error) {
    case ENOENT: {
      std::error_code ec;
      return fs::is_directory(hostPath.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ELOOP:
      return ERROR_CANT_ACCESS_FILE;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

}  // namespace platform

using platform::FileObject;
namespace fs = std::filesystem;

namespace {

HANDLE createFile(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes) {
  DWORD access = platform::accessBits(dwDesiredAccess);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
      (dwCreationDisposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  fs::path host;
  if (!platform::hostPathOf(lpFileName, host)) return INVALID_HANDLE_VALUE;

  int flags = O_CLOEXEC;
  if (access == (GENERIC_READ | GENERIC_WRITE)) flags |= O_RDWR;
  else if (access == GENERIC_WRITE) flags |= O_WRONLY;
  else flags |= O_RDONLY;
  // Refusing a link at the last component keeps a planted link from redirecting the open.
  if (dwFlagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) flags |= O_NOFOLLOW;

  platform::Opened opened;
  if (!platform::openHost(host, flags, dwCreationDisposition, opened)) {
    DWORD error = errno == EISDIR ? ERROR_ACCESS_DENIED : platform::errorFromErrno(errno, host);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  platform::FdCloser guard{opened.fd};
  struct stat st {};
  if (fstat(opened.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);  // folders and devices are not files here
    return INVALID_HANDLE_VALUE;
  }
  fs::path deleteOnClose = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) ? host : fs::path();
  auto file = platform::admit(opened.fd, access, dwShareMode, st, std::move(deleteOnClose));
  if (!file) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  guard.fd = -1;  // the file object owns it now
  bool truncate = dwCreationDisposition == TRUNCATE_EXISTING || dwCreationDisposition == CREATE_ALWAYS;
  if (truncate && opened.existed && ftruncate(opened.fd, 0) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  bool reportExisting = opened.existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return platform::insertHandle(std::move(file));
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
  return createFile(lpFileName, dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes);
}

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string wide = platform::ansiToWide(lpFileName);
  return CreateFileW(wide.c_str(), dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition,
                     dwFlagsAndAttributes, hTemplateFile);
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto file = platform::handleAs<FileObject>(hFile);
  if (!file) return FALSE;
  if (lpOverlapped || (!lpBuffer && nNumberOfBytesToRead)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->canRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  auto* out = static_cast<char*>(lpBuffer);
  while (done < nNumberOfBytesToRead) {
    ssize_t n = read(file->fd(), out + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ERROR_READ_FAULT);
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with fewer bytes
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto file = platform::handleAs<FileObject>(hFile);
  if (!file) return FALSE;
  if (lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  const auto* in = static_cast<const char*>(lpBuffer);
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = write(file->fd(), in + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(n < 0 && errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  auto file = platform::handleAs<FileObject>(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  int64_t distance = lpDistanceToMoveHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                                static_cast<uint32_t>(lDistanceToMove))
                         : int64_t{lDistanceToMove};
  int64_t base = 0;
  if (dwMoveMethod == FILE_CURRENT) {
    base = lseek(file->fd(), 0, SEEK_CUR);
  } else if (dwMoveMethod == FILE_END) {
    struct stat st {};
    base = fstat(file->fd(), &st) == 0 ? st.st_size : -1;
  } else if (dwMoveMethod != FILE_BEGIN) {
    base = -1;
  }
  if (base < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t position = base + distance;
  if (position < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without the high part the answer must fit in 32 bits.
  if (!lpDistanceToMoveHigh && position > 0xFFFFFFFFLL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(file->fd(), position, SEEK_SET) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(position >> 32);
  SetLastError(NO_ERROR);  // lets the caller tell a low part of 0xFFFFFFFF from a failure
  return static_cast<DWORD>(position);
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  auto file = platform::handleAs<FileObject>(hFile);
  struct stat st {};
  if (!file || fstat(file->fd(), &st) != 0) {
    if (file) SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<uint64_t>(st.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

namespace {

// 100-nanosecond intervals since 1601-01-01, as Windows counts file times.
FILETIME fileTimeOf(const struct timespec& at) {
  constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
  uint64_t ticks = static_cast<uint64_t>(at.tv_sec + kSecondsFrom1601To1970) * 10000000u +
                   static_cast<uint64_t>(at.tv_nsec) / 100u;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
  auto file = platform::handleAs<FileObject>(hFile);
  if (!file) return FALSE;
  if (!lpFileInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat st {};
  if (fstat(file->fd(), &st) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  info.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  info.ftCreationTime = fileTimeOf(st.st_ctim);
  info.ftLastAccessTime = fileTimeOf(st.st_atim);
  info.ftLastWriteTime = fileTimeOf(st.st_mtim);
  info.dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
  auto size = static_cast<uint64_t>(st.st_size);
  info.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  info.nFileSizeLow = static_cast<DWORD>(size);
  info.nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
  auto index = static_cast<uint64_t>(st.st_ino);
  info.nFileIndexHigh = static_cast<DWORD>(index >> 32);
  info.nFileIndexLow = static_cast<DWORD>(index);
  *lpFileInformation = info;
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  auto file = platform::handleAs<FileObject>(hFile);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (fsync(file->fd()) != 0) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  fs::path host;
  if (!platform::hostPathOf(lpFileName, host)) return FALSE;
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0) {
    SetLastError(platform::errorFromErrno(errno, host));
    return FALSE;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!S_ISLNK(st.st_mode) && !platform::deletable(st)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (unlink(host.c_str()) != 0) {
    SetLastError(platform::errorFromErrno(errno, host));
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return DeleteFileW(platform::ansiToWide(lpFileName).c_str());
}

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  fs::path host;
  if (!platform::hostPathOf(lpFileName, host)) return INVALID_FILE_ATTRIBUTES;
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0) {
    SetLastError(platform::errorFromErrno(errno, host));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISLNK(st.st_mode)) {
    attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    struct stat target {};
    if (stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else if (S_ISDIR(st.st_mode)) {
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  }
  return attributes;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return GetFileAttributesW(platform::ansiToWide(lpFileName).c_str());
}

BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/) {
  fs::path host;
  if (!platform::hostPathOf(lpPathName, host)) return FALSE;
  if (mkdir(host.c_str(), 0777) != 0) {
    DWORD error = platform::errorFromErrno(errno, host);
    SetLastError(error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS
                 : error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND
                                                 : error);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  struct Closer {
    HANDLE handle;
    ~Closer() {
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
  };
  Closer source{CreateFileW(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
  if (source.handle == INVALID_HANDLE_VALUE) return FALSE;
  Closer target{CreateFileW(lpNewFileName, GENERIC_WRITE, 0, nullptr, bFailIfExists ? CREATE_NEW : CREATE_ALWAYS, 0,
                            nullptr)};
  if (target.handle == INVALID_HANDLE_VALUE) return FALSE;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(source.handle, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return FALSE;
    if (read == 0) break;
    DWORD written = 0;
    if (!WriteFile(target.handle, buffer.data(), read, &written, nullptr)) return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // extern "C"
