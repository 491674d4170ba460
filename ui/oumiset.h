// Printer data of the Initial Settings page that printer installation also
// writes, and the printer's document-server support.
#pragma once

#include <windows.h>

struct OemDevmode;

// Each setter answers TRUE when SetPrinterDataW stored the value.
BOOL setUserModePrinterDriver(HANDLE hPrinter, LPCWSTR pszModuleName);
BOOL setNetAddress(HANDLE hPrinter, LPCWSTR pszAddress);
// 16-bit values stored as REG_DWORD, zero-extended.
BOOL setSupportJcl(HANDLE hPrinter, WORD wType);
BOOL setSupportVestrel(HANDLE hPrinter, WORD wType);
BOOL setSupportSecurePrint(HANDLE hPrinter, WORD wType);
// "OEMSupportVestrel" as stored; FALSE when missing or not a REG_DWORD.
BOOL getSupportVestrel(HANDLE hPrinter, WORD* pwType);

// The stored type, else the model's answer (question 103, or 1 / 0 from
// question 101) for the printer type of pDevmode or of the product name.
BOOL getDocServerSupport(WORD* pwType, HANDLE hPrinter, const OemDevmode* pDevmode);
// The paper-source code 0 when the type can be had.
BOOL setDocServerDefault(HANDLE hPrinter, OemDevmode* pDevmode);
