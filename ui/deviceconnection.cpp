// The plug-in's binding of the device-communication library.
#include "ui/deviceconnection.h"

#include <string.h>

#include "common/debuglog.h"

static const CHAR kDbgSource[] = "deviceconnection";

static const CHAR kKernel32[] = "KERNEL32";
static const CHAR kOpenDevice[] = "QVZADC_OpenDevice";
static const CHAR kSetAttribute[] = "QVZADC_SetAttribute";
static const CHAR kSelectDevice[] = "QVZADC_SelectDevice";
static const CHAR kGetValueString[] = "QVZADC_GetValueString";
static const CHAR kCloseDevice[] = "QVZADC_CloseDevice";
static const CHAR kAttrLangId[] = "_QVZADC_LangId";
static const CHAR kAttrMode[] = "_QVZADC_Mode";
static const CHAR kAttrTryAddress[] = "_QVZADC_EWSTryAddress";

typedef HMODULE(WINAPI* PFN_LOADLIBRARYEXA)(LPCSTR, HANDLE, DWORD);
typedef BOOL(WINAPI* PFN_FREELIBRARY)(HMODULE);
typedef FARPROC(WINAPI* PFN_GETPROCADDRESS)(HMODULE, LPCSTR);
typedef HANDLE(WINAPI* PFN_OPENDEVICE)(LPCSTR, LPCSTR, DWORD);
typedef DWORD(WINAPI* PFN_SETATTRIBUTE)(HANDLE, LPCSTR, const void*);
typedef DWORD(WINAPI* PFN_SELECTDEVICE)(HANDLE, HWND, LPCSTR, LPCSTR, LPCSTR);
typedef DWORD(WINAPI* PFN_GETVALUESTRING)(HANDLE, LPCSTR, WORD, LPSTR);
typedef DWORD(WINAPI* PFN_CLOSEDEVICE)(HANDLE);

struct LoaderFunctions {
  PFN_LOADLIBRARYEXA pfnLoadLibraryExA;
  PFN_FREELIBRARY pfnFreeLibrary;
  PFN_GETPROCADDRESS pfnGetProcAddress;
};

// Shared by all connections and filled once. A set pfnLoadLibraryExA means that all three pointers
// are set.
static LoaderFunctions s_loader;
static CHAR s_szLibraryPath[MAX_PATH];

// A NULL address stays NULL through both casts, so callers can test the typed pointer for a
// missing export.
template <class F>
static F asFunction(FARPROC pfn) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(pfn));
}

static BOOL resolveLoader(void) {
  if (s_loader.pfnLoadLibraryExA != NULL) return TRUE;
  HMODULE hKernel = GetModuleHandleA(kKernel32);
  if (hKernel == NULL) return FALSE;
  s_loader.pfnLoadLibraryExA = asFunction<PFN_LOADLIBRARYEXA>(GetProcAddress(hKernel, "LoadLibraryExA"));
  s_loader.pfnFreeLibrary = asFunction<PFN_FREELIBRARY>(GetProcAddress(hKernel, "FreeLibrary"));
  s_loader.pfnGetProcAddress = asFunction<PFN_GETPROCADDRESS>(GetProcAddress(hKernel, "GetProcAddress"));
  if (s_loader.pfnLoadLibraryExA == NULL || s_loader.pfnFreeLibrary == NULL || s_loader.pfnGetProcAddress == NULL) {
    // All or nothing: a half-filled table would pass the test at the top of the next call, while a
    // cleared one is resolved again.
    memset(&s_loader, 0, sizeof(s_loader));
    return FALSE;
  }
  return TRUE;
}

static BOOL isFullPath(LPCSTR pszPath) {
  // The checks run left to right and stop at the first mismatch, so a text of one or two
  // characters is not read past its terminator. "C:\lib.dll" passes; "C:lib.dll" and
  // "\\server\lib.dll" do not.
  return ((pszPath[0] >= 'A' && pszPath[0] <= 'Z') || (pszPath[0] >= 'a' && pszPath[0] <= 'z')) && pszPath[1] == ':' &&
         pszPath[2] == '\\';
}

BOOL DeviceConnection::setLibraryPath(LPCSTR pszPath) {
  if (pszPath == NULL || pszPath[0] == '\0' || !isFullPath(pszPath)) {
    DBGLOG(DBG_ERROR, "The device library path is refused.");
    return FALSE;
  }
  if (s_szLibraryPath[0] == '\0') {
    lstrcpynA(s_szLibraryPath, pszPath, sizeof(s_szLibraryPath));
    return TRUE;
  }
  // The path is fixed for the life of the process, and the comparison is exact, letter case
  // included.
  return strcmp(s_szLibraryPath, pszPath) == 0;
}

DeviceConnection::DeviceConnection() : m_hLibrary(NULL), m_hDevice(NULL) {}

DeviceConnection::~DeviceConnection() { close(); }

// Gives NULL when no library is loaded, so callers need no separate test of m_hLibrary.
FARPROC DeviceConnection::entry(LPCSTR pszName) const {
  if (m_hLibrary == NULL) return NULL;
  return s_loader.pfnGetProcAddress(m_hLibrary, pszName);
}

