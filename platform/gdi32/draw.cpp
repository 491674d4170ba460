// Lines, rectangles and user32's drawing helpers: FillRect, FrameRect,
// DrawEdge, DrawFocusRect, DrawIconEx.
#include "gdi32/raster.h"
#include "kernel32/loader.h"
#include "user32/image.h"

#include <cstdlib>

namespace platform::gdi {

// Draws lines, frames, edges, focus rectangles and icons by breaking them into solid fills. The
// exported calls resolve the DC through withDc, take their colour from a brush, the selected pen
// or the system colours, and pass logical rectangles to fillLogical or device pixels to plot and
// fillDevice. Those functions do the clipping, so the shapes here are computed without regard to
// it. MoveToEx and LineTo share the DC's current position, which carries over from one call to the
// next.
bool brushColor(HBRUSH brush, COLORREF& color, bool& hollow) {
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // Small values are not handles but a system colour index plus one: COLOR_WINDOW + 1 is 6 and
  // yields colour 5. This has to be tested before the handle lookup.
  if (value >= 1 && value <= 31) {
    color = GetSysColor(static_cast<int>(value - 1));
    hollow = false;
    return true;
  }
  auto object = objectAs<Brush>(brush);
  // The outputs are left unset here, so callers must not read them after false.
  if (!object) return false;
  color = object->color();
  hollow = object->hollow();
  return true;
}

}  // namespace platform::gdi

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

// Code 0xF0 yields the pattern alone, and the value equals PATCOPY, so 32-bit surfaces take
// fillDevice's direct path.
constexpr DWORD kPatCopy = 0x00F00021UL;
// Code 0x55 yields the inverted destination. The colour passed with it has no effect.
constexpr DWORD kDstInvert = 0x00550009UL;

// A pen's line from device a to b, b excluded (Bresenham).
void line(DeviceContext& dc, POINT a, POINT b, COLORREF color) {
  // dy is kept negative so that one error term serves both axes. From (0, 0) to (4, 2), dx = 4, dy
  // = -2 and err starts at 2; the pixels are (0, 0), (1, 1), (2, 1) and (3, 2). Equal end points
  // draw nothing.
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  while (a.x != b.x || a.y != b.y) {
    plot(dc, a.x, a.y, color);
    // Both tests use the value from before either update, which allows a diagonal step.
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, a.x += sx;
    if (e2 <= dx) err += dx, a.y += sy;
  }
}

// Lines of a frame in logical coordinates: 1 pixel wide, inside the rectangle.
void frame(DeviceContext& dc, const RECT& r, COLORREF color, int width = 1) {
  // A larger width grows inward from the rectangle's edge. The four strips overlap at the corners.
  fillLogical(dc, {r.left, r.top, r.right, r.top + width}, color);
  fillLogical(dc, {r.left, r.bottom - width, r.right, r.bottom}, color);
  fillLogical(dc, {r.left, r.top, r.left + width, r.bottom}, color);
  fillLogical(dc, {r.right - width, r.top, r.right, r.bottom}, color);
}

