// The user's keys, close box, help and context menu on dialogs, as the
// drivers of <sim/ui.h> make them: the commands Escape and Enter stand for,
// WM_CLOSE's IDCANCEL, WM_HELP's record, WM_CONTEXTMENU over disabled
// items, and windows that take no input.
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Answers WM_GETDLGCODE with the item's GWLP_USERDATA.
LRESULT CALLBACK codedProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return GetWindowLongPtrW(hWnd, GWLP_USERDATA);
  return itemProc(hWnd, message, wParam, lParam);
}

class KeyboardTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialogHandler() = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
      if (message == WM_HELP) helpInfo = *reinterpret_cast<const HELPINFO*>(lParam);
      if (message == WM_CONTEXTMENU) menus.push_back({reinterpret_cast<HWND>(wParam), lParam});
      return FALSE;
    };
  }
  HWND dialogWith(const std::vector<Item>& items) {
    HWND hDlg = create(items, nullptr, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    sim::pump();  // shown: painted first
    log().clear();
    return hDlg;
  }
  void coded(HWND hWnd, LRESULT code) {
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(codedProc));
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, code);
  }

  std::vector<std::pair<int, HWND>> commands;
  HELPINFO helpInfo = {};
  std::vector<std::pair<HWND, LPARAM>> menus;
};

TEST_F(KeyboardTest, EscapeGivesIdCancelWithTheCancelItem) {
  HWND hDlg = dialogWith({{IDCANCEL}});
  ASSERT_TRUE(sim::pressEsc(hDlg));
  EXPECT_EQ(commands, (std::vector<std::pair<int, HWND>>{{IDCANCEL, GetDlgItem(hDlg, IDCANCEL)}}));
}

TEST_F(KeyboardTest, EscapeGivesIdCancelWithoutAnyItem) {
  HWND hDlg = dialogWith({});
  ASSERT_TRUE(sim::pressEsc(hDlg));
  EXPECT_EQ(commands, (std::vector<std::pair<int, HWND>>{{IDCANCEL, nullptr}}));
}

struct EnterCase {
  const char* name;
  WORD defId;         // DM_SETDEFID before; 0: none
  LRESULT focusCode;  // WM_GETDLGCODE of the focused item 7; -1: no focus
  bool disableDefault;
  std::vector<int> expected;
};

const EnterCase kEnterCases[] = {
    {"NoDefaultGivesIdOk", 0, -1, false, {IDOK}},
    {"TheDefaultIdGoesFirst", 9, -1, false, {9}},
    {"AFocusedPushButtonGoesFirst", 9, DLGC_UNDEFPUSHBUTTON, false, {7}},
    {"AFocusedEditGivesTheDefault", 9, DLGC_HASSETSEL, false, {9}},
    {"AnItemWantingTheKeyTakesIt", 9, DLGC_WANTMESSAGE, false, {}},
    {"ADisabledDefaultGivesNothing", 9, -1, true, {}},
};

class EnterRule : public KeyboardTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterRule, TheCommandEnterGives) {
  const EnterCase& c = GetParam();
  HWND hDlg = dialogWith({{7, kItemClass, kTab}, {9, kItemClass, kTab}});
  if (c.defId) SendMessageW(hDlg, DM_SETDEFID, c.defId, 0);
  if (c.focusCode >= 0) {
    coded(GetDlgItem(hDlg, 7), c.focusCode);
    SetFocus(GetDlgItem(hDlg, 7));
  }
  if (c.disableDefault) EnableWindow(GetDlgItem(hDlg, 9), FALSE);
  ASSERT_TRUE(sim::pressEnter(hDlg));
  std::vector<int> ids;
  for (const auto& command : commands) ids.push_back(command.first);
  EXPECT_EQ(ids, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, EnterRule, ::testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, TheDefaultPushButtonOfTheTemplateIsTheDefault) {
  ASSERT_TRUE(registerClass(u"Button"));
  HWND hDlg = dialogWith({{5, u"Button", kTab | BS_PUSHBUTTON}, {6, u"Button", kTab | BS_DEFPUSHBUTTON}});
  EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELONG(6, DC_HASDEFID));
  ASSERT_TRUE(sim::pressEnter(hDlg));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, 6);
}

TEST_F(KeyboardTest, TabMovesTheFocusToTheNextTabItem) {
  HWND hDlg = dialogWith({{1, kItemClass, kTab}, {2, kItemClass, WS_CHILD | WS_VISIBLE}, {3, kItemClass, kTab}});
  SetFocus(GetDlgItem(hDlg, 1));
  MSG tab = {GetDlgItem(hDlg, 1), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(hDlg, &tab));
  EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 3));
  EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, 3), FALSE), GetDlgItem(hDlg, 1));
  EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, 1), TRUE), GetDlgItem(hDlg, 3));
  MSG other = {makeOwner(), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(hDlg, &other));
}

