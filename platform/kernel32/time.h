// Calendar conversion shared by the time functions.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform {

// Milliseconds since 1970-01-01 00:00 to calendar fields, day of week included.
SYSTEMTIME systemTimeFromMs(int64_t msSinceEpoch);

}  // namespace platform
