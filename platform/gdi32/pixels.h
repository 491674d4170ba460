// Device-independent pixels, and reading them from the DIB layouts that
// resources carry (RT_BITMAP packed DIBs, icon and cursor images).
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstddef>
#include <vector>

namespace platform::gdi {

// Wider or taller images are refused: a damaged header never becomes a
// gigantic allocation.
constexpr int kMaxImageDimension = 16384;

// A bitmap's pixels: width x height at 1, 4 or 8 bits (indices into a palette
// of COLORREFs) or 24 or 32 bits (colours), held as a DIB holds them (rows
// bottom-up, each padded to 4 bytes) so that a DIB section's bits are the store
// itself. Positions count from the top-left pixel.
class PixelStore {
 public:
  PixelStore() = default;
  // All indices 0 (colour stores: black). Empty when the size or depth is out
  // of range or the palette has more than 2^bitCount entries.
  PixelStore(int width, int height, int bitCount, std::vector<COLORREF> palette = {});

  static bool validDepth(int bitCount);
  // Bytes per row in DIB layout.
  static size_t strideOf(int width, int bitCount);

  bool empty() const { return m_width == 0; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int bitCount() const { return m_bitCount; }
  bool indexed() const { return m_bitCount <= 8; }
  const std::vector<COLORREF>& palette() const { return m_palette; }
  size_t stride() const { return m_stride; }

  // The DIB bits: the bottom row first.
  BYTE* bits() { return m_bits.data(); }
  const BYTE* bits() const { return m_bits.data(); }
  size_t bitsSize() const { return m_bits.size(); }
  BYTE* row(int y) { return m_bits.data() + static_cast<size_t>(m_height - 1 - y) * m_stride; }
  const BYTE* row(int y) const { return m_bits.data() + static_cast<size_t>(m_height - 1 - y) * m_stride; }

  // Indexed stores only.
  unsigned indexAt(int x, int y) const;
  void setIndex(int x, int y, unsigned index);
  // An index past the palette reads as black. Writing to an indexed store
  // takes the nearest palette entry.
  COLORREF colorAt(int x, int y) const;
  void setColor(int x, int y, COLORREF color);

  // Resized by nearest neighbour, same depth and palette.
  PixelStore scaled(int width, int height) const;

 private:
  int m_width = 0;
  int m_height = 0;
  int m_bitCount = 0;
  size_t m_stride = 0;
  std::vector<COLORREF> m_palette;
  std::vector<BYTE> m_bits;
};

// The BITMAPINFO at the start of a DIB: header, then colour table.
struct DibLayout {
  int width = 0;
  int height = 0;  // rows of the image (an icon image's colour rows)
  bool topDown = false;
  int bitCount = 0;
  std::vector<COLORREF> palette;
  size_t bitsOffset = 0;  // header and colour table
};

// Reads the header; false when it is damaged or of a kind not read here:
// header size other than BITMAPINFOHEADER (or V4/V5, read as it), planes
// other than 1, depths other than 1/4/8/24/32, compression other than BI_RGB,
// a colour table larger than the depth allows or running past size. Icon
// images count colour and mask rows in biHeight, which must be even and
// bottom-up.
bool readDibHeader(const void* data, size_t size, DibLayout& out, bool iconImage = false);

// The rows of a DIB as the layout describes them, found at rows with
// available bytes; false when they are shorter than the rows need.
bool readDibRows(const BYTE* rows, size_t available, const DibLayout& layout, PixelStore& out);

// An RT_BITMAP resource: a packed DIB (header, colour table, rows).
bool readPackedDib(const void* data, size_t size, PixelStore& out);

}  // namespace platform::gdi
