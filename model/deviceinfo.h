// The device-access answers and the printer picture of a printer type.
#pragma once

#include <windows.h>

#include "common/modelquery.h"

// Id 1002: the entry's texts when cbSize is this build's record size; else nothing.
void getDeviceAccessInfo(WORD wPrinterType, DeviceAccessInfo* pInfo);
// Id 605: the entry's option count, 0 without an entry.
void getDeviceOptionCount(WORD wPrinterType, DWORD* pdwCount);
// Id 1006: the picture's keyword list when *pcbCapacity holds all of it; else nothing.
void getPaperTrayKeywords(const DWORD* pcbCapacity, LPSTR pszBuf);
// Id 1007: the bitmap of the options that a keyword/option list gives the picture's keywords; 0 when none.
void getPrinterPictureId(LPCSTR pszOptionList, DWORD* pdwBitmapId);
