// Removing per-user data: one printer's subkey, or the sweep.
#include "setup/kalpdrvz.h"
#include "setup/setupstore.h"

static BOOL deletePrinterUserData(HANDLE hPrinter) {
  CHAR szId[SETUP_ID_BYTES];
  return readPrinterId(hPrinter, szId, sizeof(szId)) && deleteUserDataKey(szId);
}

KALP_EXPORT DWORD WINAPI QvpsGarbageUserPrinterData(LPCSTR pszPrinterName) {
  HANDLE hPrinter = openNamedPrinter(pszPrinterName, 0);
  if (hPrinter == NULL) return sweepOrphanUserPrinterData();
  BOOL bDeleted = deletePrinterUserData(hPrinter);
  ClosePrinter(hPrinter);
  return (DWORD)bDeleted;
}
