// The Layout page on its template: the preview the current layout shows, the
// frame-lines box that turns frame lines on, the booklet part with its
// separator, and the saddle margin's millimetres typed and stepped.
#include "ui/layoutpage.h"

#include <sim/commctrl.h>
#include <sim/controls.h>

#include <algorithm>

#include "lgpage_fixture.h"
#include "ui/layoutpreview.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Drives the Layout page on its dialog template: settings go into the feature model, a refresh
// updates the controls, and the checks read back the controls, the model or both. LayoutPageTest
// opens the page and reads the id of its preview picture, and SaddleSpinTest builds on it with a
// saddle margin already stored. The page must be open before a control is looked up. A fatal
// failure inside openLayout returns only from that helper, so callers test HasFatalFailure before
// they go on.
class LayoutPageTest : public lgtest::PageTest {
 protected:
  void openLayout(const featuretest::PpdVariant& variant = {}, const Settings& settings = {}) {
    openPage<LayoutPage>(IDD_LAYOUT_PAGE, HELP_LAYOUT_PAGE, variant, settings);
  }
  // Asks the control which picture it has for WM_PAINT without painting anything. A page without
  // the control gives 0, so a comparison fails instead of a null pointer being used.
  DWORD preview() {
    auto* picture = static_cast<UIBitmap*>(control("!LayoutPreviewBitmap"));
    return picture == nullptr ? 0 : picture->pictureId(11315, WM_PAINT, 0, 0);
  }
};

struct PreviewCase {
  Settings settings;
  DWORD bitmap;
};

// The cases run on one open page, so each must also replace the picture of the case before it.
// $DisableFrameNup is the negative of frame lines: Landscape with 4 pages gives 11408 for True and
// 11409 for False.
TEST_F(LayoutPageTest, ThePreviewFollowsOrientationPagesAndFrameLines) {
  const PreviewCase cases[] = {
      {{{"%Orientation", "Landscape"}, {"%PagePerSheet", "4"}, {"$DisableFrameNup", "True"}}, 11408},
      {{{"%Orientation", "Landscape"}, {"%PagePerSheet", "4"}, {"$DisableFrameNup", "False"}}, 11409},
      {{{"%Orientation", "Portrait"}, {"%PagePerSheet", "1"}, {"$DisableFrameNup", "False"}}, 11400},
      {{{"%Orientation", "Portrait"}, {"%PagePerSheet", "16"}, {"$DisableFrameNup", "True"}}, 11418},
      {{{"%Orientation", "Landscape"}, {"%PagePerSheet", "2"}, {"$DisableFrameNup", "False"}}, 11405},
  };
  openLayout();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(control("!LayoutPreviewBitmap"), nullptr);
  for (const PreviewCase& c : cases) {
    given(c.settings);
    refresh();
    EXPECT_EQ(preview(), c.bitmap) << c.settings[0].second << " " << c.settings[1].second;
    // UpdateWindow has a pending paint done at once, so the id read next belongs to this case and
    // not to a later turn of the message loop.
    UpdateWindow(dialog_);
    EXPECT_EQ(static_cast<UIBitmap*>(control("!LayoutPreviewBitmap"))->lastPictureId(), c.bitmap);
  }
  // The last case is still in force, so the picture exists. The same control with the same id must
  // nevertheless give 0 for WM_SIZE.
  EXPECT_EQ(preview(), 11405u);
  EXPECT_EQ(static_cast<UIBitmap*>(control("!LayoutPreviewBitmap"))->pictureId(11315, WM_SIZE, 0, 0), 0u);
}

