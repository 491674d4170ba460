// The Button class: push buttons, auto check boxes, auto radio buttons in
// their WS_GROUP groups and group boxes. A click checks or unchecks as the
// kind says and then sends BN_CLICKED; BM_SETCHECK notifies nobody.
#include "user32/controlbase.h"

namespace platform::user32 {

namespace {

struct ButtonData {
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;  // the mouse went down on it and is not yet up
  bool focused = false;
  WPARAM font = 0;
};

DWORD kindOf(DWORD style) { return style & BS_TYPEMASK; }

bool isRadio(DWORD style) { return kindOf(style) == BS_RADIOBUTTON || kindOf(style) == BS_AUTORADIOBUTTON; }

bool isCheckable(DWORD style) {
  switch (kindOf(style)) {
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

// The other radio buttons of hWnd's group: from the last sibling at or
// before it with WS_GROUP up to the next one with WS_GROUP.
std::vector<HWND> groupOf(HWND hWnd) {
  std::vector<HWND> siblings = siblingsOf(hWnd);
  auto self = std::find(siblings.begin(), siblings.end(), hWnd);
  if (self == siblings.end()) return {};
  auto first = self;
  while (first != siblings.begin() && !(styleOf(*first) & WS_GROUP)) --first;
  std::vector<HWND> group;
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && (styleOf(*it) & WS_GROUP)) break;
    if (*it != hWnd && isClass(*it, u"Button") && isRadio(styleOf(*it))) group.push_back(*it);
  }
  return group;
}

// What the button does when a click completes, before BN_CLICKED.
void completeClick(HWND hWnd) {
  DWORD style = styleOf(hWnd);
  switch (kindOf(style)) {
    case BS_AUTOCHECKBOX: {
      LRESULT now = SendMessageW(hWnd, BM_GETCHECK, 0, 0);
      SendMessageW(hWnd, BM_SETCHECK, now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    }
    case BS_AUTO3STATE: {
      LRESULT now = SendMessageW(hWnd, BM_GETCHECK, 0, 0);
      SendMessageW(hWnd, BM_SETCHECK, static_cast<WPARAM>((now + 1) % 3), 0);
      break;
    }
    case BS_AUTORADIOBUTTON:
      SendMessageW(hWnd, BM_SETCHECK, BST_CHECKED, 0);
      for (HWND other : groupOf(hWnd)) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
      break;
    default:
      break;
  }
  notifyParent(hWnd, BN_CLICKED);
}

LRESULT setCheck(ButtonData& data, DWORD style, WPARAM check) {
  if (!isCheckable(style)) return 0;
  WPARAM most = (kindOf(style) == BS_3STATE || kindOf(style) == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
  data.check = check > most ? most : check;
  return 0;
}

LRESULT dialogCode(DWORD style) {
  switch (kindOf(style)) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

LRESULT buttonMessage(HWND hWnd, ButtonData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD style = styleOf(hWnd);
  switch (message) {
    case BM_GETCHECK:
      return isCheckable(style) ? static_cast<LRESULT>(data.check) : BST_UNCHECKED;
    case BM_SETCHECK:
      return setCheck(data, style, wParam);
    case BM_GETSTATE:
      return static_cast<LRESULT>(data.check | (data.pushed ? BST_PUSHED : 0) | (data.focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
      data.pushed = wParam != 0;
      return 0;
    case BM_SETSTYLE:
      SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>((style & ~0xFFFFu) | (wParam & 0xFFFFu)));
      return 0;
    case BM_CLICK:
      if (kindOf(style) == BS_GROUPBOX) return 0;
      SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageW(hWnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (kindOf(style) == BS_GROUPBOX) return 0;
      SetFocus(hWnd);
      data.pushed = IsWindow(hWnd) != FALSE;
      return 0;
    case WM_LBUTTONUP:
      if (!data.pushed) return 0;
      data.pushed = false;
      completeClick(hWnd);
      return 0;
    case WM_NCHITTEST:
      return kindOf(style) == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_GETDLGCODE:
      return dialogCode(style);
    case WM_SETFOCUS:
      data.focused = true;
      if (style & BS_NOTIFY) notifyParent(hWnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      data.focused = false;
      data.pushed = false;
      if (style & BS_NOTIFY) notifyParent(hWnd, BN_KILLFOCUS);
      return 0;
    case WM_SETFONT:
      data.font = wParam;
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(data.font);
    default:
      return DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK buttonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return dispatchControl<ButtonData>(hWnd, message, wParam, lParam, buttonMessage);
}

}  // namespace platform::user32
