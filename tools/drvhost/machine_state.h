// The machine a command works on, kept in a state folder between invocations.
#pragma once

#include <filesystem>
#include <string>

namespace drvhost {

// $XDG_STATE_HOME/kalpdrv, else ~/.local/state/kalpdrv.
std::filesystem::path defaultStateDir();

// A fresh machine with the folder's saved state; a folder without saved state
// gives an empty machine, and the printer descriptions kept there are put
// back into its driver folder. False with the error when the state is damaged.
bool openMachine(const std::filesystem::path& stateDir, std::string& error);
bool saveMachine(const std::filesystem::path& stateDir, std::string& error);

}  // namespace drvhost
