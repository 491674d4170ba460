// The registry as a .reg text file, the format administrators know.
// Written as UTF-8 with LF line ends (Windows' own editor writes UTF-16LE with a
// BOM and CRLF); read as UTF-16LE with a BOM or UTF-8 with or without one.
#pragma once

#include <string>
#include <string_view>

#include "machine/registry_store.h"

namespace platform {

// Every key, hive by hive; the current user's key under HKEY_USERS is written
// as HKEY_CURRENT_USER. REG_SZ data that is not one terminated text is written
// as hex(1): so that it comes back byte for byte. Quoted texts escape a unit no
// line can carry as \uXXXX, a key name holding one is quoted in its section
// line, and the last line is "; end of state".
std::string writeRegFile(const RegistryTree& tree, std::u16string_view currentUser);

// Strict: the first fault fails the whole read with "<label>:<line>: <what>";
// a file not ending with the end mark with "<label>: cut short: ...". Names
// and depth keep the store's bounds, so a read never recurses without bound.
bool readRegFile(std::string_view bytes, const std::string& label, std::u16string_view currentUser,
                 RegistryTree& tree, std::string& error);

}  // namespace platform