BOOL DeviceConnection::open(LPCSTR pszAuxLibrary, LPCSTR pszModelLibrary) {
  // One object holds one connection: a second open fails and leaves the first as it is.
  // setLibraryPath must have succeeded before.
  if (m_hDevice != NULL || s_szLibraryPath[0] == '\0' || !resolveLoader()) return FALSE;
  // With this flag Windows looks for the library's own dependencies in the library's directory
  // first, which requires a full path here.
  m_hLibrary = s_loader.pfnLoadLibraryExA(s_szLibraryPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  PFN_OPENDEVICE pfnOpen = asFunction<PFN_OPENDEVICE>(entry(kOpenDevice));
  if (pfnOpen != NULL) m_hDevice = pfnOpen(pszAuxLibrary, pszModelLibrary, 0);
  // Reached when the load, the export or the open call fails. Freeing here keeps the rule that
  // m_hLibrary is set between calls only while m_hDevice is, which close() relies on.
  if (m_hDevice == NULL && m_hLibrary != NULL) {
    s_loader.pfnFreeLibrary(m_hLibrary);
    m_hLibrary = NULL;
  }
  return m_hDevice != NULL;
}

DWORD DeviceConnection::setAttribute(LPCSTR pszName, const void* pValue) {
  PFN_SETATTRIBUTE pfnSet = asFunction<PFN_SETATTRIBUTE>(entry(kSetAttribute));
  return pfnSet != NULL && m_hDevice != NULL ? pfnSet(m_hDevice, pszName, pValue) : DEVICE_CALL_FAILED;
}

DWORD DeviceConnection::select(HWND hwndOwner, LPCSTR pszPort, LPCSTR pszProduct, LPCSTR pszOid) {
  PFN_SELECTDEVICE pfnSelect = asFunction<PFN_SELECTDEVICE>(entry(kSelectDevice));
  if (pfnSelect == NULL || m_hDevice == NULL) return DEVICE_CALL_FAILED;
  return pfnSelect(m_hDevice, hwndOwner, pszPort, pszProduct, pszOid);
}

DWORD DeviceConnection::getValueString(LPCSTR pszName, WORD wIndex, LPSTR pszBuf, DWORD cbBuf) {
  if (pszBuf == NULL || cbBuf == 0) return DEVICE_CALL_FAILED;
  pszBuf[0] = '\0';
  PFN_GETVALUESTRING pfnGet = asFunction<PFN_GETVALUESTRING>(entry(kGetValueString));
  if (pfnGet == NULL || m_hDevice == NULL) return DEVICE_CALL_FAILED;
  // The export takes no buffer size, so its text goes into a local buffer of the agreed size and
  // is measured before the caller's buffer gets it.
  CHAR szText[DEVICE_TEXT_BYTES];
  memset(szText, 0, sizeof(szText));
  DWORD dwResult = pfnGet(m_hDevice, pszName, wIndex, szText);
  // The library's own error code is passed on; pszBuf already holds "".
  if (dwResult != 0) return dwResult;
  size_t cchText = strnlen(szText, sizeof(szText));
  // A length equal to sizeof(szText) means that no terminator was found. A cbBuf of 16 takes 15
  // characters, because the terminator is copied too.
  if (cchText >= sizeof(szText) || cchText >= cbBuf) {
    DBGLOG(DBG_ERROR, "The device's text %s does not fit %lu bytes.", pszName, (unsigned long)cbBuf);
    return DEVICE_CALL_FAILED;
  }
  memcpy(pszBuf, szText, cchText + 1);
  return 0;
}

// The destructor calls this as well. After an earlier close m_hDevice is NULL, so the second call
// touches nothing and answers DEVICE_CALL_FAILED.
DWORD DeviceConnection::close() {
  if (m_hDevice == NULL) return DEVICE_CALL_FAILED;
  PFN_CLOSEDEVICE pfnClose = asFunction<PFN_CLOSEDEVICE>(entry(kCloseDevice));
  // The device must be closed before the library is freed, since the code that closes it lives
  // there. A missing export still lets both handles go.
  DWORD dwResult = pfnClose != NULL ? pfnClose(m_hDevice) : DEVICE_CALL_FAILED;
  m_hDevice = NULL;
  s_loader.pfnFreeLibrary(m_hLibrary);
  m_hLibrary = NULL;
  return dwResult;
}

BOOL openDeviceConnection(const DeviceConnectionParams* pParams, const DeviceAccessInfo* pAccess,
                          DeviceConnection* pConnection) {
  if (pParams == NULL || pAccess == NULL || pConnection == NULL) return FALSE;
  if (!DeviceConnection::setLibraryPath(pParams->szLibraryPath)) return FALSE;
  if (!pConnection->open(pParams->szAuxLibrary, pAccess->pszModelLibrary)) return FALSE;
  // The library's calls answer 0 for success. A language id of 0 means none is known and counts as
  // done without a call.
  BOOL bOk = pParams->wLangId == 0 || pConnection->setAttribute(kAttrLangId, &pParams->wLangId) == 0;
  bOk = bOk && pConnection->setAttribute(kAttrMode, &pParams->wMode) == 0;
  if (bOk && pParams->wMode == DEVICE_MODE_WEB_PAGE && pParams->szSavedAddress[0] != '\0') {
    bOk = pConnection->setAttribute(kAttrTryAddress, pParams->szSavedAddress) == 0;
  }
  // The attributes are set before the device is selected, and a failed one skips the selection.
  bOk = bOk && pConnection->select(pParams->hwndOwner, pParams->szPort, pParams->szProduct, pAccess->pszSnmpOid) == 0;
  // After a failed step the caller finds isOpen() FALSE and handle() NULL.
  if (!bOk) pConnection->close();
  return bOk;
}
