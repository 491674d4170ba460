// Staple and punch pictures: a sheet in either orientation with staples or
// holes where the option puts them; the mixed-size ones on a large and a
// small sheet that share an edge.
#include "model/res/pictures.h"

namespace resgen::pictures {

using namespace draw;

namespace {

// Where on a sheet: a corner when both are set, the middle of an edge when
// one is; -1 is left or top, +1 right or bottom.
struct Place {
  int dx, dy;
};
constexpr Place kLeftEdge{-1, 0}, kTopEdge{0, -1}, kRightEdge{1, 0}, kBottomEdge{0, 1};
constexpr Place kUpperLeft{-1, -1}, kUpperRight{1, -1}, kLowerLeft{-1, 1}, kLowerRight{1, 1};

constexpr int kStapleInset = 4;
constexpr int kHoleInset = 3;

// A point nInset inside the sheet on the side of place; along the edge at nNum / nDen.
Point onSheet(const Box& sheet, Place place, int nInset, int nNum, int nDen) {
  auto along = [&](int nSign, int nStart, int nLength) {
    if (nSign < 0) return nStart + nInset;
    if (nSign > 0) return nStart + nLength - 1 - nInset;
    return nStart + nLength * nNum / nDen;
  };
  return {along(place.dx, sheet.x, sheet.cx), along(place.dy, sheet.y, sheet.cy)};
}

void staple(Canvas& canvas, Point centre, int ux, int uy, int nHalf) {
  canvas.line(centre.x - nHalf * ux, centre.y - nHalf * uy, centre.x + nHalf * ux, centre.y + nHalf * uy, kInk, 2);
}

// One staple across a corner, or two along an edge.
void drawStaples(Canvas& canvas, const Box& sheet, Place place) {
  if (place.dx != 0 && place.dy != 0) {
    staple(canvas, onSheet(sheet, place, kStapleInset, 0, 1), -place.dy, place.dx, 2);
    return;
  }
  for (int nNum : {1, 3}) staple(canvas, onSheet(sheet, place, kStapleInset, nNum, 4), place.dy != 0, place.dx != 0, 3);
}

void drawHoles(Canvas& canvas, const Box& sheet, Place place, int nHoles) {
  for (int i = 1; i <= nHoles; ++i) {
    Point hole = onSheet(sheet, place, kHoleInset, i, nHoles + 1);
    canvas.disc(hole.x, hole.y, 1, kDarkGrey);
  }
}

// A large landscape sheet under a small portrait one, sharing the left edge
// (A3 with A4); answers the small sheet, whose corner and edge both have.
Box drawMixedSheets(Canvas& canvas) {
  Box large{2, 8, 34, 24};
  Box small{2, 8, 17, 24};
  drawSheet(canvas, large, 3, kPaleGrey);
  drawSheet(canvas, small);
  return small;
}

Canvas plainSheet() {
  Canvas canvas(40, 40);
  drawSheet(canvas, optionSheet(Orientation::Portrait));
  return canvas;
}

Canvas stapled(Orientation orientation, Place place) {
  Canvas canvas(40, 40);
  Box sheet = optionSheet(orientation);
  drawSheet(canvas, sheet);
  drawStaples(canvas, sheet, place);
  return canvas;
}

Canvas mixedStapled(Place place) {
  Canvas canvas(40, 40);
  drawStaples(canvas, drawMixedSheets(canvas), place);
  return canvas;
}

// An opened booklet: two pages, the fold between them, staples on the fold.
Canvas saddleStapled() {
  Canvas canvas(40, 40);
  Box sheet = optionSheet(Orientation::Landscape);
  drawSheet(canvas, sheet);
  int xFold = sheet.x + sheet.cx / 2;
  canvas.rect(xFold - 1, sheet.y + 1, 2, sheet.cy - 2, kWhite);
  canvas.line(xFold, sheet.y + 1, xFold, sheet.bottom() - 2, kGrey, 1, 2);
  for (int nNum : {1, 3}) staple(canvas, {xFold, sheet.y + sheet.cy * nNum / 4}, 0, 1, 3);
  return canvas;
}

Canvas punched(Orientation orientation, Place place, int nHoles) {
  Canvas canvas(40, 40);
  Box sheet = optionSheet(orientation);
  drawSheet(canvas, sheet);
  drawHoles(canvas, sheet, place, nHoles);
  return canvas;
}

Canvas mixedPunched(int nHoles) {
  Canvas canvas(40, 40);
  drawHoles(canvas, drawMixedSheets(canvas), kLeftEdge, nHoles);
  return canvas;
}

// The mixed-size dialog's picture: the large first page above, a mixed page
// below, the same width, stapled along the edge they share.
Canvas mixedSizes() {
  Canvas canvas(39, 72);
  for (Box sheet : {Box{4, 2, 30, 42}, Box{4, 49, 30, 21}}) {
    drawSheet(canvas, sheet);
    drawStaples(canvas, sheet, kTopEdge);
  }
  return canvas;
}

}  // namespace

void addFinishingPictures(Bitmaps& list) {
  constexpr auto kPortrait = Orientation::Portrait;
  constexpr auto kLandscape = Orientation::Landscape;
  struct StapleCase {
    WORD wId;
    Orientation orientation;
    Place place;
  };
  constexpr StapleCase kStaples[] = {
      {12145, kPortrait, kBottomEdge},  {12146, kLandscape, kBottomEdge}, {12147, kPortrait, kLowerLeft},
      {12148, kLandscape, kLowerLeft},  {12149, kPortrait, kLowerRight},  {12150, kLandscape, kLowerRight},
      {12152, kPortrait, kLeftEdge},    {12153, kLandscape, kLeftEdge},   {12156, kPortrait, kRightEdge},
      {12157, kLandscape, kRightEdge},  {12158, kPortrait, kTopEdge},     {12159, kLandscape, kTopEdge},
      {12160, kPortrait, kUpperLeft},   {12161, kLandscape, kUpperLeft},  {12162, kPortrait, kUpperRight},
      {12163, kLandscape, kUpperRight},
  };
  add(list, 12144, plainSheet());
  for (const StapleCase& c : kStaples) add(list, c.wId, stapled(c.orientation, c.place));
  add(list, 12151, saddleStapled());
  add(list, 12154, mixedStapled(kUpperLeft));
  add(list, 12155, mixedStapled(kLeftEdge));

  struct PunchCase {
    Orientation orientation;
    Place place;
    WORD wIds[3];  // with 2, 3 and 4 holes
  };
  constexpr PunchCase kPunches[] = {
      {kPortrait, kLeftEdge, {12123, 12125, 12127}},   {kLandscape, kLeftEdge, {12124, 12126, 12128}},
      {kPortrait, kTopEdge, {12138, 12140, 12142}},    {kLandscape, kTopEdge, {12139, 12141, 12143}},
      {kPortrait, kRightEdge, {12132, 12134, 12136}},  {kLandscape, kRightEdge, {12133, 12135, 12137}},
      {kPortrait, kBottomEdge, {12117, 12119, 12121}}, {kLandscape, kBottomEdge, {12118, 12120, 12122}},
  };
  constexpr WORD kMixedPunches[3] = {12129, 12130, 12131};
  add(list, 12116, plainSheet());
  for (int i = 0; i < 3; ++i) {
    for (const PunchCase& c : kPunches) add(list, c.wIds[i], punched(c.orientation, c.place, i + 2));
    add(list, kMixedPunches[i], mixedPunched(i + 2));
  }

  add(list, 11223, mixedSizes());
}

}  // namespace resgen::pictures
