// Device contexts: CreateCompatibleDC, DeleteDC, SelectObject and the DC's
// colours, modes and capabilities.
#include "gdi32/dc.h"

#include "gdi32/font.h"
#include "gdi32/stock.h"
#include "kernel32/loader.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::gdi {
namespace {

// Keeps the drawing state of device contexts and implements the calls that create, query and
// change them. A memory DC is built empty, filled by selectDefaults and then given a handle; a
// window DC is built over a shared surface with an origin and a clip. Selected objects are held as
// a handle together with a shared pointer, and the two are replaced together. Most exported calls
// go through withDc, which turns the handle into a live DC or returns the call's failure value.
// The drawing code reads the resulting colours, offsets and clip.
std::atomic<int> g_logPixels{96};

template <class T>
int describeRecord(const T& record, int cb, void* out) {
  // A null buffer asks for the size needed. A buffer that is too small gets nothing and returns 0,
  // so a record is never cut short.
  if (!out) return sizeof(T);
  if (cb < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(out, &record, sizeof(T));
  return sizeof(T);
}

}  // namespace

// Zero and negative values fall back to 96.
void setLogPixels(int dpi) { g_logPixels = dpi > 0 ? dpi : 96; }
int logPixels() { return g_logPixels; }

int Brush::describe(int cb, void* out) const {
  // A hollow brush reports BS_NULL but still carries its stored colour.
  LOGBRUSH lb = {static_cast<UINT>(m_hollow ? BS_NULL : BS_SOLID), m_color, 0};
  return describeRecord(lb, cb, out);
}

int Pen::describe(int cb, void* out) const {
  // The width goes into the x member of the point. The constructor raises widths below 1, so a pen
  // made with width 0 reports 1.
  LOGPEN lp = {static_cast<UINT>(m_style), {m_width, 0}, m_color};
  return describeRecord(lp, cb, out);
}

int Palette::describe(int cb, void* out) const {
  // A palette describes itself by its entry count alone, as a 16-bit value: 2 bytes, not the
  // colours.
  WORD count = static_cast<WORD>(m_colors.size());
  return describeRecord(count, cb, out);
}

// Leaves the window null, which is what makes this a memory DC. It has no bitmap until
// selectDefaults runs.
DeviceContext::DeviceContext() = default;

// The origin moves logical (0, 0) to the client corner: with the client at (4, 23) in the surface,
// logical (1, 1) is device pixel (5, 24). Only the bitmap object is set here, not bitmapHandle.
DeviceContext::DeviceContext(HWND window, std::shared_ptr<Bitmap> surface, RECT clientInSurface)
    : m_window(window), m_windowClip(clientInSurface) {
  bitmap = std::move(surface);
  origin = {clientInSurface.left, clientInSurface.top};
}

// Starts from the bitmap's bounds and only ever shrinks, which keeps drawing inside the pixels. A
// 100x80 surface with a client area of {10, 20, 120, 60} gives {10, 20, 100, 60}. Without a bitmap
// the result is empty; clips that don't overlap may give an inverted rectangle, which intersect
// treats as empty.
RECT DeviceContext::clip() const {
  RECT r = {0, 0, 0, 0};
  if (!bitmap) return r;
  r.right = bitmap->pixels().width();
  r.bottom = bitmap->pixels().height();
  if (m_window) {
    r.left = std::max(r.left, m_windowClip.left);
    r.top = std::max(r.top, m_windowClip.top);
    r.right = std::min(r.right, m_windowClip.right);
    r.bottom = std::min(r.bottom, m_windowClip.bottom);
  }
  // A clip that is not set imposes no limit.
  for (const auto& extra : {drawClip, paintClip}) {
    if (!extra) continue;
    r.left = std::max(r.left, extra->left);
    r.top = std::max(r.top, extra->top);
    r.right = std::min(r.right, extra->right);
    r.bottom = std::min(r.bottom, extra->bottom);
  }
  return r;
}

std::shared_ptr<DeviceContext> dcOf(HDC hdc) { return objectAs<DeviceContext>(hdc); }

void selectDefaults(DeviceContext& dc) {
  dc.brushHandle = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
  dc.brush = std::dynamic_pointer_cast<Brush>(lookupObject(dc.brushHandle));
  dc.penHandle = static_cast<HPEN>(stockObject(BLACK_PEN));
  dc.pen = std::dynamic_pointer_cast<Pen>(lookupObject(dc.penHandle));
  dc.fontHandle = static_cast<HFONT>(stockObject(SYSTEM_FONT));
  dc.font = std::dynamic_pointer_cast<Font>(lookupObject(dc.fontHandle));
  dc.paletteHandle = static_cast<HPALETTE>(stockObject(DEFAULT_PALETTE));
  dc.palette = std::dynamic_pointer_cast<Palette>(lookupObject(dc.paletteHandle));
  // A window DC must keep the surface it was built with, so only memory DCs get the stock bitmap.
  // Its selectedInto is left alone, as selectBitmap does for it too.
  if (dc.isMemory()) {
    dc.bitmapHandle = stockBitmap();
    dc.bitmap = std::dynamic_pointer_cast<Bitmap>(lookupObject(dc.bitmapHandle));
  }
}

HDC insertDc(std::shared_ptr<DeviceContext> dc) { return static_cast<HDC>(insertObject(std::move(dc))); }

bool deleteDc(HDC hdc) {
  auto dc = dcOf(hdc);
  if (!dc) return false;
  // Releases the bitmap before the handle goes. Otherwise selectedInto would name a deleted DC and
  // selectBitmap would refuse the bitmap everywhere else.
  if (dc->bitmap && dc->bitmap->selectedInto == hdc) dc->bitmap->selectedInto = nullptr;
  return deleteObject(hdc);
}

}  // namespace platform::gdi

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

