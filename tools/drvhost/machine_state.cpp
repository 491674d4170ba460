#include "machine_state.h"

#include <sim/machine.h>
#include <sim/state.h>

#include <cstdlib>
#include <string_view>

#include "custom_ppd.h"

namespace drvhost {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStateFolder = "kalpdrv";
// How loadMachineState reports a folder or file that was never saved.
constexpr std::string_view kNoSavedState = ": no saved state";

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
