// The stock objects, the system colours and their brushes, and the record
// of palettes realized (for <sim/gdi.h>).
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <vector>

namespace platform::gdi {

// GetStockObject's object (permanent); NULL for an unknown index.
HGDIOBJ stockObject(int index);
// The 1x1 monochrome bitmap every memory DC starts with.
HBITMAP stockBitmap();

// The screen's resolution in dots per inch (96 unless set).
void setLogPixels(int dpi);
int logPixels();

struct PaletteRealization {
  HDC hdc;
  UINT entries;
};
std::vector<PaletteRealization> paletteRealizations();
void clearPaletteRealizations();

}  // namespace platform::gdi
