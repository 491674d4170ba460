#include "winspool/port.h"

#include "kernel32/file.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platform::spool {
namespace fs = std::filesystem;
namespace {

constexpr std::u16string_view kFilePort = u"FILE:";
constexpr std::u16string_view kSpoolFolder = u"spool\\PRINTERS\\";
constexpr std::u16string_view kPortFolder = u"spool\\PORTS\\";
constexpr size_t kCopyChunk = 1 << 20;
constexpr size_t kKernelCopyChunk = size_t{1} << 30;

// The machine's port settings of tests and the last completed job's bytes.
struct PortState {
  std::mutex lock;
  std::vector<std::pair<std::u16string, fs::path>> files;
  fs::path lastOutput;
  // The machine's spool folder on the host, found once: each job's file is named by us.
  fs::path spoolFolder;
};

PortState& portState() { return sim::Machine::current().part<PortState>(); }

// A printer or port name as a file name: the characters Windows refuses in names become '_'.
std::u16string fileNamed(std::u16string_view name) {
  std::u16string out(name);
  for (auto& ch : out) {
    if (ch < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(ch) != std::u16string_view::npos) ch = u'_';
  }
  return out + u".prn";
}

bool hostFileIn(const std::u16string& folder, std::u16string_view name, fs::path& file) {
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::u16string path = folder + std::u16string(name);
  if (!hostPathOf(path.c_str(), file)) return false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return true;
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The whole of `in` onto the end of a regular file inside the kernel. The
// kernel refuses such copies onto a file opened for appending, so the copy
// goes through a second descriptor placed at the end. False with error still
// ERROR_SUCCESS when nothing was copied and a plain copy must do it.
bool copyInKernel(int in, int appending, const fs::path& to, DWORD& error) {
  error = ERROR_SUCCESS;
  struct stat target {};
  if (fstat(appending, &target) != 0 || !S_ISREG(target.st_mode)) return false;
  FdCloser out{open(to.c_str(), O_WRONLY | O_CLOEXEC)};
  if (out.fd < 0 || lseek(out.fd, 0, SEEK_END) < 0) return false;
  bool copied = false;
  for (;;) {
    ssize_t n = copy_file_range(in, nullptr, out.fd, nullptr, kKernelCopyChunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return true;
    if (n < 0) {
      if (copied) error = errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
      return false;
    }
    copied = true;
  }
}

}  // namespace

bool portFileOf(const PrinterRecord& printer, fs::path& file) {
  {
    PortState& state = portState();
    std::lock_guard<std::mutex> lock(state.lock);
    for (const auto& [name, path] : state.files) {
      if (sim::equalsNoCase(name, printer.name)) {
        file = path;
        return true;
      }
    }
  }
  const std::u16string& port = printer.portName;
  sim::Machine& machine = sim::Machine::current();
  if (machine.toHostPath(port, file)) return true;
  if (sim::equalsNoCase(port, kFilePort)) return hostFileIn(machine.tempDir(), fileNamed(printer.name), file);
  if (port.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return hostFileIn(machine.systemDir() + std::u16string(kPortFolder), fileNamed(port), file);
}

void setPortFile(std::u16string_view printerName, fs::path file) {
  PortState& state = portState();
  std::lock_guard<std::mutex> lock(state.lock);
  std::erase_if(state.files, [&](const auto& entry) { return sim::equalsNoCase(entry.first, printerName); });
  if (!file.empty()) state.files.emplace_back(std::u16string(printerName), std::move(file));
}

bool spoolFileOf(DWORD jobId, fs::path& file) {
  char name[16];
  std::snprintf(name, sizeof name, "%05u.SPL", static_cast<unsigned>(jobId));
  PortState& state = portState();
  std::lock_guard<std::mutex> lock(state.lock);
  if (state.spoolFolder.empty()) {
    fs::path first;
    if (!hostFileIn(sim::Machine::current().systemDir() + std::u16string(kSpoolFolder), sim::toUtf16(name), first)) {
      return false;
    }
    state.spoolFolder = first.parent_path();
  }
  std::error_code ec;
  fs::create_directories(state.spoolFolder, ec);
  file = state.spoolFolder / name;
  return true;
}

bool appendFile(const fs::path& from, const fs::path& to, DWORD& error) {
  FdCloser in{open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    error = errorFromErrno(errno, from);
    return false;
  }
  FdCloser out{open(to.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)};
  if (out.fd < 0) {
    error = errno == EISDIR ? ERROR_ACCESS_DENIED : errorFromErrno(errno, to);
    return false;
  }
  if (copyInKernel(in.fd, out.fd, to, error)) return true;
  if (error != ERROR_SUCCESS) return false;
  // One buffer per thread for every copy: a job's delivery allocates nothing.
  static thread_local const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kCopyChunk);
  for (;;) {
    ssize_t n = read(in.fd, buffer.get(), kCopyChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ERROR_READ_FAULT;
      return false;
    }
    if (n == 0) return true;
    if (!writeAll(out.fd, buffer.get(), static_cast<size_t>(n))) {
      error = errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
      return false;
    }
  }
}

std::vector<BYTE> fileBytes(const fs::path& file) {
  std::vector<BYTE> bytes;
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return bytes;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!in) return bytes;
  bytes.resize(fs::file_size(file, ec));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  return bytes;
}

void keepLastOutput(fs::path spoolFile) {
  PortState& state = portState();
  std::lock_guard<std::mutex> lock(state.lock);
  std::error_code ec;
  if (!state.lastOutput.empty() && state.lastOutput != spoolFile) fs::remove(state.lastOutput, ec);
  state.lastOutput = std::move(spoolFile);
}

fs::path lastOutput() {
  PortState& state = portState();
  std::lock_guard<std::mutex> lock(state.lock);
  return state.lastOutput;
}

}  // namespace platform::spool
