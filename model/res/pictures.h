// The model library's bitmaps, drawn by kind; what the picture sources share.
#pragma once

#include <vector>

#include "tools/resgen/draw.h"
#include "tools/resgen/resspec.h"

namespace resgen::pictures {

using Bitmaps = std::vector<BitmapSpec>;

// The printer with its optional trays, and the maker's logo.
void addPrinterPictures(Bitmaps& list);
// Staple and punch pictures of the Paper/Output page, and the mixed-size
// dialog's picture.
void addFinishingPictures(Bitmaps& list);
// Duplex and fold pictures of the Paper/Output page.
void addDuplexAndFoldPictures(Bitmaps& list);
// Colour mode, job type, leading edge, output mode, brightness and colour
// correction pictures; the 64-bit build's spare pictures.
void addOptionPictures(Bitmaps& list, Variant variant);
// The Layout page's previews.
void addLayoutPictures(Bitmaps& list);

void add(Bitmaps& list, WORD wId, const draw::Canvas& canvas, WORD wLanguage = kLangJapanese);

struct Box {
  int x, y, cx, cy;
  int right() const { return x + cx; }
  int bottom() const { return y + cy; }
};

enum class Orientation { Portrait, Landscape };

// A box of cx by cy centred in the canvas.
Box centred(const draw::Canvas& canvas, int cx, int cy);
// The sheet of the small (40 x 40) option pictures.
Box optionSheet(Orientation orientation);
// A sheet with a shadow and, unless nPitch is 0, grey lines of text every
// nPitch pixels.
void drawSheet(draw::Canvas& canvas, const Box& sheet, int nPitch = 3, draw::Rgb rgbPaper = draw::kWhite);
// A sheet with its top-right corner turned down: a document.
void drawDocument(draw::Canvas& canvas, const Box& sheet, int nPitch = 3);

}  // namespace resgen::pictures
