// A bitmap resource drawn centred in a dialog item, magenta transparent, on
// the button-face colour.
#pragma once

#include <windows.h>

#define MASK_TRANSPARENT_COLOR RGB(0xFF, 0x00, 0xFF)

void OumuDrawMaskBitmap(HWND hDlg, HMODULE hModule, int nItemId, WORD wBitmapId);
