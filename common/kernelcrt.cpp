// The kernel-mode build's own text, code-page and last-error helpers: the
// engine offers no kernel32, so these stay inside the module, the conversions
// over the engine's Rtl* calls in the system's ANSI code page.
#ifdef KALP_KERNEL_MODE
#include <stdarg.h>
#include <stdio.h>
#include <windows.h>
#include <winddi.h>
#include <unknwn.h>

extern "C" {

int WINAPI lstrlenW(LPCWSTR pszText) {
  if (pszText == NULL) return 0;
  int cch = 0;
  while (pszText[cch] != 0) ++cch;
  return cch;
}

int WINAPI lstrlenA(LPCSTR pszText) {
  if (pszText == NULL) return 0;
  int cb = 0;
  while (pszText[cb] != 0) ++cb;
  return cb;
}

LPWSTR WINAPI lstrcpyW(LPWSTR pszTo, LPCWSTR pszFrom) {
  int i = 0;
  for (; pszFrom[i] != 0; ++i) pszTo[i] = pszFrom[i];
  pszTo[i] = 0;
  return pszTo;
}

LPSTR WINAPI lstrcpyA(LPSTR pszTo, LPCSTR pszFrom) {
  int i = 0;
  for (; pszFrom[i] != 0; ++i) pszTo[i] = pszFrom[i];
  pszTo[i] = 0;
  return pszTo;
}

LPWSTR WINAPI lstrcpynW(LPWSTR pszTo, LPCWSTR pszFrom, int cchMax) {
  if (cchMax <= 0) return pszTo;
  int i = 0;
  for (; i < cchMax - 1 && pszFrom[i] != 0; ++i) pszTo[i] = pszFrom[i];
  pszTo[i] = 0;
  return pszTo;
}

LPSTR WINAPI lstrcpynA(LPSTR pszTo, LPCSTR pszFrom, int cbMax) {
  if (cbMax <= 0) return pszTo;
  int i = 0;
  for (; i < cbMax - 1 && pszFrom[i] != 0; ++i) pszTo[i] = pszFrom[i];
  pszTo[i] = 0;
  return pszTo;
}

LPWSTR WINAPI lstrcatW(LPWSTR pszTo, LPCWSTR pszFrom) {
  lstrcpyW(pszTo + lstrlenW(pszTo), pszFrom);
  return pszTo;
}

LPSTR WINAPI lstrcatA(LPSTR pszTo, LPCSTR pszFrom) {
  lstrcpyA(pszTo + lstrlenA(pszTo), pszFrom);
  return pszTo;
}

// wsprintf's own 1024-byte bound.
int WINAPIV wsprintfA(LPSTR pszOut, LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  int cb = _vsnprintf(pszOut, 1024, pszFormat, args);
  va_end(args);
  if (cb < 0) {
    pszOut[1023] = 0;
    cb = lstrlenA(pszOut);
  }
  return cb;
}

DWORD WINAPI GetLastError(void) { return EngGetLastError(); }

void WINAPI SetLastError(DWORD dwError) { EngSetLastError(dwError); }

// Only the system's ANSI code page is known to the engine.
BOOL WINAPI IsValidCodePage(UINT uCodePage) { return uCodePage == CP_ACP; }

BOOL WINAPI IsDBCSLeadByte(BYTE bChar) {
  CHAR ach[2] = {(CHAR)bChar, 0};
  PUCHAR pch = (PUCHAR)ach;
  RtlAnsiCharToUnicodeChar(&pch);
  return pch - (PUCHAR)ach == 2;
}

int WINAPI WideCharToMultiByte(UINT uCodePage, DWORD, LPCWSTR pszWide, int cchWide, LPSTR pszMulti, int cbMulti,
                               LPCSTR, LPBOOL) {
  if (uCodePage != CP_ACP || pszWide == NULL || cbMulti < 0) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ULONG cbWide = (ULONG)(cchWide < 0 ? lstrlenW(pszWide) + 1 : cchWide) * sizeof(WCHAR);
  ULONG cbNeeded = 0;
  if (RtlUnicodeToMultiByteSize(&cbNeeded, pszWide, cbWide) < 0) return 0;
  if (cbMulti == 0) return (int)cbNeeded;
  if (cbNeeded > (ULONG)cbMulti) {
    EngSetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  ULONG cbDone = 0;
  if (RtlUnicodeToMultiByteN(pszMulti, (ULONG)cbMulti, &cbDone, pszWide, cbWide) < 0) return 0;
  return (int)cbDone;
}

int WINAPI MultiByteToWideChar(UINT uCodePage, DWORD, LPCSTR pszMulti, int cbMulti, LPWSTR pszWide, int cchWide) {
  if (uCodePage != CP_ACP || pszMulti == NULL || cchWide < 0) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ULONG cbIn = (ULONG)(cbMulti < 0 ? lstrlenA(pszMulti) + 1 : cbMulti);
  // Never more characters than bytes: the bound is the size asked for.
  if (cchWide == 0) return (int)cbIn;
  ULONG cbDone = 0;
  if (RtlMultiByteToUnicodeN(pszWide, (ULONG)cchWide * sizeof(WCHAR), &cbDone, pszMulti, cbIn) < 0) return 0;
  return (int)(cbDone / sizeof(WCHAR));
}

}  // extern "C"

// The interface ids a driver links statically.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
#endif