// One ring of an edge: top-left colour and bottom-right colour.
void ring(DeviceContext& dc, const RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight) {
  // Order matters at the corners: bottom and right are painted last, so the top-right and
  // bottom-left pixels get the bottomRight colour when all sides are drawn.
  if (flags & BF_TOP) fillLogical(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
  if (flags & BF_LEFT) fillLogical(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
  if (flags & BF_BOTTOM) fillLogical(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if (flags & BF_RIGHT) fillLogical(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void drawEdge(DeviceContext& dc, RECT& r, UINT edge, UINT flags) {
  const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  // If both outer bits are set, raised wins.
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = edge & BDR_RAISEDOUTER;
    ring(dc, r, flags, raised ? light : shadow, raised ? dark : highlight);
    // Shrinks by one on all sides, whichever sides were drawn, so the inner ring lies just inside:
    // {0, 0, 10, 10} becomes {1, 1, 9, 9}.
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = edge & BDR_RAISEDINNER;
    ring(dc, r, flags, raised ? highlight : dark, raised ? shadow : light);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
}

// The icon's AND mask (1: the screen shows through) then its XOR image.
void drawIcon(DeviceContext& dc, int x, int y, const platform::image::IconObject& icon, int cx, int cy, UINT flags) {
  // A size of zero or less means the icon's own size, which DrawIcon relies on.
  if (cx <= 0) cx = icon.width();
  if (cy <= 0) cy = icon.height();
  PixelStore color = icon.color.scaled(cx, cy), mask = icon.mask.scaled(cx, cy);
  if (color.empty() || mask.empty()) return;
  for (int iy = 0; iy < cy; ++iy) {
    for (int ix = 0; ix < cx; ++ix) {
      POINT p = dc.toDevice(x + ix, y + iy);
      // Without DI_MASK no pixel lets the screen through, so the whole image is painted opaque.
      bool through = (flags & DI_MASK) && mask.indexAt(ix, iy);
      // Without DI_IMAGE the colour is 0: pixels outside the mask turn black and the rest stay
      // untouched, since XOR with 0 changes nothing and is skipped.
      COLORREF c = (flags & DI_IMAGE) ? color.colorAt(ix, iy) : 0;
      if (!through) {
        plot(dc, p.x, p.y, c);
      } else if (c) {
        fillDevice(dc, {p.x, p.y, p.x + 1, p.y + 1}, c, 0x005A0049UL);  // XOR with the screen
      }
    }
  }
}

// Holds a reference to the DC while body runs, and gives failValue when the handle isn't a DC.
template <class T, class F>
T withDc(HDC hdc, T failValue, F body) {
  return guarded<T>(failValue, [&]() -> T {
    auto dc = dcOf(hdc);
    return dc ? body(*dc) : failValue;
  });
}

}  // namespace

extern "C" {

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return withDc<int>(hDC, 0, [&](DeviceContext& dc) -> int {
    COLORREF color;
    bool hollow;
    if (!lprc || !brushColor(hbr, color, hollow)) return 0;
    // A hollow brush draws nothing but still counts as success.
    if (!hollow) fillLogical(dc, *lprc, color, kPatCopy);
    return 1;
  });
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return withDc<int>(hDC, 0, [&](DeviceContext& dc) -> int {
    COLORREF color;
    bool hollow;
    if (!lprc || !brushColor(hbr, color, hollow)) return 0;
    if (!hollow) frame(dc, *lprc, color);
    return 1;
  });
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) -> BOOL {
    if (!qrc) return FALSE;
    RECT r = *qrc;
    drawEdge(dc, r, edge, grfFlags);
    return TRUE;
  });
}

// Inverting twice restores the pixels, so a second call with the same rectangle removes the focus
// frame.
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
  return withDc<BOOL>(hDC, FALSE, [&](DeviceContext& dc) -> BOOL {
    if (!lprc) return FALSE;
    // Every other pixel of the frame inverted.
    for (int x = lprc->left; x < lprc->right; x += 2) {
      fillLogical(dc, {x, lprc->top, x + 1, lprc->top + 1}, 0, kDstInvert);
      fillLogical(dc, {x, lprc->bottom - 1, x + 1, lprc->bottom}, 0, kDstInvert);
    }
    // Skips the top and bottom rows, already handled above, because inverting a corner twice would
    // cancel it. For {0, 0, 5, 5} the rows get x = 0, 2, 4 and the sides get y = 2.
    for (int y = lprc->top + 2; y < lprc->bottom - 1; y += 2) {
      fillLogical(dc, {lprc->left, y, lprc->left + 1, y + 1}, 0, kDstInvert);
      fillLogical(dc, {lprc->right - 1, y, lprc->right, y + 1}, 0, kDstInvert);
    }
    return TRUE;
  });
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) {
    if (lppt) *lppt = dc.position;
    // Stored in logical units; LineTo converts it when drawing, so a viewport change in between
    // shifts the starting point too.
    dc.position = {x, y};
    return TRUE;
  });
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) {
    if (dc.pen && !dc.pen->hollow())
      line(dc, dc.toDevice(dc.position.x, dc.position.y), dc.toDevice(x, y), dc.pen->color());
    // The position moves even when no pen draws. The end pixel is left out of each line, and the
    // next LineTo starts on it, so joined segments plot it once.
    dc.position = {x, y};
    return TRUE;
  });
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) {
    // Accepts corners in any order; fills of an unsorted rectangle would come out empty.
    RECT r = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (dc.brush && !dc.brush->hollow()) fillLogical(dc, r, dc.brush->color());
    // Drawn after the fill so that the border stays on top.
    if (dc.pen && !dc.pen->hollow()) frame(dc, r, dc.pen->color(), dc.pen->width());
    return TRUE;
  });
}

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH,
                       UINT diFlags) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) -> BOOL {
    auto icon = platform::image::iconOf(hIcon);
    if (!icon) return FALSE;
    // Flags of 0 are taken as DI_NORMAL, mask and image together.
    drawIcon(dc, xLeft, yTop, *icon, cxWidth, cyWidth, diFlags ? diFlags : DI_NORMAL);
    return TRUE;
  });
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) { return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL); }

}  // extern "C"
