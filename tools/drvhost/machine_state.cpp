#include "machine_state.h"

#include <fcntl.h>
#include <sim/machine.h>
#include <sim/state.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "custom_ppd.h"

namespace drvhost {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStateFolder = "kalpdrv";
// How loadMachineState reports a folder or file that was never saved.
constexpr std::string_view kNoSavedState = ": no saved state";
constexpr char kLockFile[] = "lock";

fs::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? fs::path(value) : fs::path();
}

}  // namespace

fs::path defaultStateDir() {
  fs::path base = fromEnvironment("XDG_STATE_HOME");
  if (base.is_absolute()) return base / kStateFolder;
  fs::path home = fromEnvironment("HOME");
  if (home.empty()) return fs::path(".") / kStateFolder;
  return home / ".local" / "state" / kStateFolder;
}

bool lockState(const fs::path& stateDir, StateAccess access, std::string& error) {
  std::error_code ec;
  if (access == StateAccess::Change) {
    fs::create_directories(stateDir, ec);
  } else if (!fs::exists(stateDir, ec)) {
    return true;  // nothing saved yet to read
  }
  const fs::path lockFile = stateDir / kLockFile;
  // Held open, never closed: the lock goes with the process.
  int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  int result = fd < 0 ? -1 : 0;
  while (fd >= 0 && (result = ::flock(fd, access == StateAccess::Change ? LOCK_EX : LOCK_SH)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    error = lockFile.string() + ": cannot lock the state folder: " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  return true;
}

bool openMachine(const fs::path& stateDir, std::string& error) {
  sim::Machine::reset();
  std::string loadError;
  if (!sim::loadMachineState(stateDir, loadError) && !loadError.ends_with(kNoSavedState)) {
    error = loadError;
    return false;
  }
  if (auto failed = restoreCustomPpds(stateDir)) {
    error = *failed;
    return false;
  }
  return true;
}

bool saveMachine(const fs::path& stateDir, std::string& error) { return sim::saveMachineState(stateDir, error); }

}  // namespace drvhost
