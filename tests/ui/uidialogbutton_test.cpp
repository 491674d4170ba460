// The button that opens a sub-dialog of the model library: the modal run's
// result (2 after OK, 0 after Cancel), the page's change notice whatever the
// result, the feature model's message owner given back, and no run without a
// dialog object or template.
#include "ui/uidialogbutton.h"

#include "ui/subdialog.h"
#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

constexpr ControlDesc kButton = {"!JobTypeButton", 10903, 0, 0};
constexpr WORD kDelayedPrint = 11102;

// A sub-dialog with no controls of its own.
class EmptySubDialog : public SubDialog {
 public:
  // The counter belongs to the button, which must outlive the dialog because the destructor writes
  // through this pointer.
  EmptySubDialog(POEMUIPSPARAM owner, DWORD help, int* deleted) : SubDialog(owner, help), deleted_(deleted) {}
  ~EmptySubDialog() override { ++*deleted_; }
  BOOL createControls() override { return TRUE; }

 private:
  int* deleted_;
};

// Counts how many dialog objects are made and deleted, so the tests can check that the button
// frees what createDialog returned. With makes false it plays a button that has no dialog to
// offer.
class TestDialogButton : public UIDialogButton {
 public:
  TestDialogButton(HWND hDlg, DWORD templateId, bool makes)
      : UIDialogButton(kButton, hDlg, 0, templateId, 10702), makes_(makes) {}
  SubDialog* createDialog(POEMUIPSPARAM owner) override {
    // Counts the call even when no object is returned.
    ++created;
    return makes_ ? new EmptySubDialog(owner, m_dwDialogHelpId, &deleted) : nullptr;
  }
  int created = 0;
  int deleted = 0;

 private:
  bool makes_;
};

class DialogButtonTest : public ControlDialogTest {
 protected:
  // Opens the page and attaches the button. Template 0 or makes false set up the two cases in
  // which no dialog can run.
  TestDialogButton* button(DWORD templateId = kDelayedPrint, bool makes = true) {
    open(10900);
    if (HasFatalFailure()) return nullptr;
    TestDialogButton* control = add(new TestDialogButton(dialog_, templateId, makes));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    // Drops events from the set-up, so that those read later come from the press.
    sim::clearDialogEvents();
    return control;
  }
  // Calls runDialog directly to get the dialog's own result; onCommand reports no more than
  // whether the click was handled.
  INT_PTR press(TestDialogButton* control) {
    DialogMessage msg(WM_COMMAND, MAKEWPARAM(10903, BN_CLICKED), reinterpret_cast<LPARAM>(item(10903)), dialog_);
    return control->runDialog(&msg);
  }
};

struct RunCase {
  const char* what;
  int pressed;  // the sub-dialog's button
  INT_PTR result;
};

const RunCase kRuns[] = {
    {"OK", IDC_SUBDIALOG_OK, SUBDIALOG_OK},
    {"Cancel", IDC_SUBDIALOG_CANCEL, SUBDIALOG_CANCEL},
};

class DialogButtonRunTest : public DialogButtonTest, public testing::WithParamInterface<RunCase> {};

TEST_P(DialogButtonRunTest, TheRunsResultAndTheNoticeWhateverItIs) {
  const RunCase& c = GetParam();
  TestDialogButton* control = button();
  ASSERT_NE(control, nullptr);
  HWND sub = nullptr;
  // The modal run does not return until the dialog closes, so the script that presses its button
  // must be in place before press. It uses local variables by reference, which is fine because it
  // runs within that call.
  sim::scriptDialog(kDelayedPrint, [&](HWND hDlg) {
    sub = hDlg;
    EXPECT_EQ(f().ownerWindow(), hDlg);  // the sub-dialog owns the model's messages while open
    EXPECT_TRUE(sim::click(GetDlgItem(hDlg, c.pressed)));
  });
  EXPECT_EQ(press(control), c.result);
  EXPECT_NE(sub, nullptr);
  EXPECT_EQ(control->created, 1);
  EXPECT_EQ(control->deleted, 1);
  // The message owner has to return to the page, or later rule messages would name a window that
  // no longer exists.
  EXPECT_EQ(f().ownerWindow(), dialog_);
  // One refresh is expected after Cancel as well as after OK.
  EXPECT_EQ(settle(), 1u);
  const auto events = sim::dialogEvents();
  // The first event is the opening with its template, the second the end with its result. The
  // count is fatal because both are indexed next.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].templateId, kDelayedPrint);
  EXPECT_EQ(events[1].result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Runs, DialogButtonRunTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.what); });

TEST_F(DialogButtonTest, AClickOnTheButtonRunsTheDialog) {
  TestDialogButton* control = button();
  ASSERT_NE(control, nullptr);
  sim::scriptDialog(kDelayedPrint, [](HWND hDlg) { EXPECT_TRUE(sim::click(GetDlgItem(hDlg, IDC_SUBDIALOG_OK))); });
  DialogMessage msg(WM_COMMAND, MAKEWPARAM(10903, BN_CLICKED), reinterpret_cast<LPARAM>(item(10903)), dialog_);
  EXPECT_TRUE(control->onCommand(&msg));
  // A script left over would mean that the click was reported as handled without the dialog having
  // run.
  EXPECT_EQ(sim::unusedDialogScripts(), 0u);
}

// The dialog object is made before the missing template stops the run, so it must still be
// deleted. No notice is posted, in contrast to a cancelled run.
TEST_F(DialogButtonTest, NoTemplateNoRun) {
  TestDialogButton* control = button(0);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(press(control), DIALOG_NOT_RUN);
  EXPECT_EQ(control->deleted, 1);  // made and deleted again
  EXPECT_TRUE(sim::dialogEvents().empty());
  EXPECT_EQ(settle(), 0u);
}

// When createDialog returns nullptr, the click counts as not handled and no dialog opens.
TEST_F(DialogButtonTest, NoDialogObjectNoRun) {
  TestDialogButton* control = button(kDelayedPrint, false);
  ASSERT_NE(control, nullptr);
  DialogMessage msg(WM_COMMAND, MAKEWPARAM(10903, BN_CLICKED), reinterpret_cast<LPARAM>(item(10903)), dialog_);
  EXPECT_FALSE(control->onCommand(&msg));
  EXPECT_TRUE(sim::dialogEvents().empty());
}

TEST_F(DialogButtonTest, ButtonsStayUsableWithoutUpdatePermission) {
  TestDialogButton* control = button();
  ASSERT_NE(control, nullptr);
  // Enabled explicitly, so the outcome does not depend on the state the button had before. The
  // base control's disable would leave it greyed.
  EnableWindow(item(10903), TRUE);
  EXPECT_TRUE(control->disable());
  EXPECT_TRUE(enabled(10903));
}

}  // namespace
