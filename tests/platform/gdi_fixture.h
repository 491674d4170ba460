// The GDI suites' fixture: a fresh machine, memory DCs over bitmaps made
// from rows of colours, and their pixels read back as rows.
#pragma once

#include <gtest/gtest.h>
#include <sim/gdi.h>
#include <sim/resources.h>
#include <windows.h>
#include <wingdi.h>

#include <vector>

#include "fresh_machine.h"

namespace gdi_test {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

using Pixels = std::vector<COLORREF>;

class GdiTest : public ::testing::Test {
 protected:
  ~GdiTest() override {
    for (HDC dc : m_dcs) DeleteDC(dc);
  }

  // A memory DC over a new bitmap of the depth (1: monochrome), its pixels
  // set row by row from the colours.
  HDC dcWith(int width, int height, int depth, const Pixels& colours = {}) {
    HDC dc = CreateCompatibleDC(nullptr);
    m_dcs.push_back(dc);
    HBITMAP bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(depth), nullptr);
    EXPECT_NE(SelectObject(dc, bitmap), nullptr);
    for (size_t i = 0; i < colours.size(); ++i)
      SetPixel(dc, static_cast<int>(i) % width, static_cast<int>(i) / width, colours[i]);
    return dc;
  }

  // The pixels of the DC's bitmap, the top row first.
  static Pixels pixelsOf(HDC dc) {
    sim::BitmapPixels pixels;
    EXPECT_TRUE(sim::readBitmapPixels(sim::bitmapOfDc(dc), pixels));
    return pixels.pixels;
  }

  FreshMachine machine;

 private:
  std::vector<HDC> m_dcs;
};

}  // namespace gdi_test
