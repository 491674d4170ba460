// Opening printers and holding spooler answers, on the process heap.
#include "setup/setupstore.h"

HANDLE openNamedPrinter(LPCSTR pszName, ACCESS_MASK dwAccess) {
  if (pszName == NULL) return NULL;
  PRINTER_DEFAULTSA defaults = {NULL, NULL, dwAccess};
  HANDLE hPrinter = NULL;
  if (!OpenPrinterA((LPSTR)pszName, &hPrinter, dwAccess != 0 ? &defaults : NULL)) return NULL;
  return hPrinter;
}

LPBYTE allocSpoolerBlock(DWORD cbSize) {
  if (cbSize == 0) return NULL;
  return (LPBYTE)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, cbSize);
}

void freeSpoolerBlock(LPBYTE pBlock) {
  if (pBlock != NULL) HeapFree(GetProcessHeap(), 0, pBlock);
}
