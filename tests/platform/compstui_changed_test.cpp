// A user's change on the standard tree page enables the sheet's Apply, as a
// change on any page does; looking at an item or a refused pick does not.
#include <sim/commctrl.h>
#include <sim/compstui.h>

#include "compstui_fixture.h"

namespace cpstest {
namespace {

bool applyEnabled(HWND frame) {
  sim::SheetInfo info;
  return sim::sheetInfo(frame, info) && info.applyEnabled;
}

TEST_F(CompstuiTest, PickingAnOptionEnablesApply) {
  runSheet([&](HWND frame, HWND page) {
    EXPECT_FALSE(applyEnabled(frame));
    ASSERT_TRUE(sim::compstui::focus(page, "Tray").done);
    EXPECT_FALSE(applyEnabled(frame));
    ASSERT_TRUE(sim::compstui::selectOption(page, "Tray", "Upper").done);
    EXPECT_TRUE(applyEnabled(frame));
    sim::pressCancel(frame);
  });
}

TEST_F(CompstuiTest, ARefusedPickLeavesApplyDisabled) {
  runSheet([&](HWND frame, HWND page) {
    EXPECT_FALSE(sim::compstui::selectOption(page, "Tray", "Nowhere").done);
    EXPECT_FALSE(applyEnabled(frame));
    sim::pressCancel(frame);
  });
}

}  // namespace
}  // namespace cpstest
