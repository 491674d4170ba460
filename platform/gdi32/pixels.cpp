#include "gdi32/pixels.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::gdi {
namespace {

COLORREF fromQuad(const BYTE* quad) { return RGB(quad[2], quad[1], quad[0]); }

int distance(COLORREF a, COLORREF b) {
  int r = GetRValue(a) - GetRValue(b);
  int g = GetGValue(a) - GetGValue(b);
  int bl = GetBValue(a) - GetBValue(b);
  return r * r + g * g + bl * bl;
}

}  // namespace

PixelStore::PixelStore(int width, int height, int bitCount, std::vector<COLORREF> palette) {
  if (width <= 0 || height <= 0 || width > kMaxImageDimension || height > kMaxImageDimension) return;
  if (!validDepth(bitCount)) return;
  if (bitCount <= 8 ? palette.size() > (size_t{1} << bitCount) : !palette.empty()) return;
  m_width = width;
  m_height = height;
  m_bitCount = bitCount;
  m_stride = strideOf(width, bitCount);
  m_palette = std::move(palette);
  m_bits.assign(m_stride * static_cast<size_t>(height), 0);
}

bool PixelStore::validDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

size_t PixelStore::strideOf(int width, int bitCount) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

unsigned PixelStore::indexAt(int x, int y) const {
  const BYTE* r = row(y);
  switch (m_bitCount) {
    case 1:
      return (r[x / 8] >> (7 - x % 8)) & 1u;
    case 4:
      return x % 2 == 0 ? r[x / 2] >> 4 : r[x / 2] & 0x0Fu;
    case 8:
      return r[x];
    default:
      return 0;
  }
}

void PixelStore::setIndex(int x, int y, unsigned index) {
  BYTE* r = row(y);
  switch (m_bitCount) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80u >> (x % 8));
      r[x / 8] = static_cast<BYTE>((index & 1u) ? r[x / 8] | bit : r[x / 8] & ~bit);
      break;
    }
    case 4:
      r[x / 2] = static_cast<BYTE>(x % 2 == 0 ? (r[x / 2] & 0x0F) | ((index & 0x0F) << 4)
                                              : (r[x / 2] & 0xF0) | (index & 0x0F));
      break;
    case 8:
      r[x] = static_cast<BYTE>(index);
      break;
    default:
      break;
  }
}

COLORREF PixelStore::colorAt(int x, int y) const {
  if (indexed()) {
    unsigned index = indexAt(x, y);
    return index < m_palette.size() ? m_palette[index] : RGB(0, 0, 0);
  }
  return fromQuad(row(y) + static_cast<size_t>(x) * (m_bitCount / 8));
}

void PixelStore::setColor(int x, int y, COLORREF color) {
  if (indexed()) {
    unsigned best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (unsigned i = 0; i < m_palette.size(); ++i) {
      int d = distance(m_palette[i], color);
      if (d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    setIndex(x, y, best);
    return;
  }
  BYTE* pixel = row(y) + static_cast<size_t>(x) * (m_bitCount / 8);
  pixel[0] = GetBValue(color);
  pixel[1] = GetGValue(color);
  pixel[2] = GetRValue(color);
  if (m_bitCount == 32) pixel[3] = 0;
}

PixelStore PixelStore::scaled(int width, int height) const {
  if (width == m_width && height == m_height) return *this;
  PixelStore out(width, height, m_bitCount, m_palette);
  if (out.empty() || empty()) return PixelStore();
  const size_t bytesPerPixel = static_cast<size_t>(m_bitCount / 8);
  for (int y = 0; y < height; ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * m_height / height);
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>(static_cast<long long>(x) * m_width / width);
      if (indexed())
        out.setIndex(x, y, indexAt(sx, sy));
      else
        std::memcpy(out.row(y) + x * bytesPerPixel, row(sy) + sx * bytesPerPixel, bytesPerPixel);
    }
  }
  return out;
}

bool readDibHeader(const void* data, size_t size, DibLayout& out, bool iconImage) {
  BITMAPINFOHEADER header;
  if (!data || size < sizeof header) return false;
  std::memcpy(&header, data, sizeof header);
  // BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER: the later ones begin as the first.
  if (header.biSize != 40 && header.biSize != 108 && header.biSize != 124) return false;
  if (header.biSize > size) return false;
  if (header.biPlanes != 1 || !PixelStore::validDepth(header.biBitCount) || header.biCompression != BI_RGB)
    return false;
  if (header.biWidth <= 0 || header.biWidth > kMaxImageDimension) return false;
  LONG height = header.biHeight;
  bool topDown = false;
  if (iconImage) {
    if (height <= 0 || height % 2 != 0) return false;
    height /= 2;
  } else if (height < 0) {
    if (height < -kMaxImageDimension) return false;
    topDown = true;
    height = -height;
  }
  if (height == 0 || height > kMaxImageDimension) return false;

  // Up to 8 bits the table holds the colours (biClrUsed of them, 0: all the
  // depth allows); above, an optional table that only optimises palettes.
  size_t colours = header.biClrUsed;
  if (header.biBitCount <= 8) {
    size_t most = size_t{1} << header.biBitCount;
    if (colours > most) return false;
    if (colours == 0) colours = most;
  }
  if (colours > (size - header.biSize) / sizeof(RGBQUAD)) return false;

  const BYTE* table = static_cast<const BYTE*>(data) + header.biSize;
  out = DibLayout();
  out.width = header.biWidth;
  out.height = height;
  out.topDown = topDown;
  out.bitCount = header.biBitCount;
  if (header.biBitCount <= 8) {
    out.palette.reserve(colours);
    for (size_t i = 0; i < colours; ++i) out.palette.push_back(fromQuad(table + i * sizeof(RGBQUAD)));
  }
  out.bitsOffset = header.biSize + colours * sizeof(RGBQUAD);
  return true;
}

bool readDibRows(const BYTE* rows, size_t available, const DibLayout& layout, PixelStore& out) {
  size_t stride = PixelStore::strideOf(layout.width, layout.bitCount);
  if (!rows || available / stride < static_cast<size_t>(layout.height)) return false;
  PixelStore store(layout.width, layout.height, layout.bitCount, layout.palette);
  if (store.empty()) return false;
  for (int i = 0; i < layout.height; ++i) {
    // Stored rows: bottom-up unless the DIB says top-down.
    int y = layout.topDown ? i : layout.height - 1 - i;
    std::memcpy(store.row(y), rows + static_cast<size_t>(i) * stride, stride);
  }
  out = std::move(store);
  return true;
}

bool readPackedDib(const void* data, size_t size, PixelStore& out) {
  DibLayout layout;
  if (!readDibHeader(data, size, layout)) return false;
  return readDibRows(static_cast<const BYTE*>(data) + layout.bitsOffset, size - layout.bitsOffset, layout, out);
}

}  // namespace platform::gdi
