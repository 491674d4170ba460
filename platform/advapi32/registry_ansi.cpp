// The registry functions, A forms: names and string data pass through the
// machine's ANSI code page; the store keeps UTF-16.
#include <windows.h>

#include "advapi32/regbuffer.h"
#include "internal/ansi.h"
#include "machine/registry_store.h"

using platform::ansiToWide;
using platform::registryStore;

namespace {

std::vector<BYTE> bytesOf(std::string_view text) { return std::vector<BYTE>(text.begin(), text.end()); }

std::vector<BYTE> bytesOf(std::u16string_view text) {
  std::vector<BYTE> out(text.size() * sizeof(char16_t));
  std::memcpy(out.data(), text.data(), out.size());
  return out;
}

// Stored UTF-16 string data as ANSI bytes; a stray odd byte is dropped.
std::vector<BYTE> toAnsiData(const std::vector<BYTE>& data) {
  std::u16string wide(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(wide.data(), data.data(), wide.size() * sizeof(char16_t));
  return bytesOf(platform::wideToAnsi(wide));
}

}  // namespace

extern "C" LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return platform::openKey(hKey, ansiToWide(lpSubKey), samDesired, false, phkResult, nullptr);
}

extern "C" LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                                          LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  return platform::openKey(hKey, ansiToWide(lpSubKey), samDesired, true, phkResult, lpdwDisposition);
}

extern "C" LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                           LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  LSTATUS status = registryStore().queryValue(hKey, ansiToWide(lpValueName), type, data);
  if (status != ERROR_SUCCESS) return status;
  if (lpType) *lpType = type;
  if (platform::isStringType(type)) data = toAnsiData(data);
  return platform::copyData(data, lpData, lpcbData);
}

extern "C" LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                                         DWORD cbData) {
  std::u16string name = ansiToWide(lpValueName);
  if (!platform::isStringType(dwType) || !lpData) {
    return platform::setValueBytes(hKey, name, dwType, lpData, cbData);
  }
  std::vector<BYTE> wide = bytesOf(ansiToWide(std::string_view(reinterpret_cast<const char*>(lpData), cbData)));
  return platform::setValueBytes(hKey, name, dwType, wide.data(), static_cast<DWORD>(wide.size()));
}

extern "C" LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return registryStore().deleteValue(hKey, ansiToWide(lpValueName));
}

extern "C" LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return registryStore().deleteKey(hKey, ansiToWide(lpSubKey));
}

extern "C" LSTATUS WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                                        LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                                        PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved) return ERROR_INVALID_PARAMETER;
  std::u16string name;
  int64_t lastWriteMs = 0;
  LSTATUS status = registryStore().enumKey(hKey, dwIndex, name, lastWriteMs);
  if (status != ERROR_SUCCESS) return status;
  std::string ansi = platform::wideToAnsi(name);
  status = platform::copyName<char>(ansi, lpName, lpcchName);
  if (status != ERROR_SUCCESS) return status;
  platform::clearClass(lpClass, lpcchClass);
  platform::writeFileTime(lastWriteMs, lpftLastWriteTime);
  return ERROR_SUCCESS;
}
