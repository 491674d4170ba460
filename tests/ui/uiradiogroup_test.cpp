// The radio group on the Graphics template: the button of the current option
// is checked, a click on another selects its option, help ids are per button.
#include "ui/uiradiogroup.h"

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

// The group has no control id of its own; the ids come from the button table.
constexpr ControlDesc kMode = {"$GraphicsMode", 0, 0, 0};
// Each row holds a button id, its help id and the option it stands for. Only a pointer is passed
// on, so the zero row marks the end.
constexpr RadioButtonDesc kModeButtons[] = {{12206, 11401, "General"}, {12207, 11402, "Expert"}, {0, 0, nullptr}};

class RadioGroupTest : public ControlDialogTest {
 protected:
  UIRadioGroup* group(const char* current, const RadioButtonDesc* buttons = kModeButtons) {
    open(12223);
    if (HasFatalFailure()) return nullptr;
    // The option has to be in place before initialize(), which checks the button that matches it.
    given({{"$GraphicsMode", current}});
    UIRadioGroup* control = add(new UIRadioGroup(kMode, dialog_, 0, buttons));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    return control;
  }
  bool checked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
};

TEST_F(RadioGroupTest, TheCurrentOptionsButtonIsChecked) {
  ASSERT_NE(group("Expert"), nullptr);
  EXPECT_FALSE(checked(12206));
  EXPECT_TRUE(checked(12207));
  // The template hides the buttons; the item's state shows them.
  EXPECT_TRUE(shown(12206) && shown(12207));
}

TEST_F(RadioGroupTest, AClickOnAnotherButtonSelectsItsOption) {
  ASSERT_NE(group("General"), nullptr);
  ASSERT_TRUE(sim::click(item(12207)));
  EXPECT_EQ(option("$GraphicsMode"), "Expert");
  // Reading the count also uses it up, so the zero expected after the second click is about that
  // click alone.
  EXPECT_EQ(settle(), 1u);
  // A click on the checked button changes nothing.
  ASSERT_TRUE(sim::click(item(12207)));
  EXPECT_EQ(settle(), 0u);
}

TEST_F(RadioGroupTest, NoButtonForTheCurrentOptionLeavesTheButtons) {
  // "General" is current but no row carries it, as the first is named "Nothing". Neither that row
  // nor the valid "Expert" row may be checked as a fallback.
  constexpr RadioButtonDesc kExpertOnly[] = {{12206, 11401, "Nothing"}, {12207, 11402, "Expert"}, {0, 0, nullptr}};
  ASSERT_NE(group("General", kExpertOnly), nullptr);
  EXPECT_FALSE(checked(12206));
  EXPECT_FALSE(checked(12207));
}

TEST_F(RadioGroupTest, TheGroupIsFoundByAnyButtonAndHelpsPerButton) {
  UIRadioGroup* control = group("General");
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->hasId(12206) && control->hasId(12207));
  // The descriptor's own ids and the end row are all 0, so a plain comparison with them would
  // wrongly match here.
  EXPECT_FALSE(control->hasId(0));
  EXPECT_TRUE(control->hasWindow(item(12207)));
  EXPECT_FALSE(control->hasWindow(nullptr));
  EXPECT_EQ(control->helpId(12206), 11401u);
  EXPECT_EQ(control->helpId(12207), 11402u);
  // 12216 is a button id outside this table, so the answer is 0 and not the help of a neighbour.
  EXPECT_EQ(control->helpId(12216), 0u);
}

TEST_F(RadioGroupTest, ButtonsPastTheFourthAreIgnored) {
  open(12223);
  const RadioButtonDesc five[] = {{12206, 1, "A"}, {12207, 2, "B"}, {12216, 3, "C"},
                                  {12217, 4, "D"}, {10002, 5, "E"}, {0, 0, nullptr}};
  // The control is not initialized here: the ids must be known without it. The fourth row, 12217,
  // is the last one kept, and the fifth, 10002, is dropped although it stands before the end row.
  UIRadioGroup* control = add(new UIRadioGroup(kMode, dialog_, 0, five));
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->hasId(12217));
  EXPECT_FALSE(control->hasId(10002));
}

}  // namespace
