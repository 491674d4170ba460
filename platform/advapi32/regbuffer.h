// Buffer rules shared by the W and A forms of the registry functions.
#pragma once

#include <windows.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

// Shared by both forms: open or create a key; store a value's bytes as given.
LSTATUS openKey(HKEY hKey, std::u16string_view path, REGSAM samDesired, bool create, PHKEY phkResult,
                LPDWORD lpdwDisposition);
LSTATUS setValueBytes(HKEY hKey, std::u16string_view name, DWORD dwType, const BYTE* lpData, DWORD cbData);

// NULL names the same as "": the default value, or the key itself.
inline std::u16string_view wideView(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// The data-size contract of RegQueryValueEx and RegEnumValue: no buffer gives
// the size; a short one gives ERROR_MORE_DATA and the size needed.
inline LSTATUS copyData(const std::vector<BYTE>& data, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpcbData) return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(data.size());
  if (lpData && *lpcbData < needed) {
    *lpcbData = needed;
    return ERROR_MORE_DATA;
  }
  if (lpData && needed) std::memcpy(lpData, data.data(), needed);
  *lpcbData = needed;
  return ERROR_SUCCESS;
}

// A name into a buffer of *lpcch characters including the NUL; on success
// *lpcch is the length without it. Too small leaves *lpcch as it was.
template <class Ch>
LSTATUS copyName(std::basic_string_view<Ch> name, Ch* buffer, LPDWORD lpcch) {
  if (name.size() + 1 > *lpcch) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size() * sizeof(Ch));
  buffer[name.size()] = Ch(0);
  *lpcch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

inline bool isStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

inline void writeFileTime(int64_t utcMs, PFILETIME lpft) {
  if (!lpft) return;
  constexpr int64_t kEpochDeltaMs = 11644473600000LL;  // 1601-01-01 to 1970-01-01
  uint64_t ticks = static_cast<uint64_t>(utcMs + kEpochDeltaMs) * 10000ULL;
  lpft->dwLowDateTime = static_cast<DWORD>(ticks);
  lpft->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

// An empty class: the registry keeps none.
template <class Ch>
void clearClass(Ch* lpClass, LPDWORD lpcchClass) {
  if (!lpcchClass) return;
  if (lpClass && *lpcchClass > 0) lpClass[0] = Ch(0);
  *lpcchClass = 0;
}

}  // namespace platform
