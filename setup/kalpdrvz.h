// The setup helper's exports, for installers. Load kalpdrvz.dll and take them
// by ordinal (1, 2, 3) or by name; all text is ANSI.
#pragma once

#include <windows.h>
#include <restable.h>

#define QVPS_ORDINAL_CREATE_PRNID 1
#define QVPS_ORDINAL_ENUM_DEPENDENT_FILES 2
#define QVPS_ORDINAL_GARBAGE_USER_PRINTER_DATA 3

// The longest dependent-files list QvpsEnumDependentFiles copies, in bytes
// with every terminator; a buffer of this size always suffices.
#define QVPS_MAX_DEPENDENT_FILES_BYTES 32768

// TRUE when the printer has or got an ID. An existing ID is kept (and copied
// to pGuid when it parses); else pGuid, or a new UUID when pGuid is NULL or
// all zero, is stored and copied back. Needs administrative access.
KALP_EXPORT BOOL WINAPI QvpsCreatePRNID(LPCSTR pszPrinterName, GUID* pGuid);
// Copies the printer's driver's dependent files (each name with its
// terminator, then one more) into pszBuffer. FALSE, with nothing written, when
// the list is longer than QVPS_MAX_DEPENDENT_FILES_BYTES.
KALP_EXPORT BOOL WINAPI QvpsEnumDependentFiles(LPCSTR pszPrinterName, LPSTR pszBuffer);
// A printer that opens: TRUE when its per-user key was deleted. NULL or a
// printer that does not open: the number of per-user keys of printers that no
// longer exist, deleted.
KALP_EXPORT DWORD WINAPI QvpsGarbageUserPrinterData(LPCSTR pszPrinterName);

typedef BOOL(WINAPI* PFN_QVPS_CREATE_PRNID)(LPCSTR pszPrinterName, GUID* pGuid);
typedef BOOL(WINAPI* PFN_QVPS_ENUM_DEPENDENT_FILES)(LPCSTR pszPrinterName, LPSTR pszBuffer);
typedef DWORD(WINAPI* PFN_QVPS_GARBAGE_USER_PRINTER_DATA)(LPCSTR pszPrinterName);
