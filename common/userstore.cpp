#include "common/userstore.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "common/printerid.h"

static const CHAR kDbgSource[] = "userstore";

static const WCHAR kRootSuffix[] = u"PrinterDriverData\\";
static const WCHAR kDefaultSuffix[] = u"Default";
static const CHAR kMsgBadAttributes[] = "Damaged attributes of user key %S (type %d, %d bytes).";

// Subkey names longer than this are not printer IDs.
#define SUBKEY_NAME_CHARS 64

BOOL getUserDataKeyPath(LPWSTR pszBuf, DWORD cchBuf) {
  if (pszBuf == NULL) return FALSE;
  WCHAR szKey[USERSTORE_PATH_CHARS];
  int cchKey = LoadStringW(getModuleInstance(), IDS_SETTINGS_KEY, szKey, USERSTORE_PATH_CHARS);
  if (cchKey <= 0 || (DWORD)cchKey + USERSTORE_EXTRA_CHARS > cchBuf) return FALSE;
  lstrcpyW(pszBuf, szKey);
  lstrcatW(pszBuf, kRootSuffix);
  return TRUE;
}

BOOL getUserDataKeyPathOf(HANDLE hPrinter, LPWSTR pszBuf, DWORD cchBuf) {
  if (hPrinter == NULL || pszBuf == NULL) return FALSE;
  WCHAR szRoot[USERSTORE_PATH_CHARS];
  WCHAR szId[PRINTERID_CHARS];
  if (!getUserDataKeyPath(szRoot, USERSTORE_PATH_CHARS) || !readPrinterId(hPrinter, szId, sizeof(szId))) return FALSE;
  if ((DWORD)lstrlenW(szRoot) + (DWORD)lstrlenW(szId) >= cchBuf) return FALSE;
  lstrcpyW(pszBuf, szRoot);
  lstrcatW(pszBuf, szId);
  return TRUE;
}

BOOL makeDefaultValueName(LPWSTR pszBuf, DWORD cchBuf, LPCWSTR pszName) {
  if (pszBuf == NULL || pszName == NULL) return FALSE;
  if ((DWORD)lstrlenW(pszName) + (DWORD)lstrlenW(kDefaultSuffix) >= cchBuf) return FALSE;
  lstrcpyW(pszBuf, pszName);
  lstrcatW(pszBuf, kDefaultSuffix);
  return TRUE;
}

BOOL writeUserKeyAttributes(HANDLE hPrinter, HKEY hKey) {
  if (hPrinter == NULL || hKey == NULL) return FALSE;
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 4, NULL, 0, &cbNeeded);
  if (cbNeeded < sizeof(PRINTER_INFO_4W)) return FALSE;
  PRINTER_INFO_4W* pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return FALSE;
  BOOL bResult = FALSE;
  if (GetPrinterW(hPrinter, 4, (LPBYTE)pInfo, cbNeeded, &cbNeeded)) {
    DWORD dwAttributes = pInfo->Attributes;
    bResult = RegSetValueExW(hKey, NULL, 0, REG_BINARY, (const BYTE*)&dwAttributes, sizeof(dwAttributes)) ==
              ERROR_SUCCESS;
  }
  memFree(pInfo);
  return bResult;
}

// The stored attribute bits; a missing value counts as 0, and so does a damaged one.
static DWORD readKeyAttributes(HKEY hRoot, LPCWSTR pszId) {
  HKEY hKey = NULL;
  if (RegOpenKeyExW(hRoot, pszId, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
  BYTE abValue[8];
  DWORD dwType = REG_NONE;
  DWORD cbValue = sizeof(abValue);
  LSTATUS lResult = RegQueryValueExW(hKey, NULL, NULL, &dwType, abValue, &cbValue);
  RegCloseKey(hKey);
  if (lResult == ERROR_FILE_NOT_FOUND) return 0;
  if (lResult != ERROR_SUCCESS || dwType != REG_BINARY || cbValue != sizeof(DWORD)) {
    DBGLOG(DBG_ERROR, kMsgBadAttributes, pszId, (int)dwType, (int)cbValue);
    return 0;
  }
  DWORD dwAttributes;
  memcpy(&dwAttributes, abValue, sizeof(dwAttributes));
  return dwAttributes;
}

BOOL deleteUserDataKey(LPCWSTR pszId, DWORD dwMask) {
  // An empty name or a path would reach beyond the one subkey.
  if (pszId == NULL || pszId[0] == 0 || wcschr(pszId, u'\\') != NULL) return FALSE;
  WCHAR szRoot[USERSTORE_PATH_CHARS];
  if (!getUserDataKeyPath(szRoot, USERSTORE_PATH_CHARS)) return FALSE;
  HKEY hRoot = NULL;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, szRoot, 0, KEY_ALL_ACCESS, &hRoot) != ERROR_SUCCESS) return FALSE;
  BOOL bDelete = dwMask == 0 || (readKeyAttributes(hRoot, pszId) & dwMask) != 0;
  BOOL bDeleted = bDelete && RegDeleteKeyW(hRoot, pszId) == ERROR_SUCCESS;
  RegCloseKey(hRoot);
  return bDeleted;
}

