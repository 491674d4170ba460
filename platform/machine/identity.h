// Failures of the machine's user and computer names, and the version of
// Windows it reports. Per machine: Machine::reset restores the defaults.
// The names themselves are Machine::userName() and computerName().
#pragma once

#include <cstdint>

namespace sim {

// While not 0, GetUserNameA/W fail with this last error.
void setUserNameError(uint32_t error);
uint32_t userNameError();
// While not 0, GetComputerNameA/W fail with this last error.
void setComputerNameError(uint32_t error);
uint32_t computerNameError();

struct OsVersion {
  uint32_t major = 10;
  uint32_t minor = 0;
  uint32_t build = 19045;
};

OsVersion osVersion();
void setOsVersion(const OsVersion& version);

}  // namespace sim