TEST_F(LayoutPageTest, TheFrameBoxIsCheckedForFrameLinesAndClickingItTurnsThemOn) {
  openLayout({}, {{"%Orientation", "Landscape"}, {"%PagePerSheet", "4"}, {"$DisableFrameNup", "True"}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(checked(11303));
  EXPECT_EQ(preview(), 11408u);
  ASSERT_TRUE(sim::click(item(11303)));
  // One click posts exactly one change notice. Counting the notices also dispatches them, so the
  // box and the preview read below are already updated.
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(option("$DisableFrameNup"), "False");
  EXPECT_TRUE(checked(11303));
  EXPECT_EQ(preview(), 11409u);
  ASSERT_TRUE(sim::click(item(11303)));
  settle();
  EXPECT_EQ(option("$DisableFrameNup"), "True");
  EXPECT_FALSE(checked(11303));
}

// The default variant makes no QVSignature control. The separator 10004 must be disabled as well
// as hidden.
TEST_F(LayoutPageTest, WithoutASignatureTheBookletPartAndItsSeparatorAreHidden) {
  openLayout();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(control("QVSignature"), nullptr);
  EXPECT_FALSE(shown(11305));
  EXPECT_FALSE(shown(11304));
  EXPECT_FALSE(shown(10004));
  EXPECT_FALSE(enabled(10004));
}

TEST_F(LayoutPageTest, WithASignatureTheSeparatorStays) {
  openLayout({.signature = true});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(control("QVSignature"), nullptr);
  EXPECT_TRUE(shown(10004));
  EXPECT_TRUE(enabled(10004));
}

// Equality with the visible options alone would also hold if both lists offered Booklet, so its
// display name is looked for separately.
TEST_F(LayoutPageTest, BookletIsNotOfferedBesideASignature) {
  openLayout({.signature = true});
  ASSERT_FALSE(HasFatalFailure());
  const auto shownEntries = entries(11302);
  EXPECT_EQ(shownEntries, visibleOptions("%PagePerSheet"));
  const std::u16string booklet = optionName("%PagePerSheet", "Booklet");
  EXPECT_EQ(std::find(shownEntries.begin(), shownEntries.end(), booklet), shownEntries.end());
}

TEST_F(LayoutPageTest, WithoutASignatureThePagesPerSheetListShowsTheVisibleOptions) {
  openLayout();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(entries(11302), visibleOptions("%PagePerSheet"));
}

class SaddleSpinTest : public LayoutPageTest {
 protected:
  void SetUp() override {
    openLayout({.signature = true}, {{"QVSignature", "Saddle"}, {"%PagePerSheet", "1"}, {"$SaddleMargin", "True"}});
    if (HasFatalFailure()) return;
    // The model keeps micrometres and the edit box shows millimetres, so 12000 appears as 12 after
    // the refresh.
    ASSERT_TRUE(f().storeNumber("$SaddleMarginWidth", 12000));
    refresh();
  }
};

TEST_F(SaddleSpinTest, TheStoredMicrometresShowAsMillimetres) {
  EXPECT_EQ(text(11312), u"12");
}

struct SaddleTyping {
  std::u16string typed;
  std::u16string shown;
  LONG stored;
};

// The text is limited while it is typed: 57 stops at 5 because 57 would pass the maximum of 50,
// and -0 stops at the minus sign. A lone minus is no number, so the stored 12000 remains, while
// 007 shows as 7 and is stored as 7000.
TEST_F(SaddleSpinTest, TypingIsStoredTimesTheFactorAndKeptInRange) {
  const SaddleTyping cases[] = {
      {u"5", u"5", 5000}, {u"57", u"5", 5000}, {u"007", u"7", 7000}, {u"-", u"-", 12000}, {u"-0", u"-", 12000},
      {u"50", u"50", 50000},
  };
  for (const SaddleTyping& c : cases) {
    // Every case starts from 12000 again; otherwise a value left alone could not be told from one
    // stored by the case before.
    ASSERT_TRUE(f().storeNumber("$SaddleMarginWidth", 12000));
    refresh();
    // With the whole text selected, typing replaces the 12 instead of adding to it.
    ASSERT_TRUE(sim::selectAll(item(11312)));
    ASSERT_TRUE(sim::type(item(11312), c.typed));
    settle();
    EXPECT_EQ(text(11312), c.shown) << sim::toUtf8(c.typed);
    EXPECT_EQ(number("$SaddleMarginWidth"), c.stored) << sim::toUtf8(c.typed);
  }
}

TEST_F(SaddleSpinTest, LosingFocusShowsTheStoredValueAgain) {
  ASSERT_TRUE(sim::selectAll(item(11312)));
  ASSERT_TRUE(sim::type(item(11312), u"007"));
  settle();
  // Sent by hand in the form an edit control uses: the id in the low word, the notification in the
  // high word and the window in lParam.
  SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(11312, EN_KILLFOCUS), reinterpret_cast<LPARAM>(item(11312)));
  EXPECT_EQ(text(11312), u"7");
  EXPECT_EQ(number("$SaddleMarginWidth"), 7000);
}

// The step starts from the typed text: 5 becomes 6 and is stored as 6000. A step from the margin
// stored in SetUp would give 13.
TEST_F(SaddleSpinTest, TheArrowStepsTheShownNumberAndStoresIt) {
  ASSERT_TRUE(sim::selectAll(item(11312)));
  ASSERT_TRUE(sim::type(item(11312), u"5"));
  settle();
  ASSERT_TRUE(sim::spin(item(11313), 1));
  settle();
  EXPECT_EQ(text(11312), u"6");
  EXPECT_EQ(number("$SaddleMarginWidth"), 6000);
}

// A value stored directly bypasses the check made while typing. The refresh must correct the model
// too: 80000 becomes 50000 there, not just 50 in the box.
TEST_F(SaddleSpinTest, AStoredValueAboveTheMaximumIsClampedAtUpdate) {
  ASSERT_TRUE(f().storeNumber("$SaddleMarginWidth", 80000));
  refresh();
  EXPECT_EQ(text(11312), u"50");
  EXPECT_EQ(number("$SaddleMarginWidth"), 50000);
}

// Label 11311 and unit 11316 are compared with the edit box, not with a fixed state, so the loop
// asks only that they agree. The change back to True checks that they also recover.
TEST_F(SaddleSpinTest, TheLabelAndUnitFollowTheSpinsState) {
  const struct {
    const char* margin;
  } cases[] = {{"True"}, {"False"}, {"True"}};
  for (const auto& c : cases) {
    given({{"$SaddleMargin", c.margin}});
    refresh();
    SCOPED_TRACE(c.margin);
    EXPECT_EQ(enabled(11311), enabled(11312));
    EXPECT_EQ(enabled(11316), enabled(11312));
    EXPECT_EQ(shown(11311), shown(11312));
    EXPECT_EQ(shown(11316), shown(11312));
  }
  // The comparisons above would hold if all the controls stayed disabled, so one of them must be
  // enabled here.
  given({{"$SaddleMargin", "True"}});
  refresh();
  EXPECT_TRUE(enabled(11316));
}

}  // namespace
