// Duplex pictures (the two sides as pages joined at the binding edge) and
// fold pictures (the folded sheet seen from its edge, the printed side in
// blue where the option says inside or outside).
#include <cmath>
#include <string>

#include "model/res/pictures.h"

namespace resgen::pictures {

using namespace draw;

namespace {

enum class Sides { One, SideBySide, Stacked };

void numberedPage(Canvas& canvas, const Box& page, int nNumber) {
  drawSheet(canvas, page, 0);
  std::string number = std::to_string(nNumber);
  canvas.text(page.x + (page.cx - Canvas::textWidth(number, 2) + 1) / 2, page.y + (page.cy - 14 + 1) / 2, number, kNavy,
              2);
}

Canvas duplex(Orientation orientation, Sides sides) {
  Canvas canvas(60, 60);
  bool bPortrait = orientation == Orientation::Portrait;
  int cx = bPortrait ? 20 : 28, cy = bPortrait ? 28 : 20;
  if (sides == Sides::One) {
    numberedPage(canvas, centred(canvas, cx, cy), 1);
    return canvas;
  }
  bool bSide = sides == Sides::SideBySide;
  Box both = centred(canvas, bSide ? 2 * cx : cx, bSide ? cy : 2 * cy);
  Box front{both.x, both.y, cx, cy};
  Box back{bSide ? both.x + cx : both.x, bSide ? both.y : both.y + cy, cx, cy};
  numberedPage(canvas, back, 2);
  numberedPage(canvas, front, 1);
  // The binding edge the sheet turns over.
  if (bSide)
    canvas.rect(back.x - 1, back.y, 2, cy, kNavy);
  else
    canvas.rect(back.x, back.y - 1, cx, 2, kNavy);
  return canvas;
}

// One flat part of a folded sheet seen from its edge: its row and the columns
// it runs from and to; the next part begins where this one ends.
struct Panel {
  int y, x0, x1;
};
using Profile = std::vector<Panel>;

// nPrintSide: +1 printed below the first part, -1 above, 0 not shown; each
// fold turns the printed side over.
void drawProfile(Canvas& canvas, const Profile& profile, int nPrintSide) {
  for (size_t i = 0; i < profile.size(); ++i) {
    const Panel& panel = profile[i];
    canvas.line(panel.x0, panel.y, panel.x1, panel.y, kInk, 2);
    int nSide = i % 2 == 0 ? nPrintSide : -nPrintSide;
    if (nSide != 0)
      canvas.line(panel.x0, panel.y + (nSide > 0 ? 2 : -1), panel.x1, panel.y + (nSide > 0 ? 2 : -1), kBlue);
    if (i + 1 == profile.size()) break;
    // The fold: a half circle from this part's end to the next part's start.
    const Panel& next = profile[i + 1];
    double radius = std::abs(next.y - panel.y) / 2.0;
    double yCentre = (panel.y + next.y) / 2.0;
    int nDirection = panel.x1 > panel.x0 ? 1 : -1;
    int nSteps = static_cast<int>(radius * 4) + 8;
    for (int step = 0; step <= nSteps; ++step) {
      double angle = M_PI * step / nSteps - M_PI / 2;
      int x = panel.x1 + static_cast<int>(std::lround(nDirection * radius * std::cos(angle)));
      int y = static_cast<int>(std::lround(yCentre + (next.y > panel.y ? 1 : -1) * radius * std::sin(angle)));
      canvas.rect(x, y, 2, 2, kInk);
    }
  }
}

Profile mirrored(Profile profile) {
  for (Panel& panel : profile) panel.x0 = 38 - panel.x0, panel.x1 = 38 - panel.x1;
  return profile;
}

Canvas folded(const std::vector<Profile>& sheets, int nPrintSide) {
  Canvas canvas(40, 40);
  for (const Profile& sheet : sheets) drawProfile(canvas, sheet, nPrintSide);
  return canvas;
}

Canvas unfolded() {
  Canvas canvas(40, 40);
  drawSheet(canvas, optionSheet(Orientation::Portrait));
  return canvas;
}

}  // namespace

void addDuplexAndFoldPictures(Bitmaps& list) {
  struct DuplexCase {
    WORD wId;
    Orientation orientation;
    Sides sides;
  };
  // Long-edge binding joins portrait pages side by side and landscape pages
  // one above the other; short-edge binding the other way round.
  constexpr DuplexCase kDuplex[] = {
      {12100, Orientation::Portrait, Sides::SideBySide}, {12101, Orientation::Landscape, Sides::Stacked},
      {12102, Orientation::Portrait, Sides::One},        {12103, Orientation::Landscape, Sides::One},
      {12104, Orientation::Portrait, Sides::Stacked},    {12105, Orientation::Landscape, Sides::SideBySide},
  };
  for (const DuplexCase& c : kDuplex) add(list, c.wId, duplex(c.orientation, c.sides));

  const Profile kHalf = {{12, 6, 29}, {26, 29, 6}};
  const Profile kLetter = {{30, 4, 26}, {10, 26, 6}, {20, 6, 24}};
  const Profile kThirds = {{10, 6, 30}, {20, 30, 8}, {30, 8, 32}};
  // Folded in half with the half's end folded back: a large sheet the size
  // of a small one.
  const Profile kHalfAndBack = {{28, 4, 32}, {20, 32, 18}, {12, 18, 32}};
  const std::vector<Profile> kNested = {
      {{8, 6, 27}, {30, 27, 6}}, {{13, 6, 27}, {25, 27, 6}}, {{18, 6, 27}, {21, 27, 6}}};
  struct FoldCase {
    WORD wId;
    std::vector<Profile> sheets;
    int nPrintSide;
  };
  const FoldCase kFolds[] = {
      {12107, {kHalf}, 1},        {12108, kNested, 0},   {12109, {kHalf}, -1},
      {12110, {kLetter}, -1},     {12111, {kLetter}, 1}, {12112, {mirrored(kHalfAndBack)}, 0},
      {12113, {kHalfAndBack}, 0}, {12114, {kThirds}, 1}, {12115, {kThirds}, -1},
  };
  add(list, 12106, unfolded());
  for (const FoldCase& c : kFolds) add(list, c.wId, folded(c.sheets, c.nPrintSide));
}

}  // namespace resgen::pictures
