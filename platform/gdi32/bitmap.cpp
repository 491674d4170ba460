// Bitmaps made by code: CreateBitmap, CreateCompatibleBitmap, DIB sections,
// CreateDIBitmap, GetDIBits/SetDIBits, GetPixel/SetPixel.
#include "gdi32/dc.h"
#include "gdi32/stock.h"
#include "kernel32/loader.h"

#include <cstring>

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

// Index 0 is black and index 1 white, so a set bit in a monochrome bitmap shows white.
std::vector<COLORREF> monoPalette() { return {RGB(0, 0, 0), RGB(255, 255, 255)}; }

// Returns nullptr_t so that a caller can set the error and return a null handle in one statement.
std::nullptr_t refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The depth of bitmaps compatible with the DC: monochrome for a memory DC
// holding a monochrome bitmap, else the screen's 32 bits.
int compatibleDepth(HDC hdc) {
  // A null DC skips the lookup and, like a DC without a bitmap, ends at 32 bits.
  auto dc = hdc ? dcOf(hdc) : nullptr;
  if (dc && dc->bitmap && dc->bitmap->pixels().bitCount() == 1) return 1;
  return 32;
}

// Depth 1 needs its two-colour table from the start; the other depths are made without a palette.
PixelStore blankStore(int width, int height, int depth) {
  return depth == 1 ? PixelStore(width, height, 1, monoPalette()) : PixelStore(width, height, depth);
}

// Accepts one plane of 1, 24 or 32 bits. An empty store, the sign that the size couldn't be used,
// is refused with the same error. Null bits leave the bitmap blank.
HBITMAP createBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (planes != 1 || (bitCount != 1 && bitCount != 24 && bitCount != 32)) return refuse(ERROR_INVALID_PARAMETER);
  PixelStore store = blankStore(width, height, static_cast<int>(bitCount));
  if (store.empty()) return refuse(ERROR_INVALID_PARAMETER);
  if (bits) {
    // Device-dependent rows: top row first, each padded to a WORD.
    size_t rowBytes = (static_cast<size_t>(width) * bitCount + 15) / 16 * 2;
    // The bytes that hold pixels, without the padding. At 24 bits and width 3 a source row takes
    // 10 bytes, of which 9 are copied.
    size_t copy = (static_cast<size_t>(width) * bitCount + 7) / 8;
    for (int y = 0; y < height; ++y)
      std::memcpy(store.row(y), static_cast<const BYTE*>(bits) + static_cast<size_t>(y) * rowBytes, copy);
  }
  return insertBitmap(std::move(store), false);
}

// The colour table of a DIB for a DC: RGB quads, or with DIB_PAL_COLORS
// WORD indices into the DC's palette.
bool readLayout(HDC hdc, const BITMAPINFO* info, UINT usage, DibLayout& layout) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Up to 8 bits the table has biClrUsed entries, or the full 1 << biBitCount when that is 0: 16
  // for 4 bits. Deeper formats have none.
  size_t colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : size_t{1} << h.biBitCount) : 0;
  if (usage == DIB_PAL_COLORS) {
    // readDibHeader would take the WORD indices for RGB quads. A copy of the header posing as
    // 24-bit has no table, so just the geometry is read from it; the real depth is put back
    // afterwards.
    BITMAPINFOHEADER plain = h;
    plain.biClrUsed = 0;
    plain.biBitCount = h.biBitCount > 8 ? h.biBitCount : 24;  // no table to read
    if (!readDibHeader(&plain, sizeof plain, layout)) return false;
    layout.bitCount = h.biBitCount;
    auto dc = dcOf(hdc);
    if (!dc || colours > 256) return false;
    const WORD* indices = reinterpret_cast<const WORD*>(info->bmiColors);
    const auto& pal = dc->palette->colors();
    layout.palette.clear();
    // An index beyond the DC's palette becomes 0, which is black.
    for (size_t i = 0; i < colours; ++i) layout.palette.push_back(indices[i] < pal.size() ? pal[indices[i]] : 0);
    return true;
  }
  if (usage != DIB_RGB_COLORS) return false;
  // The size covers the header and its table: a 40-byte header with 16 colours gives 104. The DC
  // isn't used for RGB tables.
  return readDibHeader(info, h.biSize + colours * sizeof(RGBQUAD), layout);
}

