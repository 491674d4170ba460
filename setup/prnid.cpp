// The printer ID in "OEMPrinterID" and the export that creates it.
#include <rpc.h>
#include <string.h>

#include "setup/kalpdrvz.h"
#include "setup/setupstore.h"

static const CHAR kValuePrinterId[] = "OEMPrinterID";

// A usable ID text: terminated within the bytes read, not empty, no backslash
// (it names a single subkey).
static BOOL isSoundIdText(LPCSTR pszId, DWORD cbRead) {
  DWORD cch = 0;
  while (cch < cbRead && pszId[cch] != 0) {
    if (pszId[cch] == '\\') return FALSE;
    cch++;
  }
  return cch > 0 && cch < cbRead;
}

BOOL readPrinterId(HANDLE hPrinter, LPSTR pszBuf, DWORD cbBuf) {
  if (hPrinter == NULL || pszBuf == NULL || cbBuf == 0) return FALSE;
  CHAR szId[SETUP_ID_BYTES];
  DWORD dwType = REG_NONE;
  DWORD cbNeeded = 0;
  DWORD dwResult = GetPrinterDataA(hPrinter, (LPSTR)kValuePrinterId, &dwType, (LPBYTE)szId, sizeof(szId), &cbNeeded);
  if (dwResult != ERROR_SUCCESS || dwType != REG_SZ || cbNeeded > sizeof(szId) || !isSoundIdText(szId, cbNeeded)) {
    return FALSE;
  }
  DWORD cbId = (DWORD)lstrlenA(szId) + 1;
  if (cbId > cbBuf) return FALSE;
  memcpy(pszBuf, szId, cbId);
  return TRUE;
}

BOOL storePrinterId(HANDLE hPrinter, const GUID* pGuid) {
  RPC_CSTR pszText = NULL;
  if (UuidToStringA(pGuid, &pszText) != RPC_S_OK || pszText == NULL) return FALSE;
  DWORD cbText = (DWORD)lstrlenA((LPCSTR)pszText) + 1;
  DWORD dwResult = SetPrinterDataA(hPrinter, (LPSTR)kValuePrinterId, REG_SZ, (LPBYTE)pszText, cbText);
  RpcStringFreeA(&pszText);
  return dwResult == ERROR_SUCCESS;
}

static BOOL isNilGuid(const GUID* pGuid) {
  static const GUID kNil = {};
  return memcmp(pGuid, &kNil, sizeof(GUID)) == 0;
}

// The caller's GUID unless it is missing or all zero; else a new UUID.
static BOOL chooseNewId(const GUID* pGiven, GUID* pNew) {
  if (pGiven != NULL && !isNilGuid(pGiven)) {
    *pNew = *pGiven;
    return TRUE;
  }
  RPC_STATUS status = UuidCreate(pNew);
  return status == RPC_S_OK || status == RPC_S_UUID_LOCAL_ONLY;
}

static BOOL createPrinterId(HANDLE hPrinter, GUID* pGuid) {
  CHAR szId[SETUP_ID_BYTES];
  if (readPrinterId(hPrinter, szId, sizeof(szId))) {
    GUID guid;
    if (pGuid != NULL && UuidFromStringA((RPC_CSTR)szId, &guid) == RPC_S_OK) *pGuid = guid;
    return TRUE;
  }
  GUID guidNew;
  if (!chooseNewId(pGuid, &guidNew) || !storePrinterId(hPrinter, &guidNew)) return FALSE;
  if (pGuid != NULL) *pGuid = guidNew;
  return TRUE;
}

// Writing printer data needs administrative access, so this export asks for it.
KALP_EXPORT BOOL WINAPI QvpsCreatePRNID(LPCSTR pszPrinterName, GUID* pGuid) {
  HANDLE hPrinter = openNamedPrinter(pszPrinterName, PRINTER_ALL_ACCESS);
  if (hPrinter == NULL) return FALSE;
  BOOL bResult = createPrinterId(hPrinter, pGuid);
  ClosePrinter(hPrinter);
  return bResult;
}
