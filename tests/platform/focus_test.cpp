// Focus and the window states that move it: SetFocus's kill and set
// notices, disabled windows taking no focus, disabling or hiding the focus
// moving it, WM_ENABLE and WM_SHOWWINDOW, visibility through ancestors.
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

// A top-level window (id 0) with children 1 and 2, and 3 inside 2.
class FocusTest : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    top = makeOwner();
    one = child(top, 1);
    two = child(top, 2);
    three = child(two, 3);
    // Creating the windows may log messages of its own; each test starts with an empty log.
    log().clear();
  }
  HWND child(HWND parent, int id) {
    // For a child window the menu argument carries the control id, hence the cast.
    return CreateWindowExW(0, kItemClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
  }
  // Public, like the rest of the fixture, because the lambdas in the table reach the windows from
  // outside the class.
  HWND byId(int id) const { return id == 0 ? top : id == 1 ? one : id == 2 ? two : id == 3 ? three : nullptr; }

  HWND top = nullptr, one = nullptr, two = nullptr, three = nullptr;
};

// One row: the window focused beforehand, the action, the exact messages it must log, and the
// focus it must leave.
struct FocusCase {
  const char* name;
  int focusFirst;  // -1: none
  std::function<void(FocusTest&)> action;
  std::vector<Seen> expected;
  int focusAfter;  // -1: NULL
};

const FocusCase kFocusCases[] = {
    {"SetFocusKillsThenSets", 1, [](FocusTest& t) { SetFocus(t.byId(2)); },
     {{"item1", WM_KILLFOCUS, 0}, {"item2", WM_SETFOCUS, 0}}, 2},
    {"SetFocusOnTheFocusSendsNothing", 1, [](FocusTest& t) { SetFocus(t.byId(1)); }, {}, 1},
    {"SetFocusNullKillsOnly", 1, [](FocusTest&) { SetFocus(nullptr); }, {{"item1", WM_KILLFOCUS, 0}}, -1},
    {"ADisabledWindowTakesNoFocus", 1,
     [](FocusTest& t) {
       EnableWindow(t.byId(2), FALSE);
       // Drops the WM_ENABLE message from the line above, so the empty expectation covers the
       // SetFocus call alone.
       log().clear();
       EXPECT_EQ(SetFocus(t.byId(2)), nullptr);
     },
     {}, 1},
    {"AChildOfADisabledWindowTakesNoFocus", 1,
     [](FocusTest& t) {
       EnableWindow(t.byId(2), FALSE);
       log().clear();
       // Window 3 is itself enabled; its disabled parent is enough to refuse it the focus.
       EXPECT_EQ(SetFocus(t.byId(3)), nullptr);
     },
     {}, 1},
    {"DisablingTheFocusMovesItAway", 1, [](FocusTest& t) { EnableWindow(t.byId(1), FALSE); },
     {{"item1", WM_KILLFOCUS, 0}, {"item1", WM_ENABLE, 0}}, -1},
    {"DisablingAnAncestorOfTheFocusMovesItAway", 3, [](FocusTest& t) { EnableWindow(t.byId(2), FALSE); },
     {{"item3", WM_KILLFOCUS, 0}, {"item2", WM_ENABLE, 0}}, -1},
    {"DisablingAnotherWindowKeepsTheFocus", 1, [](FocusTest& t) { EnableWindow(t.byId(2), FALSE); },
     {{"item2", WM_ENABLE, 0}}, 1},
    {"EnablingAnEnabledWindowSendsNothing", 1, [](FocusTest& t) { EnableWindow(t.byId(2), TRUE); }, {}, 1},
    {"HidingTheFocusGivesItToTheParent", 3, [](FocusTest& t) { ShowWindow(t.byId(3), SW_HIDE); },
     {{"item3", WM_SHOWWINDOW, 0}, {"item3", WM_KILLFOCUS, 0}, {"item2", WM_SETFOCUS, 0}}, 2},
    {"HidingAHiddenWindowSendsNothing", 1,
     [](FocusTest& t) {
       ShowWindow(t.byId(2), SW_HIDE);
       // The first hide logs a message. Clearing here leaves just the second hide, which must be
       // silent.
       log().clear();
       ShowWindow(t.byId(2), SW_HIDE);
     },
     {}, 1},
    {"DestroyingTheFocusLeavesNone", 3, [](FocusTest& t) { DestroyWindow(t.byId(3)); },
     {{"item3", WM_DESTROY, 0}, {"item3", WM_NCDESTROY, 0}}, -1},
};

