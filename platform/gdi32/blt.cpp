// BitBlt, StretchBlt and PatBlt with their raster operations and the
// monochrome/colour conversion rules.
#include "gdi32/raster.h"
#include "kernel32/loader.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

// Combines pattern, source and destination pixels through ternary raster operations, for block
// transfers and for solid fills. The exported calls go into stretch, which resolves the DCs,
// undoes negative sizes, clips, and hands each pixel to transfer; fills enter through fillDevice
// and reach the same transfer unless they can write rows directly. transfer converts between
// monochrome and colour, then lets applyRop compute the result. Coordinates are logical until
// toDevice is applied, and clipping is done in device pixels.
DWORD applyRop(DWORD rop, DWORD pattern, DWORD source, DWORD dest) {
  const unsigned code = (rop >> 16) & 0xFFu;
  DWORD result = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!((code >> i) & 1u)) continue;
    // Bit i of the code says whether the result is 1 where pattern, source and destination bits
    // spell i as P*4 + S*2 + D. Code 0xCC has bits 2, 3, 6 and 7 set, exactly those with S = 1, so
    // the result is the source. The bitwise operators do this for 32 bits at once.
    result |= ((i & 4u) ? pattern : ~pattern) & ((i & 2u) ? source : ~source) & ((i & 1u) ? dest : ~dest);
  }
  return result;
}

bool ropNeedsSource(DWORD rop) {
  const unsigned code = (rop >> 16) & 0xFFu;
  // Compares table entries that differ only in the source bit. 0xCC gives 0x33 ^ 0xCC = 0xFF,
  // masked to 0x33, so the source matters; 0xF0 gives 0x3C ^ 0xF0 = 0xCC, masked to 0.
  return ((code >> 2) ^ code) & 0x33u;
}

bool ropNeedsPattern(DWORD rop) {
  const unsigned code = (rop >> 16) & 0xFFu;
  // The same test for the pattern bit, four entries apart: 0xF0 leaves 0x0F, 0xCC leaves 0.
  return ((code >> 4) ^ code) & 0x0Fu;
}

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A colour as a monochrome bit: the nearer of black and white.
DWORD monoBit(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) >= 383 ? 1u : 0u; }

// Shrinks r in place. On false r may be left inverted, so callers must stop there.
bool intersect(RECT& r, const RECT& clip) {
  r.left = std::max(r.left, clip.left);
  r.top = std::max(r.top, clip.top);
  r.right = std::min(r.right, clip.right);
  r.bottom = std::min(r.bottom, clip.bottom);
  return r.left < r.right && r.top < r.bottom;
}

// One destination pixel through the ROP: the destination's own domain
// (bits of a monochrome bitmap, colours otherwise) decides the conversions.
struct Operands {
  DeviceContext* dest;
  DeviceContext* src;  // null when the ROP takes no source
  const PixelStore* srcPixels;
  COLORREF pattern;
  DWORD rop;
};

// Requires o.src to be set whenever o.srcPixels is, and (dx, dy) to be clipped already.
void transfer(const Operands& o, PixelStore& d, int dx, int dy, int sx, int sy) {
  const bool destMono = d.bitCount() == 1;
  const bool srcMono = o.srcPixels && o.srcPixels->bitCount() == 1;
  if (destMono) {
    DWORD s = 0;
    // A colour source becomes 1 where it equals the source DC's background colour exactly, and 0
    // elsewhere.
    if (o.srcPixels) s = srcMono ? o.srcPixels->indexAt(sx, sy) : (o.srcPixels->colorAt(sx, sy) == o.src->bkColor ? 1 : 0);
    // The complements in applyRop set the upper bits too (~1 is 0xFFFFFFFE), so only bit 0 is
    // kept.
    DWORD result = applyRop(o.rop, monoBit(o.pattern), s, d.indexAt(dx, dy)) & 1u;
    d.setIndex(dx, dy, result);
    return;
  }
  COLORREF s = 0;
  if (o.srcPixels) {
    s = srcMono ? (o.srcPixels->indexAt(sx, sy) ? o.dest->bkColor : o.dest->textColor) : o.srcPixels->colorAt(sx, sy);
  }
  d.setColor(dx, dy, applyRop(o.rop, o.pattern, s, d.colorAt(dx, dy)) & 0x00FFFFFFu);
}

