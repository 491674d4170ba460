// GDI objects described by GetObjectW, the screen's DC, and icons drawn
// through their masks.
#include "gdi_fixture.h"

namespace {

using namespace gdi_test;

TEST_F(GdiTest, GetObjectDescribesBrushesPensAndFonts) {
  LOGBRUSH lb = {};
  // On success GetObjectW returns the number of bytes it wrote, so comparing with the structure's
  // size shows it was filled completely.
  ASSERT_EQ(GetObjectW(CreateSolidBrush(kRed), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(lb.lbColor, kRed);
  ASSERT_EQ(GetObjectW(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
  LOGPEN lp = {};
  ASSERT_EQ(GetObjectW(CreatePen(PS_SOLID, 2, kBlue), sizeof lp, &lp), static_cast<int>(sizeof lp));
  // A pen's width is a POINT of which x alone counts.
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, kBlue);
  // A buffer of 2 bytes cannot hold a LOGPEN, so nothing is described and the result is 0.
  EXPECT_EQ(GetObjectW(CreatePen(PS_SOLID, 1, 0), 2, &lp), 0);
  HFONT font = CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"Arial");
  LOGFONTW lf = {};
  ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  // A negative height asks for a character height instead of a cell height, so the sign has to
  // survive the round trip.
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  EXPECT_TRUE(DeleteObject(font));
  // Once deleted, the handle no longer names an object, and its type is 0.
  EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(GdiTest, TheScreensDcHasCapabilitiesAndNothingToDrawOn) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
  // Bitmaps made for it are colour ones.
  BITMAP bm = {};
  ASSERT_EQ(GetObjectW(CreateCompatibleBitmap(screen, 2, 2), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The first release ended the handle, so a second one reports 0.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  // A memory DC is deleted, not released.
  HDC memory = CreateCompatibleDC(nullptr);
  // The refused release leaves the memory DC alive, which is why DeleteDC still succeeds on it.
  EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
  EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(GdiTest, AnIconIsDrawnThroughItsMask) {
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  ASSERT_NE(icon, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  sim::BitmapPixels colour, mask;
  ASSERT_TRUE(sim::readBitmapPixels(info.hbmColor, colour));
  ASSERT_TRUE(sim::readBitmapPixels(info.hbmMask, mask));
  // The icon is taken as square: this width serves for the rows as well.
  const int size = colour.width;
  // One spare pixel on each side leaves a margin that the icon must not touch.
  HDC dc = dcWith(size + 2, size + 2, 32);
  RECT all = {0, 0, size + 2, size + 2};
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(dc, &all, green);
  // Width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size, here from (1, 1).
  ASSERT_TRUE(DrawIconEx(dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  Pixels pixels = pixelsOf(dc);
  int shown = 0, through = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      size_t i = static_cast<size_t>(y) * size + x;
      // The canvas is two pixels wider than the icon and the icon starts one in. For a size of 32,
      // icon pixel (0, 0) is at index 1 * 34 + 0 + 1 = 35.
      COLORREF got = pixels[static_cast<size_t>(y + 1) * (size + 2) + x + 1];
      // The mask's white shows the background (XOR the image); black shows the image.
      COLORREF expected = mask.pixels[i] == kWhite ? (kGreen ^ colour.pixels[i]) : colour.pixels[i];
      // Where the mask is white and the image black, green XOR 0 leaves green, so the background
      // shows through unchanged.
      EXPECT_EQ(got, expected) << x << "," << y;
      (mask.pixels[i] == kWhite ? through : shown)++;
    }
  }
  // Both counts must be above zero; otherwise the loop would have tested just one of the two mask
  // rules.
  EXPECT_GT(shown, 0);
  EXPECT_GT(through, 0);
  EXPECT_EQ(pixels[0], kGreen);
}

}  // namespace