// Kept apart from FocusTest because googletest needs TEST_P for a fixture with parameters, while
// the tests below use TEST_F.
class FocusRules : public FocusTest, public ::testing::WithParamInterface<FocusCase> {};

// The order is part of the check. Disabling sends the kill notice before WM_ENABLE and leaves no
// focus, whereas hiding sends WM_SHOWWINDOW first and then hands the focus to the parent.
TEST_P(FocusRules, MessagesAndTheFocusAfter) {
  const FocusCase& c = GetParam();
  if (c.focusFirst >= 0) SetFocus(byId(c.focusFirst));
  // The messages from giving the first focus are not part of the row.
  log().clear();
  c.action(*this);
  EXPECT_EQ(log(), c.expected);
  EXPECT_EQ(GetFocus(), c.focusAfter >= 0 ? byId(c.focusAfter) : nullptr);
}

// The row names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Focus, FocusRules, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, TheNoticesNameTheOtherWindow) {
  SetFocus(one);
  std::vector<std::pair<UINT, WPARAM>> seen;
  // The table above expects 0 with the focus messages, so this test installs a procedure that
  // records wParam. It captures nothing, as a lambda must to convert to a plain WNDPROC.
  WNDPROC proc = [](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_KILLFOCUS || message == WM_SETFOCUS) log().push_back({"x", message, wParam});
    return 0;
  };
  SetWindowLongPtrW(one, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  SetWindowLongPtrW(two, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  log().clear();
  EXPECT_EQ(SetFocus(two), one);
  // The kill notice names the window that gains the focus, and the set notice the one that lost
  // it.
  std::vector<Seen> expected = {{"x", WM_KILLFOCUS, reinterpret_cast<WPARAM>(two)},
                                {"x", WM_SETFOCUS, reinterpret_cast<WPARAM>(one)}};
  EXPECT_EQ(log(), expected);
}

TEST_F(FocusTest, TheActiveWindowIsTheFocussTopLevelWindow) {
  EXPECT_EQ(GetActiveWindow(), nullptr);
  SetFocus(three);
  // The focus is two levels down, so the answer comes from climbing through window 2 to the top.
  EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(FocusTest, VisibilityNeedsEveryAncestor) {
  EXPECT_TRUE(IsWindowVisible(three));
  ShowWindow(two, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(three));
  // Hiding the parent leaves the child's own WS_VISIBLE bit set, so showing the parent again is
  // enough to bring the child back.
  EXPECT_NE(GetWindowLongW(three, GWL_STYLE) & WS_VISIBLE, 0);
  // ShowWindow returns the former visibility, so FALSE is right for a window that was hidden.
  EXPECT_EQ(ShowWindow(two, SW_SHOW), FALSE);
  EXPECT_TRUE(IsWindowVisible(three));
}

TEST_F(FocusTest, EnableWindowAnswersTheFormerState) {
  // The answer is TRUE if the window was disabled before, so the first call gives FALSE and the
  // repeat gives TRUE.
  EXPECT_EQ(EnableWindow(one, FALSE), FALSE);
  EXPECT_EQ(EnableWindow(one, FALSE), TRUE);
  EXPECT_FALSE(IsWindowEnabled(one));
  EXPECT_EQ(EnableWindow(one, TRUE), TRUE);
  EXPECT_TRUE(IsWindowEnabled(one));
  // FALSE also means "was enabled", so a bad handle can be told only by the last error, cleared
  // here first.
  SetLastError(0);
  EXPECT_EQ(EnableWindow(nullptr, TRUE), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(DialogTest, ADialogGivesTheFocusBackToItsLastItem) {
  DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  HWND hDlg = create({{1, kItemClass, tab}, {2, kItemClass, tab}});
  HWND second = GetDlgItem(hDlg, 2);
  SetFocus(second);
  // The focus leaves the dialog entirely, so the next call shows that the dialog remembered item 2
  // and did not start at its first item.
  SetFocus(nullptr);
  SetFocus(hDlg);
  EXPECT_EQ(GetFocus(), second);
  ShowWindow(second, SW_HIDE);
  // Hiding item 2 sends the focus to the dialog, which can no longer use the remembered item and
  // picks item 1.
  EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 1));
}

}  // namespace
