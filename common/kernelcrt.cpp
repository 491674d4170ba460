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

size_t _wcslen_w(const WCHAR* pszText) {
  size_t cch = 0;
  while (pszText[cch] != 0) ++cch;
  return cch;
}

int _wcsncmp_w(const WCHAR* pszA, const WCHAR* pszB, size_t cchMax) {
  for (size_t i = 0; i < cchMax; ++i) {
    if (pszA[i] != pszB[i]) return pszA[i] < pszB[i] ? -1 : 1;
    if (pszA[i] == 0) return 0;
  }
  return 0;
}

int _wcscmp_w(const WCHAR* pszA, const WCHAR* pszB) { return _wcsncmp_w(pszA, pszB, (size_t)-1); }

// ASCII folding, as the runtime's "C" locale.
static int foldAscii(unsigned char ch) { return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch; }

int _strnicmp(const char* pszA, const char* pszB, size_t cbMax) {
  for (size_t i = 0; i < cbMax; ++i) {
    int iA = foldAscii((unsigned char)pszA[i]);
    int iB = foldAscii((unsigned char)pszB[i]);
    if (iA != iB) return iA - iB;
    if (iA == 0) return 0;
  }
  return 0;
}

int _stricmp(const char* pszA, const char* pszB) { return _strnicmp(pszA, pszB, (size_t)-1); }

// The runtime's multibyte conversions in the system's ANSI code page: a NULL
// destination measures; else at most count elements of whole characters, the
// terminator only when there is room; the answer leaves the terminator out.
size_t _crt_wcstombs(char* pszOut, const WCHAR* pszIn, size_t cbMax) {
  ULONG cbIn = (ULONG)(_wcslen_w(pszIn) * sizeof(WCHAR));
  ULONG cbText = 0;
  if (RtlUnicodeToMultiByteSize(&cbText, pszIn, cbIn) < 0) return (size_t)-1;
  if (pszOut == NULL) return cbText;
  ULONG cbDone = 0;
  ULONG cbRoom = cbMax > 0xFFFFFFFFu ? 0xFFFFFFFFu : (ULONG)cbMax;
  if (RtlUnicodeToMultiByteN(pszOut, cbRoom, &cbDone, pszIn, cbIn) < 0) return (size_t)-1;
  if (cbDone < cbRoom) pszOut[cbDone] = 0;
  return cbDone;
}

size_t _crt_mbstowcs(WCHAR* pszOut, const char* pszIn, size_t cchMax) {
  if (pszOut == NULL) {
    size_t cch = 0;
    for (PUCHAR pch = (PUCHAR)pszIn; *pch != 0; ++cch) RtlAnsiCharToUnicodeChar(&pch);
    return cch;
  }
  ULONG cbIn = (ULONG)lstrlenA(pszIn);
  ULONG cbRoom = cchMax > 0x7FFFFFFFu ? 0xFFFFFFFEu : (ULONG)(cchMax * sizeof(WCHAR));
  ULONG cbDone = 0;
  if (RtlMultiByteToUnicodeN(pszOut, cbRoom, &cbDone, pszIn, cbIn) < 0) return (size_t)-1;
  size_t cchDone = cbDone / sizeof(WCHAR);
  if (cchDone < cchMax) pszOut[cchDone] = 0;
  return cchDone;
}

// Drive with its colon, folder with its last '\' or '/', name, extension with
// its dot, each cut to the runtime's limits; NULL parts are skipped.
#define SPLIT_DRIVE_BYTES 3
#define SPLIT_PART_BYTES 256

static void putPathPart(char* pszOut, const char* pchPart, size_t cbPart, size_t cbLimit) {
  if (pszOut == NULL) return;
  size_t cb = cbPart < cbLimit ? cbPart : cbLimit - 1;
  for (size_t i = 0; i < cb; ++i) pszOut[i] = pchPart[i];
  pszOut[cb] = 0;
}

void _splitpath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName, char* pszExt) {
  const char* pszRest = pszPath != NULL ? pszPath : "";
  size_t cbDrive = (pszRest[0] != 0 && pszRest[1] == ':') ? 2 : 0;
  putPathPart(pszDrive, pszRest, cbDrive, SPLIT_DRIVE_BYTES);
  pszRest += cbDrive;
  size_t cbRest = (size_t)lstrlenA(pszRest);
  size_t cbDir = 0;
  for (size_t i = 0; i < cbRest; ++i) {
    if (pszRest[i] == '\\' || pszRest[i] == '/') cbDir = i + 1;
  }
  putPathPart(pszDir, pszRest, cbDir, SPLIT_PART_BYTES);
  const char* pszFile = pszRest + cbDir;
  size_t cbFile = cbRest - cbDir;
  size_t cbStem = cbFile;
  for (size_t i = 0; i < cbFile; ++i) {
    if (pszFile[i] == '.') cbStem = i;
  }
  putPathPart(pszName, pszFile, cbStem, SPLIT_PART_BYTES);
  putPathPart(pszExt, pszFile + cbStem, cbFile - cbStem, SPLIT_PART_BYTES);
}

}  // extern "C"

// The interface ids a driver links statically.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
#endif
