// The system's icons and cursors (LoadIconW / LoadCursorW with a NULL
// instance), drawn here: 4-bit icons in the 16 system colours and monochrome
// cursors, from shapes laid out on a 32 x 32 grid and sampled at any size.
#include "user32/image.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace platform::image {
namespace {

using gdi::PixelStore;

constexpr double kGrid = 32.0;

// The 16 colours of 4-bit system images, by index.
const std::vector<COLORREF> kSystemColours = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255), RGB(255, 255, 255),
};
enum : unsigned { kBlack = 0, kMaroon = 1, kNavy = 4, kRed = 9, kYellow = 11, kBlue = 12, kWhite = 15 };
// Monochrome cursors.
enum : unsigned { kMonoBlack = 0, kMonoWhite = 1 };

struct Rect {
  double left, top, right, bottom;
  bool operator()(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Circle {
  double cx, cy, r;
  bool operator()(double x, double y) const { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
};

// Point in polygon by ray casting.
struct Polygon {
  std::vector<std::pair<double, double>> points;
  bool operator()(double x, double y) const {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      auto [xi, yi] = points[i];
      auto [xj, yj] = points[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  }
};

// An image being drawn: every pixel transparent until painted.
class Canvas {
 public:
  Canvas(int width, int height, int bitCount, std::vector<COLORREF> palette)
      : m_color(width, height, bitCount, std::move(palette)), m_mask(width, height, 1, monochromePalette()) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) m_mask.setIndex(x, y, 1);
  }

  bool ok() const { return !m_color.empty() && !m_mask.empty(); }

  template <class Shape>
  void paint(const Shape& inside, unsigned index) {
    forEach(inside, [&](int x, int y) { put(x, y, index); });
  }

  // The shape filled, its pixels next to one outside it (or at the image's
  // edge) in the edge colour.
  template <class Shape>
  void paintOutlined(const Shape& inside, unsigned fill, unsigned edge) {
    auto in = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < m_color.width() && y < m_color.height() && inside(gx(x), gy(y));
    };
    forEach(inside, [&](int x, int y) {
      bool border = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      put(x, y, border ? edge : fill);
    });
  }

  // A glyph of '#' cells stretched over a box of the grid.
  void glyph(std::initializer_list<std::string_view> rows, Rect box, unsigned index) {
    const int rowCount = static_cast<int>(rows.size());
    const int columns = static_cast<int>(rows.begin()->size());
    paint(
        [&](double x, double y) {
          if (!box(x, y)) return false;
          int column = static_cast<int>((x - box.left) * columns / (box.right - box.left));
          int row = static_cast<int>((y - box.top) * rowCount / (box.bottom - box.top));
          return row < rowCount && column < columns && rows.begin()[row][column] == '#';
        },
        index);
  }

  void finish(IconObject& out, bool isIcon, bool monochrome) {
    out.isIcon = isIcon;
    out.monochrome = monochrome;
    out.color = std::move(m_color);
    out.mask = std::move(m_mask);
  }

 private:
  double gx(int x) const { return (x + 0.5) * kGrid / m_color.width(); }
  double gy(int y) const { return (y + 0.5) * kGrid / m_color.height(); }

  template <class Shape, class Action>
  void forEach(const Shape& inside, Action action) {
    for (int y = 0; y < m_color.height(); ++y)
      for (int x = 0; x < m_color.width(); ++x)
        if (inside(gx(x), gy(y))) action(x, y);
  }

  void put(int x, int y, unsigned index) {
    m_color.setIndex(x, y, index);
    m_mask.setIndex(x, y, 0);
  }

  PixelStore m_color;
  PixelStore m_mask;
};

// Warning: a triangle standing on its base.
bool inTriangle(double x, double y) { return y >= 2 && y <= 30 && (x - 16 < 0 ? 16 - x : x - 16) <= (y - 2) * 15 / 28; }

// The cross of the error icon: two bars along the diagonals.
bool inCross(double x, double y) {
  double dx = x - 16, dy = y - 16;
  auto near = [](double a, double b) { return (a - b < 0 ? b - a : a - b) <= 2.2; };
  return dx >= -7 && dx <= 7 && dy >= -7 && dy <= 7 && (near(dx, dy) || near(dx, -dy));
}

// Hourglass: widening from the waist towards both ends.
bool inHourglass(double x, double y) {
  if (y < 4 || y > 28) return false;
  double dy = y - 16 < 0 ? 16 - y : y - 16;
  double dx = x - 16 < 0 ? 16 - x : x - 16;
  return dx <= 1.5 + dy * 7 / 12;
}

bool drawIcon(WORD id, Canvas& c) {
  switch (id) {
    case 32512:  // IDI_APPLICATION: a window
      c.paintOutlined(Rect{2, 4, 30, 28}, kWhite, kBlack);
      c.paint(Rect{3, 5, 29, 10}, kNavy);
      return true;
    case 32513:  // IDI_HAND / IDI_ERROR
      c.paintOutlined(Circle{16, 16, 15}, kRed, kMaroon);
      c.paint(inCross, kWhite);
      return true;
    case 32514:  // IDI_QUESTION
      c.paintOutlined(Circle{16, 16, 15}, kBlue, kNavy);
      c.glyph({".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}, Rect{10.5, 6, 21.5, 26}, kWhite);
      return true;
    case 32515:  // IDI_EXCLAMATION / IDI_WARNING
      c.paintOutlined(inTriangle, kYellow, kBlack);
      c.glyph({"#", "#", "#", "#", "#", ".", "#"}, Rect{14.5, 10, 17.5, 28}, kBlack);
      return true;
    case 32516:  // IDI_ASTERISK / IDI_INFORMATION
      c.paintOutlined(Circle{16, 16, 15}, kBlue, kNavy);
      c.glyph({".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}, Rect{12.5, 6, 19.5, 26}, kWhite);
      return true;
    default:
      return false;
  }
}

// Cursors, with their hot spots on the grid.
bool drawCursor(WORD id, Canvas& c, double& hotX, double& hotY) {
  switch (id) {
    case 32512:  // IDC_ARROW
      c.paintOutlined(Polygon{{{0, 0}, {0, 23}, {6, 17.5}, {10, 26.5}, {13.5, 25}, {9.5, 16.5}, {17, 16.5}}},
                      kMonoWhite, kMonoBlack);
      hotX = hotY = 0;
      return true;
    case 32513:  // IDC_IBEAM
      c.paint(Rect{15, 4, 17, 28}, kMonoBlack);
      c.paint(Rect{11, 3, 21, 5}, kMonoBlack);
      c.paint(Rect{11, 27, 21, 29}, kMonoBlack);
      hotX = hotY = 16;
      return true;
    case 32514:  // IDC_WAIT
      c.paintOutlined(inHourglass, kMonoWhite, kMonoBlack);
      c.paint(Rect{7, 2, 25, 5}, kMonoBlack);
      c.paint(Rect{7, 27, 25, 30}, kMonoBlack);
      hotX = hotY = 16;
      return true;
    case 32649:  // IDC_HAND: a finger pointing up from a fist
      c.paintOutlined([](double x, double y) { return Rect{9, 1, 14, 16}(x, y) || Rect{5, 12, 23, 29}(x, y); },
                      kMonoWhite, kMonoBlack);
      hotX = 11;
      hotY = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool drawSystemImage(bool isIcon, WORD id, int width, int height, IconObject& out) {
  Canvas canvas(width, height, isIcon ? 4 : 1, isIcon ? kSystemColours : monochromePalette());
  if (!canvas.ok()) return false;
  if (isIcon) {
    if (!drawIcon(id, canvas)) return false;
    canvas.finish(out, true, false);
    out.xHotspot = static_cast<DWORD>(width / 2);
    out.yHotspot = static_cast<DWORD>(height / 2);
    return true;
  }
  double hotX = 0, hotY = 0;
  if (!drawCursor(id, canvas, hotX, hotY)) return false;
  canvas.finish(out, false, true);
  out.xHotspot = static_cast<DWORD>(hotX * width / kGrid);
  out.yHotspot = static_cast<DWORD>(hotY * height / kGrid);
  return true;
}

}  // namespace platform::image
