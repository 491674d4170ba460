// The document-monitor API binding: one module-wide table, loaded, counted and
// cleared under the core lock; the API itself is called outside it.
#include "common/docmonapi.h"

#include <string.h>

#include "common/coremain.h"

enum DocMonEntry {
  HDM_SET_GROUP_STYLE,
  HDM_CREATE_JOB_ID,
  HDM_SET_JOB_ID,
  HDM_UNINITIALIZE,
  HDM_INITIALIZE,
  HDM_SET_DESTINATION_COUNT,
  HDM_SET_PORT_NAME,
  HDM_SET_FRIENDLY_NAME,
  HDM_SET_PARAM_STYLE,
  HDM_CREATE_CLIENT_ID,
  HDM_EXEC,
  HDM_EXEC_PREFERENCES,
  HDM_SET_JOB_DESTINATIONS,
  HDM_SET_DATA,
  HDM_REQUIRED_COUNT,
  HDM_EXEC_WITH_STATUS = HDM_REQUIRED_COUNT,
  HDM_EXEC_PREFERENCES_WITH_STATUS,
  HDM_SET_DATA_EX,
  HDM_ENTRY_COUNT
};

// Resolved in this order; the required ones first.
static const CHAR* const kEntryNames[HDM_ENTRY_COUNT] = {
    "HdmSetGroupStyle",
    "HdmCreateJobId",
    "HdmSetJobId",
    "HdmUnInitializeDocMon",
    "HdmInitializeDocMon",
    "HdmSetDestinationCount",
    "HdmSetPortName",
    "HdmSetFriendlyName",
    "HdmSetParamStyle",
    "HdmCreateClientId",
    "HdmExecDocMon",
    "HdmExecDocMonPreferences",
    "HdmSetJobDestinations",
    "HdmSetHdmData",
    "HdmExecDocMonWithStatus",
    "HdmExecDocMonPreferencesWithStatus",
    "HdmSetHdmDataEx",
};

struct DocMonBinding {
  HMODULE hModule;
  LONG cLoads;
  FARPROC apfnEntries[HDM_ENTRY_COUNT];
  BOOL bHasSetDataEx;
  CHAR szApiPath[DOCMON_API_PATH_BYTES];
};

static DocMonBinding g_docMon;

DWORD GetOsPlatform(void) {
  // The ANSI form: the wide one is missing on the Windows 9x platform.
  OSVERSIONINFOA info;
  memset(&info, 0, sizeof(info));
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExA(&info)) return DOCMON_PLATFORM_NONE;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return DOCMON_PLATFORM_WIN9X;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) return DOCMON_PLATFORM_NT;
  return DOCMON_PLATFORM_NONE;
}

// A non-empty REG_SZ that fits the buffer with its terminator.
static BOOL readPathValue(HKEY hKey, LPCSTR pszName, LPSTR pszBuf, DWORD cbBuf) {
  DWORD dwType = REG_NONE;
  DWORD cbData = cbBuf;
  if (RegQueryValueExA(hKey, pszName, NULL, &dwType, (LPBYTE)pszBuf, &cbData) != ERROR_SUCCESS) return FALSE;
  if (dwType != REG_SZ || cbData == 0 || cbData > cbBuf) return FALSE;
  if (pszBuf[cbData - 1] != '\0') {
    if (cbData == cbBuf) return FALSE;
    pszBuf[cbData] = '\0';
  }
  return pszBuf[0] != '\0';
}

