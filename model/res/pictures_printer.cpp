// The printer as the Paper/Output page shows it, with 0, 2, 3 or 4 optional
// trays under its own tray, and the maker's logo of the about box.
#include <string>

#include "model/res/pictures.h"

namespace resgen::pictures {

using namespace draw;

namespace {

constexpr int kFloor = 157;  // every printer stands on this row
constexpr int kLeft = 44;
constexpr int kWidth = 150;
constexpr int kRight = kLeft + kWidth;
constexpr int kTrayHeight = 15;

// A paper drawer with its number and handle; answers its top row.
int drawTray(Canvas& canvas, int yBottom, int nNumber) {
  int y = yBottom - kTrayHeight;
  canvas.box(kLeft, y, kWidth, kTrayHeight + 1, kBodyGrey, kInk);
  canvas.rect(kLeft + 1, y + 1, kWidth - 2, 2, kPaleGrey);
  canvas.text(kLeft + 7, y + 5, std::to_string(nNumber), kInk);
  canvas.box(kLeft + kWidth / 2 - 16, y + 6, 32, 5, kDarkGrey, kInk);
  // The paper inside, seen through the drawer's level window.
  canvas.box(kRight - 26, y + 6, 16, 4, kWhite, kInk);
  return y;
}

// The print engine with its front door and, on the left, the bypass tray.
int drawEngine(Canvas& canvas, int yBottom) {
  int y = yBottom - 34;
  canvas.box(kLeft, y, kWidth, 35, kBodyGrey, kInk);
  canvas.rect(kLeft + 1, y + 1, kWidth - 2, 2, kPaleGrey);
  canvas.line(kRight - 44, y + 4, kRight - 44, yBottom - 3, kGrey);
  canvas.text(kLeft + 10, y + 9, "TEVRA", kNavy);
  canvas.disc(kRight - 10, y + 8, 2, kGreen);
  // Bypass tray: its plate and the sheet lying on it.
  canvas.polygon({{kLeft, y + 18}, {kLeft - 30, y + 25}, {kLeft - 30, y + 28}, {kLeft, y + 22}}, kDarkGrey);
  canvas.polygon({{kLeft, y + 15}, {kLeft - 24, y + 21}, {kLeft - 24, y + 23}, {kLeft, y + 18}}, kWhite);
  canvas.line(kLeft, y + 15, kLeft - 24, y + 21, kInk);
  return y;
}

// The output tray between engine and scanner, holding a printed sheet.
int drawOutput(Canvas& canvas, int yBottom) {
  int y = yBottom - 13;
  canvas.box(kLeft + 4, y, kWidth - 40, 14, kDarkGrey, kInk);
  canvas.box(kLeft + 20, yBottom - 6, kWidth - 76, 4, kWhite, kInk);
  canvas.box(kRight - 37, y, 37, 14, kBodyGrey, kInk);
  return y;
}

// Scanner with the control panel at its front, and the document feeder on top.
int drawScanner(Canvas& canvas, int yBottom) {
  int y = yBottom - 14;
  canvas.box(kLeft, y, kWidth, 15, kBodyGrey, kInk);
  canvas.rect(kLeft + 1, y + 1, kWidth - 2, 2, kPaleGrey);
  canvas.box(kRight - 58, y + 4, 50, 8, kInk, kInk);
  canvas.rect(kRight - 55, y + 6, 22, 4, kSky);
  canvas.disc(kRight - 15, y + 8, 1, kGreen);
  canvas.disc(kRight - 24, y + 8, 1, kOrange);
  int yFeeder = y - 9;
  canvas.box(kLeft + 8, yFeeder, kWidth - 56, 10, kBodyGrey, kInk);
  canvas.box(kLeft + 24, yFeeder - 3, kWidth - 90, 4, kWhite, kInk);
  return yFeeder - 3;
}

Canvas printer(int nOptionalTrays) {
  Canvas canvas(225, 160);
  // Plinth and casters.
  canvas.rect(kLeft + 3, kFloor - 6, kWidth - 6, 5, kDarkGrey);
  for (int x : {kLeft + 12, kRight - 13}) canvas.disc(x, kFloor - 2, 2, kInk);
  int y = kFloor - 6;
  // The printer's own tray 1 on top, the optional ones numbered below it.
  for (int n = nOptionalTrays + 1; n >= 1; --n) y = drawTray(canvas, y, n);
  y = drawEngine(canvas, y);
  y = drawOutput(canvas, y);
  drawScanner(canvas, y);
  return canvas;
}

Canvas logo() {
  Canvas canvas(118, 33);
  constexpr int kScale = 4;
  int cx = Canvas::textWidth("TEVRA", kScale);
  // Drawn twice, a pixel apart, for heavier strokes.
  for (int dx : {0, 1}) canvas.text((canvas.cx() - cx - 1) / 2 + dx, 1, "TEVRA", kNavy, kScale);
  canvas.rect((canvas.cx() - cx - 1) / 2, 31, cx + 1, 2, kOrange);
  return canvas;
}

}  // namespace

void addPrinterPictures(Bitmaps& list) {
  struct Case {
    WORD wId;
    int nOptionalTrays;
  };
  constexpr Case kPrinters[] = {{11002, 0}, {11003, 2}, {11004, 3}, {11005, 4}};
  for (const Case& c : kPrinters) add(list, c.wId, printer(c.nOptionalTrays));
  add(list, 12000, logo());
}

}  // namespace resgen::pictures
