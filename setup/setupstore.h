// The helper's own ANSI forms of the per-user store: the root
// HKEY_CURRENT_USER\<string 1>PrinterDriverData\, one subkey per printer ID.
#pragma once

#include <windows.h>
#include <winspool.h>

// A printer ID is read into this many bytes (63 characters and the terminator).
#define SETUP_ID_BYTES 64
// Characters the root path takes beyond string 1 ("PrinterDriverData\" and the terminator).
#define SETUP_ROOT_EXTRA_CHARS 19
// Never more printers than this are taken from one enumeration.
#define SETUP_MAX_LISTED_PRINTERS 0x10000

// The local printers' IDs: a count, then one 64-byte slot per enumerated
// printer, filled from the front. From the standard allocator; freed with freePrinterIdList.
struct SetupIdList {
  DWORD dwCount;
  CHAR szFirst[SETUP_ID_BYTES];
};
static_assert(offsetof(SetupIdList, szFirst) == 4, "slots follow the count");

// The printer by name with the access given (0: default access); NULL when it does not open.
HANDLE openNamedPrinter(LPCSTR pszName, ACCESS_MASK dwAccess);
// Spooler answers go into blocks of the process heap.
LPBYTE allocSpoolerBlock(DWORD cbSize);
void freeSpoolerBlock(LPBYTE pBlock);

// "OEMPrinterID" of the printer. A value that is not a terminated REG_SZ, is
// empty, holds a backslash or does not fit is refused: FALSE, buffer untouched.
BOOL readPrinterId(HANDLE hPrinter, LPSTR pszBuf, DWORD cbBuf);
// Stores the GUID's text as "OEMPrinterID".
BOOL storePrinterId(HANDLE hPrinter, const GUID* pGuid);

// NULL when there are no local printers, the enumeration fails or memory is short.
SetupIdList* listLocalPrinterIds(void);
LPCSTR printerIdAt(const SetupIdList* pList, DWORD dwIndex);
void freePrinterIdList(SetupIdList* pList);

// FALSE when the buffer is smaller than string 1 plus SETUP_ROOT_EXTRA_CHARS.
BOOL getUserDataKeyPath(LPSTR pszBuf, DWORD cchBuf);
// Deletes the ID's subkey of the root, whatever printer it was made for.
BOOL deleteUserDataKey(LPCSTR pszId);
// Deletes every subkey not named by a local printer's ID; the count deleted.
DWORD sweepOrphanUserPrinterData(void);
