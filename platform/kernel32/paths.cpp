// Well-known folders and the computer name, with the Windows buffer rules:
// success answers the length without the terminating NUL; a buffer too small
// answers the size needed with it.
#include <windows.h>

#include "machine/identity.h"
#include "machine/machine.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "internal/ansi.h"

namespace {

template <class Char>
DWORD answer(std::basic_string_view<Char> text, Char* buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = Char();
  return static_cast<DWORD>(text.size());
}

std::u16string withoutTrailingBackslash(std::u16string dir) {
  if (dir.size() > 3 && dir.back() == u'\\') dir.pop_back();
  return dir;
}

std::u16string windowsDirectory() { return withoutTrailingBackslash(sim::Machine::current().windowsDir()); }
std::u16string systemDirectory() { return withoutTrailingBackslash(sim::Machine::current().systemDir()); }

DWORD answerW(const std::u16string& text, LPWSTR buffer, DWORD size) {
  return answer<char16_t>(text, buffer, size);
}

DWORD answerA(const std::u16string& text, LPSTR buffer, DWORD size) {
  return answer<char>(platform::wideToAnsi(text), buffer, size);
}

// The name, or false with the Windows errors of the buffer's size or the
// failure a test injected.
template <class Char>
BOOL answerName(std::basic_string_view<Char> name, Char* buffer, LPDWORD nSize) {
  if (!nSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (DWORD error = sim::computerNameError()) {
    SetLastError(error);
    return FALSE;
  }
  if (*nSize <= name.size()) {
    *nSize = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *nSize = answer(name, buffer, *nSize);
  return TRUE;
}

}  // namespace

extern "C" {

DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::u16string dir = sim::Machine::current().tempDir();
  if (dir.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return answerW(dir, lpBuffer, nBufferLength);
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  std::u16string dir = sim::Machine::current().tempDir();
  if (dir.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return answerA(dir, lpBuffer, nBufferLength);
}

UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) { return answerW(windowsDirectory(), lpBuffer, uSize); }
UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) { return answerA(windowsDirectory(), lpBuffer, uSize); }
UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) { return answerW(systemDirectory(), lpBuffer, uSize); }
UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) { return answerA(systemDirectory(), lpBuffer, uSize); }

BOOL WINAPI GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize) {
  std::u16string name = sim::Machine::current().computerName();
  return answerName<char16_t>(name, lpBuffer, nSize);
}

BOOL WINAPI GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) {
  std::string name = platform::wideToAnsi(sim::Machine::current().computerName());
  return answerName<char>(name, lpBuffer, nSize);
}

}  // extern "C"