// The caller's pointer is cleared first, so a failure past this point leaves it null. Top-down
// layouts are refused.
HBITMAP createDibSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits) {
  if (bits) *bits = nullptr;
  DibLayout layout;
  if (!readLayout(hdc, info, usage, layout) || layout.topDown) return refuse(ERROR_INVALID_PARAMETER);
  PixelStore store(layout.width, layout.height, layout.bitCount, layout.palette);
  if (store.empty()) return refuse(ERROR_INVALID_PARAMETER);
  HBITMAP made = insertBitmap(std::move(store), true);
  // Asked of the inserted bitmap, because the store was moved into it. The caller then draws into
  // the bitmap's own memory.
  if (bits) *bits = objectAs<Bitmap>(made)->pixels().bits();
  return made;
}

// Lines start..start+lines of the DIB (counted from its bottom row) into the store.
int setDibits(HDC hdc, PixelStore& store, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  DibLayout layout;
  if (!bits || !readLayout(hdc, info, usage, layout)) return 0;
  if (start >= static_cast<UINT>(layout.height)) return 0;
  // Limits the band to the lines that exist: height 10, start 2 and 20 lines leave 8.
  UINT count = std::min<UINT>(lines, static_cast<UINT>(layout.height) - start);
  // The caller's bits hold just the band, so they are decoded with the full layout but the band's
  // height.
  DibLayout band = layout;
  band.height = static_cast<int>(count);
  PixelStore rows;
  if (!readDibRows(static_cast<const BYTE*>(bits), PixelStore::strideOf(layout.width, layout.bitCount) * count, band,
                   rows))
    return 0;
  for (UINT i = 0; i < count; ++i) {
    // Row i of the band is DIB line start+i (bottom-up) unless top-down.
    int dibRow = layout.topDown ? static_cast<int>(start + i) : layout.height - 1 - static_cast<int>(start + i);
    // With height 10, start 2 and count 8, the first bottom-up line goes to row 7 of the bitmap
    // and comes from row 7 of the band.
    int bandRow = layout.topDown ? static_cast<int>(i) : static_cast<int>(count - 1 - i);
    // DIB rows below the bitmap's last row are skipped but still counted in the result. Columns
    // are cut to the narrower width.
    if (dibRow >= store.height()) continue;
    for (int x = 0; x < std::min(layout.width, store.width()); ++x) store.setColor(x, dibRow, rows.colorAt(x, bandRow));
  }
  return static_cast<int>(count);
}

// The height is positive, which announces bottom-up rows, and biClrUsed 0 stands for a full colour
// table.
void fillHeader(const PixelStore& store, BITMAPINFOHEADER& h) {
  h.biWidth = store.width();
  h.biHeight = store.height();
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(store.bitCount());
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(store.bitsSize());
  h.biClrUsed = 0;
}

// The caller's structure needs room for the whole palette after its header. COLORREF keeps red in
// the low byte while RGBQUAD starts with blue, so the channels are taken apart.
void writeTable(const PixelStore& store, BITMAPINFO* info) {
  const auto& pal = store.palette();
  for (size_t i = 0; i < pal.size(); ++i)
    info->bmiColors[i] = {GetBValue(pal[i]), GetGValue(pal[i]), GetRValue(pal[i]), 0};
}

int getDibits(const PixelStore& store, UINT start, UINT lines, void* bits, BITMAPINFO* info) {
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // Without a buffer the call is a query: a bit count of 0 asks for the header fields, and success
  // is 1, not a number of lines.
  if (!bits) {
    if (h.biBitCount == 0) fillHeader(store, h);
    if (h.biBitCount <= 8 && h.biBitCount == store.bitCount()) writeTable(store, info);
    return 1;
  }
  int depth = h.biBitCount;
  // An indexed bitmap asked for at its own depth is copied by index, which keeps its palette
  // order. Other requests must be 24 or 32 bits and go through colours.
  bool sameIndexed = depth == store.bitCount() && store.indexed();
  if (depth != 24 && depth != 32 && !sameIndexed) return 0;
  if (h.biWidth != store.width()) return 0;
  // The header's height gives the row order by its sign; the number of rows comes from the bitmap.
  bool topDown = h.biHeight < 0;
  int height = store.height();
  if (start >= static_cast<UINT>(height)) return 0;
  UINT count = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  PixelStore out(store.width(), static_cast<int>(count), depth, sameIndexed ? store.palette() : std::vector<COLORREF>{});
  if (out.empty()) return 0;
  for (UINT i = 0; i < count; ++i) {
    // With height 10, start 0 and count 3, bottom-up lines come from rows 9, 8, 7 and go to out
    // rows 2, 1, 0.
    int y = topDown ? static_cast<int>(start + i) : height - 1 - static_cast<int>(start + i);
    int outY = topDown ? static_cast<int>(i) : static_cast<int>(count - 1 - i);
    for (int x = 0; x < store.width(); ++x) {
      if (sameIndexed)
        out.setIndex(x, outY, store.indexAt(x, y));
      else
        out.setColor(x, outY, store.colorAt(x, y));
    }
  }
  // The out store's bits are bottom-up: the caller's first row is its last.
  size_t stride = out.stride();
  // Uses the same row mapping as the loop above, so the buffer starts with line start in either
  // order. Whole strides are copied, padding included.
  for (UINT i = 0; i < count; ++i) {
    int outY = topDown ? static_cast<int>(i) : static_cast<int>(count - 1 - i);
    std::memcpy(static_cast<BYTE*>(bits) + i * stride, out.row(outY), stride);
  }
  if (sameIndexed) writeTable(store, info);
  return static_cast<int>(count);
}

