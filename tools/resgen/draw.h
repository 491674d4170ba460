// A small raster canvas for the model library's pictures: RGB pixels, the
// shapes the pictures are made of, a 5x7 pixel font, and the conversion into
// the indexed images that the image writer stores.
#pragma once

#include <string_view>
#include <vector>

#include "tools/resgen/resspec.h"

namespace draw {

struct Rgb {
  BYTE r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Where a picture shows what lies behind it (the dialog's background).
constexpr Rgb kTransparent{0xFF, 0x00, 0xFF};

constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kInk{0x30, 0x30, 0x30};  // outlines
constexpr Rgb kDarkGrey{0x60, 0x60, 0x60};
constexpr Rgb kGrey{0x90, 0x90, 0x90};
constexpr Rgb kLightGrey{0xC0, 0xC0, 0xC0};
constexpr Rgb kPaleGrey{0xE0, 0xE0, 0xE0};
constexpr Rgb kBodyGrey{0xD4, 0xD4, 0xCC};  // the printer's casing
constexpr Rgb kRed{0xE0, 0x20, 0x20};
constexpr Rgb kGreen{0x20, 0xB0, 0x40};
constexpr Rgb kBlue{0x20, 0x50, 0xD0};
constexpr Rgb kNavy{0x10, 0x28, 0x70};  // the maker's colour
constexpr Rgb kSky{0x98, 0xC0, 0xF0};
constexpr Rgb kCyan{0x00, 0xA8, 0xE8};
constexpr Rgb kProcessMagenta{0xE0, 0x00, 0x88};  // never the transparent key
constexpr Rgb kYellow{0xF8, 0xE0, 0x00};
constexpr Rgb kOrange{0xF0, 0x90, 0x10};
constexpr Rgb kBrown{0x80, 0x50, 0x20};
constexpr Rgb kTextLine{0xA8, 0xB0, 0xC0};  // the grey lines that stand for text
// Additive mixtures of the RGB picture; pure red and blue make a violet here,
// since their true sum is the transparent key.
constexpr Rgb kPureRed{0xFF, 0x00, 0x00};
constexpr Rgb kPureGreen{0x00, 0xFF, 0x00};
constexpr Rgb kPureBlue{0x00, 0x00, 0xFF};
constexpr Rgb kPureYellow{0xFF, 0xFF, 0x00};
constexpr Rgb kPureCyan{0x00, 0xFF, 0xFF};
constexpr Rgb kViolet{0xE8, 0x00, 0xF8};

struct Point {
  int x, y;
};

// Shades from black (0) to white (nSteps - 1), as the pictures' palette holds them.
Rgb greyStep(int nStep, int nSteps);

class Canvas {
 public:
  Canvas(int cx, int cy, Rgb rgbBackground = kTransparent);

  int cx() const { return m_cx; }
  int cy() const { return m_cy; }

  // Every shape clips at the canvas edge.
  void pixel(int x, int y, Rgb rgb);
  void fill(Rgb rgb) { rect(0, 0, m_cx, m_cy, rgb); }
  void rect(int x, int y, int cx, int cy, Rgb rgb);
  void frame(int x, int y, int cx, int cy, Rgb rgb, int nThickness = 1);
  // A filled rectangle with an outline: the usual sheet, drawer or panel.
  void box(int x, int y, int cx, int cy, Rgb rgbFill, Rgb rgbEdge) {
    rect(x, y, cx, cy, rgbFill);
    frame(x, y, cx, cy, rgbEdge);
  }
  // nDash > 0 draws nDash pixels on, nDash off.
  void line(int x0, int y0, int x1, int y1, Rgb rgb, int nThickness = 1, int nDash = 0);
  void circle(int xCentre, int yCentre, int nRadius, Rgb rgb);
  void disc(int xCentre, int yCentre, int nRadius, Rgb rgb);
  void polygon(const std::vector<Point>& points, Rgb rgb);
  // Upper-case letters, digits and + - ! ? . : / in the 5x7 font, nScale pixels
  // per dot, one dot between letters; answers the width drawn.
  int text(int x, int y, std::string_view svText, Rgb rgb, int nScale = 1);
  static int textWidth(std::string_view svText, int nScale = 1);
  static constexpr int kTextHeight = 7;

  // 8 bits per pixel over the pictures' 256-colour palette (index 0 is the
  // transparent key; colours outside the palette take the nearest entry).
  resgen::Image toPicture() const;
  // 4 bits per pixel over the 16 standard colours, transparent pixels masked.
  resgen::Image toIcon() const;
  // 1 bit per pixel, black and white, transparent pixels masked.
  resgen::Image toCursor() const;

 private:
  resgen::Image toIndexed(WORD wBitCount, const std::vector<RGBQUAD>& palette, bool bMask) const;

  int m_cx;
  int m_cy;
  std::vector<Rgb> m_pixels;
};

}  // namespace draw
