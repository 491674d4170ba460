// Window geometry and the window tree: rectangles of dialog items in
// pixels, point mapping, hit testing of children, SetWindowPos's messages,
// GetWindowInfo, enumeration, FindWindowExW, GetWindow and class longs.
#include "dialog_fixture.h"

// The Windows headers give RECT no comparison, and EXPECT_EQ needs one. It stands outside the
// unnamed namespace, in RECT's own global one, so that lookup from inside the gtest templates
// finds it.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using namespace dialogtest;

// The fixture's template: the dialog at (10, 20) units, 100 x 50; each item
// at (4, 8) units, 40 x 16: in pixels (15, 30) 150 x 75 and (6, 12) 60 x 24.
TEST_F(DialogTest, ItemRectanglesAreInPixelsOfTheFixedBaseUnits) {
  HWND hDlg = create({{1}});
  RECT rc;
  ASSERT_TRUE(GetWindowRect(hDlg, &rc));
  // Both axes scale by 1.5 here: (10, 20) becomes (15, 30) and 100 x 50 becomes 150 x 75, so the
  // right edge is 15 + 150 = 165 and the bottom 30 + 75 = 105.
  EXPECT_EQ(rc, (RECT{15, 30, 165, 105}));
  ASSERT_TRUE(GetClientRect(hDlg, &rc));
  EXPECT_EQ(rc, (RECT{0, 0, 150, 75}));
  ASSERT_TRUE(GetWindowRect(GetDlgItem(hDlg, 1), &rc));
  // Screen coordinates: the dialog's origin plus the item's offset, 15 + 6 = 21 and 30 + 12 = 42,
  // then the size of 60 x 24.
  EXPECT_EQ(rc, (RECT{21, 42, 81, 66}));
  // The rectangle is passed as its two corner points. A null source window stands for the screen,
  // so the mapping takes (15, 30) off each corner.
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc, (RECT{6, 12, 66, 36}));
}

TEST_F(DialogTest, APopupDialogCountsFromItsOwnersClientArea) {
  HWND owner = makeOwner();
  SetWindowPos(owner, nullptr, 100, 200, 300, 200, SWP_NOZORDER);
  HWND hDlg = create({}, owner);
  RECT rc;
  GetWindowRect(hDlg, &rc);
  // The owner's (100, 200) is added to the template's (15, 30); the size stays 150 x 75.
  EXPECT_EQ(rc, (RECT{115, 230, 265, 305}));
}

TEST_F(DialogTest, ScreenAndClientPointsMapBothWays) {
  HWND hDlg = create({{1}});
  HWND item = GetDlgItem(hDlg, 1);
  POINT pt = {0, 0};
  ASSERT_TRUE(ClientToScreen(item, &pt));
  EXPECT_EQ(pt.x, 21);
  EXPECT_EQ(pt.y, 42);
  ASSERT_TRUE(ScreenToClient(hDlg, &pt));
  EXPECT_EQ(pt.x, 6);
  EXPECT_EQ(pt.y, 12);
  POINT back = {6, 12};
  // The return value packs the offset applied to the points, x in the low word and y in the high
  // word. Going from the dialog to the item subtracts (6, 12), and the WORD casts keep each
  // negative number in its own half.
  EXPECT_EQ(MapWindowPoints(hDlg, item, &back, 1), MAKELONG(static_cast<WORD>(-6), static_cast<WORD>(-12)));
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
}

struct HitCase {
  const char* name;
  POINT pt;
  UINT flags;
  int expected;  // item id; 0: the dialog; -1: NULL
};

// In the dialog's client coordinates the item covers x 6 to 66 and y 12 to 36, and the dialog 150
// x 75. So (10, 20) hits the item, (100, 60) only the dialog, and x = 200 neither.
const HitCase kHitCases[] = {
    {"InsideTheItem", {10, 20}, CWP_ALL, 1},
    {"InsideTheDialogOnly", {100, 60}, CWP_ALL, 0},
    {"OutsideTheDialog", {200, 20}, CWP_ALL, -1},
};

