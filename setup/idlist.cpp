// The list of local printer IDs, from the printers at information level 5.
#include <stdlib.h>
#include <string.h>

#include "setup/setupstore.h"

static LPSTR slotAt(SetupIdList* pList, DWORD dwIndex) {
  return (LPSTR)pList + offsetof(SetupIdList, szFirst) + (SIZE_T)dwIndex * SETUP_ID_BYTES;
}

LPCSTR printerIdAt(const SetupIdList* pList, DWORD dwIndex) {
  return (LPCSTR)pList + offsetof(SetupIdList, szFirst) + (SIZE_T)dwIndex * SETUP_ID_BYTES;
}

void freePrinterIdList(SetupIdList* pList) { free(pList); }

// The local printers at level 5 in a block of the process heap; NULL when there are none.
static LPBYTE enumLocalPrinters(DWORD* pdwReturned) {
  DWORD cbNeeded = 0;
  DWORD dwReturned = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, NULL, 5, NULL, 0, &cbNeeded, &dwReturned);
  LPBYTE pInfo = allocSpoolerBlock(cbNeeded);
  if (pInfo == NULL) return NULL;
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, NULL, 5, pInfo, cbNeeded, &cbNeeded, &dwReturned) || dwReturned == 0 ||
      dwReturned > SETUP_MAX_LISTED_PRINTERS || (ULONGLONG)dwReturned * sizeof(PRINTER_INFO_5A) > cbNeeded) {
    freeSpoolerBlock(pInfo);
    return NULL;
  }
  *pdwReturned = dwReturned;
  return pInfo;
}

static void addIdOf(SetupIdList* pList, LPCSTR pszPrinter) {
  HANDLE hPrinter = openNamedPrinter(pszPrinter, 0);
  if (hPrinter == NULL) return;
  if (readPrinterId(hPrinter, slotAt(pList, pList->dwCount), SETUP_ID_BYTES)) pList->dwCount++;
  ClosePrinter(hPrinter);
}

SetupIdList* listLocalPrinterIds(void) {
  DWORD dwReturned = 0;
  LPBYTE pInfo = enumLocalPrinters(&dwReturned);
  if (pInfo == NULL) return NULL;
  SetupIdList* pList = (SetupIdList*)calloc(1, offsetof(SetupIdList, szFirst) + (SIZE_T)dwReturned * SETUP_ID_BYTES);
  if (pList != NULL) {
    const PRINTER_INFO_5A* pPrinters = (const PRINTER_INFO_5A*)pInfo;
    for (DWORD i = 0; i < dwReturned; i++) addIdOf(pList, pPrinters[i].pPrinterName);
  }
  freeSpoolerBlock(pInfo);
  return pList;
}
