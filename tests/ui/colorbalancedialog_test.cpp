// The colour balance dialog opened from the Graphics page: the three spins
// show the chosen target's densities, the indicator's cells are checked by
// the pixels on the item, adjustment off whitens them and disables the
// choices, and Defaults restores every density.
#include "ui/colorbalancedialog.h"

#include <sim/controls.h>
#include <sim/ui.h>

#include <functional>

#include "lgpage_fixture.h"
#include "ui/dspcolorbalance.h"
#include "ui/graphicspage.h"

namespace {

// Opens the colour balance dialog from the Graphics page and compares its edits, target list and
// drawn indicator with the stored densities. SetUp switches adjustment on, chooses Magenta and
// gives Magenta and Cyan different densities, so a change of target is visible. run() plays a
// script and then cancels, so scripts only act and check. cells() reads the pixels really drawn
// and expected() builds the same list from cell counts, where a density d fills d + 4 of a
// column's 7 cells.
class ColorBalanceTest : public lgtest::PageTest {
 protected:
  void SetUp() override {
    openPage<GraphicsPage>(IDD_GRAPHICS_PAGE, HELP_GRAPHICS_PAGE, {},
                           {{"$ColorBalanceAdjustment", "True"}, {"$ColorBalanceTarget", "Magenta"}});
    // A fatal failure inside openPage() only leaves that function, so SetUp must stop here itself
    // before it uses the page.
    if (HasFatalFailure()) return;
    density("Magenta", -3, 0, 3);
    density("Cyan", 1, 2, -1);
  }
  // Stores one target's three densities under keywords joined from the parts, such as
  // "$ColorDensity_MagentaLow".
  void density(const std::string& target, LONG low, LONG middle, LONG high) {
    ASSERT_TRUE(f().storeNumber(("$ColorDensity_" + target + "Low").c_str(), low));
    ASSERT_TRUE(f().storeNumber(("$ColorDensity_" + target + "Middle").c_str(), middle));
    ASSERT_TRUE(f().storeNumber(("$ColorDensity_" + target + "High").c_str(), high));
  }
  void run(const std::function<void(HWND)>& script) {
    // The wrapper handles pending messages before the script and clicks Cancel after it. A failed
    // ASSERT returns only from the inner script, so the dialog is still closed.
    sim::scriptDialog(IDD_COLOR_BALANCE, [script](HWND dialog) {
      sim::pump();
      script(dialog);
      sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_CANCEL));
    });
    ASSERT_TRUE(sim::click(item(12217)));
    settle();
  }
  static std::u16string textIn(HWND dialog, int id) {
    WCHAR buffer[64] = {};
    GetWindowTextW(GetDlgItem(dialog, id), buffer, 64);
    return buffer;
  }
  // The middle pixel of each cell on the indicator, in cell order.
  static std::vector<COLORREF> cells(HWND dialog) {
    HWND indicator = GetDlgItem(dialog, 12405);
    // Forces any pending paint, as GetPixel would otherwise read what was drawn before the last
    // change.
    UpdateWindow(indicator);
    HDC dc = GetDC(indicator);
    std::vector<COLORREF> out;
    for (WORD cell = 0; cell < COLOR_INDICATOR_CELLS; ++cell) {
      RECT rc = {};
      GetWindowRect(GetDlgItem(dialog, colorIndicatorFrameId(cell)), &rc);
      // GetWindowRect gives screen coordinates, but GetPixel needs those of the indicator. The
      // rectangle is passed as two points, hence the 2.
      MapWindowPoints(nullptr, indicator, reinterpret_cast<LPPOINT>(&rc), 2);
      out.push_back(GetPixel(dc, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    ReleaseDC(indicator, dc);
    return out;
  }
  // Lists the colours column by column, seven cells each, with the filled ones first and the rest
  // white. This must be the order of cells(), because the two lists are compared whole.
  static std::vector<COLORREF> expected(WORD target, const int filled[3]) {
    std::vector<COLORREF> out;
    for (WORD column = 0; column < 3; ++column) {
      COLORREF colour = 0;
      colorBalanceColor(target, column, &colour);
      for (int cell = 0; cell < 7; ++cell) out.push_back(cell < filled[column] ? colour : 0xFFFFFF);
    }
    return out;
  }
  static int listIndex(HWND dialog, const std::u16string& name) {
    // Starting at -1 searches the whole list for the full text; LB_ERR comes back when the name is
    // missing.
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, 12403), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(name.c_str())));
  }
  static bool enabledIn(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
};

