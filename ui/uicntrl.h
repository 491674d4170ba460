// Helpers that the pages, controls and the plug-in object share.
#pragma once

#include <windows.h>

// Bytes of the product name that the printer-type query reads.
#define PRODUCT_NAME_BYTES 65

// The printer type of the printer description's product name (model question 1
// with printer type 0); FALSE when the name cannot be read or the question
// fails.
BOOL queryPrinterType(HANDLE hPrinter, WORD* pwPrinterType);

// Sets the thread's last error and answers FALSE.
BOOL failWith(DWORD dwError);
