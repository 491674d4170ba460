// The unit buttons of the custom page size template: millimetres at every
// initialization, the user's choice kept on refresh, a click a change notice.
#include "ui/unitradiogroup.h"

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

class UnitRadioGroupTest : public ControlDialogTest {
 protected:
  bool checked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
};

TEST_F(UnitRadioGroupTest, MillimetresEachTimeTheDialogInitializes) {
  open(10400);
  UnitRadioGroup* group = add(new UnitRadioGroup(dialog_));
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->initialize());
  EXPECT_TRUE(checked(10409));
  ASSERT_TRUE(sim::click(item(10411)));
  EXPECT_EQ(settle(), 1u);
  EXPECT_TRUE(checked(10411));  // the refresh keeps the user's unit
  EXPECT_TRUE(group->initialize());
  EXPECT_TRUE(checked(10409));
  EXPECT_FALSE(checked(10411));
}

TEST_F(UnitRadioGroupTest, EachUnitButtonHasItsHelp) {
  open(10400);
  UnitRadioGroup* group = add(new UnitRadioGroup(dialog_));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->helpId(10409), 11006u);
  EXPECT_EQ(group->helpId(10410), 11005u);
  EXPECT_EQ(group->helpId(10411), 11007u);
}

}  // namespace