TEST_F(ColorBalanceTest, TheSpinsShowTheTargetsDensities) {
  run([&](HWND dialog) {
    EXPECT_EQ(textIn(dialog, 12407), u"-3");
    EXPECT_EQ(textIn(dialog, 12410), u"0");
    EXPECT_EQ(textIn(dialog, 12413), u"3");
  });
}

TEST_F(ColorBalanceTest, TheIndicatorFillsOneFourAndSevenCellsInMagenta) {
  run([&](HWND dialog) {
    // Magenta's densities -3, 0 and 3 each have 4 added: 1, 4 and 7 cells.
    const int filled[3] = {1, 4, 7};
    EXPECT_EQ(cells(dialog), expected(COLOR_TARGET_MAGENTA, filled));
  });
}

TEST_F(ColorBalanceTest, PickingAnotherTargetRereadsTheSpinsAndRedrawsTheCells) {
  const std::u16string cyan = optionName("$ColorBalanceTarget", "Cyan");
  run([&](HWND dialog) {
    const int at = listIndex(dialog, cyan);
    ASSERT_GE(at, 0);
    ASSERT_TRUE(sim::pickList(GetDlgItem(dialog, 12403), at));
    sim::pump();
    // The pick is stored at once, while the dialog is still open.
    EXPECT_EQ(option("$ColorBalanceTarget"), "Cyan");
    EXPECT_EQ(textIn(dialog, 12407), u"1");
    EXPECT_EQ(textIn(dialog, 12410), u"2");
    EXPECT_EQ(textIn(dialog, 12413), u"-1");
    // Cyan's densities 1, 2 and -1 give 5, 6 and 3 cells.
    const int filled[3] = {5, 6, 3};
    EXPECT_EQ(cells(dialog), expected(COLOR_TARGET_CYAN, filled));
  });
}

TEST_F(ColorBalanceTest, AdjustmentOffWhitensEveryCellAndDisablesTheChoices) {
  run([&](HWND dialog) {
    // SetUp opened the page with adjustment on, so one click turns it off.
    ASSERT_TRUE(sim::click(GetDlgItem(dialog, 12401)));
    sim::pump();
    EXPECT_EQ(option("$ColorBalanceAdjustment"), "False");
    // Even the lowest density, -3, fills one cell, so a count of 0 stands only for adjustment
    // being off.
    const int none[3] = {0, 0, 0};
    EXPECT_EQ(cells(dialog), expected(COLOR_TARGET_MAGENTA, none));
    for (int id : {12403, 12407, 12410, 12413}) EXPECT_FALSE(enabledIn(dialog, id)) << id;
  });
}

TEST_F(ColorBalanceTest, DefaultsRestoresAllTwelveDensities) {
  run([&](HWND dialog) {
    // SetUp has already stored its own densities for Magenta and Cyan, so Defaults has values to
    // replace.
    ASSERT_TRUE(sim::click(GetDlgItem(dialog, IDC_DEFAULTS)));
    sim::pump();
    for (const char* target : {"Cyan", "Magenta", "Yellow", "Black"}) {
      for (const char* level : {"Low", "Middle", "High"}) {
        const std::string keyword = std::string("$ColorDensity_") + target + level;
        // 99 is no density the seven cells could show, so a default that was never filled in
        // cannot pass for a real one.
        LONG fallback = 99;
        ASSERT_TRUE(f().getDefaultNumber(keyword.c_str(), &fallback)) << keyword;
        EXPECT_EQ(number(keyword.c_str()), fallback) << keyword;
      }
    }
  });
}

TEST_F(ColorBalanceTest, BlackModeOffersOnlyTheBlackTarget) {
  // Set before the dialog opens, with the target moved to Black as well, since Magenta from SetUp
  // is no longer on offer in this mode.
  given({{"QVColorMode", "Black"}, {"$ColorBalanceTarget", "Black"}});
  run([&](HWND dialog) {
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, 12403), LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(listIndex(dialog, optionName("$ColorBalanceTarget", "Black")), 0);
    EXPECT_EQ(listIndex(dialog, optionName("$ColorBalanceTarget", "Cyan")), LB_ERR);
  });
}

TEST_F(ColorBalanceTest, CancelPutsTheDensitiesBack) {
  run([&](HWND dialog) {
    HWND low = GetDlgItem(dialog, 12407);
    sim::selectAll(low);
    sim::type(low, u"2");
    // The typed value is in the settings before Cancel, so the -3 found afterwards was really put
    // back.
    EXPECT_EQ(number("$ColorDensity_MagentaLow"), 2);
    EXPECT_EQ(number("$ColorDensity_BlackLow"), f().getSelection("$ColorDensity_BlackLow"));
  });
  EXPECT_EQ(number("$ColorDensity_MagentaLow"), -3);
}

}  // namespace
