// The colour balance display: targets, density keywords, the indicator's
// frames and its cells drawn into a memory bitmap, checked by pixels.
#include "ui/dspcolorbalance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "features_fixture.h"

namespace {

using featuretest::FeaturesBase;

TEST(ColorTarget, TheFourTargetsHaveTheirIndexes) {
  EXPECT_EQ(colorTargetIndex("Cyan"), COLOR_TARGET_CYAN);
  EXPECT_EQ(colorTargetIndex("Magenta"), COLOR_TARGET_MAGENTA);
  EXPECT_EQ(colorTargetIndex("Yellow"), COLOR_TARGET_YELLOW);
  EXPECT_EQ(colorTargetIndex("Black"), COLOR_TARGET_BLACK);
}

TEST(ColorTarget, EachTargetAndLevelHasItsDensityKeyword) {
  const char* targets[] = {"Cyan", "Magenta", "Yellow", "Black"};
  const char* levels[] = {"Low", "Middle", "High"};
  for (WORD t = 0; t < 4; ++t) {
    for (WORD l = 0; l < COLOR_LEVELS; ++l) {
      EXPECT_EQ(std::string(colorDensityKeyword(t, l)), std::string("$ColorDensity_") + targets[t] + levels[l]);
    }
  }
  EXPECT_EQ(colorDensityKeyword(COLOR_TARGET_UNKNOWN, 0), nullptr);
  EXPECT_EQ(colorDensityKeyword(0, COLOR_LEVELS), nullptr);
}

TEST(ColorTarget, ColoursAreThoseOfTheTargetsColumns) {
  const COLORREF expected[4][3] = {{0xF9F9A4, 0xFFFF00, 0xCDCD30},
                                   {0xF9A4F9, 0xFF00FF, 0xCD1ECD},
                                   {0xA4F9F9, 0x00FFFF, 0x30CDCD},
                                   {0x787878, 0x464646, 0x000000}};
  for (WORD t = 0; t < 4; ++t) {
    for (WORD l = 0; l < COLOR_LEVELS; ++l) {
      COLORREF color = 1;
      ASSERT_TRUE(colorBalanceColor(t, l, &color));
      EXPECT_EQ(color, expected[t][l]) << t << " " << l;
    }
  }
  COLORREF untouched = 7;
  EXPECT_FALSE(colorBalanceColor(COLOR_TARGET_UNKNOWN, 0, &untouched));
  EXPECT_EQ(untouched, 7u);
}

TEST(ColorIndicatorFrames, CellsRunBottomToTopInEachColumn) {
  const DWORD expected[COLOR_INDICATOR_CELLS] = {12421, 12420, 12419, 12418, 12417, 12416, 12415,
                                                 12428, 12427, 12426, 12425, 12424, 12423, 12422,
                                                 12435, 12434, 12433, 12432, 12431, 12430, 12429};
  for (WORD cell = 0; cell < COLOR_INDICATOR_CELLS; ++cell) EXPECT_EQ(colorIndicatorFrameId(cell), expected[cell]);
  EXPECT_EQ(colorIndicatorFrameId(COLOR_INDICATOR_CELLS), 0u);
}

// A 32-bit memory picture with the cells laid out as the template's frames:
// three columns of seven 5 x 5 cells, cell 0 at the bottom.
class IndicatorPicture : public FeaturesBase {
 protected:
  static constexpr int kCell = 5;
  static constexpr COLORREF kGround = 0x123456;
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(3 * kCell, 7 * kCell, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    RECT all = {0, 0, 3 * kCell, 7 * kCell};
    HBRUSH ground = CreateSolidBrush(kGround);
    FillRect(dc_, &all, ground);
    DeleteObject(ground);
    for (int c = 0; c < 3; ++c) {
      for (int j = 0; j < 7; ++j) {
        const int top = (6 - j) * kCell;
        cells_[c * 7 + j] = RECT{c * kCell, top, (c + 1) * kCell, top + kCell};
      }
    }
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    FeaturesBase::TearDown();
  }
  COLORREF fill(int column, int cell) const { return GetPixel(dc_, column * kCell + 2, (6 - cell) * kCell + 2); }
  COLORREF corner(int column, int cell) const { return GetPixel(dc_, column * kCell, (6 - cell) * kCell); }
  std::string logText() const {
    return featuretest::readFile(
        uitest::hostPath(sim::Machine::current().tempDir() + u"kalpuitest.dll.log").string());
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  RECT cells_[COLOR_INDICATOR_CELLS] = {};
};

struct IndicatorCase {
  WORD target;
  LONG density[3];
  BOOL adjust;
  int filled[3];
};

TEST_F(IndicatorPicture, EachColumnFillsUpToItsDensityInTheTargetsColour) {
  const IndicatorCase cases[] = {
      {COLOR_TARGET_MAGENTA, {-3, 0, 3}, TRUE, {1, 4, 7}},
      {COLOR_TARGET_CYAN, {3, -3, 0}, TRUE, {7, 1, 4}},
      {COLOR_TARGET_YELLOW, {-1, 1, 2}, TRUE, {3, 5, 6}},
      {COLOR_TARGET_BLACK, {0, 0, 0}, TRUE, {4, 4, 4}},
      {COLOR_TARGET_MAGENTA, {-3, 0, 3}, FALSE, {0, 0, 0}},
      {COLOR_TARGET_BLACK, {3, 3, 3}, FALSE, {0, 0, 0}},
      {COLOR_TARGET_CYAN, {-4, 9, -9}, TRUE, {0, 7, 0}},
  };
  for (const IndicatorCase& c : cases) {
    ASSERT_TRUE(paintColorIndicator(dc_, cells_, c.target, c.density, c.adjust));
    for (int column = 0; column < 3; ++column) {
      COLORREF colour = 0;
      ASSERT_TRUE(colorBalanceColor(c.target, static_cast<WORD>(column), &colour));
      for (int cell = 0; cell < 7; ++cell) {
        const COLORREF expected = cell < c.filled[column] ? colour : 0xFFFFFF;
        EXPECT_EQ(fill(column, cell), expected) << c.target << " column " << column << " cell " << cell;
        EXPECT_EQ(corner(column, cell), 0u) << "border " << column << " " << cell;
      }
    }
  }
}

TEST_F(IndicatorPicture, TheMagentaScenarioGivesItsColours) {
  const LONG density[3] = {-3, 0, 3};
  ASSERT_TRUE(paintColorIndicator(dc_, cells_, COLOR_TARGET_MAGENTA, density, TRUE));
  EXPECT_EQ(fill(0, 0), 0xF9A4F9u);
  EXPECT_EQ(fill(0, 1), 0xFFFFFFu);
  EXPECT_EQ(fill(1, 3), 0xFF00FFu);
  EXPECT_EQ(fill(1, 4), 0xFFFFFFu);
  EXPECT_EQ(fill(2, 6), 0xCD1ECDu);
}

TEST_F(IndicatorPicture, AnUnknownTargetLogsAndDrawsNothing) {
  EXPECT_EQ(colorTargetIndex("Green"), COLOR_TARGET_UNKNOWN);
  EXPECT_EQ(colorTargetIndex(nullptr), COLOR_TARGET_UNKNOWN);
  const std::string log = logText();
  EXPECT_NE(log.find("Color List Error!"), std::string::npos) << log;
  EXPECT_NE(log.find("dspcolorbalance"), std::string::npos) << log;
  const LONG density[3] = {3, 3, 3};
  EXPECT_FALSE(paintColorIndicator(dc_, cells_, COLOR_TARGET_UNKNOWN, density, TRUE));
  EXPECT_FALSE(paintColorIndicator(dc_, cells_, 0xFFFF, density, TRUE));
  for (int column = 0; column < 3; ++column) {
    for (int cell = 0; cell < 7; ++cell) EXPECT_EQ(fill(column, cell), kGround);
  }
  EXPECT_NE(logText().find("No indicator colours for target 4"), std::string::npos);
}

}  // namespace
