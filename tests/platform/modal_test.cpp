// Modal dialogs run from scripts: the result, the owner disabled for the
// run, the records of open and end, nesting, and scripts that leave their
// dialog open (a diagnostic and -1, never a wait).
#include <sim/modules.h>

#include "dialog_fixture.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using namespace dialogtest;

TEST_F(DialogTest, AScriptEndsTheDialogWithItsResult) {
  HWND owner = makeOwner();
  HWND seenDialog = nullptr;
  bool ownerEnabledDuringRun = true;
  sim::scriptNextDialog([&](HWND hDlg) {
    seenDialog = hDlg;
    ownerEnabledDuringRun = IsWindowEnabled(owner) != FALSE;
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_EQ(GetParent(hDlg), owner);
    EndDialog(hDlg, 2);
    EXPECT_TRUE(IsWindow(hDlg));  // destroyed only when the loop sees the end
  });
  EXPECT_EQ(runModal({{101}}, owner), 2);
  EXPECT_FALSE(ownerEnabledDuringRun);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(seenDialog));
  std::vector<sim::DialogEvent> events = sim::dialogEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].open);
  EXPECT_FALSE(events[1].open);
  EXPECT_EQ(events[1].result, 2);
  EXPECT_TRUE(events[1].ended);
  EXPECT_EQ(sim::unusedDialogScripts(), 0u);
}

TEST_F(DialogTest, TheShownDialogIsPaintedAndEndDialogEnablesTheOwnerBeforeItIsDestroyed) {
  HWND owner = makeOwner();
  sim::scriptNextDialog([](HWND hDlg) { EndDialog(hDlg, 1); });
  runModal({{101}}, owner);
  std::vector<Seen> expected = {{"item101", WM_CREATE, 0},    {"dlg", WM_INITDIALOG, 0},
                                {"item0", WM_ENABLE, 0},      {"dlg", WM_PAINT, 0},
                                {"item101", WM_PAINT, 0},     {"item0", WM_ENABLE, 0},
                                {"dlg", WM_DESTROY, 0},       {"item101", WM_DESTROY, 0},
                                {"item101", WM_NCDESTROY, 0}, {"dlg", WM_NCDESTROY, 0}};
  std::erase_if(log(), [](const Seen& s) { return s.who == "item0" && s.message != WM_ENABLE; });
  std::erase_if(log(), [](const Seen& s) { return s.message == WM_SHOWWINDOW; });
  EXPECT_EQ(log(), expected);
}

TEST_F(DialogTest, PostedMessagesAreDispatchedBeforeTheScript) {
  std::vector<UINT> order;
  dialogHandler() = [&](HWND hDlg, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) PostMessageW(hDlg, WM_APP, 0, 0);
    if (message == WM_APP) order.push_back(WM_APP);
    return FALSE;
  };
  sim::scriptNextDialog([&](HWND hDlg) {
    order.push_back(0);
    EndDialog(hDlg, 1);
  });
  EXPECT_EQ(runModal({}), 1);
  EXPECT_EQ(order, (std::vector<UINT>{WM_APP, 0}));
}

TEST_F(DialogTest, AScriptThatLeavesTheDialogOpenFailsTheRun) {
  HWND owner = makeOwner();
  sim::scriptNextDialog([](HWND) {});
  testing::internal::CaptureStderr();
  EXPECT_EQ(runModal({}, owner), -1);
  std::string diagnostic = testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostic.find("ended without EndDialog"), std::string::npos) << diagnostic;
  EXPECT_TRUE(IsWindowEnabled(owner));
  std::vector<sim::DialogEvent> events = sim::dialogEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].result, -1);
  EXPECT_FALSE(events[1].ended);
}

TEST_F(DialogTest, ADialogWithoutAScriptFailsTheRun) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(runModal({}), -1);
  std::string diagnostic = testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostic.find("no script"), std::string::npos) << diagnostic;
}

TEST_F(DialogTest, EndDialogInsideWmInitDialogEndsTheRunWithoutItsScript) {
  dialogHandler() = [](HWND hDlg, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) EndDialog(hDlg, 7);
    return FALSE;
  };
  sim::scriptNextDialog([](HWND) {});
  EXPECT_EQ(runModal({}), 7);
  EXPECT_EQ(sim::unusedDialogScripts(), 1u);
}

TEST_F(DialogTest, AScriptKeyedByTemplateIdGoesBeforeTheQueue) {
  std::vector<std::string> order;
  sim::scriptNextDialog([&](HWND hDlg) {
    order.push_back("any");
    EndDialog(hDlg, 1);
  });
  sim::scriptDialog(0, [&](HWND hDlg) {
    order.push_back("keyed");
    EndDialog(hDlg, 1);
  });
  sim::scriptDialog(300, [&](HWND) { order.push_back("other"); });
  runModal({});
  runModal({});
  EXPECT_EQ(order, (std::vector<std::string>{"keyed", "any"}));
  EXPECT_EQ(sim::unusedDialogScripts(), 1u);
}

