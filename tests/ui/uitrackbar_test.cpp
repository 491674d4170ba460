// The track bar on the Graphics template: the thumb shows the stored number
// (clamped), the number is stored only when the thumb is let go, a subclass
// converts between the shown and the stored unit, and the scale texts follow
// the item's state.
#include "ui/uitrackbar.h"

#include <sim/commctrl.h>

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

constexpr ControlDesc kDensity = {"$ColorDensity_BlackLow", 12226, 12204, 0};
constexpr LONG kScale[] = {12227, 12228, 12229};
// The shown and the stored unit are the same here, so a thumb at -2 stores -2.
constexpr TrackRange kStored = {-3, 3, 1, 3, kScale};
constexpr TrackRange kShown = {0, 6, 1, 3, kScale};
// Ends at 1, so that a stored 3 lies outside the range and has to be clamped for display.
constexpr TrackRange kNarrow = {-3, 1, 1, 3, kScale};

// Densities shown 0..6 over the stored -3..3.
class ShiftedTrackBar : public UITrackBar {
 public:
  explicit ShiftedTrackBar(HWND hDlg) : UITrackBar(kDensity, hDlg, 0, kShown) {}
  // The shift comes before the base call, so the base class works in the shown unit 0 to 6: a
  // stored -3 becomes 0 and a stored 2 becomes 5.
  LONG positionOf(LONG value) override { return UITrackBar::positionOf(value + 3); }
  // Must stay the exact inverse of the shift in positionOf(), or a refresh after a drag would move
  // the thumb: 6 stores 3 and 3 stores 0.
  LONG valueOf(LONG position) override { return position - 3; }
};

class TrackBarTest : public ControlDialogTest {
 public:
  // Public because DragCase, outside the class, names it.
  enum Kind { kPlain, kShifted, kNarrowed };

 protected:
  // The kind selects both the class and the range. The number is stored before initialize(), so
  // the thumb's first position comes from it.
  UITrackBar* track(Kind kind, LONG stored) {
    open(12223);
    if (HasFatalFailure()) return nullptr;
    given({{"$ColorBalanceAdjustment", "True"}});
    EXPECT_TRUE(f().storeNumber(kDensity.pszKeyword, stored));
    UITrackBar* attached =
        add(kind == kShifted ? new ShiftedTrackBar(dialog_)
                             : new UITrackBar(kDensity, dialog_, 0, kind == kNarrowed ? kNarrow : kStored));
    EXPECT_NE(attached, nullptr);
    if (attached != nullptr) attached->initialize();
    return attached;
  }
  // Asks the window itself, so the tests check the thumb the user sees and not a value kept by the
  // object.
  LONG position() { return static_cast<LONG>(SendMessageW(item(12226), TBM_GETPOS, 0, 0)); }
  LONG stored() { return number(kDensity.pszKeyword); }
};

// shownBefore and dragTo are thumb positions; stored and storedAfter are model values. The two
// differ for the shifted kind.
struct DragCase {
  const char* what;
  TrackBarTest::Kind kind;
  LONG stored;
  LONG shownBefore;
  LONG dragTo;
  LONG storedAfter;
};

const DragCase kDrags[] = {
    {"the stored unit", TrackBarTest::kPlain, 1, 1, -2, -2},
    {"a stored value above the range shows the maximum", TrackBarTest::kNarrowed, 3, 1, 0, 0},
    {"densities shown from 0", TrackBarTest::kShifted, -3, 0, 6, 3},
    {"the middle of the shown scale stores 0", TrackBarTest::kShifted, 2, 5, 3, 0},
};

class TrackDragTest : public TrackBarTest, public testing::WithParamInterface<DragCase> {};

TEST_P(TrackDragTest, TheThumbShowsAndStoresInItsUnit) {
  const DragCase& c = GetParam();
  UITrackBar* bar = track(c.kind, c.stored);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(position(), c.shownBefore);
  // In the narrowed row the thumb stands at 1 while the model keeps 3. Unlike the number edit, the
  // bar does not write a clamped value back.
  EXPECT_EQ(stored(), c.stored);  // showing stores nothing
  ASSERT_TRUE(sim::dragTrack(item(12226), c.dragTo));
  EXPECT_EQ(stored(), c.storedAfter);
  // The whole drag gives one notice, however far the thumb moved.
  EXPECT_EQ(settle(), 1u);
  // Read after the refresh, so it also proves that storing and showing again lead back to the same
  // position.
  EXPECT_EQ(position(), c.dragTo);
}

INSTANTIATE_TEST_SUITE_P(Drags, TrackDragTest, testing::ValuesIn(kDrags),
                         [](const testing::TestParamInfo<DragCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(TrackBarTest, OnlyTheEndOfATrackStores) {
  UITrackBar* bar = track(kPlain, 0);
  ASSERT_NE(bar, nullptr);
  // TBM_SETPOS moves the thumb without notifying the parent, so the model still holds 0 while the
  // thumb is at 2.
  SendMessageW(item(12226), TBM_SETPOS, TRUE, 2);
  // These codes arrive while a move is still going on. The handler has to decline each one, or
  // values in passing would be stored.
  for (WORD code : {WORD(TB_THUMBTRACK), WORD(TB_THUMBPOSITION), WORD(TB_LINEDOWN)}) {
    DialogMessage msg(WM_HSCROLL, MAKEWPARAM(code, 2), reinterpret_cast<LPARAM>(item(12226)), dialog_);
    EXPECT_FALSE(bar->onCommand(&msg)) << code;
  }
  EXPECT_EQ(stored(), 0);
  ASSERT_TRUE(sim::keyStep(item(12226), VK_RIGHT));
  // One key step from the thumb's 2 gives 3. Starting from the stored 0 it would have been 1.
  EXPECT_EQ(stored(), 3);
}

TEST_F(TrackBarTest, TheScaleTextsFollowTheItemsState) {
  UITrackBar* bar = track(kPlain, 0);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(f().markState(kDensity.pszKeyword, ITEMSTATE_DISABLED, TRUE));
  bar->update();
  for (int id : {12226, 12227, 12228, 12229, 12204}) {
    EXPECT_TRUE(shown(id)) << id;
    EXPECT_FALSE(enabled(id)) << id;
  }
  // The disabled mark is not taken back, so hiding is checked on top of it.
  ASSERT_TRUE(f().markState(kDensity.pszKeyword, ITEMSTATE_HIDDEN, TRUE));
  bar->update();
  for (int id : {12226, 12227, 12228, 12229, 12204}) EXPECT_FALSE(shown(id)) << id;
}

}  // namespace
