// The Layout page's previews: pages per sheet in either orientation with and
// without frame lines, the booklet imposition, and the bound booklets of the
// signature options, alone or split into volumes.
#include <algorithm>
#include <string>

#include "model/res/pictures.h"

namespace resgen::pictures {

using namespace draw;

namespace {

constexpr int kSize = 160;

Box previewSheet(Orientation orientation) {
  return orientation == Orientation::Portrait ? Box{28, 7, 104, 146} : Box{7, 28, 146, 104};
}

// One document page within the sheet: its lines of text and, large in the
// middle, its number.
void drawPage(Canvas& canvas, const Box& cell, bool bFrame, int nNumber) {
  if (bFrame) canvas.frame(cell.x, cell.y, cell.cx, cell.cy, kInk);
  int nMargin = std::max(2, std::min(cell.cx, cell.cy) / 10);
  int nPitch = cell.cy >= 60 ? 5 : cell.cy >= 30 ? 4 : 3;
  for (int y = cell.y + nMargin; y < cell.bottom() - nMargin; y += nPitch)
    canvas.line(cell.x + nMargin, y, cell.right() - 1 - nMargin, y, kTextLine);
  std::string number = std::to_string(nNumber);
  int nScale = std::clamp(std::min(cell.cx / 18, cell.cy / 18), 1, 5);
  int cx = Canvas::textWidth(number, nScale), cy = Canvas::kTextHeight * nScale;
  int x = cell.x + (cell.cx - cx) / 2, y = cell.y + (cell.cy - cy) / 2;
  canvas.rect(x - nScale - 1, y - nScale - 1, cx + 2 * nScale + 2, cy + 2 * nScale + 2, kWhite);
  canvas.text(x, y, number, kNavy, nScale);
}

// nColumns x nRows pages on one sheet, numbered across then down.
Canvas pagesPerSheet(Orientation orientation, int nColumns, int nRows, bool bFrame,
                     const std::vector<int>& numbers = {}) {
  Canvas canvas(kSize, kSize);
  Box sheet = previewSheet(orientation);
  drawSheet(canvas, sheet, 0);
  constexpr int kMargin = 5, kGap = 3;
  int cx = (sheet.cx - 2 * kMargin - (nColumns - 1) * kGap) / nColumns;
  int cy = (sheet.cy - 2 * kMargin - (nRows - 1) * kGap) / nRows;
  for (int row = 0; row < nRows; ++row)
    for (int column = 0; column < nColumns; ++column) {
      Box cell{sheet.x + kMargin + column * (cx + kGap), sheet.y + kMargin + row * (cy + kGap), cx, cy};
      size_t index = static_cast<size_t>(row * nColumns + column);
      drawPage(canvas, cell, bFrame, index < numbers.size() ? numbers[index] : static_cast<int>(index) + 1);
    }
  return canvas;
}

Canvas nUp(Orientation orientation, int nPages, bool bFrame) {
  struct Grid {
    int nPages, nColumns, nRows;  // on a portrait sheet; landscape swaps them
  };
  constexpr Grid kGrids[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {6, 2, 3}, {9, 3, 3}, {16, 4, 4}};
  const Grid* grid =
      std::find_if(std::begin(kGrids), std::end(kGrids), [&](const Grid& g) { return g.nPages == nPages; });
  bool bPortrait = orientation == Orientation::Portrait;
  return pagesPerSheet(orientation, bPortrait ? grid->nColumns : grid->nRows, bPortrait ? grid->nRows : grid->nColumns,
                       bFrame);
}

// The booklet's outer sheet: its last and first pages side by side (portrait
// documents on a landscape sheet) or one above the other, and the fold.
Canvas bookletSheet(Orientation orientation, bool bFrame) {
  bool bPortrait = orientation == Orientation::Portrait;
  Orientation sheetOrientation = bPortrait ? Orientation::Landscape : Orientation::Portrait;
  Canvas canvas = pagesPerSheet(sheetOrientation, bPortrait ? 2 : 1, bPortrait ? 1 : 2, bFrame, {4, 1});
  Box sheet = previewSheet(sheetOrientation);
  if (bPortrait)
    canvas.line(kSize / 2, sheet.y + 2, kSize / 2, sheet.bottom() - 3, kGrey, 1, 3);
  else
    canvas.line(sheet.x + 2, kSize / 2, sheet.right() - 3, kSize / 2, kGrey, 1, 3);
  return canvas;
}

enum class Binding { Left, Right };

struct Signature {
  Binding binding;
  bool bCentreStaple;
};

// A closed booklet bound at one side, the other pages' edges behind its cover.
void drawBooklet(Canvas& canvas, const Box& cover, Signature signature, int nVolume) {
  bool bLeft = signature.binding == Binding::Left;
  int dx = bLeft ? 2 : -2;
  for (int i = 3; i >= 1; --i) canvas.box(cover.x + dx * i, cover.y + 2 * i, cover.cx, cover.cy, kWhite, kInk);
  canvas.box(cover.x, cover.y, cover.cx, cover.cy, kWhite, kInk);
  constexpr int kSpine = 7;
  int xSpine = bLeft ? cover.x : cover.right() - kSpine;
  canvas.rect(xSpine, cover.y, kSpine, cover.cy, kNavy);
  // The cover's title and text, away from the spine.
  int xText = bLeft ? cover.x + kSpine + 6 : cover.x + 6;
  int cxText = cover.cx - kSpine - 12;
  canvas.rect(xText, cover.y + 8, cxText, 4, kNavy);
  if (nVolume > 0) {
    std::string number = std::to_string(nVolume);
    canvas.text(xText + (cxText - Canvas::textWidth(number, 4)) / 2, cover.y + 17, number, kNavy, 4);
  } else {
    for (int y = cover.y + 18; y < cover.y + 34; y += 5) canvas.line(xText, y, xText + cxText - 1, y, kTextLine);
  }
  if (signature.bCentreStaple)
    for (int nNum : {1, 3}) canvas.box(xSpine - 2, cover.y + cover.cy * nNum / 4 - 2, kSpine + 4, 4, kLightGrey, kInk);
}

Canvas bound(Orientation orientation, Signature signature, bool bVolumes) {
  Canvas canvas(kSize, kSize);
  bool bPortrait = orientation == Orientation::Portrait;
  if (!bVolumes) {
    drawBooklet(canvas, bPortrait ? Box{34, 12, 88, 124} : Box{14, 34, 124, 88}, signature, 0);
    return canvas;
  }
  // The document in two volumes, one in front of the other.
  int cx = bPortrait ? 74 : 104, cy = bPortrait ? 104 : 74;
  bool bLeft = signature.binding == Binding::Left;
  int xNear = 8, xFar = kSize - 8 - cx;
  drawBooklet(canvas, {bLeft ? xNear : xFar, 4, cx, cy}, signature, 1);
  drawBooklet(canvas, {bLeft ? xFar : xNear, kSize - 10 - cy, cx, cy}, signature, 2);
  return canvas;
}

}  // namespace

void addLayoutPictures(Bitmaps& list) {
  constexpr Orientation kOrientations[] = {Orientation::Portrait, Orientation::Landscape};
  auto addPreview = [&list](WORD wId, const Canvas& canvas) { add(list, wId, canvas, kLangEnglish); };

  // One page per sheet fills it: frame lines make no difference.
  addPreview(11400, nUp(Orientation::Portrait, 1, false));
  addPreview(11401, nUp(Orientation::Landscape, 1, false));

  // 11402..11421: by pages per sheet, then orientation, then without and with frame lines.
  WORD wId = 11402;
  for (int nPages : {2, 4, 6, 9, 16})
    for (Orientation orientation : kOrientations)
      for (bool bFrame : {false, true}) addPreview(wId++, nUp(orientation, nPages, bFrame));

  // 11422..11437: alone then in volumes, by orientation, then by signature.
  constexpr Signature kSignatures[] = {
      {Binding::Left, false}, {Binding::Right, false}, {Binding::Left, true}, {Binding::Right, true}};
  for (bool bVolumes : {false, true})
    for (Orientation orientation : kOrientations)
      for (const Signature& signature : kSignatures) addPreview(wId++, bound(orientation, signature, bVolumes));

  // 11438..11441: the booklet option of pages per sheet.
  for (Orientation orientation : kOrientations)
    for (bool bFrame : {false, true}) addPreview(wId++, bookletSheet(orientation, bFrame));
}

}  // namespace resgen::pictures
