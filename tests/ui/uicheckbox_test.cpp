// The check box on the Layout template: checked exactly for "True", a click
// selects "True" or "False" through the rules and posts one change notice.
#include "ui/uicheckbox.h"

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

// Drives a real check box item and compares three things after each step: the box's state, the
// option stored in the model and the number of notices settle() reports. box() opens the page,
// sets the options and initializes the control, so each test starts from a known margin value.
constexpr ControlDesc kSaddle = {"$SaddleMargin", 11310, 0, 0};

class CheckBoxTest : public ControlDialogTest {
 protected:
  UICheckBox* box(const char* current) {
    open(11300, {.signature = true});
    // A fatal failure inside open() returns from open() alone, so it has to be looked for here
    // before the dialog is used.
    if (HasFatalFailure()) return nullptr;
    given({{"QVSignature", "Saddle"}, {"$SaddleMargin", current}});
    UICheckBox* control = add(new UICheckBox(kSaddle, dialog_, 0));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    return control;
  }
  bool checked() { return IsDlgButtonChecked(dialog_, 11310) == BST_CHECKED; }
};

struct ClickCase {
  const char* current;
  bool checkedBefore;
  const char* after;
};

const ClickCase kClicks[] = {{"False", false, "True"}, {"True", true, "False"}};

class CheckBoxClickTest : public CheckBoxTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(CheckBoxClickTest, AClickSelectsTheOptionOfTheNewState) {
  const ClickCase& c = GetParam();
  ASSERT_NE(box(c.current), nullptr);
  EXPECT_EQ(checked(), c.checkedBefore);
  ASSERT_TRUE(sim::click(item(11310)));
  EXPECT_EQ(option("$SaddleMargin"), c.after);
  EXPECT_EQ(settle(), 1u);
  EXPECT_EQ(checked(), !c.checkedBefore);
}

// The starting value names each case, so the values in kClicks have to differ.
INSTANTIATE_TEST_SUITE_P(Clicks, CheckBoxClickTest, testing::ValuesIn(kClicks),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.current); });

TEST_F(CheckBoxTest, ARefreshFollowsTheModel) {
  UICheckBox* control = box("False");
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(f().storeOption("$SaddleMargin", "True"));
  // The option was changed behind the control's back; update() carries it to the box without
  // posting a notice, or a refresh would look like a user's change.
  control->update();
  EXPECT_TRUE(checked());
  EXPECT_EQ(settle(), 0u);
}

TEST_F(CheckBoxTest, ADisabledItemDisablesTheBox) {
  UICheckBox* control = box("False");
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(f().markState("$SaddleMargin", ITEMSTATE_DISABLED, TRUE));
  control->update();
  EXPECT_TRUE(shown(11310));
  EXPECT_FALSE(enabled(11310));
  // The click is refused at the window, so the option keeps its value.
  EXPECT_FALSE(sim::click(item(11310)));  // a user cannot reach it
  EXPECT_EQ(option("$SaddleMargin"), "False");
}

}  // namespace
