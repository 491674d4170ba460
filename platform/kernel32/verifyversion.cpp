// VerifyVersionInfoW and VerSetConditionMask against the machine's version.
#include "kernel32/loader.h"
#include "machine/identity.h"

#include <array>

namespace {

constexpr int kConditionBits = 3;

int bitIndex(DWORD typeMask) {
  for (int i = 0; i < 8; ++i)
    if (typeMask & (1u << i)) return i;
  return -1;
}

BYTE conditionOf(ULONGLONG mask, DWORD type) {
  int index = bitIndex(type);
  return static_cast<BYTE>((mask >> (index * kConditionBits)) & 0x7);
}

bool holds(ULONGLONG have, ULONGLONG want, BYTE condition) {
  switch (condition) {
    case VER_EQUAL:
      return have == want;
    case VER_GREATER:
      return have > want;
    case VER_GREATER_EQUAL:
      return have >= want;
    case VER_LESS:
      return have < want;
    case VER_LESS_EQUAL:
      return have <= want;
    case VER_AND:
      return (have & want) == want;
    case VER_OR:
      return (have & want) != 0;
    default:
      return false;
  }
}

// Major, minor and service-pack numbers as one number, each part 16 bits.
ULONGLONG versionKey(ULONGLONG major, ULONGLONG minor, ULONGLONG spMajor, ULONGLONG spMinor, DWORD typeMask) {
  ULONGLONG key = 0;
  const std::array<std::pair<DWORD, ULONGLONG>, 4> parts = {
      {{VER_MAJORVERSION, major}, {VER_MINORVERSION, minor}, {VER_SERVICEPACKMAJOR, spMajor},
       {VER_SERVICEPACKMINOR, spMinor}}};
  for (const auto& [type, value] : parts) key = (key << 16) | ((typeMask & type) ? (value & 0xFFFF) : 0);
  return key;
}

constexpr DWORD kVersionParts = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR | VER_SERVICEPACKMINOR;

// The condition of the first version part asked.
BYTE versionCondition(ULONGLONG mask, DWORD typeMask) {
  for (DWORD type : {VER_MAJORVERSION, VER_MINORVERSION, VER_SERVICEPACKMAJOR, VER_SERVICEPACKMINOR})
    if (typeMask & type) return conditionOf(mask, type);
  return 0;
}

bool conditionsGiven(ULONGLONG mask, DWORD typeMask) {
  for (int i = 0; i < 8; ++i)
    if ((typeMask & (1u << i)) && conditionOf(mask, 1u << i) == 0) return false;
  return typeMask != 0 && (typeMask & ~0xFFu) == 0;
}

bool othersHold(const OSVERSIONINFOEXW& want, DWORD typeMask, ULONGLONG mask, const sim::OsVersion& version) {
  if ((typeMask & VER_BUILDNUMBER) && !holds(version.build, want.dwBuildNumber, conditionOf(mask, VER_BUILDNUMBER)))
    return false;
  if ((typeMask & VER_PLATFORMID) &&
      !holds(VER_PLATFORM_WIN32_NT, want.dwPlatformId, conditionOf(mask, VER_PLATFORMID)))
    return false;
  if ((typeMask & VER_SUITENAME) &&
      !holds(VER_SUITE_SINGLEUSERTS, want.wSuiteMask, conditionOf(mask, VER_SUITENAME)))
    return false;
  return !(typeMask & VER_PRODUCT_TYPE) ||
         holds(VER_NT_WORKSTATION, want.wProductType, conditionOf(mask, VER_PRODUCT_TYPE));
}

}  // namespace

using platform::loader::guarded;

extern "C" ULONGLONG WINAPI VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition) {
  for (int i = 0; i < 8; ++i) {
    if (!(TypeMask & (1u << i))) continue;
    int shift = i * kConditionBits;
    ConditionMask = (ConditionMask & ~(ULONGLONG{0x7} << shift)) | (ULONGLONG{Condition & 0x7u} << shift);
  }
  return ConditionMask;
}

extern "C" BOOL WINAPI VerifyVersionInfoW(LPOSVERSIONINFOEXW lpVersionInformation, DWORD dwTypeMask,
                                          ULONGLONG dwlConditionMask) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpVersionInformation || !conditionsGiven(dwlConditionMask, dwTypeMask)) {
      SetLastError(ERROR_BAD_ARGUMENTS);
      return FALSE;
    }
    const OSVERSIONINFOEXW& want = *lpVersionInformation;
    sim::OsVersion version = sim::osVersion();
    bool ok = othersHold(want, dwTypeMask, dwlConditionMask, version);
    if (ok && (dwTypeMask & kVersionParts)) {
      ULONGLONG have = versionKey(version.major, version.minor, 0, 0, dwTypeMask);
      ULONGLONG asked = versionKey(want.dwMajorVersion, want.dwMinorVersion, want.wServicePackMajor,
                                   want.wServicePackMinor, dwTypeMask);
      ok = holds(have, asked, versionCondition(dwlConditionMask, dwTypeMask));
    }
    if (!ok) SetLastError(ERROR_OLD_WIN_VERSION);
    return ok ? TRUE : FALSE;
  });
}