static BOOL isFile(LPCSTR pszPath) {
  DWORD dwAttributes = GetFileAttributesA(pszPath);
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

BOOL ReadDocMonRegistry(void) {
  HKEY hKey = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, DOCMON_REGISTRY_KEY, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  CHAR szProgram[DOCMON_PROGRAM_BYTES];
  CHAR szApiPath[DOCMON_API_PATH_BYTES];
  BOOL bRead = readPathValue(hKey, NULL, szProgram, sizeof(szProgram)) && isFile(szProgram) &&
               readPathValue(hKey, DOCMON_API_VALUE, szApiPath, sizeof(szApiPath));
  RegCloseKey(hKey);
  if (!bRead) return FALSE;
  enterCoreLock();
  memcpy(g_docMon.szApiPath, szApiPath, sizeof(szApiPath));
  leaveCoreLock();
  return TRUE;
}

DWORD CheckDocMonInstalled(DWORD dwPlatform) {
  if (dwPlatform != DOCMON_PLATFORM_WIN9X && dwPlatform != DOCMON_PLATFORM_NT) return 0;
  return ReadDocMonRegistry() ? DOCMON_INSTALLED : 0;
}

// Under the core lock.
static void clearEntries(void) {
  memset(g_docMon.apfnEntries, 0, sizeof(g_docMon.apfnEntries));
  g_docMon.bHasSetDataEx = FALSE;
}

void UnloadDocMonApi(HMODULE hModule) {
  enterCoreLock();
  if (hModule != NULL) FreeLibrary(hModule);
  clearEntries();
  leaveCoreLock();
}

HMODULE LoadDocMonApi(void) {
  enterCoreLock();
  HMODULE hModule = LoadLibraryA(g_docMon.szApiPath);
  for (int i = 0; hModule != NULL && i < HDM_REQUIRED_COUNT; ++i) {
    g_docMon.apfnEntries[i] = GetProcAddress(hModule, kEntryNames[i]);
    if (g_docMon.apfnEntries[i] == NULL) {
      UnloadDocMonApi(hModule);
      hModule = NULL;
    }
  }
  if (hModule != NULL) {
    for (int i = HDM_REQUIRED_COUNT; i < HDM_ENTRY_COUNT; ++i)
      g_docMon.apfnEntries[i] = GetProcAddress(hModule, kEntryNames[i]);
    g_docMon.bHasSetDataEx = g_docMon.apfnEntries[HDM_SET_DATA_EX] != NULL;
  }
  leaveCoreLock();
  return hModule;
}

static FARPROC boundEntry(DocMonEntry entry) {
  enterCoreLock();
  FARPROC pfn = g_docMon.apfnEntries[entry];
  leaveCoreLock();
  return pfn;
}

// Under the core lock: gives back one load and clears the table with the last.
static void releaseLoad(void) {
  if (g_docMon.cLoads <= 0) return;
  FreeLibrary(g_docMon.hModule);
  if (--g_docMon.cLoads == 0) {
    g_docMon.hModule = NULL;
    clearEntries();
  }
}

DWORD InitializeDocMon(DWORD dwValue) {
  DWORD dwPlatform = GetOsPlatform();
  if (dwPlatform == DOCMON_PLATFORM_NONE || CheckDocMonInstalled(dwPlatform) == 0) return 0;
  enterCoreLock();
  HMODULE hModule = LoadDocMonApi();
  if (hModule != NULL) {
    g_docMon.hModule = hModule;
    ++g_docMon.cLoads;
  }
  PFN_HDMINITIALIZEDOCMON pfn = (PFN_HDMINITIALIZEDOCMON)g_docMon.apfnEntries[HDM_INITIALIZE];
  leaveCoreLock();
  if (hModule == NULL) return 0;
  DWORD dwClient = pfn(dwValue);
  if (dwClient == 0) {
    // No client will give this load back.
    enterCoreLock();
    releaseLoad();
    leaveCoreLock();
  }
  return dwClient;
}

DWORD UnInitializeDocMon(DWORD dwClient) {
  PFN_HDMCLIENTCALL pfn = (PFN_HDMCLIENTCALL)boundEntry(HDM_UNINITIALIZE);
  if (pfn == NULL || dwClient == 0) return 0;
  DWORD dwResult = pfn(dwClient);
  enterCoreLock();
  releaseLoad();
  leaveCoreLock();
  return dwResult;
}

DWORD CreateJobId(DWORD dwClient, LPSTR pszJobId) {
  PFN_HDMCREATEID pfn = (PFN_HDMCREATEID)boundEntry(HDM_CREATE_JOB_ID);
  return pfn != NULL ? pfn(dwClient, pszJobId) : 0;
}

DWORD CreateClientId(DWORD dwClient, LPSTR pszClientId) {
  PFN_HDMCREATEID pfn = (PFN_HDMCREATEID)boundEntry(HDM_CREATE_CLIENT_ID);
  return pfn != NULL ? pfn(dwClient, pszClientId) : 0;
}

DWORD ExecDocMon(DWORD dwClient) {
  PFN_HDMCLIENTCALL pfn = (PFN_HDMCLIENTCALL)boundEntry(HDM_EXEC);
  return pfn != NULL ? pfn(dwClient) : 0;
}

static DWORD oldJobKind(DWORD dwJobKind) { return dwJobKind == DOCMON_JOB_KIND_6 ? 1 : 0; }

static void convertDestination(DocMonOldDestination* pOut, const DocMonDestination* pIn) {
  pOut->cbSize = sizeof(DocMonOldDestination);
  pOut->dwKind = oldJobKind(pIn->dwJobKind);
  pOut->dwTimeStamp = pIn->dwTimeStamp;
  memcpy(pOut->szPort, pIn->szPort, sizeof(pOut->szPort));
  memcpy(pOut->szJobId, pIn->szJobId, sizeof(pOut->szJobId));
  memcpy(pOut->szDocument, pIn->szDocument, sizeof(pOut->szDocument));
  memcpy(pOut->szReserved1, pIn->szReserved1, sizeof(pOut->szReserved1));
  memcpy(pOut->szReserved2, pIn->szReserved2, sizeof(pOut->szReserved2));
}

// The older layout in one fixed, zeroed block; NULL for a damaged record or short memory.
static DocMonOldHeader* buildOldLayout(const DocMonJobData* pData) {
  DWORD cDestinations = pData->cDestinations;
  if (cDestinations > DOCMON_MAX_DESTINATIONS || (cDestinations != 0 && pData->pDestinations == NULL)) return NULL;
  SIZE_T cbBlock = sizeof(DocMonOldHeader) + (SIZE_T)cDestinations * sizeof(DocMonOldDestination);
  DocMonOldHeader* pHeader = (DocMonOldHeader*)GlobalAlloc(GPTR, cbBlock);
  if (pHeader == NULL) return NULL;
  pHeader->cDestinations = cDestinations;
  pHeader->dwStyle = pData->dwStyle == DOCMON_STYLE_GROUP ? DOCMON_OLD_STYLE_GROUP : 0;
  pHeader->dwParameter = pData->dwParameter;
  memcpy(pHeader->szPort, pData->szPort, sizeof(pHeader->szPort));
  memcpy(pHeader->szPrinter, pData->szPrinter, sizeof(pHeader->szPrinter));
  pHeader->pDestinations = (DocMonOldDestination*)(pHeader + 1);
  for (DWORD i = 0; i < cDestinations; ++i) convertDestination(&pHeader->pDestinations[i], &pData->pDestinations[i]);
  return pHeader;
}

DWORD SetDocMonData(DWORD dwClient, DocMonJobData* pData) {
  if (pData == NULL) return 0;
  enterCoreLock();
  BOOL bHasEx = g_docMon.bHasSetDataEx;
  PFN_HDMSETHDMDATAEX pfnEx = (PFN_HDMSETHDMDATAEX)g_docMon.apfnEntries[HDM_SET_DATA_EX];
  PFN_HDMSETHDMDATA pfnOld = (PFN_HDMSETHDMDATA)g_docMon.apfnEntries[HDM_SET_DATA];
  leaveCoreLock();
  if (bHasEx && pfnEx != NULL) return pfnEx(dwClient, pData);
  if (pfnOld == NULL) return 0;
  DocMonOldHeader* pHeader = buildOldLayout(pData);
  if (pHeader == NULL) return 0;
  DWORD dwResult = pfnOld(dwClient, pHeader);
  GlobalFree(pHeader);
  return dwResult;
}
