// The machine a command works on, kept in a state folder between invocations.
#pragma once

#include <filesystem>
#include <string>

namespace drvhost {

// $XDG_STATE_HOME/kalpdrv, else ~/.local/state/kalpdrv.
std::filesystem::path defaultStateDir();

// How a command holds the state folder for its whole run: Read shares it with
// other readers, Change waits for every other command and excludes them.
enum class StateAccess { Read, Change };
// Takes the folder's lock file (flock) until the process ends; Change creates
// the folder first. False with the error when the lock cannot be had.
bool lockState(const std::filesystem::path& stateDir, StateAccess access, std::string& error);

// A fresh machine with the folder's saved state; a folder without saved state
// gives an empty machine, and the printer descriptions kept there are put
// back into its driver folder. False with the error when the state is damaged.
bool openMachine(const std::filesystem::path& stateDir, std::string& error);
bool saveMachine(const std::filesystem::path& stateDir, std::string& error);

}  // namespace drvhost
