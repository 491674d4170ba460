// Pictures of single options: colour mode, job type, the bypass tray's
// leading edge, the output modes, the brightness scale and the RGB and CMYK
// colour-correction pictures; and the 64-bit build's two spare pictures.
#include <cmath>

#include "model/res/pictures.h"

namespace resgen::pictures {

using namespace draw;

namespace {

// A page printed with three overlapping discs, in the given colours.
Canvas colourPage(const Rgb (&rgbDiscs)[3]) {
  Canvas canvas(40, 40);
  Box sheet = optionSheet(Orientation::Portrait);
  drawSheet(canvas, sheet, 0);
  const Point kCentres[3] = {{16, 15}, {24, 15}, {20, 22}};
  for (int i = 0; i < 3; ++i) canvas.disc(kCentres[i].x, kCentres[i].y, 5, rgbDiscs[i]);
  for (int y : {30, 33}) canvas.line(sheet.x + 3, y, sheet.right() - 4, y, kTextLine);
  return canvas;
}

void padlock(Canvas& canvas) {
  canvas.rect(26, 22, 2, 6, kInk);
  canvas.rect(34, 22, 2, 6, kInk);
  canvas.rect(28, 20, 6, 2, kInk);
  canvas.box(23, 27, 16, 12, kYellow, kInk);
  canvas.rect(30, 31, 2, 4, kInk);
}

// The tick over the copies: the first one is checked before the rest print.
void proofTick(Canvas& canvas) { canvas.polygon({{24, 30}, {27, 27}, {30, 31}, {37, 22}, {39, 25}, {30, 37}}, kGreen); }

void clock(Canvas& canvas) {
  canvas.disc(30, 29, 9, kInk);
  canvas.disc(30, 29, 7, kWhite);
  canvas.line(30, 29, 30, 23, kInk, 2);
  canvas.line(30, 29, 34, 31, kInk, 2);
}

enum class JobSign { None, Lock, Proof, Clock };

Canvas jobType(JobSign sign) {
  Canvas canvas(40, 40);
  if (sign == JobSign::None) {
    drawDocument(canvas, optionSheet(Orientation::Portrait));
    return canvas;
  }
  if (sign == JobSign::Proof)
    for (int offset : {6, 3}) drawSheet(canvas, {2 + offset, 2 + offset, 22, 30}, 0);
  drawDocument(canvas, {2, 2, 22, 30});
  switch (sign) {
    case JobSign::Lock:
      padlock(canvas);
      break;
    case JobSign::Proof:
      proofTick(canvas);
      break;
    case JobSign::Clock:
      clock(canvas);
      break;
    case JobSign::None:
      break;
  }
  return canvas;
}

// The sheet on the bypass tray with the edge that goes in first, and the
// direction it goes.
Canvas leadingEdge(Orientation orientation) {
  Canvas canvas(40, 40);
  Box sheet = orientation == Orientation::Landscape ? Box{5, 15, 30, 21} : Box{10, 11, 20, 27};
  drawSheet(canvas, sheet);
  canvas.rect(sheet.x, sheet.y, sheet.cx, 2, kOrange);
  canvas.polygon({{20, 1}, {26, 7}, {14, 7}}, kNavy);
  canvas.rect(18, 7, 4, sheet.y - 9, kNavy);
  return canvas;
}

// A photograph: sky, sun and hills in a white border.
void photo(Canvas& canvas, const Box& frame) {
  canvas.box(frame.x, frame.y, frame.cx, frame.cy, kWhite, kInk);
  Box sky{frame.x + 2, frame.y + 2, frame.cx - 4, frame.cy - 4};
  canvas.rect(sky.x, sky.y, sky.cx, sky.cy, kSky);
  canvas.disc(sky.right() - 6, sky.y + 5, 3, kYellow);
  canvas.polygon({{sky.x, sky.bottom() - 1}, {sky.x + 9, sky.y + 7}, {sky.x + 17, sky.bottom() - 1}}, kGreen);
  canvas.polygon({{sky.x + 10, sky.bottom() - 1}, {sky.x + 19, sky.y + 10}, {sky.right() - 1, sky.bottom() - 1}},
                 kBrown);
}

void star(Canvas& canvas, int xCentre, int yCentre, int nRadius) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    double angle = M_PI * i / 5 - M_PI / 2;
    double r = i % 2 == 0 ? nRadius : nRadius * 0.45;
    points.push_back({xCentre + static_cast<int>(std::lround(r * std::cos(angle))),
                      yCentre + static_cast<int>(std::lround(r * std::sin(angle)))});
  }
  canvas.polygon(points, kOrange);
}

