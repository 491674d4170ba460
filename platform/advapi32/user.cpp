// GetUserName: the machine's current user, or the failure a test injected.
#include <windows.h>

#include "machine/identity.h"
#include "machine/machine.h"

#include <cstring>
#include <string>

#include "internal/ansi.h"

namespace {

// *pcbBuffer counts units including the NUL, on success and when too small.
template <class Ch>
BOOL copyUserName(std::basic_string_view<Ch> name, Ch* lpBuffer, LPDWORD pcbBuffer) {
  if (!pcbBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (DWORD error = sim::userNameError()) {
    SetLastError(error);
    return FALSE;
  }
  DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!lpBuffer || *pcbBuffer < needed) {
    *pcbBuffer = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(lpBuffer, name.data(), name.size() * sizeof(Ch));
  lpBuffer[name.size()] = Ch(0);
  *pcbBuffer = needed;
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) {
  std::u16string name = sim::Machine::current().userName();
  return copyUserName<char16_t>(name, lpBuffer, pcbBuffer);
}

extern "C" BOOL WINAPI GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer) {
  std::string name = platform::wideToAnsi(sim::Machine::current().userName());
  return copyUserName<char>(name, lpBuffer, pcbBuffer);
}
