// Glyphs from the machine's font file through FreeType: monochrome bitmaps
// and advances at a pixel size, cached per size.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::gdi {

struct Glyph {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // bitmap's left edge from the pen position
  int top = 0;      // bitmap's top edge above the baseline
  int width = 0;
  int rows = 0;
  std::vector<BYTE> bits;  // rows x width, 1 where ink
};

// The glyph of the character at the em size (pixels). A font file that
// cannot be read gives blank glyphs half the em wide.
Glyph glyphOf(char16_t ch, int emPixels);
// The font file text is drawn with (the Japanese-capable one by default).
void setFontFile(const std::string& path);

}  // namespace platform::gdi
