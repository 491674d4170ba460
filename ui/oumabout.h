// The about box's version line and the centring of its pictures.
#pragma once

#include <windows.h>

// "Version %d.%d.%d (Build %d)" from the product version of hModule's own
// version resource; FALSE when it has none or it is empty.
BOOL getModuleVersionText(HMODULE hModule, LPWSTR pszText, DWORD cchText);

// Where a bitmap of sizeBitmap sits centred in prcArea (relative to its
// corner); FALSE, with the components not computed left at 0, when the bitmap
// is as wide or as high as the area, or larger.
BOOL getCenterOfBitmapRect(SIZE sizeBitmap, const RECT* prcArea, POINT* pptOut);