class HitTest : public DialogTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ChildWindowFromPointEx) {
  const HitCase& c = GetParam();
  HWND hDlg = create({{1}});
  HWND found = ChildWindowFromPointEx(hDlg, c.pt, c.flags);
  // The table holds ids rather than handles because the windows exist only once the test has
  // created them.
  HWND expected = c.expected < 0 ? nullptr : c.expected == 0 ? hDlg : GetDlgItem(hDlg, c.expected);
  EXPECT_EQ(found, expected);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Geometry, HitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, SkippingInvisibleChildrenFindsTheDialog) {
  // The style leaves out WS_VISIBLE, so the item exists but is hidden: CWP_ALL still finds it, and
  // CWP_SKIPINVISIBLE falls through to the dialog.
  HWND hDlg = create({{1, kItemClass, WS_CHILD}});
  EXPECT_EQ(ChildWindowFromPointEx(hDlg, {10, 20}, CWP_ALL), GetDlgItem(hDlg, 1));
  EXPECT_EQ(ChildWindowFromPointEx(hDlg, {10, 20}, CWP_SKIPINVISIBLE), hDlg);
  EnableWindow(GetDlgItem(hDlg, 1), FALSE);
  // This flag looks only at the disabled state, so it is EnableWindow, not the missing WS_VISIBLE,
  // that hides the item from the search.
  EXPECT_EQ(ChildWindowFromPointEx(hDlg, {10, 20}, CWP_SKIPDISABLED), hDlg);
}

TEST_F(DialogTest, SetWindowPosSendsItsMessagesInOrder) {
  HWND hDlg = create({{1}});
  HWND item = GetDlgItem(hDlg, 1);
  std::vector<UINT> seen;
  // A lambda that converts to WNDPROC cannot capture, so it reaches the vector through a static
  // pointer. The pointer is assigned separately because a static's initialiser runs only once,
  // while each run has a new vector.
  static std::vector<UINT>* sink = nullptr;
  sink = &seen;
  WNDPROC proc = [](HWND h, UINT message, WPARAM w, LPARAM l) -> LRESULT {
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED || message == WM_MOVE ||
        message == WM_SIZE)
      sink->push_back(message);
    // Passing the messages on matters: on Windows it is the default handling of
    // WM_WINDOWPOSCHANGED that sends WM_MOVE and WM_SIZE.
    return DefWindowProcW(h, message, w, l);
  };
  SetWindowLongPtrW(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  ASSERT_TRUE(MoveWindow(item, 1, 2, 30, 40, TRUE));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  seen.clear();
  // SWP_NOSIZE makes the call ignore the zero width and height, so no WM_SIZE follows and the item
  // keeps its 30 x 40.
  ASSERT_TRUE(SetWindowPos(item, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  RECT rc;
  GetClientRect(item, &rc);
  EXPECT_EQ(rc, (RECT{0, 0, 30, 40}));
  WINDOWINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetWindowInfo(item, &info));
  // The dialog's (15, 30) plus the item's new (5, 6) gives (20, 36); adding 30 x 40 gives (50,
  // 76).
  EXPECT_EQ(info.rcWindow, (RECT{20, 36, 50, 76}));
  EXPECT_EQ(info.dwStyle, static_cast<DWORD>(GetWindowLongW(item, GWL_STYLE)));
  info.cbSize = 0;
  EXPECT_FALSE(GetWindowInfo(item, &info));
}

TEST_F(DialogTest, EnumChildWindowsWalksEachChildBeforeItsChildren) {
  HWND hDlg = create({{1}, {2}});
  // For a child window the menu argument carries the control id. This grandchild, 11, is created
  // after item 2 yet must be listed before it, which tells a depth-first walk from one in creation
  // order.
  CreateWindowExW(0, kItemClass, nullptr, WS_CHILD, 0, 0, 1, 1, GetDlgItem(hDlg, 1),
                  reinterpret_cast<HMENU>(11), instance(), nullptr);
  std::vector<int> ids;
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<int>*>(p)->push_back(GetDlgCtrlID(h));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ids));
  EXPECT_EQ(ids, (std::vector<int>{1, 11, 2}));
  ids.clear();
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<int>*>(p)->push_back(GetDlgCtrlID(h));
        // Returning FALSE ends the enumeration, so only the first child is recorded.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&ids));
  EXPECT_EQ(ids, (std::vector<int>{1}));
}