// Shared path of GetPixel and SetPixel: logical coordinates become device ones and are tested
// before body touches the pixels. A DC without a bitmap and a point outside the clip both give
// CLR_INVALID.
template <class F>
COLORREF atPixel(HDC hdc, int x, int y, F body) {
  return guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
    auto dc = dcOf(hdc);
    if (!dc || !dc->bitmap) return CLR_INVALID;
    POINT p = dc->toDevice(x, y);
    RECT clip = dc->clip();
    // The right and bottom edges lie outside: with clip.right 100, x 99 is the last column
    // accepted.
    if (p.x < clip.left || p.y < clip.top || p.x >= clip.right || p.y >= clip.bottom) return CLR_INVALID;
    return body(dc->bitmap->pixels(), p.x, p.y);
  });
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  return guarded<HBITMAP>(nullptr, [&] { return createBitmap(nWidth, nHeight, nPlanes, nBitCount, lpBits); });
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    // A null DC is allowed and means the screen's depth, but a handle that names no DC fails.
    if (hdc && !dcOf(hdc)) return nullptr;
    // A zero width or height gives a 1 by 1 monochrome bitmap, not a failure.
    if (cx == 0 || cy == 0) return insertBitmap(blankStore(1, 1, 1), false);
    PixelStore store = blankStore(cx, cy, compatibleDepth(hdc));
    if (store.empty()) return refuse(ERROR_INVALID_PARAMETER);
    return insertBitmap(std::move(store), false);
  });
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD) {
  return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    // The pixels live in the bitmap's own store, so a caller's file mapping can't back them.
    if (hSection) return refuse(ERROR_NOT_SUPPORTED);
    return createDibSection(hdc, pbmi, usage, ppvBits);
  });
}

// The first header sets the size and the DC sets the depth, so a 24-bit header with a monochrome
// DC makes a 1-bit bitmap. The second describes the bits, which are used just when CBM_INIT is
// set.
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                              const BITMAPINFO* pbmi, UINT iUsage) {
  return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    if (!pbmih) return refuse(ERROR_INVALID_PARAMETER);
    // A top-down header has a negative height: -20 makes a bitmap 20 rows high. The row order of
    // the bits is taken from pbmi in setDibits.
    LONG height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    PixelStore store = blankStore(pbmih->biWidth, height, compatibleDepth(hdc));
    if (store.empty()) return refuse(ERROR_INVALID_PARAMETER);
    if ((flInit & CBM_INIT) && pjBits &&
        !setDibits(hdc, store, 0, static_cast<UINT>(height), pjBits, pbmi, iUsage))
      return refuse(ERROR_INVALID_PARAMETER);
    // A handle is made after the bits went in, so a failed transfer has none to release.
    return insertBitmap(std::move(store), false);
  });
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  return guarded<int>(0, [&]() -> int {
    auto bitmap = objectAs<Bitmap>(hbm);
    if (!bitmap || !dcOf(hdc) || usage != DIB_RGB_COLORS) return 0;
    return getDibits(bitmap->pixels(), start, cLines, lpvBits, lpbmi);
  });
}

int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse) {
  return guarded<int>(0, [&]() -> int {
    auto bitmap = objectAs<Bitmap>(hbm);
    if (!bitmap) return 0;
    return setDibits(hdc, bitmap->pixels(), start, cLines, lpBits, lpbmi, ColorUse);
  });
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  return atPixel(hdc, x, y, [](PixelStore& p, int dx, int dy) { return p.colorAt(dx, dy); });
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  return atPixel(hdc, x, y, [&](PixelStore& p, int dx, int dy) {
    // Drops the high byte, which in a COLORREF can carry palette flags. The colour is then read
    // back, so the caller gets what the bitmap really holds.
    p.setColor(dx, dy, color & 0x00FFFFFF);
    return p.colorAt(dx, dy);
  });
}

}  // extern "C"
