// The dependent files of a printer's driver, copied whole for an installer.
#include <string.h>

#include "setup/kalpdrvz.h"
#include "setup/setupstore.h"

// The printer's driver at level 3 in a block of the process heap; *pcbBlock its size.
static LPBYTE readDriverInfo3(HANDLE hPrinter, DWORD* pcbBlock) {
  DWORD cbNeeded = 0;
  GetPrinterDriverA(hPrinter, NULL, 3, NULL, 0, &cbNeeded);
  if (cbNeeded < sizeof(DRIVER_INFO_3A)) return NULL;
  LPBYTE pBlock = allocSpoolerBlock(cbNeeded);
  if (pBlock == NULL) return NULL;
  if (!GetPrinterDriverA(hPrinter, NULL, 3, pBlock, cbNeeded, &cbNeeded)) {
    freeSpoolerBlock(pBlock);
    return NULL;
  }
  *pcbBlock = cbNeeded;
  return pBlock;
}

// Bytes of the multi-string at pszList with its last terminator, within
// cbAvail bytes; 0 when it does not end there.
static DWORD multiStringBytes(LPCSTR pszList, DWORD cbAvail) {
  DWORD ib = 0;
  while (ib < cbAvail && pszList[ib] != 0) {
    while (ib < cbAvail && pszList[ib] != 0) ib++;
    ib++;  // the name's terminator
  }
  return ib < cbAvail ? ib + 1 : 0;
}

// The list as the spooler gave it, or a single terminator when there is none.
static BOOL copyDependentFiles(const BYTE* pBlock, DWORD cbBlock, LPSTR pszBuffer) {
  LPCSTR pszList = ((const DRIVER_INFO_3A*)pBlock)->pDependentFiles;
  if (pszList == NULL) {
    pszBuffer[0] = 0;
    return TRUE;
  }
  // The list must lie inside the block the spooler filled.
  if (pszList < (LPCSTR)pBlock || pszList >= (LPCSTR)pBlock + cbBlock) return FALSE;
  DWORD cbList = multiStringBytes(pszList, cbBlock - (DWORD)(pszList - (LPCSTR)pBlock));
  if (cbList == 0 || cbList > QVPS_MAX_DEPENDENT_FILES_BYTES) return FALSE;
  memcpy(pszBuffer, pszList, cbList);
  return TRUE;
}

KALP_EXPORT BOOL WINAPI QvpsEnumDependentFiles(LPCSTR pszPrinterName, LPSTR pszBuffer) {
  if (pszBuffer == NULL) return FALSE;
  HANDLE hPrinter = openNamedPrinter(pszPrinterName, 0);
  if (hPrinter == NULL) return FALSE;
  DWORD cbBlock = 0;
  LPBYTE pBlock = readDriverInfo3(hPrinter, &cbBlock);
  ClosePrinter(hPrinter);
  if (pBlock == NULL) return FALSE;
  BOOL bCopied = copyDependentFiles(pBlock, cbBlock, pszBuffer);
  freeSpoolerBlock(pBlock);
  return bCopied;
}
