// The registry functions, W forms, over the machine's registry store.
#include <windows.h>

#include "advapi32/regbuffer.h"
#include "machine/registry_store.h"

using platform::registryStore;
using platform::wideView;

namespace {

// Invalid access to memory location: a NULL buffer with a size.
constexpr LSTATUS kErrorNoAccess = 998;

// The WOW64 view flags select no different tree here.
REGSAM rightsOf(REGSAM samDesired) { return samDesired & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY); }

}  // namespace

namespace platform {

LSTATUS openKey(HKEY hKey, std::u16string_view path, REGSAM samDesired, bool create, PHKEY phkResult,
                LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  HKEY result = nullptr;
  LSTATUS status = registryStore().openKey(hKey, path, rightsOf(samDesired), create, result, lpdwDisposition);
  *phkResult = status == ERROR_SUCCESS ? result : nullptr;
  return status;
}

LSTATUS setValueBytes(HKEY hKey, std::u16string_view name, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return kErrorNoAccess;
  std::vector<BYTE> data(lpData, lpData + (lpData ? cbData : 0));
  return registryStore().setValue(hKey, name, dwType, std::move(data));
}

}  // namespace platform

extern "C" LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return platform::openKey(hKey, wideView(lpSubKey), samDesired, false, phkResult, nullptr);
}

extern "C" LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                                          LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  return platform::openKey(hKey, wideView(lpSubKey), samDesired, true, phkResult, lpdwDisposition);
}

extern "C" LSTATUS WINAPI RegCloseKey(HKEY hKey) { return registryStore().closeKey(hKey); }

extern "C" LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                           LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  LSTATUS copied = ERROR_SUCCESS;
  LSTATUS status = registryStore().readValue(hKey, wideView(lpValueName), [&](DWORD type, const std::vector<BYTE>& data) {
    if (lpType) *lpType = type;
    copied = platform::copyData(data, lpData, lpcbData);
  });
  return status != ERROR_SUCCESS ? status : copied;
}

extern "C" LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                                         DWORD cbData) {
  return platform::setValueBytes(hKey, wideView(lpValueName), dwType, lpData, cbData);
}

extern "C" LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return registryStore().deleteValue(hKey, wideView(lpValueName));
}

extern "C" LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return registryStore().deleteKey(hKey, lpSubKey);
}

extern "C" LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                        LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                        PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved) return ERROR_INVALID_PARAMETER;
  std::u16string name;
  int64_t lastWriteMs = 0;
  LSTATUS status = registryStore().enumKey(hKey, dwIndex, name, lastWriteMs);
  if (status != ERROR_SUCCESS) return status;
  status = platform::copyName<char16_t>(name, lpName, lpcchName);
  if (status != ERROR_SUCCESS) return status;
  platform::clearClass(lpClass, lpcchClass);
  platform::writeFileTime(lastWriteMs, lpftLastWriteTime);
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                        LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  platform::RegValue value;
  LSTATUS status = registryStore().enumValue(hKey, dwIndex, value);
  if (status != ERROR_SUCCESS) return status;
  status = platform::copyName<char16_t>(value.name, lpValueName, lpcchValueName);
  if (status != ERROR_SUCCESS) return status;
  if (lpType) *lpType = value.type;
  return platform::copyData(value.data, lpData, lpcbData);
}