TEST_F(DialogTest, FindWindowExFindsChildrenByClassAndTitle) {
  ASSERT_TRUE(registerClass(u"Other"));
  // Items 2 and 3 share one class spelled in different case, so the searches below also show that
  // class names, and titles too, match regardless of case.
  HWND hDlg = create({{1, kItemClass, WS_CHILD, u"A"}, {2, u"Other", WS_CHILD, u"B"}, {3, u"other", WS_CHILD, u"C"}});
  EXPECT_EQ(FindWindowExW(hDlg, nullptr, u"OTHER", nullptr), GetDlgItem(hDlg, 2));
  // The search begins after the child given, so item 2 is passed over although it matches.
  EXPECT_EQ(FindWindowExW(hDlg, GetDlgItem(hDlg, 2), u"Other", nullptr), GetDlgItem(hDlg, 3));
  EXPECT_EQ(FindWindowExW(hDlg, nullptr, nullptr, u"a"), GetDlgItem(hDlg, 1));
  EXPECT_EQ(FindWindowExW(hDlg, GetDlgItem(hDlg, 3), nullptr, nullptr), nullptr);
  // A null parent searches the top-level windows, where the dialog is found by its class and
  // title.
  EXPECT_EQ(FindWindowExW(nullptr, nullptr, WC_DIALOG, u"Test"), hDlg);
}

TEST_F(DialogTest, GetWindowWalksSiblingsInCreationOrder) {
  HWND hDlg = create({{1}, {2}, {3}});
  HWND first = GetWindow(hDlg, GW_CHILD);
  EXPECT_EQ(GetDlgCtrlID(first), 1);
  EXPECT_EQ(GetDlgCtrlID(GetWindow(first, GW_HWNDNEXT)), 2);
  EXPECT_EQ(GetDlgCtrlID(GetWindow(first, GW_HWNDLAST)), 3);
  // A null result marks the end of the sibling chain; it does not wrap round to the last child.
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), nullptr);
}

TEST_F(DialogTest, ClassLongsGiveTheClassStyle) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = DefWindowProcW;
  wc.cbWndExtra = 8;
  wc.hInstance = instance();
  wc.lpszClassName = u"Styled";
  ATOM atom = RegisterClassExW(&wc);
  HWND hWnd = CreateWindowExW(0, u"Styled", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, instance(), nullptr);
  // The mask keeps the low three bits: the two redraw styles, 2 and 1, pass, while CS_DBLCLKS, 8,
  // and CS_PARENTDC are cut off.
  EXPECT_EQ(GetClassLongW(hWnd, GCL_STYLE) & 0x7, static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(GetClassLongW(hWnd, GCL_STYLE), static_cast<DWORD>(wc.style));
  EXPECT_EQ(GetClassLongW(hWnd, GCL_CBWNDEXTRA), 8u);
  EXPECT_EQ(GetClassLongPtrW(hWnd, GCW_ATOM), atom);
  EXPECT_EQ(GetClassLongPtrW(hWnd, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(&DefWindowProcW));
  // The window procedure is pointer-sized, so the 32-bit call gives 0 where GetClassLongPtrW above
  // gives the address.
  EXPECT_EQ(GetClassLongW(hWnd, GCLP_WNDPROC), 0u);
  // Clearing the error first ensures that the code checked below comes from the call with the bad
  // index.
  SetLastError(0);
  EXPECT_EQ(GetClassLongW(hWnd, -99), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

}  // namespace
