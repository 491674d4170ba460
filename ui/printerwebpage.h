// The printer's web page, which the Paper/Output page's web-page button opens: asks
// the printer for its network address and opens its page in the default browser.
#pragma once

#include <windows.h>

struct OemDevmode;

#define DEVICE_REPLY_ADDRESS_BYTES 50

// TRUE when an http:// URL of a valid address was handed to the shell; a
// printer that does not answer, an empty or an unusable reply opens nothing.
BOOL openPrinterWebPage(HWND hwndDialog, HANDLE hPrinter, const OemDevmode* pDevmode, HMODULE hModelLibrary);
