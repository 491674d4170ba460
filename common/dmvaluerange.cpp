#include "common/dmvaluerange.h"

#include "common/debuglog.h"
#include "common/dmnames.h"

static const CHAR kDbgSource[] = "dmvaluerange";
static const CHAR kMsgOutOfRange[] = "%s(%ld) is outside its range and left out.\n";

namespace {

// Plain byte loops: the kernel-mode build links no C runtime for these.
BOOL equalsAscii(LPCSTR psz, LPCSTR pszWanted) {
  for (; *psz && *psz == *pszWanted; ++psz, ++pszWanted) {
  }
  return *psz == *pszWanted;
}

BOOL startsWithAscii(LPCSTR psz, LPCSTR pszPrefix) {
  for (; *pszPrefix; ++psz, ++pszPrefix) {
    if (*psz != *pszPrefix) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL isStartPrintTimeInRange(DWORD dwValue) {
  return (dwValue >> 8) <= DMRANGE_START_TIME_MAX_HOUR && (dwValue & 0xFF) <= DMRANGE_START_TIME_MAX_MINUTE;
}

BOOL isColorDensityInRange(LONG lValue) { return lValue >= DMRANGE_DENSITY_MIN && lValue <= DMRANGE_DENSITY_MAX; }

BOOL isDmValueInRange(LPCSTR pszKeyword, LONG lValue) {
  if (!pszKeyword) return TRUE;
  if (equalsAscii(pszKeyword, kDmStartPrintTime)) return lValue >= 0 && isStartPrintTimeInRange((DWORD)lValue);
  if (startsWithAscii(pszKeyword, kDmColorDensityPrefix)) return isColorDensityInRange(lValue);
  return TRUE;
}

BOOL checkDmValueInRange(LPCSTR pszKeyword, LONG lValue) {
  if (isDmValueInRange(pszKeyword, lValue)) return TRUE;
  DBGLOG(DBG_ERROR, kMsgOutOfRange, pszKeyword, lValue);
  return FALSE;
}
