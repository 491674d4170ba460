// A machine's saved state: a folder with one file per area (for now the
// registry as registry.reg). Errors come back as text naming the file and,
// for a damaged file, the line: "<folder>/registry.reg:12: bad value line".
#pragma once

#include <filesystem>
#include <string>

namespace sim {

// Writes every area's file into folder, creating it if needed.
bool saveMachineState(const std::filesystem::path& folder, std::string& error);

// Reads every area's file; the machine changes only if all of them read
// cleanly. A missing folder or file is the error "no saved state", not an
// empty machine: the caller decides.
bool loadMachineState(const std::filesystem::path& folder, std::string& error);

}  // namespace sim
