// The per-user store: HKEY_CURRENT_USER\<string 1>PrinterDriverData\<printer ID>,
// one subkey per printer with the user's own printer data values, its default
// value holding the printer's attribute bits at creation.
#pragma once

#include <windows.h>
#include <winspool.h>

// Characters the root path takes beyond string 1 ("PrinterDriverData\" and the terminator).
#define USERSTORE_EXTRA_CHARS 19
#define USERSTORE_PATH_CHARS MAX_PATH

// FALSE when the buffer is smaller than string 1 plus USERSTORE_EXTRA_CHARS.
BOOL getUserDataKeyPath(LPWSTR pszBuf, DWORD cchBuf);
// The root path and the printer's ID; FALSE when the printer has no ID or it does not fit.
BOOL getUserDataKeyPathOf(HANDLE hPrinter, LPWSTR pszBuf, DWORD cchBuf);
// The printer's attribute bits as the key's default value (REG_BINARY, 4 bytes).
BOOL writeUserKeyAttributes(HANDLE hPrinter, HKEY hKey);
// Mask 0 deletes the ID's subkey; else only when a mask bit is set in its stored attributes.
BOOL deleteUserDataKey(LPCWSTR pszId, DWORD dwMask);
// Deletes the subkeys of local printers that no longer exist; the count deleted.
DWORD deleteStaleUserData(void);
// A printer's own subkey (TRUE when deleted), or with NULL the sweep's count.
DWORD deleteUserPrinterData(HANDLE hPrinter);
// bDefault: the printer data value pszName + "Default"; else the per-user value.
// ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER or the system's result.
DWORD readUserOrDefaultValue(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwType, LPBYTE pData, DWORD cbData,
                             LPDWORD pcbNeeded, BOOL bDefault);
// A newly created subkey first gets the attribute bits, then the sweep runs.
DWORD writeUserOrDefaultValue(HANDLE hPrinter, LPCWSTR pszName, DWORD dwType, const BYTE* pData, DWORD cbData,
                              BOOL bDefault);
// pszName + "Default" into a buffer of cchBuf characters; FALSE when it does not fit.
BOOL makeDefaultValueName(LPWSTR pszBuf, DWORD cchBuf, LPCWSTR pszName);
