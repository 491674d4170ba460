// Device-independent bitmaps: DIB sections, SetDIBits/GetDIBits,
// CreateDIBitmap, and palettes made from a 256-colour bitmap's colour table.
#include "gdi_fixture.h"

#include <cstring>

namespace {

using namespace gdi_test;

// A 3x2 DIB of 8 bits with a 256-entry colour table; rows bottom-up.
struct Dib8 {
  // Zeroing leaves biCompression at BI_RGB and biClrUsed at 0, which for 8 bits means a full table
  // of 256 entries. Entries not set below are black.
  BITMAPINFO256 info = {};
  // DIB rows are padded to a multiple of four bytes, so three pixels take four; the last 0 in each
  // row is padding, not a pixel.
  BYTE rows[2][4] = {{2, 3, 2, 0}, {1, 2, 1, 0}};  // bottom row, then top row

  Dib8() {
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    // An RGBQUAD lists blue first, then green and red, the reverse of RGB()'s arguments.
    info.bmiColors[1] = {0, 0, 255, 0};    // red
    info.bmiColors[2] = {255, 0, 255, 0};  // magenta
    info.bmiColors[3] = {255, 0, 0, 0};    // blue
  }
  // The API expects a header with a one-entry table; this views the larger structure as one, and
  // the pointer lasts as long as the Dib8.
  const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(&info); }
};

// Pixels run from the top row down, the opposite of the order in rows: {1, 2, 1} gives red,
// magenta, red, then {2, 3, 2} gives magenta, blue, magenta.
const Pixels kDibPixels = {kRed, kMagenta, kRed, kMagenta, kBlue, kMagenta};

TEST_F(GdiTest, SetDibitsConvertsAn8BitDibToAColourBitmap) {
  Dib8 dib;
  // The 32-bit bitmap in this DC matters: CreateCompatibleBitmap takes its depth from it, and a
  // fresh memory DC would yield a monochrome bitmap.
  HDC screen = dcWith(1, 1, 32);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  EXPECT_EQ(SetDIBits(screen, bitmap, 0, 2, dib.rows, dib.bmi(), DIB_RGB_COLORS), 2);
  sim::BitmapPixels pixels;
  ASSERT_TRUE(sim::readBitmapPixels(bitmap, pixels));
  EXPECT_EQ(pixels.bitCount, 32);
  EXPECT_EQ(pixels.pixels, kDibPixels);
  // CBM_INIT makes the call fill the new bitmap from the rows, doing in one step what creating and
  // SetDIBits did above.
  HBITMAP made = CreateDIBitmap(screen, &dib.info.bmiHeader, CBM_INIT, dib.rows, dib.bmi(), DIB_RGB_COLORS);
  ASSERT_TRUE(sim::readBitmapPixels(made, pixels));
  EXPECT_EQ(pixels.pixels, kDibPixels);
}

TEST_F(GdiTest, GetDibitsGivesTheHeaderThenRowsBottomUp) {
  Dib8 dib;
  HDC screen = dcWith(1, 1, 32);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  SetDIBits(screen, bitmap, 0, 2, dib.rows, dib.bmi(), DIB_RGB_COLORS);
  BITMAPINFO256 info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With null bits and a zero biBitCount the call just fills in the header. It has to come first,
  // because the next call reads its row format from that header.
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  DWORD rows[2][3] = {};
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  // A quad read as a DWORD is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so literals are used here
  // instead of kBlue and kRed.
  EXPECT_EQ(rows[0][1], 0x000000FFu);  // the bottom row's blue, as a quad
  EXPECT_EQ(rows[1][0], 0x00FF0000u);  // the top row's red
}

TEST_F(GdiTest, ADibSectionsBitsAreItsPixels) {
  Dib8 dib;
  void* bits = nullptr;
  // No DC is needed, since DIB_RGB_COLORS takes colours from the table. The memory behind bits
  // belongs to the bitmap and goes with it.
  HBITMAP section = CreateDIBSection(nullptr, dib.bmi(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  std::memcpy(bits, dib.rows, sizeof dib.rows);
  sim::BitmapPixels pixels;
  ASSERT_TRUE(sim::readBitmapPixels(section, pixels));
  EXPECT_EQ(pixels.bitCount, 8);
  EXPECT_EQ(pixels.pixels, kDibPixels);
  BITMAP bm = {};
  ASSERT_EQ(GetObjectW(section, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBits, bits);
  EXPECT_EQ(bm.bmWidthBytes, 4);
}

// A 256-colour picture is drawn through a palette made from its table.
TEST_F(GdiTest, APaletteFromTheColourTableIsRealizedWithItsEntries) {
  Dib8 dib;
  // LOGPALETTE already contains one entry, so 255 more make room for 256.
  BYTE storage[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)] = {};
  auto* logPalette = reinterpret_cast<LOGPALETTE*>(storage);
  logPalette->palVersion = 0x300;
  logPalette->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& q = dib.info.bmiColors[i];
    // The channels are copied by name because RGBQUAD starts with blue and PALETTEENTRY with red;
    // a plain memory copy would swap them.
    logPalette->palPalEntry[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
  }
  HPALETTE palette = CreatePalette(logPalette);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
  HDC dc = dcWith(3, 2, 32);
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(dc), 256u);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), palette);
  // Putting the default palette back before realizing again yields 0 entries, which gives the
  // record its second item.
  SelectPalette(dc, previous, FALSE);
  EXPECT_EQ(RealizePalette(dc), 0u);
  auto record = sim::paletteRealizations();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].hdc, dc);
  EXPECT_EQ(record[0].entries, 256u);
  EXPECT_EQ(record[1].entries, 0u);
  PALETTEENTRY entry = {};
  // Entry 3 was blue in the table; reading it back shows that red and blue kept their places.
  EXPECT_EQ(GetPaletteEntries(palette, 3, 1, &entry), 1u);
  EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), kBlue);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

}  // namespace
