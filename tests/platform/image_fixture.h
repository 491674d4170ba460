// The image suites' fixture: fixture_ok.dll's hand-built resources loaded
// on a fresh machine, with readers for pixels, BITMAP and ICONINFO.
#pragma once

#include <gtest/gtest.h>
#include <sim/modules.h>
#include <sim/resources.h>
#include <restable.h>
#include <windows.h>
#include <wingdi.h>

#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/fixture_ok.h"

namespace image_test {

using namespace fixture;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule("fixture_ok.dll")) << "not built in " << sim::builtModuleDir();
    ASSERT_TRUE(sim::installModule("fixture_noentry.fpl"));
    module = LoadLibraryW(u"fixture_ok.dll");
    ASSERT_NE(module, nullptr);
  }

  static sim::BitmapPixels pixelsOf(HBITMAP bitmap) {
    sim::BitmapPixels pixels;
    EXPECT_TRUE(sim::readBitmapPixels(bitmap, pixels));
    return pixels;
  }

  static BITMAP describe(HGDIOBJ bitmap) {
    BITMAP bm = {};
    EXPECT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    return bm;
  }

  static ICONINFO infoOf(HICON icon) {
    ICONINFO info = {};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    return info;
  }

  HICON loadIcon(WORD id, UINT type, int cx, int cy, UINT flags) const {
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), type, cx, cy, flags));
  }

  FreshMachine machine;
  HMODULE module = nullptr;
};

// The 8-bit bitmap's colours, top row first.
inline std::vector<COLORREF> bitmap8Colours() {
  std::vector<COLORREF> out;
  for (const auto& row : kBitmapIndices)
    for (BYTE index : row) out.push_back(kBitmapPalette[index]);
  return out;
}

inline std::vector<COLORREF> bitmap24Colours() {
  std::vector<COLORREF> out;
  for (const auto& row : kBitmap24Pixels)
    for (COLORREF c : row) out.push_back(c);
  return out;
}

inline std::vector<COLORREF> bitmap1Colours() {
  std::vector<COLORREF> out;
  for (const auto& row : kBitmap1Indices)
    for (BYTE index : row) out.push_back(kBitmap1Palette[index]);
  return out;
}

}  // namespace image_test
