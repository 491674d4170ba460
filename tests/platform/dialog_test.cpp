// The dialog manager: dialogs made from templates in Windows' order, the
// items by id, DefDlgProcW's result rule, the check calls and dialog units.
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

TEST_F(DialogTest, MakesTheItemsInTemplateOrderBeforeWmInitDialog) {
  HWND hDlg = create({{101}, {102}}, nullptr, 0x5A);
  ASSERT_NE(hDlg, nullptr);
  std::vector<Seen> expected = {{"item101", WM_CREATE, 0}, {"item102", WM_CREATE, 0}, {"dlg", WM_INITDIALOG, 0}};
  EXPECT_EQ(log(), expected);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(hDlg, 102)), 102);
  EXPECT_EQ(GetDlgCtrlID(hDlg), 0);
  EXPECT_EQ(GetParent(GetDlgItem(hDlg, 101)), hDlg);
}

TEST_F(DialogTest, WmInitDialogCarriesTheInitParameter) {
  LPARAM seen = 0;
  dialogHandler() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message == WM_INITDIALOG) seen = lParam;
    return FALSE;
  };
  ASSERT_NE(create({}, nullptr, 0x1234), nullptr);
  EXPECT_EQ(seen, 0x1234);
}

TEST_F(DialogTest, TheDialogProcIsInItsSlotAndTheClassIsTheSystemDialogClass) {
  HWND hDlg = create({});
  EXPECT_EQ(GetWindowLongPtrW(hDlg, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&recordingDialogProc));
  WCHAR name[16] = {};
  GetClassNameW(hDlg, name, 16);
  EXPECT_EQ(std::u16string(name), u"#32770");
  WCHAR caption[16] = {};
  GetWindowTextW(hDlg, caption, 16);
  EXPECT_EQ(std::u16string(caption), u"Test");
}

TEST_F(DialogTest, AnItemOfAnUnknownClassFailsTheDialog) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(create({{101}, {102, u"NoSuchClass"}}), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("NoSuchClass"), std::string::npos);
  std::vector<Seen> expected = {{"item101", WM_CREATE, 0},
                                {"dlg", WM_DESTROY, 0},
                                {"item101", WM_DESTROY, 0},
                                {"item101", WM_NCDESTROY, 0},
                                {"dlg", WM_NCDESTROY, 0}};
  EXPECT_EQ(log(), expected);
}

TEST_F(DialogTest, GetDlgItemOfAMissingIdIsNull) {
  HWND hDlg = create({{101}});
  SetLastError(0);
  EXPECT_EQ(GetDlgItem(hDlg, 7), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(GetDlgItem(nullptr, 101), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(DialogTest, OwnerDrawnCombosAreMeasuredBeforeWmInitDialog) {
  ASSERT_TRUE(registerClass(u"ComboBox"));
  DWORD fixed = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
  DWORD variable = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE;
  dialogHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message == WM_MEASUREITEM) reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
    return message == WM_MEASUREITEM;
  };
  ASSERT_NE(create({{201, u"ComboBox", fixed}, {202, u"ComboBox", variable}, {203, u"ComboBox"}}), nullptr);
  std::vector<Seen> expected = {
      {"item201", WM_CREATE, 0},      {"dlg", WM_MEASUREITEM, 0}, {"item201", 0x0153, 0}, {"dlg", WM_MEASUREITEM, 0},
      {"item201", 0x0153, 0},         {"item202", WM_CREATE, 0},  {"dlg", WM_MEASUREITEM, 0},
      {"item202", 0x0153, 0},         {"item203", WM_CREATE, 0},  {"dlg", WM_INITDIALOG, 0}};
  EXPECT_EQ(log(), expected);
}

// DefDlgProcW's result rule, one case a row.
struct ResultCase {
  const char* name;
  UINT message;
  INT_PTR answer;     // the DLGPROC's
  LONG_PTR slot;      // DWLP_MSGRESULT it sets (when answering)
  LRESULT expected;   // SendMessageW's result
};

const ResultCase kResultCases[] = {
    {"TrueGivesTheSlot", WM_NOTIFY, TRUE, 77, 77},
    {"TrueWithoutSlotGivesZero", WM_NOTIFY, TRUE, 0, 0},
    {"FalseNotifyGivesZero", WM_NOTIFY, FALSE, 77, 0},
    {"FalseCommandGivesZero", WM_COMMAND, FALSE, 77, 0},
    {"TrueCommandGivesTheSlot", WM_COMMAND, TRUE, 5, 5},
    {"PrivateMessageGivesTheSlot", WM_APP + 1, 2, 9, 9},
    {"InitDialogGivesTheAnswer", WM_INITDIALOG, 3, 9, 3},
    {"CtlColorGivesTheAnswer", WM_CTLCOLORSTATIC, 0x44, 9, 0x44},
    {"CompareItemGivesTheAnswer", WM_COMPAREITEM, -1, 9, -1},
    {"VKeyToItemGivesTheAnswer", WM_VKEYTOITEM, -2, 9, -2},
    {"CharToItemGivesTheAnswer", WM_CHARTOITEM, 4, 9, 4},
    {"QueryDragIconGivesTheAnswer", WM_QUERYDRAGICON, 0x55, 9, 0x55},
    {"FalseGetTextGivesTheDefault", WM_GETTEXTLENGTH, FALSE, 9, 4},
};

class ResultRule : public DialogTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultRule, SendMessageAnswers) {
  const ResultCase& c = GetParam();
  HWND hDlg = create({});
  ASSERT_NE(hDlg, nullptr);
  dialogHandler() = [&](HWND h, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != c.message) return FALSE;
    SetWindowLongPtrW(h, DWLP_MSGRESULT, c.slot);
    return c.answer;
  };
  EXPECT_EQ(SendMessageW(hDlg, c.message, 0, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dialog, ResultRule, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TheSlotIsClearedBeforeEachMessage) {
  HWND hDlg = create({});
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 42);
  dialogHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_APP; };
  EXPECT_EQ(SendMessageW(hDlg, WM_APP, 0, 0), 0);
}

