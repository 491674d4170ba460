// Reads of device values through the device-communication library.
#include "model/devicelibrary.h"

#include <string.h>

#include "common/debuglog.h"

static const CHAR kDbgSource[] = "devicelibrary";

static const CHAR kKernel32[] = "KERNEL32";
static const CHAR kGetBoolean[] = "QVZADC_GetValueBoolean";
static const CHAR kGetInteger[] = "QVZADC_GetValueInteger";
static const CHAR kGetString[] = "QVZADC_GetValueString";

typedef HMODULE(WINAPI* PFN_LOADLIBRARYEXA)(LPCSTR, HANDLE, DWORD);
typedef BOOL(WINAPI* PFN_FREELIBRARY)(HMODULE);
typedef FARPROC(WINAPI* PFN_GETPROCADDRESS)(HMODULE, LPCSTR);
typedef DWORD(WINAPI* PFN_DEVICE_GETVALUE)(HANDLE hDevice, LPCSTR pszName, WORD wIndex, PVOID pOut);

struct LoaderFunctions {
  PFN_LOADLIBRARYEXA pfnLoadLibraryExA;
  PFN_FREELIBRARY pfnFreeLibrary;
  PFN_GETPROCADDRESS pfnGetProcAddress;
};

static LoaderFunctions s_loader;
static CHAR s_szLibraryPath[MAX_PATH];

template <class F>
static F asFunction(FARPROC pfn) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(pfn));
}

// Resolved once and kept; a missing one discards all three.
static BOOL resolveLoader(void) {
  if (s_loader.pfnLoadLibraryExA != NULL) return TRUE;
  HMODULE hKernel = GetModuleHandleA(kKernel32);
  if (hKernel == NULL) return FALSE;
  s_loader.pfnLoadLibraryExA = asFunction<PFN_LOADLIBRARYEXA>(GetProcAddress(hKernel, "LoadLibraryExA"));
  s_loader.pfnFreeLibrary = asFunction<PFN_FREELIBRARY>(GetProcAddress(hKernel, "FreeLibrary"));
  s_loader.pfnGetProcAddress = asFunction<PFN_GETPROCADDRESS>(GetProcAddress(hKernel, "GetProcAddress"));
  if (s_loader.pfnLoadLibraryExA == NULL || s_loader.pfnFreeLibrary == NULL || s_loader.pfnGetProcAddress == NULL) {
    memset(&s_loader, 0, sizeof(s_loader));
    return FALSE;
  }
  return TRUE;
}

static BOOL isFullPath(LPCSTR pszPath) {
  return ((pszPath[0] >= 'A' && pszPath[0] <= 'Z') || (pszPath[0] >= 'a' && pszPath[0] <= 'z')) && pszPath[1] == ':' &&
         pszPath[2] == '\\';
}

BOOL setDeviceLibraryPath(LPCSTR pszPath) {
  if (pszPath == NULL) return FALSE;
  size_t cchPath = strnlen(pszPath, MAX_PATH);
  if (cchPath == 0 || cchPath >= MAX_PATH || !isFullPath(pszPath)) {
    DBGLOG(DBG_ERROR, "The device library path is refused.");
    return FALSE;
  }
  if (s_szLibraryPath[0] == '\0') {
    memcpy(s_szLibraryPath, pszPath, cchPath + 1);
    return TRUE;
  }
  return strcmp(s_szLibraryPath, pszPath) == 0;
}

static DWORD callGetter(LPCSTR pszExport, HANDLE hDevice, LPCSTR pszName, WORD wIndex, PVOID pOut) {
  if (s_szLibraryPath[0] == '\0' || !resolveLoader()) return DEVICE_READ_FAILED;
  HMODULE hLibrary = s_loader.pfnLoadLibraryExA(s_szLibraryPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (hLibrary == NULL) return DEVICE_READ_FAILED;
  DWORD dwResult = DEVICE_READ_FAILED;
  PFN_DEVICE_GETVALUE pfnGet = asFunction<PFN_DEVICE_GETVALUE>(s_loader.pfnGetProcAddress(hLibrary, pszExport));
  if (pfnGet != NULL) dwResult = pfnGet(hDevice, pszName, wIndex, pOut);
  s_loader.pfnFreeLibrary(hLibrary);
  return dwResult;
}

DWORD deviceGetValueBoolean(HANDLE hDevice, LPCSTR pszName, WORD wIndex, WORD* pwValue) {
  return callGetter(kGetBoolean, hDevice, pszName, wIndex, pwValue);
}

DWORD deviceGetValueInteger(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LONG* plValue) {
  return callGetter(kGetInteger, hDevice, pszName, wIndex, plValue);
}

DWORD deviceGetValueString(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LPSTR pszBuf, DWORD cbBuf) {
  if (pszBuf == NULL || cbBuf == 0) return DEVICE_READ_FAILED;
  CHAR szText[DEVICE_TEXT_BYTES];
  memset(szText, 0, sizeof(szText));
  DWORD dwResult = callGetter(kGetString, hDevice, pszName, wIndex, szText);
  if (dwResult != 0) return dwResult;
  size_t cchText = strnlen(szText, sizeof(szText));
  if (cchText >= sizeof(szText) || cchText >= cbBuf) {
    DBGLOG(DBG_ERROR, "The device's text %s does not fit %lu bytes.", pszName, (unsigned long)cbBuf);
    return DEVICE_READ_FAILED;
  }
  memcpy(pszBuf, szText, cchText + 1);
  return 0;
}
