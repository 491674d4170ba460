// The number edit with its up-down on the Layout template: what typing,
// pasting and the arrows leave in the edit and store in the feature model,
// with the factor between the stored and the shown unit.
#include "ui/uispin.h"

#include <sim/commctrl.h>

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

constexpr ControlDesc kSaddleWidth = {"$SaddleMarginWidth", 11312, 11311, 0};
// The arrows' id, the shown minimum and maximum, and the stored units per shown unit: a shown 12
// is stored as 12 * 1000 = 12000.
constexpr SpinRange kMillimetres = {11313, 0, 50, 1000};

class SpinTest : public ControlDialogTest {
 protected:
  // Stores the number before the control is initialized, so that the first display already has to
  // convert and clamp it. Callers must check for null, as a failed open() gives no control.
  UISpin* spin(LONG stored, const SpinRange& range = kMillimetres) {
    open(11300, {.signature = true});
    if (HasFatalFailure()) return nullptr;
    given({{"QVSignature", "Saddle"}, {"$SaddleMargin", "True"}});
    EXPECT_TRUE(f().storeNumber("$SaddleMarginWidth", stored));
    UISpin* control = add(new UISpin(kSaddleWidth, dialog_, 0, range));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    return control;
  }
  LONG stored() { return number("$SaddleMarginWidth"); }
};

struct TypeCase {
  const char* what;
  std::vector<std::u16string> typed;  // each typed over the whole text, or pasted with a leading '|'
  std::u16string shown;
  LONG stored;  // micrometres
  // Compared only with zero: 1 means at least one notice. "007" really gives three.
  size_t refreshes;
};

// Each row starts from a stored 1000. For "57" the 5 is stored, then 57 exceeds 50 and the 7 is
// dropped. A lone minus is no number, so 1000 stays. A paste arrives whole and is cut by an
// integer division by ten: 99 / 10 = 9 and -3 / 10 = 0.
const TypeCase kTyping[] = {
    {"a number in range is stored at once", {u"12"}, u"12", 12000, 1},
    {"a digit past the maximum is dropped", {u"57"}, u"5", 5000, 1},
    {"minus then zero leaves the minus", {u"-0"}, u"-", 1000, 0},
    {"leading zeros are stored", {u"007"}, u"007", 7000, 1},
    {"below the minimum is cut back to a tenth", {u"|-3"}, u"0", 0, 1},
    {"a paste past the maximum loses its last digit", {u"|99"}, u"9", 9000, 1},
};

class SpinTypingTest : public SpinTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(SpinTypingTest, TheEditKeepsWhatTheRangeAllows) {
  const TypeCase& c = GetParam();
  ASSERT_NE(spin(1000), nullptr);
  for (const std::u16string& step : c.typed) {
    // Selecting before each step makes it replace the text instead of adding to it.
    ASSERT_TRUE(sim::selectAll(item(11312)));
    // rfind from position 0 can match only at the start, so this is a prefix test; the mark is cut
    // off before pasting.
    if (step.rfind(u"|", 0) == 0) {
      ASSERT_TRUE(sim::paste(item(11312), step.substr(1)));
    } else {
      ASSERT_TRUE(sim::type(item(11312), step));
    }
  }
  // The text is read before settle(), because the refresh that runs there rewrites the edit and
  // would turn "007" into "7".
  EXPECT_EQ(text(11312), c.shown);
  EXPECT_EQ(stored(), c.stored);
  EXPECT_EQ(settle() > 0, c.refreshes > 0);
}

INSTANTIATE_TEST_SUITE_P(Typing, SpinTypingTest, testing::ValuesIn(kTyping),
                         [](const testing::TestParamInfo<TypeCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(SpinTest, TheRefreshAfterAStoreShowsTheNumberPlain) {
  ASSERT_NE(spin(1000), nullptr);
  ASSERT_TRUE(sim::selectAll(item(11312)));
  ASSERT_TRUE(sim::type(item(11312), u"007"));
  EXPECT_EQ(settle(), 3u);  // one notice per keystroke
  EXPECT_EQ(text(11312), u"7");
  EXPECT_EQ(stored(), 7000);
}

struct ShowCase {
  const char* what;
  LONG stored;
  SpinRange range;
  std::u16string shown;
  LONG storedAfter;
};

// 60000 / 1000 = 60 is above 50, so 50 is shown and 50000 written back. 125 / 10 shows 12 and
// drops the remainder, but the stored 125 is in range and is not rewritten as 120.
const ShowCase kShown[] = {
    {"micrometres as millimetres", 25000, kMillimetres, u"25", 25000},
    {"a stored value above the maximum is shown and stored as the maximum", 60000, kMillimetres, u"50", 50000},
    {"a stored value below the minimum is shown and stored as the minimum", -4000, kMillimetres, u"0", 0},
    {"a factor of ten divides toward zero", 125, {11313, 0, 50, 10}, u"12", 125},
};

class SpinShowTest : public SpinTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(SpinShowTest, TheEditShowsTheStoredValueInItsUnit) {
  const ShowCase& c = GetParam();
  ASSERT_NE(spin(c.stored, c.range), nullptr);
  EXPECT_EQ(text(11312), c.shown);
  EXPECT_EQ(stored(), c.storedAfter);
  // Even a corrected value raises no notice, since the user changed nothing.
  EXPECT_EQ(settle(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shown, SpinShowTest, testing::ValuesIn(kShown),
                         [](const testing::TestParamInfo<ShowCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(SpinTest, TheArrowsStepTheShownNumberAndStoreIt) {
  // One step below the maximum, so the first step reaches 50 and the second has nowhere to go.
  // Three steps down from there give 47, which shows that the refused step was not counted.
  ASSERT_NE(spin(49000), nullptr);
  ASSERT_TRUE(sim::spin(item(11313), 1));
  EXPECT_EQ(text(11312), u"50");
  EXPECT_EQ(stored(), 50000);
  ASSERT_TRUE(sim::spin(item(11313), 1));  // the range ends at 50
  EXPECT_EQ(stored(), 50000);
  ASSERT_TRUE(sim::spin(item(11313), -3));
  EXPECT_EQ(text(11312), u"47");
  EXPECT_EQ(stored(), 47000);
}

TEST_F(SpinTest, LeavingTheEditShowsTheStoredValueAgain) {
  ASSERT_NE(spin(3000), nullptr);
  ASSERT_TRUE(sim::selectAll(item(11312)));
  // A minus alone stores nothing, so the model keeps 3000 while the edit shows no number.
  ASSERT_TRUE(sim::type(item(11312), u"-"));
  EXPECT_EQ(text(11312), u"-");
  // The edit must hold the focus first, otherwise moving it away sends no EN_KILLFOCUS.
  SetFocus(item(11312));
  SetFocus(item(11310));  // EN_KILLFOCUS
  EXPECT_EQ(text(11312), u"3");
}

TEST_F(SpinTest, AHiddenItemHidesTheEditAndItsArrows) {
  ASSERT_NE(spin(3000), nullptr);
  ASSERT_TRUE(f().markState("$SaddleMarginWidth", ITEMSTATE_HIDDEN, TRUE));
  // Marking the state does not touch the windows; update() applies it to the edit, the arrows and
  // 11311 together.
  controls_[0]->update();
  EXPECT_FALSE(shown(11312));
  EXPECT_FALSE(shown(11313));
  EXPECT_FALSE(shown(11311));
}

}  // namespace
