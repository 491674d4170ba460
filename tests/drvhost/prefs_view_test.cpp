// The lines drvhost prefs prints for show: each control's id, class, flags,
// state and text, a password edit's text always as "****"; and the quoting
// of texts in event lines.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "fresh_machine.h"
#include "prefs_events.h"
#include "prefs_view.h"

namespace drvhost {
namespace {

constexpr WCHAR kParentClass[] = u"PrefsViewParent";

class PrefsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kParentClass;
    RegisterClassExW(&wc);
    parent_ = CreateWindowExW(0, kParentClass, u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  HWND make(LPCWSTR cls, DWORD style, LPCWSTR text, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | style, 0, 0, 120, 20, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  FreshMachine machine_;
  HWND parent_ = nullptr;
};

struct LineCase {
  const char* name;
  LPCWSTR cls;
  DWORD style;
  LPCWSTR text;
  std::function<void(HWND)> prepare;
  const char* line;
};

const LineCase kLines[] = {
    {"check box", u"Button", BS_AUTOCHECKBOX | WS_VISIBLE, u"Collate",
     [](HWND h) { SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0); }, "10 Button enabled visible checked \"Collate\""},
    {"radio", u"Button", BS_AUTORADIOBUTTON, u"Off", [](HWND) {}, "10 Button enabled hidden unchecked \"Off\""},
    {"push button", u"Button", BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, u"More...", [](HWND) {},
     "10 Button disabled visible - \"More...\""},
    {"edit", u"Edit", WS_VISIBLE, u"say \"hi\"", [](HWND) {}, "10 Edit enabled visible - \"say \\\"hi\\\"\""},
    {"password edit", u"Edit", ES_PASSWORD | WS_VISIBLE, u"secret1234", [](HWND) {},
     "10 Edit enabled visible - \"****\""},
    {"empty password edit", u"Edit", ES_PASSWORD | WS_VISIBLE, u"", [](HWND) {}, "10 Edit enabled visible - \"****\""},
    {"combo box", u"ComboBox", CBS_DROPDOWNLIST | WS_VISIBLE, u"",
     [](HWND h) {
       SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A4"));
       SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Letter"));
       SendMessageW(h, CB_SETCURSEL, 1, 0);
     },
     "10 ComboBox enabled visible sel=1:\"Letter\" \"Letter\""},
    {"list box", u"ListBox", WS_VISIBLE, u"", [](HWND h) { SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x")); },
     "10 ListBox enabled visible sel=-1:\"\" \"\""},
    {"trackbar", TRACKBAR_CLASSW, WS_VISIBLE, u"",
     [](HWND h) {
       SendMessageW(h, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
       SendMessageW(h, TBM_SETPOS, TRUE, 4);
     },
     "10 msctls_trackbar32 enabled visible pos=4 \"\""},
    {"up-down", UPDOWN_CLASSW, WS_VISIBLE, u"",
     [](HWND h) {
       SendMessageW(h, UDM_SETRANGE32, -5, 99);
       SendMessageW(h, UDM_SETPOS32, 0, -3);
     },
     "10 msctls_updown32 enabled visible pos=-3 \"\""},
};

TEST_F(PrefsViewTest, EachControlIsOneLineWithItsState) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.name);
    HWND control = make(c.cls, c.style, c.text, 10);
    ASSERT_NE(control, nullptr);
    c.prepare(control);
    EXPECT_EQ(controlLine(control), c.line);
    DestroyWindow(control);
  }
}

TEST_F(PrefsViewTest, ADialogsControlsAreListedInTheirOrder) {
  HWND first = make(u"Button", BS_PUSHBUTTON, u"a", 1);
  HWND second = make(u"Edit", 0, u"b", 2);
  EXPECT_EQ(controlsOf(parent_), (std::vector<HWND>{first, second}));
  EXPECT_EQ(controlLine(nullptr), "");
}

TEST(PrefsEvents, TextsAreQuotedWithEscapes) {
  EXPECT_EQ(PrefsEvents::quote(u"a \"b\" \\ c\r\nd\te"), "\"a \\\"b\\\" \\\\ c\\r\\nd\\te\"");
  EXPECT_EQ(PrefsEvents::quote(u"用紙"), "\"用紙\"");
}

}  // namespace
}  // namespace drvhost
