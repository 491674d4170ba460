// The private settings that the device takes only within a range. Values come
// from DEVMODEs that applications and older drivers pass around, so whoever
// turns one into job-control text or PostScript checks it here first.
#pragma once

#include <windows.h>

// Start of a delayed job: hour * 256 + minute.
#define DMRANGE_START_TIME_MAX_HOUR 23
#define DMRANGE_START_TIME_MAX_MINUTE 59
// Each colour density, signed.
#define DMRANGE_DENSITY_MIN (-3)
#define DMRANGE_DENSITY_MAX 3

// Whether dwValue is a start time the device can read (hour 0..23, minute 0..59).
BOOL isStartPrintTimeInRange(DWORD dwValue);
// Whether lValue is a colour density of -3..3.
BOOL isColorDensityInRange(LONG lValue);
// Whether lValue lies in pszKeyword's range; a keyword without a range takes any value.
// "$ColorDensity" (all twelve at once) is checked byte by byte through isColorDensityInRange.
BOOL isDmValueInRange(LPCSTR pszKeyword, LONG lValue);
// isDmValueInRange, logging (level 4) a value outside the range: the caller leaves it out.
BOOL checkDmValueInRange(LPCSTR pszKeyword, LONG lValue);