// A magnifier over the picture, showing its fine dots.
void magnifier(Canvas& canvas) {
  canvas.line(32, 32, 37, 37, kInk, 3);
  canvas.disc(27, 27, 8, kInk);
  canvas.disc(27, 27, 6, kWhite);
  for (int y = 21; y <= 33; ++y)
    for (int x = 21; x <= 33; ++x)
      if ((x + y) % 2 == 0 && (x - 27) * (x - 27) + (y - 27) * (y - 27) <= 30) canvas.pixel(x, y, kNavy);
}

void speedLines(Canvas& canvas) {
  for (int y : {14, 20, 26}) canvas.line(1, y, 8, y, kOrange, 2);
}

enum class OutputSign { None, Star, Magnifier, Speed };

Canvas outputMode(OutputSign sign) {
  Canvas canvas(40, 40);
  photo(canvas, sign == OutputSign::Speed ? Box{10, 8, 28, 24} : Box{3, 6, 32, 26});
  switch (sign) {
    case OutputSign::Star:
      star(canvas, 31, 31, 8);
      break;
    case OutputSign::Magnifier:
      magnifier(canvas);
      break;
    case OutputSign::Speed:
      speedLines(canvas);
      break;
    case OutputSign::None:
      break;
  }
  return canvas;
}

// Dark on the left (-5) to light on the right (+5).
Canvas brightnessScale() {
  Canvas canvas(203, 10);
  constexpr int kSteps = 64;
  for (int x = 0; x < canvas.cx(); ++x)
    canvas.rect(x, 0, 1, canvas.cy(), greyStep(x * (kSteps - 1) / (canvas.cx() - 1), kSteps));
  canvas.frame(0, 0, canvas.cx(), canvas.cy(), kInk);
  return canvas;
}

// Three overlapping discs whose overlaps mix as light (RGB) or as ink (CMY).
// rgbMix[bits]: the colour where the discs of the set bits overlap.
Canvas colourDiscs(const Rgb (&rgbMix)[8], bool bBlackSwatch) {
  Canvas canvas(36, 32);
  const Point kCentres[3] = {{12, 11}, {23, 11}, {17, 20}};
  constexpr int kRadius = 9;
  for (int y = 0; y < canvas.cy(); ++y)
    for (int x = 0; x < canvas.cx(); ++x) {
      int bits = 0;
      for (int i = 0; i < 3; ++i) {
        int dx = x - kCentres[i].x, dy = y - kCentres[i].y;
        if (dx * dx + dy * dy <= kRadius * kRadius + kRadius) bits |= 1 << i;
      }
      if (bits) canvas.pixel(x, y, rgbMix[bits]);
    }
  if (bBlackSwatch) canvas.box(28, 23, 7, 7, kBlack, kInk);
  return canvas;
}

}  // namespace

void addOptionPictures(Bitmaps& list, Variant variant) {
  add(list, 12164, colourPage({kRed, kGreen, kBlue}));
  add(list, 12165, colourPage({kDarkGrey, kLightGrey, kGrey}));

  struct JobCase {
    WORD wId;
    JobSign sign;
  };
  constexpr JobCase kJobs[] = {
      {12166, JobSign::None}, {12167, JobSign::Lock}, {12168, JobSign::Proof}, {12169, JobSign::Clock}};
  for (const JobCase& c : kJobs) add(list, c.wId, jobType(c.sign));

  add(list, 12170, leadingEdge(Orientation::Landscape));
  add(list, 12171, leadingEdge(Orientation::Portrait));

  struct OutputCase {
    WORD wId;
    OutputSign sign;
  };
  // Standard, high quality, high resolution, high speed.
  constexpr OutputCase kOutputs[] = {
      {12218, OutputSign::None}, {12219, OutputSign::Star}, {12220, OutputSign::Magnifier}, {12221, OutputSign::Speed}};
  for (const OutputCase& c : kOutputs) add(list, c.wId, outputMode(c.sign));

  add(list, 12222, brightnessScale());
  // Index: 1 red or cyan, 2 green or magenta, 4 blue or yellow.
  add(list, 12313,
      colourDiscs({kTransparent, kPureRed, kPureGreen, kPureYellow, kPureBlue, kViolet, kPureCyan, kWhite}, false));
  add(list, 12314,
      colourDiscs({kTransparent, kPureCyan, kProcessMagenta, kPureBlue, kPureYellow, kPureGreen, kPureRed, kBlack},
                  true));

  if (variant == Variant::Newer64) {
    Canvas spare(40, 40);
    drawDocument(spare, optionSheet(Orientation::Landscape));
    add(list, 12172, spare);
    Canvas small(17, 17);
    drawDocument(small, {3, 1, 11, 14}, 2);
    add(list, 12173, small);
  }
}

}  // namespace resgen::pictures
