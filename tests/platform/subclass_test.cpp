// Subclassing the standard controls through GWLP_WNDPROC: the new procedure
// sees the drivers' messages first, what it passes on with CallWindowProcW
// works as before, what it keeps never reaches the class.
#include <sim/controls.h>

#include "control_fixture.h"

namespace {

using namespace controltest;

class SubclassTest : public ControlTest {};

constexpr int kId = 601;

struct Spy {
  WNDPROC original = nullptr;
  UINT swallowed = 0;  // a message kept from the class; 0: none
  std::vector<UINT> seen;
};
Spy& spy() {
  static Spy current;
  return current;
}

LRESULT CALLBACK spyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  spy().seen.push_back(message);
  if (message == spy().swallowed) return 0;
  return CallWindowProcW(spy().original, hWnd, message, wParam, lParam);
}

struct SubclassCase {
  const char* name;
  LPCWSTR cls;
  DWORD style;
  std::function<void(HWND)> prepare;
  std::function<bool(HWND)> act;
  UINT swallowed;
  UINT expectedSeen;  // a message the spy must have seen
  std::vector<Note> commands;
};

void fill(HWND h, UINT message) {
  for (LPCWSTR entry : {u"a", u"b"}) SendMessageW(h, message, 0, reinterpret_cast<LPARAM>(entry));
}

const SubclassCase kCases[] = {
    {"button passed on",
     u"Button",
     BS_AUTOCHECKBOX,
     [](HWND) {},
     [](HWND h) { return sim::click(h); },
     0,
     WM_LBUTTONUP,
     {command(BN_CLICKED, kId)}},
    {"button keeps its mouse",
     u"Button",
     BS_AUTOCHECKBOX,
     [](HWND) {},
     [](HWND h) { return sim::click(h); },
     WM_LBUTTONUP,
     BM_CLICK,
     {}},
    {"edit passed on",
     u"Edit",
     0,
     [](HWND) {},
     [](HWND h) { return sim::type(h, u"a"); },
     0,
     WM_CHAR,
     {command(EN_SETFOCUS, kId), command(EN_UPDATE, kId), command(EN_CHANGE, kId)}},
    {"edit keeps its keys",
     u"Edit",
     0,
     [](HWND) {},
     [](HWND h) { return sim::type(h, u"a"); },
     WM_CHAR,
     WM_CHAR,
     {command(EN_SETFOCUS, kId)}},
    {"combo box passed on",
     u"ComboBox",
     CBS_DROPDOWNLIST,
     [](HWND h) { fill(h, CB_ADDSTRING); },
     [](HWND h) { return sim::pickCombo(h, 1); },
     0,
     CB_SETCURSEL,
     {command(CBN_SETFOCUS, kId), command(CBN_DROPDOWN, kId), command(CBN_SELCHANGE, kId), command(CBN_SELENDOK, kId),
      command(CBN_CLOSEUP, kId)}},
    {"list box passed on",
     u"ListBox",
     LBS_NOTIFY,
     [](HWND h) { fill(h, LB_ADDSTRING); },
     [](HWND h) { return sim::pickList(h, 1); },
     0,
     LB_SETCURSEL,
     {command(LBN_SETFOCUS, kId), command(LBN_SELCHANGE, kId)}},
    {"picture passed on",
     u"Static",
     SS_NOTIFY,
     [](HWND) {},
     [](HWND h) { return sim::clickStatic(h); },
     0,
     WM_LBUTTONDOWN,
     {command(STN_CLICKED, kId)}},
    {"picture keeps its click",
     u"Static",
     SS_NOTIFY,
     [](HWND) {},
     [](HWND h) { return sim::clickStatic(h); },
     WM_LBUTTONDOWN,
     WM_SETCURSOR,
     {}},
};

TEST_F(SubclassTest, TheNewProcedureSeesFirstAndPassesOnThroughCallWindowProc) {
  for (const SubclassCase& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND control = make(c.cls, c.style, kId);
    ASSERT_NE(control, nullptr);
    c.prepare(control);
    spy() = Spy{};
    spy().swallowed = c.swallowed;
    spy().original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spyProc)));
    ASSERT_NE(spy().original, nullptr);
    notes().clear();
    EXPECT_TRUE(c.act(control));
    EXPECT_EQ(commands(), c.commands);
    EXPECT_NE(std::find(spy().seen.begin(), spy().seen.end(), c.expectedSeen), spy().seen.end());
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spy().original));
    DestroyWindow(control);
  }
}

}  // namespace
