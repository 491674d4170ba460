// File mappings over mmap. A mapping holds its own descriptor of the file, and
// a view holds the pages, so each outlives the handles it was made from, as on
// Windows. Names of mappings are not shared between calls here.
#include <windows.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "internal/ansi.h"
#include "kernel32/file.h"
#include "kernel32/handles.h"

namespace {

constexpr uint64_t kAllocationGranularity = 64 * 1024;

class MappingObject : public platform::KernelObject {
 public:
  MappingObject(int fd, uint64_t size, DWORD protect) : m_fd(fd), m_size(size), m_protect(protect) {}
  ~MappingObject() override { close(m_fd); }
  MappingObject(const MappingObject&) = delete;
  MappingObject& operator=(const MappingObject&) = delete;

  int fd() const { return m_fd; }
  uint64_t size() const { return m_size; }
  DWORD protect() const { return m_protect; }

 private:
  int m_fd;
  uint64_t m_size;
  DWORD m_protect;
};

struct Views {
  std::mutex lock;
  std::unordered_map<const void*, size_t> lengths;
};

Views& views() {
  static platform::Immortal<Views> instance;
  return instance.get();
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

bool protectAllowed(DWORD protect, const platform::FileObject& file) {
  if (protect == PAGE_READWRITE) return file.canRead() && file.canWrite();
  return file.canRead();
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES /*lpFileMappingAttributes*/, DWORD flProtect,
                                 DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR /*lpName*/) {
  DWORD protect = flProtect & 0xFF;  // section attributes in the high bits do not matter here
  if (protect != PAGE_READONLY && protect != PAGE_WRITECOPY && protect != PAGE_READWRITE) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  // Mappings backed by the paging file are not supported.
  if (hFile == INVALID_HANDLE_VALUE) return fail(ERROR_INVALID_PARAMETER);
  auto file = platform::handleAs<platform::FileObject>(hFile);
  if (!file) return nullptr;
  if (!protectAllowed(protect, *file)) return fail(ERROR_ACCESS_DENIED);
  struct stat st {};
  if (fstat(file->fd(), &st) != 0) return fail(ERROR_ACCESS_DENIED);
  auto fileSize = static_cast<uint64_t>(st.st_size);
  uint64_t size = (uint64_t{dwMaximumSizeHigh} << 32) | dwMaximumSizeLow;
  if (size == 0) {
    if (fileSize == 0) return fail(ERROR_FILE_INVALID);
    size = fileSize;
  } else if (size > fileSize) {
    // Only a writable mapping may extend its file.
    if (protect != PAGE_READWRITE) return fail(ERROR_NOT_ENOUGH_MEMORY);
    if (ftruncate(file->fd(), static_cast<off_t>(size)) != 0) return fail(ERROR_DISK_FULL);
  }
  int fd = fcntl(file->fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return fail(ERROR_TOO_MANY_OPEN_FILES);
  return platform::insertHandle(std::make_shared<MappingObject>(fd, size, protect));
}

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,
                                 DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName) {
  std::u16string name = platform::ansiToWide(lpName);
  return CreateFileMappingW(hFile, lpFileMappingAttributes, flProtect, dwMaximumSizeHigh, dwMaximumSizeLow,
                            lpName ? name.c_str() : nullptr);
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  auto mapping = platform::handleAs<MappingObject>(hFileMappingObject);
  if (!mapping) return nullptr;
  int prot = 0;
  int kind = MAP_PRIVATE;
  if (dwDesiredAccess & FILE_MAP_WRITE) {
    if (mapping->protect() != PAGE_READWRITE) return fail(ERROR_ACCESS_DENIED);
    prot = PROT_READ | PROT_WRITE;
    kind = MAP_SHARED;
  } else if (dwDesiredAccess & FILE_MAP_COPY) {
    prot = PROT_READ | PROT_WRITE;  // writes stay in this view
  } else if (dwDesiredAccess & FILE_MAP_READ) {
    prot = PROT_READ;
  } else {
    return fail(ERROR_INVALID_PARAMETER);
  }
  uint64_t offset = (uint64_t{dwFileOffsetHigh} << 32) | dwFileOffsetLow;
  if (offset % kAllocationGranularity != 0) return fail(ERROR_MAPPED_ALIGNMENT);
  if (offset >= mapping->size() || dwNumberOfBytesToMap > mapping->size() - offset) return fail(ERROR_ACCESS_DENIED);
  size_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : static_cast<size_t>(mapping->size() - offset);
  void* base = mmap(nullptr, length, prot, kind, mapping->fd(), static_cast<off_t>(offset));
  if (base == MAP_FAILED) return fail(ERROR_NOT_ENOUGH_MEMORY);
  auto& v = views();
  std::lock_guard<std::mutex> lock(v.lock);
  v.lengths.emplace(base, length);
  return base;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
  size_t length = 0;
  {
    auto& v = views();
    std::lock_guard<std::mutex> lock(v.lock);
    auto it = v.lengths.find(lpBaseAddress);
    if (it == v.lengths.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    length = it->second;
    v.lengths.erase(it);
  }
  munmap(const_cast<void*>(lpBaseAddress), length);
  return TRUE;
}

}  // extern "C"