// Selects a bitmap into a memory DC; the previous bitmap's handle.
HGDIOBJ selectBitmap(HDC hdc, DeviceContext& dc, HBITMAP handle, std::shared_ptr<Bitmap> bitmap) {
  // A window DC's bitmap is its window's surface and can't be exchanged.
  if (!dc.isMemory()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool stock = handle == stockBitmap();
  // A bitmap belongs to one DC at a time. Selecting it again into the same DC is allowed, and the
  // stock bitmap is exempt so that many DCs can hold it.
  if (!stock && bitmap->selectedInto && bitmap->selectedInto != hdc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HGDIOBJ previous = dc.bitmapHandle;
  // Must come before the new bitmap is stored and marked: afterwards the old one is out of reach,
  // and when the same bitmap is selected again this would erase its fresh mark.
  if (dc.bitmap && dc.bitmap->selectedInto == hdc) dc.bitmap->selectedInto = nullptr;
  dc.bitmapHandle = handle;
  dc.bitmap = std::move(bitmap);
  // Goes through dc.bitmap because the parameter has been moved from.
  if (!stock) dc.bitmap->selectedInto = hdc;
  return previous;
}

// Replaces handle and object as a pair and returns the old handle, which callers keep to restore
// the earlier selection.
template <class T, class H>
HGDIOBJ swap(H& handle, std::shared_ptr<T>& slot, HGDIOBJ newHandle, std::shared_ptr<T> object) {
  HGDIOBJ previous = handle;
  handle = static_cast<H>(newHandle);
  slot = std::move(object);
  return previous;
}

// The object's real type, found by trying the casts in turn, picks the slot to replace. Failure
// returns null and leaves the selection unchanged.
HGDIOBJ selectObject(HDC hdc, HGDIOBJ h) {
  auto dc = dcOf(hdc);
  if (!dc) return nullptr;
  auto object = lookupObject(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(object))
    return selectBitmap(hdc, *dc, static_cast<HBITMAP>(h), std::move(bitmap));
  if (auto brush = std::dynamic_pointer_cast<Brush>(object)) return swap(dc->brushHandle, dc->brush, h, brush);
  if (auto pen = std::dynamic_pointer_cast<Pen>(object)) return swap(dc->penHandle, dc->pen, h, pen);
  if (auto font = std::dynamic_pointer_cast<Font>(object)) return swap(dc->fontHandle, dc->font, h, font);
  // Palettes go through SelectPalette; DCs are not selected.
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HGDIOBJ currentObject(HDC hdc, UINT type) {
  auto dc = dcOf(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_BITMAP:
      return dc->bitmapHandle;
    case OBJ_BRUSH:
      return dc->brushHandle;
    case OBJ_PEN:
      return dc->penHandle;
    case OBJ_FONT:
      return dc->fontHandle;
    case OBJ_PAL:
      return dc->paletteHandle;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// The local shared pointer keeps the DC alive while body runs, even if its handle is deleted
// meanwhile.
template <class T, class F>
T withDc(HDC hdc, T failValue, F body) {
  return guarded<T>(failValue, [&]() -> T {
    auto dc = dcOf(hdc);
    return dc ? body(*dc) : failValue;
  });
}

// Size and depth come from the selected bitmap, so a memory DC's answers change with each bitmap
// selected into it.
int deviceCaps(DeviceContext& dc, int index) {
  int depth = dc.bitmap ? dc.bitmap->pixels().bitCount() : 32;
  int width = dc.bitmap ? dc.bitmap->pixels().width() : 0;
  int height = dc.bitmap ? dc.bitmap->pixels().height() : 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return logPixels();
    case BITSPIXEL:
      return depth;
    case PLANES:
      return 1;
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case NUMCOLORS:
      // 1 bit gives 2 colours and 8 bits give 256; deeper formats report -1.
      return depth <= 8 ? 1 << depth : -1;
    case SIZEPALETTE:
      return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT;
    default:
      return 0;
  }
}

}  // namespace

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  return guarded<HDC>(nullptr, [&]() -> HDC {
    // The given DC is only checked for validity, and null is accepted. Nothing is copied from it.
    if (hdc && !dcOf(hdc)) return nullptr;
    auto dc = std::make_shared<DeviceContext>();
    // Defaults go in before the handle exists, so no caller can see a DC with empty slots.
    selectDefaults(*dc);
    return insertDc(std::move(dc));
  });
}

BOOL WINAPI DeleteDC(HDC hdc) {
  return guarded<BOOL>(FALSE, [&] { return deleteDc(hdc) ? TRUE : FALSE; });
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  return guarded<HGDIOBJ>(nullptr, [&] { return selectObject(hdc, h); });
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  return guarded<HGDIOBJ>(nullptr, [&] { return currentObject(hdc, type); });
}

// Besides text, this colour steers blits: set bits of a monochrome source take the destination
// DC's value, and a colour source is compared with its own DC's value to make monochrome bits.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  return withDc<COLORREF>(hdc, CLR_INVALID, [&](DeviceContext& dc) { return std::exchange(dc.bkColor, color); });
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  return withDc<COLORREF>(hdc, CLR_INVALID, [](DeviceContext& dc) { return dc.bkColor; });
}

// Clear bits of a monochrome source are drawn in this colour on a colour destination.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  return withDc<COLORREF>(hdc, CLR_INVALID, [&](DeviceContext& dc) { return std::exchange(dc.textColor, color); });
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  return withDc<COLORREF>(hdc, CLR_INVALID, [](DeviceContext& dc) { return dc.textColor; });
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  return withDc<int>(hdc, 0, [&](DeviceContext& dc) -> int {
    // An unknown mode leaves the old one in place. The 0 returned can't be mistaken for a previous
    // mode, as neither constant is 0.
    if (mode != TRANSPARENT && mode != OPAQUE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return std::exchange(dc.bkMode, mode);
  });
}

int WINAPI GetBkMode(HDC hdc) {
  return withDc<int>(hdc, 0, [](DeviceContext& dc) { return dc.bkMode; });
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  return withDc<int>(hdc, 0, [&](DeviceContext& dc) { return std::exchange(dc.stretchMode, mode); });
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  return withDc<UINT>(hdc, 0xFFFFFFFFu, [&](DeviceContext& dc) { return std::exchange(dc.textAlign, align); });
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  return withDc<int>(hdc, 0, [&](DeviceContext& dc) { return deviceCaps(dc, index); });
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) {
    // The old value is saved before it is overwritten. The viewport is kept apart from origin, so
    // changing it doesn't lose a window DC's client offset; toDevice adds both.
    if (lppt) *lppt = dc.viewport;
    dc.viewport = {x, y};
    return TRUE;
  });
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
  return withDc<BOOL>(hdc, FALSE, [&](DeviceContext& dc) {
    if (lppt) *lppt = dc.viewport;
    return TRUE;
  });
}

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  long long product = static_cast<long long>(nNumber) * nNumerator;
  // Adding half the divisor to the magnitude rounds halves away from zero. For -7 * 1 / 2, half is
  // 1 and (7 + 1) / 2 = 4, so the result is -4. The sign is put back afterwards.
  long long half = std::llabs(static_cast<long long>(nDenominator)) / 2;
  bool negative = (product < 0) != (nDenominator < 0);
  long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(nDenominator));
  long long result = negative ? -magnitude : magnitude;
  // Overflow returns -1 like a zero divisor, so callers can't tell either from a true result of
  // -1.
  if (result > INT_MAX || result < INT_MIN) return -1;
  return static_cast<int>(result);
}

}  // extern "C"
