#include "common/printerid.h"

#include <rpc.h>
#include <string.h>

#include "common/debuglog.h"
#include "common/memory.h"
#include "common/pdnames.h"

static const CHAR kDbgSource[] = "printerid";

static const WCHAR* const kValuePrinterId = kPdPrinterId;
static const CHAR kMsgBadPrinterId[] = "Damaged OEMPrinterID (type %d, %d bytes).";

// Never more printers than this are taken from one enumeration.
#define MAX_LISTED_PRINTERS 0x10000

LPWSTR printerIdAt(PrinterIdList* pList, DWORD dwIndex) {
  return (LPWSTR)((LPBYTE)pList + offsetof(PrinterIdList, szFirst) + (SIZE_T)dwIndex * PRINTERID_BYTES);
}

LPCWSTR printerIdAt(const PrinterIdList* pList, DWORD dwIndex) {
  return (LPCWSTR)((const BYTE*)pList + offsetof(PrinterIdList, szFirst) + (SIZE_T)dwIndex * PRINTERID_BYTES);
}

// A usable ID text: terminated within the bytes read, not empty, no backslash
// (it names a single subkey).
static BOOL isSoundIdText(LPCWSTR pszId, DWORD cbRead) {
  DWORD cchRead = cbRead / sizeof(WCHAR);
  DWORD cch = 0;
  while (cch < cchRead && pszId[cch] != 0) {
    if (pszId[cch] == u'\\') return FALSE;
    cch++;
  }
  return cch > 0 && cch < cchRead;
}

BOOL readPrinterId(HANDLE hPrinter, LPWSTR pszBuf, DWORD cbBuf) {
  if (hPrinter == NULL || pszBuf == NULL || cbBuf < sizeof(WCHAR)) return FALSE;
  WCHAR szId[PRINTERID_CHARS];
  DWORD dwType = REG_NONE;
  DWORD cbNeeded = 0;
  DWORD dwResult =
      GetPrinterDataW(hPrinter, (LPWSTR)kValuePrinterId, &dwType, (LPBYTE)szId, sizeof(szId), &cbNeeded);
  if (dwResult == ERROR_FILE_NOT_FOUND) return FALSE;
  if (dwResult == ERROR_MORE_DATA || (dwResult == ERROR_SUCCESS && (dwType != REG_SZ || cbNeeded > sizeof(szId) ||
                                                                    !isSoundIdText(szId, cbNeeded)))) {
    DBGLOG(DBG_ERROR, kMsgBadPrinterId, (int)dwType, (int)cbNeeded);
    return FALSE;
  }
  if (dwResult != ERROR_SUCCESS) return FALSE;
  DWORD cbId = ((DWORD)lstrlenW(szId) + 1) * sizeof(WCHAR);
  if (cbId > cbBuf) return FALSE;
  memcpy(pszBuf, szId, cbId);
  return TRUE;
}

static BOOL isNilGuid(const GUID* pGuid) {
  static const GUID kNil = {};
  return memcmp(pGuid, &kNil, sizeof(GUID)) == 0;
}

BOOL ensurePrinterId(HANDLE hPrinter, GUID* pGuid) {
  if (hPrinter == NULL) return FALSE;
  WCHAR szId[PRINTERID_CHARS];
  if (readPrinterId(hPrinter, szId, sizeof(szId))) {
    GUID guid;
    if (pGuid != NULL && UuidFromStringW(szId, &guid) == RPC_S_OK) *pGuid = guid;
    return TRUE;
  }
  GUID guidNew;
  if (pGuid != NULL && !isNilGuid(pGuid)) {
    guidNew = *pGuid;
  } else {
    RPC_STATUS status = UuidCreate(&guidNew);
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) return FALSE;
  }
  RPC_WSTR pszText = NULL;
  if (UuidToStringW(&guidNew, &pszText) != RPC_S_OK || pszText == NULL) return FALSE;
  DWORD cbText = ((DWORD)lstrlenW(pszText) + 1) * sizeof(WCHAR);
  DWORD dwResult = SetPrinterDataW(hPrinter, (LPWSTR)kValuePrinterId, REG_SZ, (LPBYTE)pszText, cbText);
  RpcStringFreeW(&pszText);
  if (dwResult != ERROR_SUCCESS) return FALSE;
  if (pGuid != NULL) *pGuid = guidNew;
  return TRUE;
}

PrinterIdList* listLocalPrinterIds(void) {
  DWORD cbNeeded = 0;
  DWORD dwReturned = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, NULL, 4, NULL, 0, &cbNeeded, &dwReturned);
  if (cbNeeded == 0) return NULL;
  LPBYTE pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return NULL;
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, NULL, 4, pInfo, cbNeeded, &cbNeeded, &dwReturned) || dwReturned == 0 ||
      dwReturned > MAX_LISTED_PRINTERS || (ULONGLONG)dwReturned * sizeof(PRINTER_INFO_4W) > cbNeeded) {
    memFree(pInfo);
    return NULL;
  }
  PrinterIdList* pList = NULL;
  DWORD cbList = offsetof(PrinterIdList, szFirst) + dwReturned * PRINTERID_BYTES;
  if (!memAllocZero((void**)&pList, cbList)) {
    memFree(pInfo);
    return NULL;
  }
  const PRINTER_INFO_4W* pPrinters = (const PRINTER_INFO_4W*)pInfo;
  for (DWORD i = 0; i < dwReturned; i++) {
    HANDLE hPrinter = NULL;
    if (pPrinters[i].pPrinterName == NULL || !OpenPrinterW(pPrinters[i].pPrinterName, &hPrinter, NULL)) continue;
    if (readPrinterId(hPrinter, printerIdAt(pList, pList->dwCount), PRINTERID_BYTES)) pList->dwCount++;
    ClosePrinter(hPrinter);
  }
  memFree(pInfo);
  return pList;
}
