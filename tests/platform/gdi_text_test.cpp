// Fonts and text: deterministic metrics, extents, DrawTextW's layout and
// DT_CALCRECT, and glyphs drawn in the DC's colours.
#include "gdi_fixture.h"

#include <algorithm>

namespace {

using namespace gdi_test;

// Builds a Shift JIS font from just a height and a weight. The sign of the height matters: a
// negative value asks for a character height, a positive one for a whole cell height, and 0 for
// the default size.
HFONT fontOf(LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW lf = {};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  return CreateFontIndirectW(&lf);
}

// Measures with whatever font is selected into the DC, so select the font first. The length is
// counted here because GetTextExtentPoint32W takes a count of UTF-16 units, not a terminated
// string.
SIZE extentOf(HDC dc, const char16_t* text) {
  SIZE size = {};
  int n = 0;
  while (text[n]) ++n;
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text, n, &size));
  return size;
}

// The columns of the leftmost and rightmost pixels of the colour; -1 when none.
std::pair<int, int> inkColumns(const Pixels& pixels, int width, COLORREF ink) {
  int left = -1, right = -1;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != ink) continue;
    // Pixels are stored row by row, so the remainder gives the column: index 65 in a bitmap 60
    // wide is column 5. The width passed must therefore be the bitmap's own.
    int x = static_cast<int>(i) % width;
    // The minimum needs the test for -1, or it would stay at -1 for good; the maximum below grows
    // out of -1 by itself.
    left = left < 0 ? x : std::min(left, x);
    right = std::max(right, x);
  }
  return {left, right};
}

TEST_F(GdiTest, TextMetricsFollowFromTheFontHeight) {
  struct Case {
    LONG lfHeight;
    LONG height, externalLeading, ascent;
  };
  // A request of -12 makes a cell of 14, while +14 names that cell directly and 0 falls back to
  // the same size, so these three rows agree. The other negative rows also give cells taller than
  // the characters asked for, such as 28 for -24.
  const Case kCases[] = {
      {-11, 13, 1, 12}, {-12, 14, 1, 13}, {-16, 19, 2, 17}, {-24, 28, 3, 25}, {0, 14, 1, 13}, {14, 14, 1, 13},
  };
  HDC dc = dcWith(1, 1, 32);
  for (const Case& c : kCases) {
    SelectObject(dc, fontOf(c.lfHeight));
    TEXTMETRICW tm = {};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmHeight, c.height) << c.lfHeight;
    EXPECT_EQ(tm.tmExternalLeading, c.externalLeading) << c.lfHeight;
    EXPECT_EQ(tm.tmAscent, c.ascent) << c.lfHeight;
    // The descent has no column of its own in the table; this sum fixes it, for example 28 - 25 =
    // 3 for -24.
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.lfHeight;
  }
}

TEST_F(GdiTest, StockFontsAreTwelvePixelFonts) {
  HDC dc = dcWith(1, 1, 32);
  for (int stock : {DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_VAR_FONT}) {
    HGDIOBJ font = GetStockObject(stock);
    ASSERT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << stock;
    LOGFONTW lf = {};
    ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    // The same request as fontOf(-12), hence the cell height of 14 expected below.
    EXPECT_EQ(lf.lfHeight, -12);
    SelectObject(dc, font);
    TEXTMETRICW tm = {};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 14);
    EXPECT_TRUE(DeleteObject(font));  // stock objects stay
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  }
}

TEST_F(GdiTest, ExtentsAddUpAndJapaneseIsFullWidth) {
  HDC dc = dcWith(1, 1, 32);
  SelectObject(dc, fontOf(-12));
  SIZE one = extentOf(dc, u"A"), two = extentOf(dc, u"AB"), kana = extentOf(dc, u"\u3042");
  EXPECT_GT(one.cx, 0);
  // Exact doubling means no kerning or overhang enters an extent. A kana at this size takes the
  // full 12 pixels of the character height.
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(kana.cx, 12);
  EXPECT_EQ(one.cy, 14);
}

