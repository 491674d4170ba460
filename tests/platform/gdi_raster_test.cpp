// GDI's raster model: memory DCs, bitmaps, the ROPs of BitBlt and StretchBlt
// and their monochrome/colour conversion rules, pixels read as tables.
#include "gdi_fixture.h"

namespace {

using namespace gdi_test;

TEST_F(GdiTest, AFreshMemoryDcHoldsAOnePixelMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  BITMAP bm = {};
  // Nothing has been selected yet, so this describes the bitmap that the DC was born with.
  ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The depth follows the bitmap selected in the DC, not the DC's kind: 1 bit now, and 32 once a
  // colour bitmap is selected below.
  HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 4);
  ASSERT_EQ(GetObjectW(compatible, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Beside a colour bitmap it is colour.
  SelectObject(dc, CreateBitmap(2, 2, 1, 32, nullptr));
  ASSERT_EQ(GetObjectW(CreateCompatibleBitmap(dc, 8, 4), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(GetBkColor(dc), kWhite);
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_TRUE(DeleteDC(dc));
  // The first call ended the handle, so deleting it again fails.
  EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(GdiTest, MonochromeBitmapsHaveWordAlignedRows) {
  // Eight pixels need one byte, but a row is rounded up to two, so each second byte is padding.
  // The highest bit is the left-most pixel and a set bit is white: 0xF0 is 11110000.
  const BYTE rows[] = {0xF0, 0x00, 0x0F, 0x00};  // 4 white then 4 black; then the reverse
  HBITMAP bitmap = CreateBitmap(8, 2, 1, 1, rows);
  BITMAP bm = {};
  ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidthBytes, 2);
  // Bits are reachable through BITMAP for a DIB section; an ordinary bitmap reports null.
  EXPECT_EQ(bm.bmBits, nullptr);
  sim::BitmapPixels pixels;
  ASSERT_TRUE(sim::readBitmapPixels(bitmap, pixels));
  Pixels expected = {kWhite, kWhite, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack,
                     kBlack, kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite};
  EXPECT_EQ(pixels.pixels, expected);
}

TEST_F(GdiTest, ABitmapIsSelectedIntoOneDcAtATime) {
  HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_NE(original, nullptr);
  // The bitmap is still selected in first, so second refuses it with null. Putting the original
  // back into first releases it for the next attempt.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(first, original), bitmap);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(GetCurrentObject(second, OBJ_BITMAP), bitmap);
  // Selected, it cannot be deleted; a DC is no object for DeleteObject.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(second));
  // Deleting the DC frees the bitmap selected in it, which is why the same DeleteObject succeeds
  // afterwards. The order matters.
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(first));
}

TEST_F(GdiTest, ColourRopsCombinePatternSourceAndDestinationBits) {
  // The three colours have different bits in each channel, so the operations can be told apart.
  // SRCAND gives RGB(0xC0, 0x03, 0x05) and SRCINVERT gives RGB(0x3C, 0x3C, 0x5A).
  const COLORREF kSource = RGB(0xF0, 0x0F, 0x55), kDest = RGB(0xCC, 0x33, 0x0F), kBrush = RGB(0x12, 0x34, 0x56);
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // Inverted colours are cut to 24 bits because the top byte of an RGB COLORREF is zero.
  const Case kCases[] = {
      {SRCCOPY, kSource},
      {SRCAND, kSource & kDest},
      {SRCPAINT, kSource | kDest},
      {SRCINVERT, kSource ^ kDest},
      {NOTSRCCOPY, ~kSource & 0xFFFFFF},
      {DSTINVERT, ~kDest & 0xFFFFFF},
      {PATCOPY, kBrush},
      {PATINVERT, kBrush ^ kDest},
      {BLACKNESS, kBlack},
      {WHITENESS, kWhite},
  };
  HBRUSH brush = CreateSolidBrush(kBrush);
  for (const Case& c : kCases) {
    // Both DCs are new for each case, since the blit overwrites the destination that the next case
    // needs intact.
    HDC src = dcWith(1, 1, 32, {kSource});
    HDC dest = dcWith(1, 1, 32, {kDest});
    // PATCOPY and PATINVERT read the brush selected in the destination. Unlike a bitmap, one brush
    // may be selected in several DCs at once.
    SelectObject(dest, brush);
    EXPECT_TRUE(BitBlt(dest, 0, 0, 1, 1, src, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(pixelsOf(dest), Pixels{c.expected}) << std::hex << c.rop;
  }
}

TEST_F(GdiTest, ColourToMonochromeTakesTheSourceBackgroundAsWhite) {
  struct Case {
    COLORREF sourceBk;
    Pixels expected;
  };
  const Pixels kSource = {kMagenta, kRed, kWhite, kMagenta};
  // The match is exact, not by brightness: pixels equal to the source's background turn white and
  // the others black. With a red background even the white pixel becomes black.
  const Case kCases[] = {
      {kMagenta, {kWhite, kBlack, kBlack, kWhite}},
      {kWhite, {kBlack, kBlack, kWhite, kBlack}},
      {kRed, {kBlack, kWhite, kBlack, kBlack}},
  };
  for (const Case& c : kCases) {
    HDC src = dcWith(4, 1, 32, kSource);
    HDC mono = dcWith(4, 1, 1);
    // The background must be set before the blit, which reads it at that moment.
    SetBkColor(src, c.sourceBk);
    SetBkColor(mono, kBlue);  // the destination's colours play no part
    SetTextColor(mono, kGreen);
    ASSERT_TRUE(BitBlt(mono, 0, 0, 4, 1, src, 0, 0, SRCCOPY));
    EXPECT_EQ(pixelsOf(mono), c.expected) << std::hex << c.sourceBk;
  }
}

TEST_F(GdiTest, MonochromeToColourTakesTheDestinationTextAndBackgroundColours) {
  struct Case {
    COLORREF text, bk;
    DWORD rop;
    Pixels expected;
  };
  // Black source pixels become the destination's text colour and white ones its background colour,
  // and the ROP is applied after that. With black and white over grey, SRCAND gives 0 & grey =
  // black and white & grey = grey; SRCPAINT gives grey and white.
  const Case kCases[] = {
      {kBlack, kWhite, SRCCOPY, {kBlack, kWhite}},
      {kRed, kBlue, SRCCOPY, {kRed, kBlue}},
      {kRed, kBlue, NOTSRCCOPY, {~kRed & 0xFFFFFF, ~kBlue & 0xFFFFFF}},
      {kBlack, kWhite, SRCAND, {kBlack, kGrey}},
      {kBlack, kWhite, SRCPAINT, {kGrey, kWhite}},
  };
  for (const Case& c : kCases) {
    HDC mono = dcWith(2, 1, 1, {kBlack, kWhite});
    SetTextColor(mono, kGreen);  // the source's colours play no part
    SetBkColor(mono, kMagenta);
    HDC dest = dcWith(2, 1, 32, {kGrey, kGrey});
    SetTextColor(dest, c.text);
    SetBkColor(dest, c.bk);
    ASSERT_TRUE(BitBlt(dest, 0, 0, 2, 1, mono, 0, 0, c.rop));
    EXPECT_EQ(pixelsOf(dest), c.expected) << std::hex << c.rop << " " << c.text;
  }
}

// A picture with a magenta background drawn over a grey face: only its own
// pixels land.
TEST_F(GdiTest, AMaskFromMagentaMakesThePictureTransparent) {
  const Pixels kPicture = {kMagenta, kRed, kBlue, kMagenta};
  HDC picture = dcWith(4, 1, 32, kPicture);
  HDC face = dcWith(4, 1, 32, {kGrey, kGrey, kGrey, kGrey});
  // M: 1 where magenta; N: its inverse, from a fresh DC's monochrome bitmap.
  HDC maskDc = CreateCompatibleDC(picture);
  // Although maskDc was made for a 32-bit picture, it still holds its initial one-bit bitmap, so
  // the compatible bitmap is monochrome. The conversion to a mask depends on that.
  HBITMAP mask = CreateCompatibleBitmap(maskDc, 4, 1);
  SelectObject(maskDc, mask);
  // This colour decides which pixels become white in the mask, so it has to be set before the
  // blit.
  SetBkColor(picture, kMagenta);
  ASSERT_TRUE(BitBlt(maskDc, 0, 0, 4, 1, picture, 0, 0, SRCCOPY));
  EXPECT_EQ(pixelsOf(maskDc), (Pixels{kWhite, kBlack, kBlack, kWhite}));
  HDC inverseDc = dcWith(4, 1, 1);
  // Both bitmaps are monochrome, so no colours are involved and the operation simply flips the
  // bits.
  ASSERT_TRUE(BitBlt(inverseDc, 0, 0, 4, 1, maskDc, 0, 0, NOTSRCCOPY));
  EXPECT_EQ(pixelsOf(inverseDc), (Pixels{kBlack, kWhite, kWhite, kBlack}));
  // The picture's magenta becomes black; the face is cut out where the picture is; both joined.
  ASSERT_TRUE(BitBlt(picture, 0, 0, 4, 1, inverseDc, 0, 0, SRCAND));
  // The picture's background colour is still magenta here, so the mask's white pixels arrive as
  // magenta, not white. Red & magenta stays red and blue & magenta stays blue; a colour with green
  // in it would lose its green.
  EXPECT_EQ(pixelsOf(picture), (Pixels{kBlack, kRed, kBlue, kBlack}));
  ASSERT_TRUE(BitBlt(face, 0, 0, 4, 1, maskDc, 0, 0, SRCAND));
  // The face keeps the default black text and white background: white leaves the grey alone and
  // black clears it.
  EXPECT_EQ(pixelsOf(face), (Pixels{kGrey, kBlack, kBlack, kGrey}));
  ASSERT_TRUE(BitBlt(face, 0, 0, 4, 1, picture, 0, 0, SRCPAINT));
  // Each position is black in one of the two bitmaps, so OR takes the other one unchanged: grey |
  // 0 = grey, 0 | red = red.
  EXPECT_EQ(pixelsOf(face), (Pixels{kGrey, kRed, kBlue, kGrey}));
  // This DC was made directly and not by dcWith, so the fixture does not delete it.
  DeleteDC(maskDc);
}

TEST_F(GdiTest, StretchBltTakesTheNearestSourcePixel) {
  struct Case {
    int width, height;
    Pixels expected;
  };
  // Destination column x takes source column x * 2 / width, rounded down. For a width of 3 that is
  // 0, 0 and 1, hence red, red, blue.
  const Case kCases[] = {
      {4, 2, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}},
      {2, 1, {kRed, kBlue}},
      {1, 1, {kRed}},
      {3, 1, {kRed, kRed, kBlue}},
  };
  for (const Case& c : kCases) {
    HDC src = dcWith(2, 1, 32, {kRed, kBlue});
    HDC dest = dcWith(c.width, c.height, 32);
    // COLORONCOLOR drops or repeats pixels without blending them, so the results contain just the
    // two source colours.
    SetStretchBltMode(dest, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dest, 0, 0, c.width, c.height, src, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(pixelsOf(dest), c.expected) << c.width << "x" << c.height;
  }
}

TEST_F(GdiTest, BltIsClippedToTheDestinationBitmap) {
  HDC src = dcWith(2, 2, 32, {kRed, kBlue, kGreen, kWhite});
  HDC dest = dcWith(2, 2, 32);
  // Source pixel (0, 0) lands on (1, 1) and the other three fall outside. Clipping is no failure,
  // so the call still returns TRUE.
  ASSERT_TRUE(BitBlt(dest, 1, 1, 2, 2, src, 0, 0, SRCCOPY));
  EXPECT_EQ(pixelsOf(dest), (Pixels{kBlack, kBlack, kBlack, kRed}));
}

TEST_F(GdiTest, FillRectPaintsWithTheBrushOrASystemColour) {
  struct Case {
    HBRUSH brush;
    COLORREF expected;
  };
  // FillRect also accepts a system colour index plus one in place of a brush; the one is added so
  // that index 0 does not look like a null handle.
  const Case kCases[] = {
      {GetSysColorBrush(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)},
      {reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), GetSysColor(COLOR_WINDOW)},
      {CreateSolidBrush(kRed), kRed},
      {static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), kBlack},
  };
  for (const Case& c : kCases) {
    HDC dc = dcWith(3, 1, 32, {kBlue, kBlue, kBlue});
    // The right edge is exclusive: columns 1 and 2 are painted and column 0 keeps its blue.
    RECT r = {1, 0, 3, 1};
    EXPECT_TRUE(FillRect(dc, &r, c.brush));
    EXPECT_EQ(pixelsOf(dc), (Pixels{kBlue, c.expected, c.expected}));
  }
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
  // A system colour's brush outlives DeleteObject.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // The call reports success although the system's brush stays usable, as the type check after it
  // shows.
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
}

TEST_F(GdiTest, PixelsOutsideTheBitmapAreInvalid) {
  HDC dc = dcWith(2, 1, 32);
  // SetPixel returns the colour that was really stored, which matters for the monochrome bitmap
  // below, where grey 200 comes back as white.
  EXPECT_EQ(SetPixel(dc, 1, 0, kRed), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 2, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  // The bitmap has one row, so y = 1 lies outside and nothing is set.
  EXPECT_EQ(SetPixel(dc, 0, 1, kRed), CLR_INVALID);
  // A monochrome bitmap takes the nearer of black and white.
  HDC mono = dcWith(2, 1, 1);
  EXPECT_EQ(SetPixel(mono, 0, 0, RGB(200, 200, 200)), kWhite);
  EXPECT_EQ(SetPixel(mono, 1, 0, RGB(20, 20, 20)), kBlack);
}

TEST_F(GdiTest, RectangleAndLinesDrawWithThePenAndBrush) {
  HDC dc = dcWith(4, 4, 32);
  SelectObject(dc, CreatePen(PS_SOLID, 1, kRed));
  SelectObject(dc, CreateSolidBrush(kBlue));
  // Right and bottom are exclusive, so the rectangle takes rows 0 to 2: the pen draws the border,
  // the brush fills the two inner pixels and row 3 stays black.
  ASSERT_TRUE(Rectangle(dc, 0, 0, 4, 3));
  const COLORREF R = kRed, B = kBlue, K = kBlack;
  EXPECT_EQ(pixelsOf(dc), (Pixels{R, R, R, R, R, B, B, R, R, R, R, R, K, K, K, K}));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  // The line starts at the current position, set here to (0, 3), and covers columns 0 to 2.
  MoveToEx(dc, 0, 3, nullptr);
  ASSERT_TRUE(LineTo(dc, 3, 3));  // the end point is not drawn
  const COLORREF W = kWhite;
  EXPECT_EQ(pixelsOf(dc), (Pixels{R, R, R, R, R, B, B, R, R, R, R, R, W, W, W, K}));
}

TEST_F(GdiTest, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // Halves move away from zero: 5 / 2 = 2.5 gives 3 and -30 / 4 = -7.5 gives -8, while 7 / 3
  // rounds down to 2. A zero denominator and a result too large for an int both give -1.
  const Case kCases[] = {
      {9, 96, 72, 12}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 1, 3, 2}, {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1}, {10, -3, 4, -8},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected) << c.number << "*" << c.numerator;
}

TEST_F(GdiTest, LogPixelsIs96UnlessTheMachineSetsIt) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // The setting reaches a DC that already exists, and a value of 0 brings back the default of 96.
  sim::setLogPixels(120);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
  sim::setLogPixels(0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  DeleteDC(dc);
}

}  // namespace
