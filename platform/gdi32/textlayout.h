// Text drawn in a DC: metrics, widths and runs of glyphs, shared by
// TextOutW, ExtTextOutW and DrawTextW.
#pragma once

#include "gdi32/dc.h"
#include "gdi32/font.h"

namespace platform::gdi {

TEXTMETRICW metricsOf(const Font& font);
// The advance of the characters in pixels.
int textWidth(const Font& font, const char16_t* text, int count);
// The characters with the cell's top-left at logical (x, y) in the DC's text
// colour (and, OPAQUE, its background colour behind them); underlined is the
// index of a character to underline, or -1.
void drawRun(DeviceContext& dc, int x, int y, const char16_t* text, int count, int underlined = -1);

}  // namespace platform::gdi
