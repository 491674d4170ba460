// GDI as the simulation sets it up and looks at it: the print path's
// escapes, the screen's resolution, the font file, palettes realized and the
// pixels of DCs.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The driver's answer to an escape on hdc; nullopt when hdc is no DC of the host's.
using EscapeDispatcher =
    std::function<std::optional<int>(HDC hdc, int escape, int cbIn, const void* in, int cbOut, void* out)>;
// Replaces the process's dispatcher; empty: every DC is unknown.
void setEscapeDispatcher(EscapeDispatcher dispatcher);

// GetDeviceCaps(LOGPIXELSX/LOGPIXELSY); 0 or less restores 96.
void setLogPixels(int dpi);
// The font file text is drawn with; empty restores the default
// (the IPA Gothic font of Debian's fonts-ipafont-gothic).
void setFontFile(const std::string& path);

// Each RealizePalette call: the DC and the entries it mapped (0 for the
// default palette).
struct PaletteRealization {
  HDC hdc;
  UINT entries;
};
std::vector<PaletteRealization> paletteRealizations();
void clearPaletteRealizations();

// The bitmap selected into hdc (a window DC: its surface), NULL for what is no DC.
HBITMAP bitmapOfDc(HDC hdc);

}  // namespace sim
