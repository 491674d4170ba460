// The printer ID: a GUID in the printer data value "OEMPrinterID", in its
// 36-character lower-case text form, naming the printer's per-user key.
#pragma once

#include <windows.h>
#include <winspool.h>

// A stored ID is read into a buffer of this size.
#define PRINTERID_BYTES 128
#define PRINTERID_CHARS (PRINTERID_BYTES / sizeof(WCHAR))

// The local printers' IDs: a count, then one 128-byte slot per enumerated
// printer, filled from the front. Released with memFree.
struct PrinterIdList {
  DWORD dwCount;
  WCHAR szFirst[PRINTERID_CHARS];
};
static_assert(offsetof(PrinterIdList, dwCount) == 0, "count leads the list");
static_assert(offsetof(PrinterIdList, szFirst) == 4, "slots follow the count");
static_assert(sizeof(PrinterIdList) == 4 + PRINTERID_BYTES, "one slot after the count");

// The index-th slot of a list holding at least index + 1 slots.
LPWSTR printerIdAt(PrinterIdList* pList, DWORD dwIndex);
LPCWSTR printerIdAt(const PrinterIdList* pList, DWORD dwIndex);

// "OEMPrinterID" of the printer. A stored value that is not a terminated
// REG_SZ, is empty, holds a backslash or does not fit a slot is refused and
// logged; FALSE then, with the buffer as it was.
BOOL readPrinterId(HANDLE hPrinter, LPWSTR pszBuf, DWORD cbBuf);
// Keeps an existing ID (copied to pGuid when it parses); else stores pGuid,
// or a new UUID when pGuid is NULL or all zero, and copies it back.
BOOL ensurePrinterId(HANDLE hPrinter, GUID* pGuid);
// NULL when there are no local printers, the enumeration fails or memory is short.
PrinterIdList* listLocalPrinterIds(void);