TEST_F(GdiTest, DrawTextCalcRectMeasuresWithoutDrawing) {
  HDC dc = dcWith(40, 40, 32);
  SelectObject(dc, fontOf(-12));
  // The expected widths are built from measured extents in the same font, so the table below holds
  // for any advance width the font has.
  const int a = extentOf(dc, u"A").cx, word = extentOf(dc, u"AAA").cx, amp = extentOf(dc, u"&").cx;
  struct Case {
    const char16_t* text;
    UINT format;
    LONG width;  // of the rectangle given
    LONG right, bottom;
  };
  // A single & marks a prefix and takes no width, && leaves one visible &, and DT_NOPREFIX keeps
  // the & as text. Each line adds 14. With room for four letters "AAA AAA" breaks, and the right
  // edge shrinks to one word without the space; with room for twelve it stays on one line. Empty
  // text still counts as one line.
  const Case kCases[] = {
      {u"AAA", DT_SINGLELINE, 0, word, 14},
      {u"&AAA", DT_SINGLELINE, 0, word, 14},
      {u"&AAA", DT_SINGLELINE | DT_NOPREFIX, 0, word + amp, 14},
      {u"A&&A", DT_SINGLELINE, 0, 2 * a + amp, 14},
      {u"AAA\nA", 0, 0, word, 28},
      {u"AAA AAA", DT_WORDBREAK, word + a, word, 28},
      {u"AAA AAA", DT_WORDBREAK, 4 * word, 2 * word + extentOf(dc, u" ").cx, 14},
      {u"", DT_SINGLELINE, 0, 0, 14},
  };
  for (const Case& c : kCases) {
    // The bottom starts at 0, so the height checked below must come from the call. The given width
    // limits only the word-breaking cases; the others start at 0 and must widen.
    RECT r = {0, 0, c.width, 0};
    int height = DrawTextW(dc, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(r.right, c.right) << static_cast<int>(c.format) << " " << c.width;
    EXPECT_EQ(r.bottom, c.bottom) << static_cast<int>(c.format);
    EXPECT_EQ(height, c.bottom);
  }
  // The bitmap starts out black, so a single pixel drawn by the measuring calls would show here.
  EXPECT_EQ(pixelsOf(dc), Pixels(40 * 40, kBlack));
}

TEST_F(GdiTest, TextIsDrawnInTheTextColourOverTheBackground) {
  // The bitmap is exactly one cell high and wider than "AB", which leaves column 19 to show that
  // the background stops at the text's extent.
  HDC dc = dcWith(20, 14, 32);
  SelectObject(dc, fontOf(-12));
  SetTextColor(dc, kRed);
  SetBkColor(dc, kBlue);
  ASSERT_TRUE(TextOutW(dc, 0, 0, u"AB", 2));
  Pixels pixels = pixelsOf(dc);
  const int width = extentOf(dc, u"AB").cx;
  auto ink = inkColumns(pixels, 20, kRed);
  EXPECT_GE(ink.first, 0);
  // The second value is a column index, not a count, so the last possible ink column is width - 1.
  EXPECT_LT(ink.second, width);
  // OPAQUE: the cell behind the text is the background; beyond it nothing changed.
  EXPECT_EQ(pixels[0], kBlue);
  EXPECT_EQ(pixels[19], kBlack);
  SetBkMode(dc, TRANSPARENT);
  // A second DC with default colours: its background colour is white, so a cell filled in spite of
  // TRANSPARENT would turn the corner pixel white.
  HDC clean = dcWith(20, 14, 32);
  SelectObject(clean, fontOf(-12));
  SetBkMode(clean, TRANSPARENT);
  ASSERT_TRUE(TextOutW(clean, 0, 0, u"AB", 2));
  EXPECT_EQ(pixelsOf(clean)[0], kBlack);
}

TEST_F(GdiTest, DrawTextAlignsWithinTheRectangle) {
  struct Case {
    UINT format;
    int shift;  // of the ink from DT_LEFT's, in units of the free width
  };
  const Case kCases[] = {{DT_LEFT, 0}, {DT_CENTER, 1}, {DT_RIGHT, 2}};
  const int kWidth = 60;
  for (const Case& c : kCases) {
    HDC dc = dcWith(kWidth, 20, 32);
    SelectObject(dc, fontOf(-12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    const int free = kWidth - extentOf(dc, u"AB").cx;
    RECT r = {0, 0, kWidth, 20};
    DrawTextW(dc, u"AB", -1, &r, c.format | DT_SINGLELINE | DT_VCENTER);
    // A left-aligned copy serves as the reference. Comparing ink with ink cancels the blank
    // columns inside the first glyph, which would spoil a comparison with the rectangle's edge.
    HDC left = dcWith(kWidth, 20, 32);
    SelectObject(left, fontOf(-12));
    SetBkMode(left, TRANSPARENT);
    SetTextColor(left, kWhite);
    DrawTextW(left, u"AB", -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    // The product is taken before halving: with 48 free columns, centring shifts the ink by 1 * 48
    // / 2 = 24 and right alignment by 2 * 48 / 2 = 48.
    EXPECT_EQ(inkColumns(pixelsOf(dc), kWidth, kWhite).first,
              inkColumns(pixelsOf(left), kWidth, kWhite).first + c.shift * free / 2)
        << c.format;
  }
}

TEST_F(GdiTest, APrefixUnderlinesItsCharacter) {
  HDC plain = dcWith(30, 14, 32), prefixed = dcWith(30, 14, 32);
  for (HDC dc : {plain, prefixed}) {
    SelectObject(dc, fontOf(-12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
  }
  RECT r = {0, 0, 30, 14};
  DrawTextW(plain, u"AB", -1, &r, DT_SINGLELINE);
  DrawTextW(prefixed, u"&AB", -1, &r, DT_SINGLELINE);
  Pixels a = pixelsOf(plain), b = pixelsOf(prefixed);
  // Only the underline below the baseline tells them apart.
  const int underline = 13;  // the first row below the baseline (tmAscent)
  int changedRows = 0;
  for (int y = 0; y < 14; ++y) {
    bool rowChanged = !std::equal(a.begin() + y * 30, a.begin() + (y + 1) * 30, b.begin() + y * 30);
    if (rowChanged) {
      ++changedRows;
      EXPECT_EQ(y, underline);
    }
  }
  // The loop alone would pass if no underline were drawn at all; the count demands exactly one
  // changed row.
  EXPECT_EQ(changedRows, 1);
}

}  // namespace

namespace {

using namespace gdi_test;

TEST_F(GdiTest, ExtTextOutFillsItsRectangleAndClipsToIt) {
  struct Case {
    UINT options;
    COLORREF corner;  // the rectangle's far corner, where no ink falls
    bool inkBeyond;   // ink right of the rectangle
  };
  // ETO_OPAQUE alone fills the rectangle but lets the ink run past it, ETO_CLIPPED alone cuts the
  // ink without filling, and the two together do both.
  const Case kCases[] = {{ETO_OPAQUE, kBlue, true}, {ETO_OPAQUE | ETO_CLIPPED, kBlue, false}, {ETO_CLIPPED, kBlack, false}};
  for (const Case& c : kCases) {
    HDC dc = dcWith(30, 14, 32);
    SelectObject(dc, fontOf(-12));
    SetTextColor(dc, kWhite);
    SetBkColor(dc, kBlue);
    // With the text's own background off, blue at the corner can come only from ETO_OPAQUE.
    SetBkMode(dc, TRANSPARENT);
    RECT r = {0, 0, 4, 14};
    ASSERT_TRUE(ExtTextOutW(dc, 0, 0, c.options, &r, u"WWW", 3, nullptr));
    Pixels pixels = pixelsOf(dc);
    // Row 13, column 3 is the last pixel inside the 4 x 14 rectangle, as its right and bottom
    // edges are exclusive.
    EXPECT_EQ(pixels[13 * 30 + 3], c.corner) << c.options;
    bool beyond = false;
    for (size_t i = 0; i < pixels.size(); ++i) beyond |= static_cast<int>(i) % 30 >= 4 && pixels[i] == kWhite;
    EXPECT_EQ(beyond, c.inkBeyond) << c.options;
  }
}

}  // namespace

namespace {

using namespace gdi_test;

TEST_F(GdiTest, JapaneseTextHasInk) {
  HDC dc = dcWith(30, 14, 32);
  SelectObject(dc, fontOf(-12));
  SetTextColor(dc, kWhite);
  SetBkMode(dc, TRANSPARENT);
  // Two full-width characters of 12 pixels each occupy columns 0 to 23, which gives the bounds
  // below.
  ASSERT_TRUE(TextOutW(dc, 0, 0, u"\u6587\u5b57", 2));
  auto ink = inkColumns(pixelsOf(dc), 30, kWhite);
  EXPECT_GE(ink.first, 0);
  EXPECT_GE(ink.second, 12);  // the second character lies right of the first
  EXPECT_LT(ink.second, 24);
}

}  // namespace