static BOOL isListed(const PrinterIdList* pList, LPCWSTR pszName) {
  for (DWORD i = 0; i < pList->dwCount; i++) {
    if (wcscmp(printerIdAt(pList, i), pszName) == 0) return TRUE;
  }
  return FALSE;
}

DWORD deleteStaleUserData(void) {
  WCHAR szRoot[USERSTORE_PATH_CHARS];
  if (!getUserDataKeyPath(szRoot, USERSTORE_PATH_CHARS)) return 0;
  PrinterIdList* pList = listLocalPrinterIds();
  if (pList == NULL) return 0;
  HKEY hRoot = NULL;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, szRoot, 0, KEY_ALL_ACCESS, &hRoot) != ERROR_SUCCESS) {
    memFree(pList);
    return 0;
  }
  DWORD dwDeleted = 0;
  DWORD dwIndex = 0;
  for (;;) {
    WCHAR szName[SUBKEY_NAME_CHARS];
    DWORD cchName = SUBKEY_NAME_CHARS;
    LSTATUS lResult = RegEnumKeyExW(hRoot, dwIndex, szName, &cchName, NULL, NULL, NULL, NULL);
    if (lResult == ERROR_MORE_DATA) {
      dwIndex++;
      continue;
    }
    if (lResult != ERROR_SUCCESS) break;
    if (!isListed(pList, szName) && deleteUserDataKey(szName, PRINTER_ATTRIBUTE_LOCAL)) {
      dwDeleted++;  // the following subkeys moved up: read this index again
    } else {
      dwIndex++;
    }
  }
  RegCloseKey(hRoot);
  memFree(pList);
  return dwDeleted;
}

DWORD deleteUserPrinterData(HANDLE hPrinter) {
  if (hPrinter == NULL) return deleteStaleUserData();
  WCHAR szId[PRINTERID_CHARS];
  if (!readPrinterId(hPrinter, szId, sizeof(szId))) return FALSE;
  return deleteUserDataKey(szId, 0);
}

DWORD readUserOrDefaultValue(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwType, LPBYTE pData, DWORD cbData,
                             LPDWORD pcbNeeded, BOOL bDefault) {
  if (hPrinter == NULL) return ERROR_INVALID_HANDLE;
  if (pszName == NULL) return ERROR_INVALID_PARAMETER;
  DWORD dwType = REG_NONE;
  DWORD cbNeeded = 0;
  if (bDefault) {
    WCHAR szName[MAX_PATH];
    if (!makeDefaultValueName(szName, MAX_PATH, pszName)) return ERROR_INVALID_PARAMETER;
    DWORD dwResult = GetPrinterDataW(hPrinter, szName, &dwType, pData, cbData, &cbNeeded);
    if (pdwType != NULL) *pdwType = dwType;
    if (pcbNeeded != NULL) *pcbNeeded = cbNeeded;
    return dwResult;
  }
  WCHAR szPath[USERSTORE_PATH_CHARS];
  if (!getUserDataKeyPathOf(hPrinter, szPath, USERSTORE_PATH_CHARS)) return ERROR_INVALID_HANDLE;
  HKEY hKey = NULL;
  LSTATUS lResult = RegOpenKeyExW(HKEY_CURRENT_USER, szPath, 0, KEY_ALL_ACCESS, &hKey);
  if (lResult != ERROR_SUCCESS) return (DWORD)lResult;
  cbNeeded = cbData;
  lResult = RegQueryValueExW(hKey, pszName, NULL, &dwType, pData, &cbNeeded);
  RegCloseKey(hKey);
  if (pdwType != NULL) *pdwType = dwType;
  if (pcbNeeded != NULL) *pcbNeeded = cbNeeded;
  return (DWORD)lResult;
}

DWORD writeUserOrDefaultValue(HANDLE hPrinter, LPCWSTR pszName, DWORD dwType, const BYTE* pData, DWORD cbData,
                              BOOL bDefault) {
  if (hPrinter == NULL) return ERROR_INVALID_HANDLE;
  if (pszName == NULL) return ERROR_INVALID_PARAMETER;
  if (bDefault) {
    WCHAR szName[MAX_PATH];
    if (!makeDefaultValueName(szName, MAX_PATH, pszName)) return ERROR_INVALID_PARAMETER;
    return SetPrinterDataW(hPrinter, szName, dwType, (LPBYTE)pData, cbData);
  }
  WCHAR szPath[USERSTORE_PATH_CHARS];
  if (!getUserDataKeyPathOf(hPrinter, szPath, USERSTORE_PATH_CHARS)) return ERROR_INVALID_HANDLE;
  HKEY hKey = NULL;
  DWORD dwDisposition = 0;
  LSTATUS lResult =
      RegCreateKeyExW(HKEY_CURRENT_USER, szPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, &dwDisposition);
  if (lResult != ERROR_SUCCESS) return (DWORD)lResult;
  if (dwDisposition == REG_CREATED_NEW_KEY) {
    writeUserKeyAttributes(hPrinter, hKey);
    deleteStaleUserData();
  }
  lResult = RegSetValueExW(hKey, pszName, 0, dwType, pData, cbData);
  RegCloseKey(hKey);
  return (DWORD)lResult;
}