TEST_F(KeyboardTest, CloseGivesWmCloseThenIdCancel) {
  HWND hDlg = dialogWith({});
  ASSERT_TRUE(sim::close(hDlg));
  std::vector<Seen> expected = {{"dlg", WM_CLOSE, 0}, {"dlg", WM_COMMAND, IDCANCEL}};
  EXPECT_EQ(log(), expected);
}

TEST_F(KeyboardTest, CloseWithADisabledCancelItemGivesNoCommand) {
  HWND hDlg = dialogWith({{IDCANCEL}});
  EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
  ASSERT_TRUE(sim::close(hDlg));
  EXPECT_TRUE(commands.empty());
}

TEST_F(KeyboardTest, AModalScriptClosesItsDialog) {
  dialogHandler() = [](HWND hDlg, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(hDlg, 0);
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(hDlg, 2);
    return FALSE;
  };
  sim::scriptNextDialog([](HWND hDlg) { EXPECT_TRUE(sim::close(hDlg)); });
  sim::scriptNextDialog([](HWND hDlg) { EXPECT_TRUE(sim::pressEnter(hDlg)); });
  EXPECT_EQ(runModal({}), 0);
  EXPECT_EQ(runModal({}), 2);
}

TEST_F(KeyboardTest, HelpSendsHelpInfoThatReachesTheDialog) {
  HWND hDlg = dialogWith({{12}});
  HWND item = GetDlgItem(hDlg, 12);
  SetWindowContextHelpId(item, 4321);
  ASSERT_TRUE(sim::help(item));
  EXPECT_EQ(helpInfo.cbSize, sizeof(HELPINFO));
  EXPECT_EQ(helpInfo.iContextType, HELPINFO_WINDOW);
  EXPECT_EQ(helpInfo.iCtrlId, 12);
  EXPECT_EQ(helpInfo.hItemHandle, item);
  EXPECT_EQ(helpInfo.dwContextId, 4321u);
  RECT rc;
  GetWindowRect(item, &rc);
  EXPECT_EQ(helpInfo.MousePos.x, (rc.left + rc.right) / 2);
  POINT pt;
  GetCursorPos(&pt);
  EXPECT_EQ(pt.y, (rc.top + rc.bottom) / 2);
}

TEST_F(KeyboardTest, AContextMenuOverADisabledItemNamesTheDialog) {
  HWND hDlg = dialogWith({{12}, {13}});
  EnableWindow(GetDlgItem(hDlg, 13), FALSE);
  ASSERT_TRUE(sim::contextMenu(GetDlgItem(hDlg, 12), {30, 40}));
  ASSERT_TRUE(sim::contextMenu(GetDlgItem(hDlg, 13), {-1, -1}));
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].first, GetDlgItem(hDlg, 12));
  EXPECT_EQ(menus[0].second, MAKELONG(30, 40));
  EXPECT_EQ(menus[1].first, hDlg);
  EXPECT_EQ(menus[1].second, MAKELONG(0xFFFF, 0xFFFF));
}

TEST_F(KeyboardTest, WindowsThatTakeNoInputRefuseTheDrivers) {
  HWND hDlg = dialogWith({{12}});
  EnableWindow(GetDlgItem(hDlg, 12), FALSE);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sim::help(GetDlgItem(hDlg, 12)));
  EnableWindow(hDlg, FALSE);
  EXPECT_FALSE(sim::pressEsc(hDlg));
  EXPECT_FALSE(sim::contextMenu(GetDlgItem(hDlg, 12), {1, 1}));
  ShowWindow(hDlg, SW_HIDE);
  EnableWindow(hDlg, TRUE);
  EXPECT_FALSE(sim::close(hDlg));
  EXPECT_FALSE(sim::pressEnter(nullptr));
  std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostics.find("takes no input"), std::string::npos);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(menus.empty());
}

TEST_F(KeyboardTest, TheOwnerOfARunningModalDialogTakesNoInput) {
  HWND owner = create({}, nullptr, 0, WS_POPUP | WS_VISIBLE);
  sim::scriptNextDialog([&](HWND hDlg) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sim::pressEsc(owner));
    testing::internal::GetCapturedStderr();
    EndDialog(hDlg, 1);
  });
  std::vector<BYTE> modalBytes = dialogTemplate({});
  EXPECT_EQ(DialogBoxIndirectParamW(instance(), asTemplate(modalBytes), owner, recordingDialogProc, 0), 1);
  EXPECT_TRUE(sim::takesInput(owner));
}

}  // namespace
