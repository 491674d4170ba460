// SubDialog over a real feature model: OK ends with 2 once every control
// validates, Cancel, Escape and 10001 put the snapshot back and end with 0,
// Help shows the dialog's context, Defaults restores its controls' keywords.
#include "tests/ui/features_fixture.h"

#include <sim/controls.h>
#include <sim/ui.h>

#include "control_double.h"
#include "dialog_template.h"
#include "ui/sheetcontext.h"
#include "ui/subdialog.h"

namespace {

using fwtest::ControlLog;
using fwtest::DialogTemplateBuilder;
using fwtest::RecordingControl;

class TestSubDialog : public SubDialog {
 public:
  TestSubDialog(POEMUIPSPARAM owner, ControlLog& log) : SubDialog(owner, 10400), log_(log) {}
  BOOL createControls() override {
    auto* control = new RecordingControl(log_, 10902, window(), 0, 0, 0, "$ImageRotation");
    control->valid = valid;
    addControl(control);
    return TRUE;
  }
  BOOL valid = TRUE;

 private:
  ControlLog& log_;
};

class SubDialogTest : public featuretest::FeaturesTest {
 protected:
  void SetUp() override {
    install();
    build();
    fwtest::registerItemClass();
    sheet_.bUpdatePermission = TRUE;
    sheet_.pFeatures = &f();
    const std::u16string help = u"C:\\drivers\\kalpdrvj.hlp";
    std::copy(help.begin(), help.end(), sheet_.szHelpFile);
    owner_.pOEMUserData = &sheet_;
    t_.add(10902).add(10000, BS_DEFPUSHBUTTON, u"OK", u"Button").add(10001, 0, u"Cancel", u"Button")
        .add(10002, 0, u"Defaults", u"Button").add(10003, 0, u"Help", u"Button");
  }
  INT_PTR run(TestSubDialog& dialog, sim::DialogScript script) {
    sim::scriptDialog(0, std::move(script));
    return DialogBoxIndirectParamW(nullptr, t_.get(), nullptr, subDialogProc, reinterpret_cast<LPARAM>(&dialog));
  }
  std::string rotation() { return f().getOptionKeyword("$ImageRotation"); }

  SheetContext sheet_{};
  OEMUIPSPARAM owner_{};
  ControlLog log_;
  DialogTemplateBuilder t_;
};

TEST_F(SubDialogTest, OkEndsWithTwoAndKeepsTheChanges) {
  TestSubDialog dialog(&owner_, log_);
  const INT_PTR result = run(dialog, [&](HWND hDlg) {
    EXPECT_EQ(f().ownerWindow(), hDlg);
    EXPECT_TRUE(f().setOptionAndApply("$ImageRotation", "LandOnly"));
    EXPECT_TRUE(sim::click(GetDlgItem(hDlg, 10000)));
  });
  EXPECT_EQ(result, SUBDIALOG_OK);
  EXPECT_EQ(rotation(), "LandOnly");
}

TEST_F(SubDialogTest, EveryWayToCancelRevertsAndEndsWithZero) {
  const std::string before = rotation();
  struct Case {
    const char* what;
    std::function<void(HWND)> cancel;
  };
  const Case kCases[] = {
      {"button 10001", [](HWND hDlg) { sim::click(GetDlgItem(hDlg, 10001)); }},
      {"Escape", [](HWND hDlg) { sim::pressEsc(hDlg); }},
      {"close box", [](HWND hDlg) { sim::close(hDlg); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TestSubDialog dialog(&owner_, log_);
    const INT_PTR result = run(dialog, [&](HWND hDlg) {
      EXPECT_TRUE(f().setOptionAndApply("$ImageRotation", before == "All" ? "None" : "All"));
      c.cancel(hDlg);
    });
    EXPECT_EQ(result, SUBDIALOG_CANCEL);
    EXPECT_EQ(rotation(), before);
  }
}

TEST_F(SubDialogTest, AnInvalidControlKeepsTheDialogOpenOnOk) {
  TestSubDialog dialog(&owner_, log_);
  dialog.valid = FALSE;
  bool stayed = false;
  const INT_PTR result = run(dialog, [&](HWND hDlg) {
    sim::pressEnter(hDlg);
    stayed = IsWindowVisible(hDlg) != 0;
    sim::pressEsc(hDlg);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(result, SUBDIALOG_CANCEL);
  EXPECT_EQ(std::count(log_.calls.begin(), log_.calls.end(), "10902 validate"), 1);
}

TEST_F(SubDialogTest, HelpShowsTheDialogsContext) {
  TestSubDialog dialog(&owner_, log_);
  sim::clearHelpCalls();
  run(dialog, [&](HWND hDlg) {
    sim::click(GetDlgItem(hDlg, 10003));
    sim::pressEsc(hDlg);
  });
  const auto calls = sim::helpCalls();
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].data, 10400u);
}

TEST_F(SubDialogTest, DefaultsRestoreTheControlsKeywordsAndPostOneRefresh) {
  TestSubDialog dialog(&owner_, log_);
  std::string restored;
  run(dialog, [&](HWND hDlg) {
    ASSERT_TRUE(f().setOptionAndApply("$ImageRotation", "LandOnly"));
    log_.calls.clear();
    sim::click(GetDlgItem(hDlg, 10002));
    restored = rotation();
    EXPECT_EQ(sim::pendingMessages(), 1u);
    sim::pump();
    EXPECT_EQ(std::count(log_.calls.begin(), log_.calls.end(), "10902 update"), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 10002));
    sim::click(GetDlgItem(hDlg, 10000));
  });
  char fallback[64] = {};
  ASSERT_TRUE(f().getDefaultOption("$ImageRotation", fallback, sizeof(fallback)));
  EXPECT_EQ(restored, fallback);
}

}  // namespace