// Destination rectangle (logical), source rectangle (logical); negative
// sizes mirror.
bool stretch(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs, DWORD rop) {
  auto dest = dcOf(hdcDest);
  if (!dest || !dest->bitmap) return false;
  Operands o{dest.get(), nullptr, nullptr, kWhite, rop};
  std::shared_ptr<DeviceContext> src;
  // Declared out here because o.srcPixels may point to it until the loops end. Without the copy,
  // an overlapping move to the right would read pixels it had just written.
  PixelStore srcCopy;
  if (ropNeedsSource(rop)) {
    src = dcOf(hdcSrc);
    if (!src || !src->bitmap) return false;
    o.src = src.get();
    // The same pixels on both sides: read from a copy.
    if (src->bitmap == dest->bitmap) {
      srcCopy = src->bitmap->pixels();
      o.srcPixels = &srcCopy;
    } else {
      o.srcPixels = &src->bitmap->pixels();
    }
  }
  if (ropNeedsPattern(rop)) o.pattern = dest->brush && !dest->brush->hollow() ? dest->brush->color() : 0;
  // Must be decided before the signs are removed below. Two negative sizes cancel out and give no
  // mirroring.
  bool flipX = (wd < 0) != (ws < 0), flipY = (hd < 0) != (hs < 0);
  // A negative size extends to the left: xd = 10, wd = -4 becomes xd = 6, wd = 4.
  if (wd < 0) xd += wd, wd = -wd;
  if (hd < 0) yd += hd, hd = -hd;
  if (ws < 0) xs += ws, ws = -ws;
  if (hs < 0) ys += hs, hs = -hs;
  // Nothing to draw counts as success, and the divisions by wd and hd below rely on this exit.
  if (wd == 0 || hd == 0) return true;
  POINT origin = dest->toDevice(xd, yd);
  RECT area = {origin.x, origin.y, origin.x + wd, origin.y + hd};
  if (!intersect(area, dest->clip())) return true;
  POINT srcOrigin = src ? src->toDevice(xs, ys) : POINT{0, 0};
  RECT srcClip = src ? src->clip() : RECT{0, 0, 0, 0};
  PixelStore& d = dest->bitmap->pixels();
  for (int y = area.top; y < area.bottom; ++y) {
    int iy = y - origin.y;
    if (flipY) iy = hd - 1 - iy;
    // Nearest-pixel mapping, measured from the unclipped origin so that clipping doesn't shift the
    // picture. Going from 2 to 4 pixels, offsets 0, 1, 2, 3 read 0, 0, 1, 1, or 1, 1, 0, 0 when
    // mirrored. The product is 64-bit so that large sizes don't overflow.
    int sy = srcOrigin.y + static_cast<int>(static_cast<long long>(iy) * hs / hd);
    for (int x = area.left; x < area.right; ++x) {
      int ix = x - origin.x;
      if (flipX) ix = wd - 1 - ix;
      int sx = srcOrigin.x + static_cast<int>(static_cast<long long>(ix) * ws / wd);
      // Destination pixels whose source lies outside the source clip stay as they were.
      if (src && (sx < srcClip.left || sx >= srcClip.right || sy < srcClip.top || sy >= srcClip.bottom)) continue;
      transfer(o, d, x, y, sx, sy);
    }
  }
  return true;
}

}  // namespace

void fillDevice(DeviceContext& dc, RECT device, COLORREF color, DWORD rop) {
  if (!dc.bitmap || !intersect(device, dc.clip())) return;
  Operands o{&dc, nullptr, nullptr, color, rop};
  PixelStore& d = dc.bitmap->pixels();
  // The row format has blue in the lowest byte while COLORREF has red there, so RGB(255, 0, 0),
  // 0x000000FF, is stored as 0x00FF0000.
  if (rop == PATCOPY && d.bitCount() == 32) {
    // Painting a colour is most of what dialogs draw: straight into the rows.
    const DWORD quad = GetBValue(color) | (GetGValue(color) << 8) | (GetRValue(color) << 16);
    for (int y = device.top; y < device.bottom; ++y) {
      BYTE* row = d.row(y);
      for (int x = device.left; x < device.right; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, &quad, 4);
    }
    return;
  }
  for (int y = device.top; y < device.bottom; ++y)
    for (int x = device.left; x < device.right; ++x) transfer(o, d, x, y, 0, 0);
}

// Corners are not reordered, so an inverted rectangle draws nothing.
void fillLogical(DeviceContext& dc, const RECT& logical, COLORREF color, DWORD rop) {
  POINT a = dc.toDevice(logical.left, logical.top);
  POINT b = dc.toDevice(logical.right, logical.bottom);
  fillDevice(dc, RECT{a.x, a.y, b.x, b.y}, color, rop);
}

void plot(DeviceContext& dc, int x, int y, COLORREF color) { fillDevice(dc, RECT{x, y, x + 1, y + 1}, color); }

}  // namespace platform::gdi

using platform::loader::guarded;

extern "C" {

// Equal source and destination sizes make the mapping one to one, and their signs always agree, so
// nothing is mirrored.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return guarded<BOOL>(FALSE, [&] { return platform::gdi::stretch(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop); });
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  return guarded<BOOL>(FALSE, [&] {
    return platform::gdi::stretch(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
  });
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  return guarded<BOOL>(FALSE, [&] {
    // There is no source DC to read here, so operations that depend on one are refused before
    // stretch is reached.
    if (platform::gdi::ropNeedsSource(rop)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    return platform::gdi::stretch(hdc, x, y, w, h, nullptr, 0, 0, w, h, rop);
  });
}

}  // extern "C"
