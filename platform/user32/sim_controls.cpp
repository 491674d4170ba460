// The user-action drivers of the standard controls (sim/controls.h).
#include <sim/controls.h>

#include "user32/controlbase.h"

#include <algorithm>

namespace sim {

using namespace platform::user32;

namespace {

bool reachableOf(HWND hWnd, LPCWSTR className) { return isClass(hWnd, className) && reachable(hWnd); }

// A user's click into an edit gives it the focus before anything is typed.
bool focusEdit(HWND hEdit) {
  if (!reachableOf(hEdit, u"Edit")) return false;
  if (GetFocus() != hEdit) SetFocus(hEdit);
  return IsWindow(hEdit) != FALSE;
}

// The window that takes the mouse over hWnd: the first up the parents whose
// hit test is not HTTRANSPARENT; its answer in hit.
HWND mouseTarget(HWND hWnd, LRESULT& hit) {
  HWND target = hWnd;
  LPARAM screen = centreOf(hWnd, hWnd).screen;
  for (;;) {
    hit = SendMessageW(target, WM_NCHITTEST, 0, screen);
    WindowFacts facts;
    if (hit != HTTRANSPARENT || !windowFacts(target, facts) || !facts.parent) break;
    target = facts.parent;
  }
  if (hit == HTNOWHERE || hit == HTTRANSPARENT) hit = HTCLIENT;
  return target;
}

// The hit test and the cursor for the mouse over a static; the window that
// takes the mouse messages and the point in its client area.
bool mouseOver(HWND hStatic, UINT button, HWND& target, LPARAM& point) {
  if (!reachableOf(hStatic, u"Static")) return false;
  LRESULT hit = HTCLIENT;
  target = mouseTarget(hStatic, hit);
  point = centreOf(hStatic, target).client;
  SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), button));
  return true;
}

bool isCheckable(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

std::u16string entryOf(HWND hWnd, UINT lengthMessage, UINT textMessage, LRESULT index) {
  LRESULT length = SendMessageW(hWnd, lengthMessage, static_cast<WPARAM>(index), 0);
  if (index < 0 || length < 0) return {};
  std::u16string entry(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(hWnd, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
  entry.resize(static_cast<size_t>(length));
  return entry;
}

void viewSelection(HWND hWnd, bool combo, ControlView& out) {
  out.hasSelection = true;
  out.selection = static_cast<int>(SendMessageW(hWnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
  out.entry = combo ? entryOf(hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, out.selection)
                    : entryOf(hWnd, LB_GETTEXTLEN, LB_GETTEXT, out.selection);
}

}  // namespace

bool click(HWND hButton) {
  if (!reachableOf(hButton, u"Button") || (styleOf(hButton) & BS_TYPEMASK) == BS_GROUPBOX) return false;
  SendMessageW(hButton, BM_CLICK, 0, 0);
  return true;
}

bool type(HWND hEdit, std::u16string_view text) {
  if (!focusEdit(hEdit)) return false;
  for (char16_t ch : text) {
    if (!IsWindow(hEdit)) break;
    SendMessageW(hEdit, WM_CHAR, ch, 1);
  }
  return true;
}

bool paste(HWND hEdit, std::u16string_view text) {
  if (!focusEdit(hEdit)) return false;
  PasteBuffer& buffer = pasteBuffer();
  buffer.text = text;
  SendMessageW(hEdit, WM_PASTE, 0, 0);
  wipe(buffer.text);
  return true;
}

bool selectAll(HWND hEdit) {
  if (!focusEdit(hEdit)) return false;
  SendMessageW(hEdit, EM_SETSEL, 0, -1);
  return true;
}

bool pickCombo(HWND hCombo, int index) {
  if (!reachableOf(hCombo, u"ComboBox")) return false;
  return chooseComboItem(hCombo, index);
}

bool pickList(HWND hList, int index) {
  if (!reachableOf(hList, u"ListBox")) return false;
  return chooseListItem(hList, index);
}

bool hover(HWND hStatic) {
  HWND target = nullptr;
  LPARAM point = 0;
  if (!mouseOver(hStatic, WM_MOUSEMOVE, target, point)) return false;
  SendMessageW(target, WM_MOUSEMOVE, 0, point);
  return true;
}

bool clickStatic(HWND hStatic, bool doubleClick) {
  HWND target = nullptr;
  LPARAM point = 0;
  if (!mouseOver(hStatic, WM_LBUTTONDOWN, target, point)) return false;
  SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, point);
  if (IsWindow(target)) SendMessageW(target, WM_LBUTTONUP, 0, point);
  if (doubleClick && IsWindow(target)) {
    SendMessageW(target, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(target, WM_LBUTTONUP, 0, point);
  }
  return true;
}

bool renderCombo(HWND hCombo, HDC hdc) {
  if (!isClass(hCombo, u"ComboBox") || !(styleOf(hCombo) & WS_VISIBLE)) return false;
  return drawComboItems(hCombo, hdc);
}

bool viewControl(HWND hWnd, ControlView& out) {
  WindowFacts facts;
  if (!windowFacts(hWnd, facts)) return false;
  out = ControlView{};
  out.className = facts.className;
  out.id = facts.id;
  out.enabled = !(facts.style & WS_DISABLED);
  out.visible = (facts.style & WS_VISIBLE) != 0;
  if (sameName(facts.className, u"Button") && isCheckable(facts.style)) {
    out.checkable = true;
    out.checked = SendMessageW(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  if (sameName(facts.className, u"ComboBox")) viewSelection(hWnd, true, out);
  if (sameName(facts.className, u"ListBox")) viewSelection(hWnd, false, out);
  if (sameName(facts.className, u"Edit")) out.masked = SendMessageW(hWnd, EM_GETPASSWORDCHAR, 0, 0) != 0;
  LRESULT length = SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0);
  out.text.assign(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
  LRESULT copied = SendMessageW(hWnd, WM_GETTEXT, out.text.size(), reinterpret_cast<LPARAM>(out.text.data()));
  out.text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return true;
}

}  // namespace sim
