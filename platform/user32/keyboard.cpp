// The dialog manager's keyboard: IsDialogMessageW (Escape, Enter, Tab) and
// GetNextDlgTabItem.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

#include <algorithm>

namespace platform::user32 {

namespace {

bool isTabItem(HWND hWnd) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> itemsOf(HWND hDlg) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> dialog = findWindow(state, hDlg, false);
  return dialog ? dialog->children : std::vector<HWND>{};
}

// The dialog's item that holds hWnd (hWnd itself or its ancestor), or NULL.
HWND itemHolding(HWND hDlg, HWND hWnd) {
  for (HWND current = hWnd; current; current = GetParent(current)) {
    if (GetParent(current) == hDlg && (GetWindowLongW(current, GWL_STYLE) & WS_CHILD)) return current;
    if (!(GetWindowLongW(current, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

// The id Enter stands for: the focused push button, the default id, IDOK.
int enterId(HWND hDlg, HWND focus, LRESULT code) {
  if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return GetDlgCtrlID(focus);
  LRESULT defId = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
  return HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
}

void command(HWND hDlg, int id) {
  DWORD error = GetLastError();
  HWND item = GetDlgItem(hDlg, id);
  SetLastError(error);
  if (item && !IsWindowEnabled(item)) return;
  SendMessageW(hDlg, WM_COMMAND, MAKELONG(id, 0), reinterpret_cast<LPARAM>(item));
}

// True when the dialog acted on the key instead of its target.
bool handleKey(HWND hDlg, const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  HWND focus = msg.hwnd != hDlg ? msg.hwnd : nullptr;
  LRESULT code = focus ? SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) : 0;
  if (code & DLGC_WANTMESSAGE) return false;
  switch (msg.wParam) {
    case VK_ESCAPE:
      command(hDlg, IDCANCEL);
      return true;
    case VK_RETURN:
      command(hDlg, enterId(hDlg, focus, code));
      return true;
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(hDlg, focus ? itemHolding(hDlg, focus) : nullptr, FALSE);
      if (next) SetFocus(next);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    if (!IsWindow(hDlg)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    std::vector<HWND> items = itemsOf(hDlg);
    if (bPrevious) std::reverse(items.begin(), items.end());
    auto start = hCtl ? std::find(items.begin(), items.end(), hCtl) : items.end();
    size_t count = items.size();
    size_t first = start == items.end() ? 0 : static_cast<size_t>(start - items.begin()) + 1;
    for (size_t step = 0; step < count; ++step) {
      HWND candidate = items[(first + step) % count];
      if (isTabItem(candidate)) return candidate;
    }
    return nullptr;
  });
}

extern "C" BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpMsg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    if (!handleKey(hDlg, *lpMsg)) DispatchMessageW(lpMsg);
    return TRUE;
  });
}