TEST_F(DialogTest, ADialogOpensASubDialogThatShowsAMessageBox) {
  std::vector<BYTE> subTemplate = dialogTemplate({{201}});
  INT_PTR subResult = 0;
  dialogHandler() = [&](HWND hDlg, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == 101)
      subResult = DialogBoxIndirectParamW(instance(), asTemplate(subTemplate), hDlg, recordingDialogProc, 0);
    if (message == WM_COMMAND && LOWORD(wParam) == 201) {
      if (MessageBoxW(hDlg, u"Sure?", u"Test", MB_YESNO) == IDYES) EndDialog(hDlg, 2);
    }
    return FALSE;
  };
  HWND outer = nullptr;
  sim::scriptNextDialog([&](HWND hDlg) {
    outer = hDlg;
    SendMessageW(hDlg, WM_COMMAND, 101, 0);
    EXPECT_TRUE(IsWindowEnabled(hDlg));  // enabled again when the sub-dialog ends
    EndDialog(hDlg, 1);
  });
  sim::scriptNextDialog([&](HWND hDlg) {
    EXPECT_FALSE(IsWindowEnabled(outer));
    sim::answerMessageBox(IDYES);
    SendMessageW(hDlg, WM_COMMAND, 201, 0);
  });
  EXPECT_EQ(runModal({{101}}), 1);
  EXPECT_EQ(subResult, 2);
  std::vector<sim::DialogEvent> events = sim::dialogEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[0].open && events[1].open);
  EXPECT_EQ(events[2].result, 2);
  EXPECT_EQ(events[3].result, 1);
  ASSERT_EQ(sim::messageBoxes().size(), 1u);
  EXPECT_EQ(sim::messageBoxes()[0].text, u"Sure?");
}

TEST_F(DialogTest, AMissingTemplateResourceAnswersMinusOne) {
  EXPECT_EQ(DialogBoxParamW(instance(), MAKEINTRESOURCEW(999), nullptr, recordingDialogProc, 0), -1);
  EXPECT_TRUE(sim::dialogEvents().empty());
}

TEST_F(DialogTest, ResetDropsScriptsAndEvents) {
  sim::scriptNextDialog([](HWND hDlg) { EndDialog(hDlg, 1); });
  sim::scriptNextDialog([](HWND) {});
  runModal({});
  sim::Machine::reset();
  EXPECT_EQ(sim::unusedDialogScripts(), 0u);
  EXPECT_TRUE(sim::dialogEvents().empty());
}

}  // namespace

namespace {

using namespace dialogtest;

// The fixture module's dialog 600, its item classes registered as local
// classes of the module.
class ResourceDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(sim::installModule("fixture_ok.dll")) << "not built in " << sim::builtModuleDir();
    module = LoadLibraryW(u"fixture_ok.dll");
    ASSERT_NE(module, nullptr);
    for (LPCWSTR name : {u"Static", u"Edit", u"msctls_updown32", u"ComboBox", u"Button"}) {
      WNDCLASSEXW wc = {};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = itemProc;
      wc.hInstance = module;
      wc.lpszClassName = name;
      ASSERT_NE(RegisterClassExW(&wc), 0);
    }
  }
  HMODULE module = nullptr;
};

TEST_F(ResourceDialogTest, AModalDialogFromTheModuleEndsByItsDefaultButton) {
  dialogHandler() = [](HWND hDlg, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(hDlg, 2);
    return FALSE;
  };
  sim::scriptDialog(fixture::kIdDialog, [](HWND hDlg) {
    EXPECT_EQ(GetWindowContextHelpId(GetDlgItem(hDlg, 1002)), 77u);
    EXPECT_NE(GetDlgItem(hDlg, 70000), nullptr);
    WCHAR caption[32] = {};
    GetWindowTextW(hDlg, caption, 32);
    EXPECT_EQ(std::u16string(caption), u"Fixture dialog");
    EXPECT_TRUE(sim::pressEnter(hDlg));
  });
  EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(fixture::kIdDialog), nullptr, recordingDialogProc, 0), 2);
  std::vector<sim::DialogEvent> events = sim::dialogEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].templateId, fixture::kIdDialog);
  EXPECT_EQ(events[1].templateId, fixture::kIdDialog);
  EXPECT_EQ(events[1].result, 2);
}

TEST_F(ResourceDialogTest, ADamagedTemplateMakesNoDialog) {
  SetLastError(0);
  EXPECT_EQ(CreateDialogParamW(module, MAKEINTRESOURCEW(fixture::kIdDialogTruncated), nullptr, recordingDialogProc, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(log().empty());
}

}  // namespace