TEST_F(DialogTest, ANestedSendInsideTheDialogProcOverwritesTheSlot) {
  HWND hDlg = create({});
  dialogHandler() = [](HWND h, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_APP + 1) {
      SetWindowLongPtrW(h, DWLP_MSGRESULT, 11);
      return TRUE;
    }
    if (message != WM_APP) return FALSE;
    SetWindowLongPtrW(h, DWLP_MSGRESULT, 10);
    EXPECT_EQ(SendMessageW(h, WM_APP + 1, 0, 0), 11);
    return TRUE;
  };
  EXPECT_EQ(SendMessageW(hDlg, WM_APP, 0, 0), 11);
}

// An item that notifies its dialog from inside its own handling; the
// dialog answers by sending back to the item before the notice returns.
LRESULT CALLBACK notifyingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    log().push_back({"item", WM_APP, 0});
    SendMessageW(GetParent(hWnd), WM_COMMAND, MAKELONG(GetDlgCtrlID(hWnd), 0x0400), reinterpret_cast<LPARAM>(hWnd));
    log().push_back({"item", WM_APP + 1, 0});
    return 0;
  }
  return itemProc(hWnd, message, wParam, lParam);
}

TEST_F(DialogTest, SendsAreSynchronousAndReEntrant) {
  HWND hDlg = create({{5}});
  HWND item = GetDlgItem(hDlg, 5);
  SetWindowLongPtrW(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(notifyingProc));
  dialogHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message == WM_COMMAND) SendMessageW(reinterpret_cast<HWND>(lParam), kSetCheck, BST_CHECKED, 0);
    return FALSE;
  };
  log().clear();
  SendMessageW(item, WM_APP, 0, 0);
  std::vector<Seen> expected = {{"item", WM_APP, 0},
                                {"dlg", WM_COMMAND, MAKELONG(5, 0x0400)},
                                {"item5", kSetCheck, 0},
                                {"item", WM_APP + 1, 0}};
  EXPECT_EQ(log(), expected);
  EXPECT_EQ(IsDlgButtonChecked(hDlg, 5), static_cast<UINT>(BST_CHECKED));
}

TEST_F(DialogTest, CheckRadioButtonChecksOneAndClearsTheRange) {
  HWND hDlg = create({{10}, {11}, {12}, {13}});
  CheckDlgButton(hDlg, 13, BST_CHECKED);
  log().clear();
  EXPECT_TRUE(CheckRadioButton(hDlg, 10, 12, 11));
  EXPECT_EQ(IsDlgButtonChecked(hDlg, 10), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(hDlg, 11), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(hDlg, 12), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(hDlg, 13), static_cast<UINT>(BST_CHECKED));
  std::vector<Seen> expected = {{"item10", kSetCheck, 0}, {"item11", kSetCheck, 0}, {"item12", kSetCheck, 0}};
  EXPECT_EQ(log(), expected);
  EXPECT_FALSE(CheckDlgButton(hDlg, 99, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(hDlg, 99), 0u);
}

struct IntCase {
  const char16_t* text;
  BOOL isSigned;
  UINT value;
  BOOL translated;
};

const IntCase kIntCases[] = {
    {u"42", FALSE, 42, TRUE},          {u"  7 ", FALSE, 7, TRUE},        {u"-3", TRUE, static_cast<UINT>(-3), TRUE},
    {u"-3", FALSE, 0, FALSE},          {u"12a", FALSE, 0, FALSE},        {u"", FALSE, 0, FALSE},
    {u"4294967295", FALSE, 4294967295u, TRUE}, {u"4294967296", FALSE, 0, FALSE}, {u"2147483648", TRUE, 0, FALSE},
};

TEST_F(DialogTest, GetDlgItemIntReadsDecimalText) {
  HWND hDlg = create({{5}});
  for (const IntCase& c : kIntCases) {
    SetDlgItemTextW(hDlg, 5, c.text);
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(hDlg, 5, &translated, c.isSigned), c.value) << std::string(c.text, c.text + 1);
    EXPECT_EQ(translated, c.translated);
  }
  SetDlgItemInt(hDlg, 5, static_cast<UINT>(-15), TRUE);
  WCHAR text[16] = {};
  EXPECT_EQ(GetDlgItemTextW(hDlg, 5, text, 16), 3u);
  EXPECT_EQ(std::u16string(text), u"-15");
}

TEST_F(DialogTest, MapDialogRectUsesFixedBaseUnits) {
  HWND hDlg = create({});
  RECT rc = {4, 8, 40, 16};
  ASSERT_TRUE(MapDialogRect(hDlg, &rc));
  EXPECT_EQ(rc.left, 6);
  EXPECT_EQ(rc.top, 12);
  EXPECT_EQ(rc.right, 60);
  EXPECT_EQ(rc.bottom, 24);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(6, 12));
}

TEST_F(DialogTest, WmInitDialogTrueFocusesTheFirstTabStop) {
  dialogHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
  DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  HWND hDlg = create({{1}, {2, kItemClass, static_cast<DWORD>(tab | WS_DISABLED)}, {3, kItemClass, tab}});
  EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 3));
}

TEST_F(DialogTest, DmGetDefIdIsTheSetIdOrNone) {
  HWND hDlg = create({});
  EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), 0);
  SendMessageW(hDlg, DM_SETDEFID, 10000, 0);
  EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELONG(10000, DC_HASDEFID));
}

}  // namespace
