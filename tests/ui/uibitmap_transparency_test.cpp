// The pictures' transparent drawing checked by pixels: magenta pixels leave
// the destination as it was, every other colour (black and white included)
// covers it, whatever depth the picture has, and the work bitmaps go.
#include <gtest/gtest.h>
#include <sim/gdi.h>
#include <sim/resources.h>
#include <windows.h>
#include <wingdi.h>

#include <vector>

#include "fresh_machine.h"
#include "ui/uibitmap.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

using Pixels = std::vector<COLORREF>;

class TransparencyTest : public testing::Test {
 protected:
  ~TransparencyTest() override {
    for (HDC dc : dcs_) DeleteDC(dc);
  }
  HDC dcWith(int width, int height, int depth, const Pixels& colours) {
    HDC dc = CreateCompatibleDC(nullptr);
    dcs_.push_back(dc);
    HBITMAP bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(depth), nullptr);
    bitmaps_.push_back(bitmap);
    EXPECT_NE(SelectObject(dc, bitmap), nullptr);
    for (size_t i = 0; i < colours.size(); ++i) {
      SetPixel(dc, static_cast<int>(i) % width, static_cast<int>(i) / width, colours[i]);
    }
    return dc;
  }
  // A picture bitmap of the colours, selected into no DC.
  HBITMAP picture(int width, int height, int depth, const Pixels& colours) {
    HDC dc = dcWith(width, height, depth, colours);
    HBITMAP bitmap = static_cast<HBITMAP>(SelectObject(dc, CreateBitmap(1, 1, 1, 1, nullptr)));
    return bitmap;
  }
  static Pixels pixelsOf(HDC dc) {
    sim::BitmapPixels pixels;
    EXPECT_TRUE(sim::readBitmapPixels(sim::bitmapOfDc(dc), pixels));
    return pixels.pixels;
  }

  FreshMachine machine_;
  std::vector<HDC> dcs_;
  std::vector<HBITMAP> bitmaps_;
};

struct Case {
  const char* what;
  int depth;  // of the destination
  Pixels destination;
  Pixels picture;  // 32 bits a pixel
  Pixels expected;
};

const Case kCases[] = {
    {"magenta corners show the dialog's face",
     32,
     {kFace, kFace, kFace, kFace, kFace, kFace},
     {kKey, kRed, kKey, kNavy, kBlack, kWhite},
     {kFace, kRed, kFace, kNavy, kBlack, kWhite}},
    {"a patterned background stays under the key",
     32,
     {kRed, kNavy, kWhite, kBlack, kFace, kRed},
     {kKey, kKey, kKey, kWhite, kBlack, kKey},
     {kRed, kNavy, kWhite, kWhite, kBlack, kRed}},
    {"a monochrome destination keeps its pixels under the key",
     1,
     {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack},
     {kKey, kKey, kBlack, kWhite, kKey, kBlack},
     {kWhite, kBlack, kBlack, kWhite, kWhite, kBlack}},
};

class TransparencyCases : public TransparencyTest, public testing::WithParamInterface<Case> {};

TEST_P(TransparencyCases, TheKeyColourLeavesTheDestination) {
  const Case& c = GetParam();
  HDC destination = dcWith(3, 2, c.depth, c.destination);
  HBITMAP bitmap = picture(3, 2, 32, c.picture);
  EXPECT_TRUE(UIBitmap::drawTransparent(destination, bitmap));
  EXPECT_EQ(pixelsOf(destination), c.expected);
  // The destination DC's own colours are as they were.
  EXPECT_EQ(GetBkColor(destination), kWhite);
  EXPECT_EQ(GetTextColor(destination), kBlack);
  DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Pixels, TransparencyCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(TransparencyTest, AMonochromePictureIsCopiedIntoTheMaskAsItIs) {
  HDC destination = dcWith(2, 2, 32, {kRed, kRed, kNavy, kNavy});
  HBITMAP bitmap = picture(2, 2, 1, {kBlack, kWhite, kWhite, kBlack});
  // Mono to mono takes no key colour: the mask is the picture, so its white
  // lets the destination through and its black covers it.
  EXPECT_TRUE(UIBitmap::drawTransparent(destination, bitmap));
  EXPECT_EQ(pixelsOf(destination), (Pixels{kBlack, kRed, kNavy, kBlack}));
  DeleteObject(bitmap);
}

TEST_F(TransparencyTest, NoPictureNoDrawing) {
  HDC destination = dcWith(2, 1, 32, {kRed, kNavy});
  EXPECT_FALSE(UIBitmap::drawTransparent(destination, nullptr));
  EXPECT_EQ(pixelsOf(destination), (Pixels{kRed, kNavy}));
}

}  // namespace
