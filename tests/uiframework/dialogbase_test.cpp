// DialogBase: controls bound to the dialog (a refused or 31st control is
// deleted), messages routed to the control of their id or window, and the
// Defaults button.
#include "framework_fixture.h"

#include <sim/machine.h>

namespace {

using fwtest::ControlSpec;
using fwtest::DialogTemplateBuilder;
using fwtest::FrameworkTest;
using fwtest::RecordingControl;

using BindingTest = FrameworkTest;

// Checks the dialog base from three sides: who owns a control handed to addControl, which control
// a message is sent on to, and what the Defaults button does without a feature model. The
// recording controls write their calls and their deletions to the shared log_, which outlives
// them, so the cases can still count after a control is gone. The page is created outside any
// sheet by attach(), which must run before window_ is used for controls or messages.
TEST_F(BindingTest, AControlThatCannotAttachIsDeleted) {
  auto object = page({});
  DialogTemplateBuilder t;
  attach(*object, t);
  EXPECT_FALSE(object->addControl(nullptr));
  auto* refusing = new RecordingControl(log_, 10902, window_);
  refusing->attaches = FALSE;
  EXPECT_FALSE(object->addControl(refusing));
  EXPECT_EQ(log_.deleted, 1);
  EXPECT_TRUE(object->addControl(new RecordingControl(log_, 10903, window_)));
  EXPECT_EQ(object->controlCount(), 1);
  // Still 1: the accepted control lives on, owned by the page.
  EXPECT_EQ(log_.deleted, 1);
  fwtest::TestPage ownerless(nullptr, 0, log_, {});
  EXPECT_FALSE(ownerless.addControl(new RecordingControl(log_, 10904, window_)));  // no owner: attach refuses
  EXPECT_EQ(log_.deleted, 2);
}

TEST_F(BindingTest, TheThirtyFirstControlIsRefusedAndDeleted) {
  auto object = page({});
  DialogTemplateBuilder t;
  attach(*object, t);
  // Ids 11001 to 11030 fill the list, which makes 11031 the first one too many.
  for (DWORD id = 1; id <= DIALOG_MAX_CONTROLS; ++id) {
    ASSERT_TRUE(object->addControl(new RecordingControl(log_, 11000 + id, window_)));
  }
  EXPECT_FALSE(object->addControl(new RecordingControl(log_, 11031, window_)));
  EXPECT_EQ(object->controlCount(), DIALOG_MAX_CONTROLS);
  EXPECT_EQ(log_.deleted, 1);
  // The full list is noticed before the control is asked to attach.
  EXPECT_EQ(count("11031 attach"), 0);
  object.reset();
  // One refused control plus the 30 in the list gives 31 deletions.
  EXPECT_EQ(log_.deleted, 1 + DIALOG_MAX_CONTROLS);  // the list's controls go with the dialog
}

TEST_F(BindingTest, MessagesReachTheControlOfTheirIdOrWindow) {
  auto object = page({{10902}, {12226}});
  DialogTemplateBuilder t;
  t.add(10902).add(12226);
  attach(*object, t);
  // Scroll messages carry the control's window in lParam and no id, so routing has to go by this
  // handle.
  HWND track = GetDlgItem(window_, 12226);
  DRAWITEMSTRUCT draw{};
  draw.CtlID = 10902;
  NMHDR dateChange{GetDlgItem(window_, 10902), 10902, static_cast<UINT>(DTN_DATETIMECHANGE)};
  NMHDR other{GetDlgItem(window_, 10902), 10902, static_cast<UINT>(-722)};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* call;  // nullptr: no control is asked
    INT_PTR answer;
  };
  // The answer is the dialog's and not the control's: onCommand returns TRUE, yet WM_COMMAND
  // answers 0, while drawing, notifications and control commands answer 1. Vertical scrolling, the
  // second notification code and an unknown id reach no control.
  const Case kCases[] = {
      {WM_COMMAND, MAKELONG(10902, BN_CLICKED), 0, "10902 onCommand", 0},
      {WM_HSCROLL, 8, reinterpret_cast<LPARAM>(track), "12226 onCommand", 0},
      {WM_VSCROLL, 8, reinterpret_cast<LPARAM>(track), nullptr, 0},
      {UIM_CONTROLCOMMAND, 12226, 0, "12226 onControlCommand", 1},
      {UIM_CONTROLCOMMAND, 0, 0, nullptr, 0},
      {WM_DRAWITEM, 10902, reinterpret_cast<LPARAM>(&draw), "10902 onDrawItem", 1},
      {WM_NOTIFY, 10902, reinterpret_cast<LPARAM>(&dateChange), "10902 onNotify", 1},
      {WM_NOTIFY, 10902, reinterpret_cast<LPARAM>(&other), nullptr, 0},
      {WM_COMMAND, MAKELONG(10999, BN_CLICKED), 0, nullptr, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.wParam);
    // Drops the calls left by attaching the page and by the previous case, so the comparison below
    // sees a single message.
    log_.calls.clear();
    DialogMessage msg(c.message, c.wParam, c.lParam, window_);
    EXPECT_EQ(object->onMessage(&msg), c.answer);
    if (c.call) {
      EXPECT_EQ(log_.calls, std::vector<std::string>{c.call});
    } else {
      EXPECT_TRUE(log_.calls.empty()) << log_.calls.front();
    }
  }
}

TEST_F(BindingTest, DefaultsWithoutFeaturesOnlyReturnTheFocus) {
  auto object = page({{10902}});
  DialogTemplateBuilder t;
  t.add(10902).add(10002);
  attach(*object, t);
  // The focus is first put elsewhere; otherwise finding it on the Defaults button would show
  // nothing. The fixture's sheet has no features, so no refresh may be posted.
  SetFocus(GetDlgItem(window_, 10902));
  DialogMessage msg(WM_COMMAND, MAKELONG(10002, BN_CLICKED), 0, window_);
  EXPECT_EQ(object->onDefaults(&msg), 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(window_, 10002));
  EXPECT_FALSE(msg.isChangePosted());
  EXPECT_EQ(sim::pendingMessages(), 0u);
}

}  // namespace
