#include <fcntl.h>
#include <sim/machine.h>
#include <sim/state.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <system_error>
#include <vector>

#include "machine/regfile.h"
#include "machine/registry_store.h"

namespace sim {
namespace fs = std::filesystem;

namespace {

// One area of the saved state. load reads a file's bytes into a staged change;
// the changes are applied only once every area has read cleanly.
struct StatePart {
  const char* fileName;
  std::string (*save)();
  bool (*load)(const std::string& bytes, const std::string& label, std::function<void()>& apply,
               std::string& error);
};

std::string saveRegistry() {
  return platform::writeRegFile(platform::registryStore().snapshot(), Machine::current().userName());
}

bool loadRegistry(const std::string& bytes, const std::string& label, std::function<void()>& apply,
                  std::string& error) {
  auto tree = std::make_shared<platform::RegistryTree>();
  if (!platform::readRegFile(bytes, label, Machine::current().userName(), *tree, error)) return false;
  apply = [tree] {
    tree->stamp(Machine::current().utcNowMs());
    platform::registryStore().replace(std::move(*tree));
  };
  return true;
}

constexpr StatePart kParts[] = {
    {"registry.reg", saveRegistry, loadRegistry},
};

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string failure(const fs::path& file, const std::string& what) { return file.string() + ": " + what; }
std::string failure(const fs::path& file, const char* what, int err) {
  return failure(file, std::string(what) + ": " + std::strerror(err));
}

// Why a file found in the state folder is not one to use, or "" when it is.
std::string refusal(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "is a symbolic link: refused";
  if (S_ISDIR(st.st_mode)) return "is a folder: refused";
  if (!S_ISREG(st.st_mode)) return "is not a regular file: refused";
  if (st.st_nlink > 1) return "has another hard link: refused";
  return {};
}

bool writeAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A name no other save uses; O_EXCL makes sure, and a name in the way is skipped.
int createTemporary(const fs::path& file, fs::path& temp) {
  static std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
    temp = file;
    temp += suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The rename reaches the disk with the folder's own entry list.
void syncFolder(const fs::path& folder) {
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace

bool readStateFile(const fs::path& file, std::string& bytes, std::string& error) {
  // O_NONBLOCK: a fifo planted at the name must not hang the open.
  Fd in{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    int err = errno;
    if (err == ENOENT) error = failure(file, "no saved state");
    else if (err == ELOOP) error = failure(file, "is a symbolic link: refused");
    else error = failure(file, "cannot read", err);
    return false;
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) {
    error = failure(file, "cannot read", errno);
    return false;
  }
  if (std::string why = refusal(st); !why.empty()) {
    error = failure(file, why);
    return false;
  }
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = failure(file, "cannot read", errno);
      return false;
    }
    if (n == 0) return true;
    bytes.append(buf, static_cast<size_t>(n));
  }
}

bool writeStateFile(const fs::path& file, const std::string& bytes, std::string& error) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0) {
    if (std::string why = refusal(st); !why.empty()) {
      error = failure(file, why);
      return false;
    }
  }
  fs::path temp;
  Fd out{createTemporary(file, temp)};
  if (out.fd < 0) {
    error = failure(file, "cannot write", errno);
    return false;
  }
  bool written = writeAll(out.fd, bytes) && ::fsync(out.fd) == 0;
  int err = errno;
  written = ::close(out.fd) == 0 && written;
  out.fd = -1;
  if (written && ::rename(temp.c_str(), file.c_str()) == 0) {
    syncFolder(file.parent_path());
    return true;
  }
  if (!written) errno = err;
  error = failure(file, "cannot write", errno ? errno : EIO);
  ::unlink(temp.c_str());
  return false;
}

bool saveMachineState(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot create folder: " + ec.message();
    return false;
  }
  for (const auto& part : kParts) {
    if (!writeStateFile(folder / part.fileName, part.save(), error)) return false;
  }
  return true;
}

bool loadMachineState(const fs::path& folder, std::string& error) {
  std::error_code ec;
  auto status = fs::status(folder, ec);
  if (!fs::exists(status)) {
    error = folder.string() + ": no saved state";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = folder.string() + ": not a folder";
    return false;
  }
  std::vector<std::function<void()>> staged;
  for (const auto& part : kParts) {
    fs::path file = folder / part.fileName;
    std::string bytes;
    if (!readStateFile(file, bytes, error)) return false;
    std::function<void()> apply;
    if (!part.load(bytes, file.string(), apply, error)) return false;
    staged.push_back(std::move(apply));
  }
  for (auto& apply : staged) apply();
  return true;
}

}  // namespace sim
