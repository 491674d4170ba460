// The pictures' canvas: shapes, the 5x7 font and the indexed conversions.
#include "tools/resgen/draw.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <unordered_map>

namespace draw {

namespace {

constexpr int kGreySteps = 64;

RGBQUAD quad(Rgb rgb) { return RGBQUAD{rgb.b, rgb.g, rgb.r, 0}; }

// Hue h of nSteps around the colour wheel at full saturation, lifted towards
// white by nLift / 255.
Rgb hue(int h, int nSteps, int nLift) {
  int sector = h * 6 / nSteps;
  int within = (h * 6 % nSteps) * 255 / nSteps;
  int r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = 255, g = within;
      break;
    case 1:
      r = 255 - within, g = 255;
      break;
    case 2:
      g = 255, b = within;
      break;
    case 3:
      g = 255 - within, b = 255;
      break;
    case 4:
      r = within, b = 255;
      break;
    default:
      r = 255, b = 255 - within;
      break;
  }
  auto lift = [nLift](int v) { return static_cast<BYTE>(v + (255 - v) * nLift / 255); };
  Rgb rgb{lift(r), lift(g), lift(b)};
  return rgb == kTransparent ? kViolet : rgb;
}

// The one palette of every picture: the key first (most pixels are
// background, and small indices keep the generated source short), the named
// colours, a grey ramp, then full and light hues.
const std::vector<RGBQUAD>& picturePalette() {
  static const std::vector<RGBQUAD> palette = [] {
    constexpr Rgb kNamed[] = {kTransparent, kWhite,          kBlack,      kInk,      kDarkGrey, kGrey,     kLightGrey,
                              kPaleGrey,    kBodyGrey,       kRed,        kGreen,    kBlue,     kNavy,     kSky,
                              kCyan,        kProcessMagenta, kYellow,     kOrange,   kBrown,    kTextLine, kPureRed,
                              kPureGreen,   kPureBlue,       kPureYellow, kPureCyan, kViolet};
    constexpr int kHues = 96;
    constexpr int kLightHues = 256 - static_cast<int>(std::size(kNamed)) - kGreySteps - kHues;
    std::vector<RGBQUAD> entries;
    for (Rgb rgb : kNamed) entries.push_back(quad(rgb));
    for (int i = 0; i < kGreySteps; ++i) entries.push_back(quad(greyStep(i, kGreySteps)));
    for (int h = 0; h < kHues; ++h) entries.push_back(quad(hue(h, kHues, 0)));
    for (int h = 0; h < kLightHues; ++h) entries.push_back(quad(hue(h, kLightHues, 128)));
    return entries;
  }();
  return palette;
}

const std::vector<RGBQUAD>& standardPalette16() {
  static const std::vector<RGBQUAD> palette = [] {
    std::vector<RGBQUAD> entries;
    for (Rgb rgb :
         {Rgb{0, 0, 0}, Rgb{0x80, 0, 0}, Rgb{0, 0x80, 0}, Rgb{0x80, 0x80, 0}, Rgb{0, 0, 0x80}, Rgb{0x80, 0, 0x80},
          Rgb{0, 0x80, 0x80}, Rgb{0xC0, 0xC0, 0xC0}, Rgb{0x80, 0x80, 0x80}, Rgb{0xFF, 0, 0}, Rgb{0, 0xFF, 0},
          Rgb{0xFF, 0xFF, 0}, Rgb{0, 0, 0xFF}, kTransparent, Rgb{0, 0xFF, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}})
      entries.push_back(quad(rgb));
    return entries;
  }();
  return palette;
}

// Glyph rows of the 5x7 font, bit 4 the leftmost dot.
struct Glyph {
  char c;
  std::array<BYTE, 7> rows;
};
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* glyphOf(char c) {
  for (const Glyph& glyph : kFont)
    if (glyph.c == c) return &glyph;
  return nullptr;
}

int distance(const RGBQUAD& entry, Rgb rgb) {
  int dr = entry.rgbRed - rgb.r, dg = entry.rgbGreen - rgb.g, db = entry.rgbBlue - rgb.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

Rgb greyStep(int nStep, int nSteps) {
  auto v = static_cast<BYTE>(nStep * 255 / (nSteps - 1));
  return {v, v, v};
}

Canvas::Canvas(int cx, int cy, Rgb rgbBackground)
    : m_cx(cx), m_cy(cy), m_pixels(static_cast<size_t>(cx * cy), rgbBackground) {}

void Canvas::pixel(int x, int y, Rgb rgb) {
  if (x >= 0 && y >= 0 && x < m_cx && y < m_cy) m_pixels[static_cast<size_t>(y * m_cx + x)] = rgb;
}

void Canvas::rect(int x, int y, int cx, int cy, Rgb rgb) {
  int x0 = std::max(x, 0), x1 = std::min(x + cx, m_cx);
  int y0 = std::max(y, 0), y1 = std::min(y + cy, m_cy);
  for (int row = y0; row < y1; ++row)
    std::fill(m_pixels.begin() + row * m_cx + x0, m_pixels.begin() + row * m_cx + std::max(x0, x1), rgb);
}

void Canvas::frame(int x, int y, int cx, int cy, Rgb rgb, int nThickness) {
  rect(x, y, cx, nThickness, rgb);
  rect(x, y + cy - nThickness, cx, nThickness, rgb);
  rect(x, y, nThickness, cy, rgb);
  rect(x + cx - nThickness, y, nThickness, cy, rgb);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgb rgb, int nThickness, int nDash) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  int offset = (nThickness - 1) / 2;
  for (int step = 0;; ++step) {
    if (nDash <= 0 || (step / nDash) % 2 == 0) rect(x0 - offset, y0 - offset, nThickness, nThickness, rgb);
    if (x0 == x1 && y0 == y1) break;
    int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
}

void Canvas::circle(int xCentre, int yCentre, int nRadius, Rgb rgb) {
  int x = nRadius, y = 0, error = 1 - nRadius;
  while (x >= y) {
    for (auto [px, py] : {Point{x, y}, Point{y, x}, Point{-y, x}, Point{-x, y}, Point{-x, -y}, Point{-y, -x},
                          Point{y, -x}, Point{x, -y}})
      pixel(xCentre + px, yCentre + py, rgb);
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
}

void Canvas::disc(int xCentre, int yCentre, int nRadius, Rgb rgb) {
  for (int dy = -nRadius; dy <= nRadius; ++dy)
    for (int dx = -nRadius; dx <= nRadius; ++dx)
      if (dx * dx + dy * dy <= nRadius * nRadius + nRadius) pixel(xCentre + dx, yCentre + dy, rgb);
}

void Canvas::polygon(const std::vector<Point>& points, Rgb rgb) {
  if (points.size() < 3) return;
  int top = m_cy, bottom = 0;
  for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  // Pixel centres inside by the even-odd rule, then the edges themselves so
  // that thin corners stay visible.
  for (int y = std::max(top, 0); y <= std::min(bottom, m_cy - 1); ++y) {
    std::vector<double> crossings;
    double yc = y + 0.5;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      if ((a.y <= yc) != (b.y <= yc)) crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      for (int x = static_cast<int>(crossings[i] + 0.5); x + 0.5 <= crossings[i + 1]; ++x) pixel(x, y, rgb);
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y, rgb);
  }
}

int Canvas::text(int x, int y, std::string_view svText, Rgb rgb, int nScale) {
  int left = x;
  for (char c : svText) {
    if (const Glyph* glyph = glyphOf(c))
      for (int row = 0; row < kTextHeight; ++row)
        for (int column = 0; column < 5; ++column)
          if (glyph->rows[static_cast<size_t>(row)] & (0x10 >> column))
            rect(x + column * nScale, y + row * nScale, nScale, nScale, rgb);
    x += 6 * nScale;
  }
  return x - left - nScale;
}

int Canvas::textWidth(std::string_view svText, int nScale) {
  return svText.empty() ? 0 : static_cast<int>(svText.size()) * 6 * nScale - nScale;
}

resgen::Image Canvas::toIndexed(WORD wBitCount, const std::vector<RGBQUAD>& palette, bool bMask) const {
  resgen::Image image;
  image.width = m_cx;
  image.height = m_cy;
  image.wBitCount = wBitCount;
  image.palette = palette;
  image.pixels.reserve(m_pixels.size());
  if (bMask) image.mask.reserve(m_pixels.size());
  std::unordered_map<unsigned, BYTE> nearest;
  for (Rgb rgb : m_pixels) {
    bool bHidden = bMask && rgb == kTransparent;
    if (bMask) image.mask.push_back(bHidden ? 1 : 0);
    if (bHidden) {
      // Masked pixels keep colour 0, so the screen shows through unchanged.
      image.pixels.push_back(0);
      continue;
    }
    unsigned key = static_cast<unsigned>(rgb.r << 16 | rgb.g << 8 | rgb.b);
    auto found = nearest.find(key);
    if (found == nearest.end()) {
      // Only the key itself is ever transparent: no other colour comes near it.
      size_t best = 0;
      int bestDistance = -1;
      for (size_t i = 0; i < palette.size(); ++i) {
        bool bIsKey = palette[i].rgbRed == 0xFF && palette[i].rgbGreen == 0 && palette[i].rgbBlue == 0xFF;
        if (bIsKey != (rgb == kTransparent)) continue;
        int d = distance(palette[i], rgb);
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
      }
      found = nearest.emplace(key, static_cast<BYTE>(best)).first;
    }
    image.pixels.push_back(found->second);
  }
  return image;
}

resgen::Image Canvas::toPicture() const { return toIndexed(8, picturePalette(), false); }

resgen::Image Canvas::toIcon() const { return toIndexed(4, standardPalette16(), true); }

resgen::Image Canvas::toCursor() const {
  static const std::vector<RGBQUAD> blackWhite = {quad(kBlack), quad(kWhite)};
  return toIndexed(1, blackWhite, true);
}

}  // namespace draw
