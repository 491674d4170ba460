// The model library's bitmaps, gathered by kind, and the sheet every option
// picture is drawn on.
#include "model/res/pictures.h"

#include <algorithm>

namespace resgen {

using namespace draw;
using namespace pictures;

std::vector<BitmapSpec> bitmaps(Variant variant) {
  Bitmaps list;
  addPrinterPictures(list);
  addFinishingPictures(list);
  addDuplexAndFoldPictures(list);
  addOptionPictures(list, variant);
  addLayoutPictures(list);
  return list;
}

namespace pictures {

void add(Bitmaps& list, WORD wId, const Canvas& canvas, WORD wLanguage) {
  list.push_back({wId, wLanguage, canvas.toPicture()});
}

Box centred(const Canvas& canvas, int cx, int cy) { return {(canvas.cx() - cx) / 2, (canvas.cy() - cy) / 2, cx, cy}; }

Box optionSheet(Orientation orientation) {
  return orientation == Orientation::Portrait ? Box{8, 4, 24, 32} : Box{4, 8, 32, 24};
}

void drawSheet(Canvas& canvas, const Box& sheet, int nPitch, Rgb rgbPaper) {
  canvas.rect(sheet.x + 1, sheet.y + 1, sheet.cx, sheet.cy, kGrey);
  canvas.box(sheet.x, sheet.y, sheet.cx, sheet.cy, rgbPaper, kInk);
  if (nPitch <= 0) return;
  int nMargin = sheet.cx >= 60 ? 8 : 3;
  int nLine = 0;
  for (int y = sheet.y + nMargin; y < sheet.bottom() - nMargin; y += nPitch, ++nLine) {
    int nLength = sheet.cx - 2 * nMargin;
    // Every fourth line ends a paragraph early.
    if (nLine % 4 == 3) nLength = nLength * 3 / 5;
    canvas.line(sheet.x + nMargin, y, sheet.x + nMargin + nLength - 1, y, kTextLine);
  }
}

void drawDocument(Canvas& canvas, const Box& sheet, int nPitch) {
  drawSheet(canvas, sheet, nPitch);
  int nFold = std::min(sheet.cx, sheet.cy) / 4;
  int x = sheet.right() - 1 - nFold;
  int y = sheet.y + nFold;
  canvas.polygon({{x, sheet.y - 1}, {sheet.right() + 1, sheet.y - 1}, {sheet.right() + 1, y}}, kTransparent);
  canvas.polygon({{x, sheet.y}, {x, y}, {sheet.right() - 1, y}}, kPaleGrey);
  canvas.line(x, sheet.y, sheet.right() - 1, y, kInk);
  canvas.line(x, sheet.y, x, y, kInk);
  canvas.line(x, y, sheet.right() - 1, y, kInk);
  canvas.line(sheet.right(), y + 1, sheet.right(), y + 1, kGrey);
}

}  // namespace pictures
}  // namespace resgen
