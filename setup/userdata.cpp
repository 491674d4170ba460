// The per-user root, deleting one printer's subkey, and the sweep of subkeys
// whose printer is gone.
#include <string.h>

#include "setup/dllentry.h"
#include "setup/setupstore.h"

static const CHAR kRootSuffix[] = "PrinterDriverData\\";

static_assert(sizeof(kRootSuffix) == SETUP_ROOT_EXTRA_CHARS, "the suffix and its terminator");

BOOL getUserDataKeyPath(LPSTR pszBuf, DWORD cchBuf) {
  if (pszBuf == NULL) return FALSE;
  CHAR szKey[MAX_PATH];
  int cchKey = LoadStringA(getSetupInstance(), IDS_SETUP_SETTINGS_KEY, szKey, MAX_PATH);
  if (cchKey <= 0 || (DWORD)cchKey + SETUP_ROOT_EXTRA_CHARS > cchBuf) return FALSE;
  lstrcpyA(pszBuf, szKey);
  lstrcatA(pszBuf, kRootSuffix);
  return TRUE;
}

static HKEY openUserDataRoot(void) {
  CHAR szRoot[MAX_PATH];
  if (!getUserDataKeyPath(szRoot, MAX_PATH)) return NULL;
  HKEY hRoot = NULL;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, szRoot, 0, KEY_ALL_ACCESS, &hRoot) != ERROR_SUCCESS) return NULL;
  return hRoot;
}

BOOL deleteUserDataKey(LPCSTR pszId) {
  // An empty name or a path would reach beyond the one subkey.
  if (pszId == NULL || pszId[0] == 0 || strchr(pszId, '\\') != NULL) return FALSE;
  HKEY hRoot = openUserDataRoot();
  if (hRoot == NULL) return FALSE;
  BOOL bDeleted = RegDeleteKeyA(hRoot, pszId) == ERROR_SUCCESS;
  RegCloseKey(hRoot);
  return bDeleted;
}

static BOOL isListed(const SetupIdList* pList, LPCSTR pszName) {
  for (DWORD i = 0; i < pList->dwCount; i++) {
    if (strcmp(printerIdAt(pList, i), pszName) == 0) return TRUE;
  }
  return FALSE;
}

static DWORD sweepRoot(HKEY hRoot, const SetupIdList* pList) {
  DWORD dwDeleted = 0;
  DWORD dwIndex = 0;
  for (;;) {
    CHAR szName[SETUP_ID_BYTES];
    DWORD cchName = SETUP_ID_BYTES;
    LSTATUS lResult = RegEnumKeyExA(hRoot, dwIndex, szName, &cchName, NULL, NULL, NULL, NULL);
    if (lResult == ERROR_MORE_DATA) {
      dwIndex++;  // too long to be an ID, and too long to name here
      continue;
    }
    if (lResult != ERROR_SUCCESS) break;
    if (!isListed(pList, szName) && deleteUserDataKey(szName)) {
      dwDeleted++;  // the following subkeys moved up: read this index again
    } else {
      dwIndex++;
    }
  }
  return dwDeleted;
}

DWORD sweepOrphanUserPrinterData(void) {
  CHAR szRoot[MAX_PATH];
  if (!getUserDataKeyPath(szRoot, MAX_PATH)) return 0;
  SetupIdList* pList = listLocalPrinterIds();
  if (pList == NULL) return 0;
  DWORD dwDeleted = 0;
  HKEY hRoot = openUserDataRoot();
  if (hRoot != NULL) {
    dwDeleted = sweepRoot(hRoot, pList);
    RegCloseKey(hRoot);
  }
  freePrinterIdList(pList);
  return dwDeleted;
}
