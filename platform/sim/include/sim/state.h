// A machine's saved state: a folder with one file per area (for now the
// registry as registry.reg). Errors come back as text naming the file and,
// for a damaged file, the line: "<folder>/registry.reg:12: bad value line".
#pragma once

#include <filesystem>
#include <string>

namespace sim {

// Writes every area's file into folder, creating it if needed, each through
// writeStateFile.
bool saveMachineState(const std::filesystem::path& folder, std::string& error);

// Reads every area's file through readStateFile; the machine changes only if
// all of them read cleanly. A missing folder or file is the error "no saved
// state", not an empty machine: the caller decides.
bool loadMachineState(const std::filesystem::path& folder, std::string& error);

// A file the state folder holds, read without following a link: a link, a
// file with another hard link or anything but a regular file is refused.
// A missing file is the error "<file>: no saved state".
bool readStateFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

// Replaces file whole: the bytes go to a temporary file of its own beside it
// (created exclusively, never through a link), reach the disk, and are renamed
// over it, so a crash or a full disk leaves the old file as it was. A link or
// a hard-linked file found at file is refused and left alone.
bool writeStateFile(const std::filesystem::path& file, const std::string& bytes, std::string& error);

}  // namespace sim
