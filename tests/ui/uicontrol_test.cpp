// What every control does: binding to its keyword (or hiding its windows
// when the model has none), the help id, the item's state on its windows,
// and the no-permission pass.
#include "ui/uicontrol.h"

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

constexpr ControlDesc kDuplex = {"Duplex", 10913, 10912, 0};

class UIControlTest : public ControlDialogTest {};

// Without an owner the attach fails but leaves the window visible, unlike a keyword the model
// lacks, which hides it.
TEST_F(UIControlTest, NoOwnerNoBinding) {
  open(10900);
  // A local control is unknown to the fixture: no messages are routed to it and TearDown does not
  // delete it.
  UIControl control(kDuplex, dialog_, 0);
  EXPECT_FALSE(control.attach(nullptr));
  EXPECT_EQ(control.item(), nullptr);
  EXPECT_TRUE(shown(10913));
}

TEST_F(UIControlTest, TheWindowsAreFoundByTheirIds) {
  open(10900);
  UIControl control(kDuplex, dialog_, 0);
  EXPECT_EQ(control.controlWindow(), item(10913));
  EXPECT_EQ(control.labelWindow(), item(10912));
  EXPECT_TRUE(control.hasId(10913));
  // The label's id does not count as the control's own, so a search by id does not find the
  // control through its label.
  EXPECT_FALSE(control.hasId(10912));
  EXPECT_TRUE(control.hasWindow(item(10913)));
  EXPECT_TRUE(control.hasLabelWindow(item(10912)));
  // A control missing from the template has no window and does nothing visible.
  const ControlDesc missing = {"Duplex", 10936, 0, 0};
  UIControl absent(missing, dialog_, 0);
  EXPECT_EQ(absent.controlWindow(), nullptr);
  EXPECT_EQ(absent.labelWindow(), nullptr);
  // A null handle must not match, even though this control's own window is null as well.
  EXPECT_FALSE(absent.hasWindow(nullptr));
  EXPECT_FALSE(absent.hasLabelWindow(nullptr));
}

// A help id of 0 means that the item's HelpIndex is used; 4242 replaces it. Both controls share
// one window, so the difference comes from the constructor argument.
TEST_F(UIControlTest, TheHelpIdIsTheGivenOneElseTheItems) {
  open(10900);
  UIControl* own = add(new UIControl(kDuplex, dialog_, 4242));
  UIControl* items = add(new UIControl(kDuplex, dialog_, 0));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(own->helpId(10913), 4242u);
  EXPECT_EQ(items->helpId(10913), f().findItem("Duplex")->HelpIndex);
}

struct StateCase {
  DWORD bits;  // ITEMSTATE_* set on the item
  bool shown;
  bool enabled;
};

// Hidden implies disabled: ITEMSTATE_HIDDEN alone already expects the windows to be disabled too.
const StateCase kStates[] = {
    {0, true, true},
    {ITEMSTATE_DISABLED, true, false},
    {ITEMSTATE_HIDDEN, false, false},
    {ITEMSTATE_HIDDEN | ITEMSTATE_DISABLED, false, false},
};

class UIControlStateTest : public UIControlTest, public testing::WithParamInterface<StateCase> {};

TEST_P(UIControlStateTest, TheItemsStateGoesToTheControlAndItsLabel) {
  const StateCase& c = GetParam();
  open(10900);
  UIControl* control = add(new UIControl(kDuplex, dialog_, 0));
  ASSERT_NE(control, nullptr);
  // The state changes after attach, so showControl and showLabel must apply the item's present
  // bits rather than those found when binding.
  ASSERT_TRUE(f().markState("Duplex", c.bits, TRUE));
  control->showControl();
  control->showLabel();
  for (int id : {10913, 10912}) {
    EXPECT_EQ(shown(id), c.shown) << id;
    EXPECT_EQ(enabled(id), c.enabled) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(States, UIControlStateTest, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<StateCase>& info) {
                           // The bit combinations differ from case to case, which keeps the names
                           // unique.
                           return "bits" + std::to_string(info.param.bits);
                         });

TEST_F(UIControlTest, TheNoPermissionPassShowsAndDisablesBoth) {
  open(10900);
  UIControl* control = add(new UIControl(kDuplex, dialog_, 0));
  ASSERT_NE(control, nullptr);
  // Hiding the label first proves that the pass shows it again instead of just leaving it visible.
  ShowWindow(item(10912), SW_HIDE);
  EXPECT_TRUE(control->disable());
  for (int id : {10913, 10912}) {
    EXPECT_TRUE(shown(id)) << id;
    EXPECT_FALSE(enabled(id)) << id;
  }
  // Already disabled: nothing more to do.
  EXPECT_FALSE(control->disable());
}

// validate is the exception among these: its default is TRUE, so a control with nothing to check
// passes.
TEST_F(UIControlTest, TheBaseOperationsHandleNothing) {
  open(10900);
  UIControl* control = add(new UIControl(kDuplex, dialog_, 0));
  ASSERT_NE(control, nullptr);
  DialogMessage msg(WM_COMMAND, MAKEWPARAM(10913, STN_CLICKED), reinterpret_cast<LPARAM>(item(10913)), dialog_);
  EXPECT_FALSE(control->initialize());
  EXPECT_FALSE(control->update());
  EXPECT_FALSE(control->onCommand(&msg));
  EXPECT_FALSE(control->onControlCommand(&msg));
  EXPECT_FALSE(control->onNotify(&msg));
  // The null argument is deliberate: the base version must answer without reading the structure.
  EXPECT_FALSE(control->onDrawItem(nullptr));
  EXPECT_TRUE(control->validate());
  EXPECT_EQ(settle(), 0u);
}

}  // namespace
