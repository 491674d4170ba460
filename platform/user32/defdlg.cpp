// DefDlgProcW: the DLGPROC first, then the result rule and the dialog's
// default processing.
#include "kernel32/loader.h"
#include "user32/dialogmanager.h"

#include <cstring>

namespace platform::user32 {

namespace {

// Messages whose DLGPROC answer is the result itself.
bool answersDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      // The WM_CTLCOLOR messages have consecutive numbers from 0x0132 to 0x0138. Their answer is a
      // brush handle, which must reach the sender unchanged.
      return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

// The slot's value; false for a window without the dialog slots.
bool readSlot(HWND hDlg, int index, LONG_PTR& out) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hDlg, false);
  // The whole value has to fit in the extra bytes: with an 8-byte LONG_PTR, index 8 needs at least
  // 16 of them. This is how DefDlgProcW tells a window of a class without dialog slots.
  if (!window || window->extra.size() < static_cast<size_t>(index) + sizeof(LONG_PTR)) return false;
  std::memcpy(&out, window->extra.data() + index, sizeof out);
  return true;
}

// Does nothing when the window is gone or its extra bytes are too few.
void writeSlot(HWND hDlg, int index, LONG_PTR value) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hDlg, false);
  if (!window || window->extra.size() < static_cast<size_t>(index) + sizeof(LONG_PTR)) return;
  std::memcpy(window->extra.data() + index, &value, sizeof value);
}

// The first push button of the dialog that is its default one, or 0.
WORD defaultButtonId(WindowState& state, Window& dialog) {
  // Needs the lock held by the caller. The whole type field is compared because the types are
  // numbers, not flags: BS_AUTORADIOBUTTON (9) also contains the bit of BS_DEFPUSHBUTTON (1).
  for (HWND child : dialog.children) {
    std::shared_ptr<Window> window = findWindow(state, child, false);
    if (window && sameName(window->cls->name, u"Button") && (window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      return static_cast<WORD>(window->id);
  }
  return 0;
}

LRESULT getDefId(HWND hDlg) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hDlg, false);
  if (!window) return 0;
  // An id set by DM_SETDEFID wins over the search through the buttons; a stored 0 counts as not
  // set. With id 1 the answer is 0x534B0001, the high word being DC_HASDEFID.
  WORD id = window->dialog && window->dialog->defId ? window->dialog->defId : defaultButtonId(state, *window);
  return id ? MAKELONG(id, DC_HASDEFID) : 0;
}

LRESULT setDefId(HWND hDlg, WPARAM id) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<DialogInfo> info = dialogInfo(state, hDlg);
  if (info) info->defId = static_cast<WORD>(id);
  return TRUE;
}

// The focus given back to the item that had it last, else the first tab item.
void restoreFocus(HWND hDlg) {
  // The remembered handle is copied under the lock and the lock released before SetFocus, which
  // runs window procedures. The item may have been destroyed, hidden or disabled since, so it is
  // checked again here.
  HWND target = nullptr;
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<DialogInfo> info = dialogInfo(state, hDlg);
    if (info) target = info->lastFocus;
  }
  bool shown = target && (GetWindowLongW(target, GWL_STYLE) & WS_VISIBLE);
  if (!target || !IsChild(hDlg, target) || !shown || !IsWindowEnabled(target))
    target = firstTabItem(hDlg);
  if (target) SetFocus(target);
}

// WM_CLOSE asks for IDCANCEL, unless the dialog's IDCANCEL item is disabled.
void closeAsCancel(HWND hDlg) {
  // GetDlgItem sets an error when the dialog has no IDCANCEL item, which is no failure here, so
  // the caller's last error is put back. The command is posted, so it is handled after WM_CLOSE
  // has returned.
  DWORD error = GetLastError();
  HWND cancel = GetDlgItem(hDlg, IDCANCEL);
  SetLastError(error);
  if (cancel && !IsWindowEnabled(cancel)) return;
  PostMessageW(hDlg, WM_COMMAND, MAKELONG(IDCANCEL, 0), reinterpret_cast<LPARAM>(cancel));
}

LRESULT defaultDialog(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      closeAsCancel(hDlg);
      return 0;
    case DM_GETDEFID:
      return getDefId(hDlg);
    case DM_SETDEFID:
      return setDefId(hDlg, wParam);
    case WM_SETFOCUS:
      restoreFocus(hDlg);
      return 0;
    case WM_NEXTDLGCTL:
      if (LOWORD(lParam) && wParam) SetFocus(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return 0;
    default:
      return DefWindowProcW(hDlg, message, wParam, lParam);
  }
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return guarded<LRESULT>(0, [&]() -> LRESULT {
    LONG_PTR proc = 0;
    // A missing slot has two causes: a dead handle is an error, while a live window without dialog
    // slots gets plain default processing.
    if (!readSlot(hDlg, DWLP_DLGPROC, proc)) {
      if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      return DefWindowProcW(hDlg, Msg, wParam, lParam);
    }
    // Cleared before each call, so a DLGPROC that answers TRUE without setting a result yields 0
    // and not the value left by an earlier message.
    writeSlot(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR answer = proc ? reinterpret_cast<DLGPROC>(proc)(hDlg, Msg, wParam, lParam) : FALSE;
    // The DLGPROC may have destroyed the dialog. Its slots are gone then, so only an answer that
    // is itself the result can still be returned.
    if (!IsWindow(hDlg)) return answersDirectly(Msg) ? answer : 0;
    if (answer) {
      if (answersDirectly(Msg)) return answer;
      LONG_PTR result = 0;
      readSlot(hDlg, DWLP_MSGRESULT, result);
      return result;
    }
    // Reached when the DLGPROC answers FALSE or none is set yet, also for the messages whose
    // answer counts directly.
    return defaultDialog(hDlg, Msg, wParam, lParam);
  });
}
