// GetVersionEx: the version of Windows the machine reports, on an NT
// platform. The record's size tells which of the four forms the caller has.
#include <windows.h>

#include "machine/identity.h"

#include <algorithm>
#include <iterator>
#include <cstddef>

static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOW) == 276);
static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOEXW) == 284);
static_assert(offsetof(OSVERSIONINFOEXW, wServicePackMajor) == 276);

namespace {

// No service pack: szCSDVersion is empty, as on current Windows.
template <class Info, class InfoEx>
BOOL fillVersion(Info* info) {
  if (!info) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(Info) && size != sizeof(InfoEx)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  sim::OsVersion version = sim::osVersion();
  info->dwMajorVersion = version.major;
  info->dwMinorVersion = version.minor;
  info->dwBuildNumber = version.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), 0);
  if (size == sizeof(InfoEx)) {
    auto* ex = reinterpret_cast<InfoEx*>(info);
    ex->wServicePackMajor = 0;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  return fillVersion<OSVERSIONINFOW, OSVERSIONINFOEXW>(lpVersionInformation);
}

extern "C" BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  return fillVersion<OSVERSIONINFOA, OSVERSIONINFOEXA>(lpVersionInformation);
}
