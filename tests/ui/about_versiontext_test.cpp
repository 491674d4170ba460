// The about box's version line from a module's version resource, and the
// centring of its pictures.
#include <gtest/gtest.h>
#include <sim/modules.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"
#include "ui/oumabout.h"

namespace {

TEST(AboutVersionText, ReadsTheProductVersionOfTheModule) {
  FreshMachine machine;
  ASSERT_TRUE(sim::installModule("kalpdrvu.dll"));
  HMODULE hModule = LoadLibraryExW(u"kalpdrvu.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(hModule, nullptr);
  WCHAR szText[64] = {};
  EXPECT_TRUE(getModuleVersionText(hModule, szText, 64));
  EXPECT_EQ(std::u16string(szText), u"Version 1.4.0 (Build 0)");
  EXPECT_FALSE(getModuleVersionText(hModule, szText, 10));
  FreeLibrary(hModule);
}

TEST(AboutVersionText, AModuleWithoutVersionGivesNoText) {
  FreshMachine machine;
  ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
  HMODULE hModule = LoadLibraryExW(u"fixture_ok.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(hModule, nullptr);
  WCHAR szText[64] = {u'#'};
  EXPECT_FALSE(getModuleVersionText(hModule, szText, 64));
  EXPECT_EQ(szText[0], 0);
  FreeLibrary(hModule);
}

TEST(AboutPictureCentre, PositionsAndTooLargeBitmaps) {
  struct Case {
    SIZE size;
    RECT area;
    BOOL bFits;
    POINT pt;
  };
  const Case kCases[] = {
      {{20, 10}, {0, 0, 41, 31}, TRUE, {10, 10}},   // halves round down
      {{20, 10}, {5, 5, 25, 45}, FALSE, {0, 0}},    // as wide as the area
      {{50, 10}, {0, 0, 40, 40}, FALSE, {0, 0}},    // wider: the top-left corner
      {{10, 40}, {0, 0, 40, 40}, FALSE, {15, 0}},   // as high: x was already computed
  };
  for (const Case& c : kCases) {
    POINT pt = {-1, -1};
    EXPECT_EQ(getCenterOfBitmapRect(c.size, &c.area, &pt), c.bFits);
    EXPECT_EQ(pt.x, c.pt.x);
    EXPECT_EQ(pt.y, c.pt.y);
  }
}

}  // namespace
