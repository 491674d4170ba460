// Keyboard focus and the window states that take it away: SetFocus,
// GetFocus, GetActiveWindow, EnableWindow, ShowWindow and their queries.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

namespace platform::user32 {

namespace {

ThreadQueue& threadState(WindowState& state) { return state.queues[std::this_thread::get_id()]; }

// True when the window or one of its ancestors has the style; lock held.
bool anyUp(WindowState& state, HWND handle, DWORD style, bool present) {
  for (std::shared_ptr<Window> window = findWindow(state, handle, false); window && window->handle != state.desktop;
       window = findWindow(state, window->parent, false)) {
    if (((window->style & style) != 0) == present) return true;
    if (!window->isChild()) break;
  }
  return false;
}

HWND topOf(WindowState& state, HWND handle) {
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  while (window && window->isChild()) {
    std::shared_ptr<Window> parent = findWindow(state, window->parent, false);
    if (!parent || parent->handle == state.desktop) break;
    window = parent;
  }
  return window ? window->handle : nullptr;
}

bool isWithin(WindowState& state, HWND ancestor, HWND handle) {
  for (std::shared_ptr<Window> window = findWindow(state, handle, false); window;
       window = findWindow(state, window->parent, false)) {
    if (window->handle == ancestor) return true;
  }
  return false;
}

// The window whose focus moves away when `handle` is disabled or hidden:
// the focus when it is the window or one of its descendants.
bool holdsFocus(HWND handle) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  HWND focus = threadState(state).focus;
  return focus && isWithin(state, handle, focus);
}

// Sets the style bits; the previous ones.
DWORD changeStyle(HWND handle, DWORD bits, bool set) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  if (!window) return 0;
  DWORD before = window->style;
  window->style = set ? (before | bits) : (before & ~bits);
  return before;
}

HWND parentForFocus(HWND handle) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  return window && window->isChild() && window->parent != state.desktop ? window->parent : nullptr;
}

// Each dialog above the new focus gives it back when it gets the focus again.
void rememberFocus(WindowState& state, HWND handle) {
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  while (window && window->isChild()) {
    std::shared_ptr<Window> parent = findWindow(state, window->parent, false);
    if (parent && parent->dialog) parent->dialog->lastFocus = handle;
    window = parent;
  }
}

}  // namespace

// A window that lost its handle holds no focus; lock held.
void forgetFocus(WindowState& state, HWND handle) {
  for (auto& [thread, queue] : state.queues) {
    if (queue.focus == handle) queue.focus = nullptr;
    if (queue.active == handle) queue.active = nullptr;
  }
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" HWND WINAPI GetFocus(void) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    return threadState(state).focus;
  });
}

extern "C" HWND WINAPI GetActiveWindow(void) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    return threadState(state).active;
  });
}

extern "C" HWND WINAPI SetFocus(HWND hWnd) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    HWND previous = nullptr;
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      if (hWnd && !findWindow(state, hWnd)) return nullptr;
      if (hWnd && (hWnd == state.desktop || anyUp(state, hWnd, WS_DISABLED, true))) return nullptr;
      ThreadQueue& queue = threadState(state);
      previous = queue.focus;
      if (previous == hWnd) return previous;
      queue.focus = hWnd;
      if (hWnd) queue.active = topOf(state, hWnd);
      rememberFocus(state, hWnd);
    }
    if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && GetFocus() == hWnd) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
  });
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
  });
}

extern "C" BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    DWORD before = changeStyle(hWnd, WS_DISABLED, !bEnable);
    bool wasDisabled = (before & WS_DISABLED) != 0;
    if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
    if (!bEnable && holdsFocus(hWnd)) SetFocus(nullptr);
    SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
  });
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hWnd) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd, false);
    if (!window) return FALSE;
    return anyUp(state, hWnd, WS_VISIBLE, false) ? FALSE : TRUE;
  });
}

extern "C" BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    bool show = nCmdShow != SW_HIDE;
    bool wasVisible = (GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (wasVisible == show) return wasVisible ? TRUE : FALSE;
    SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    changeStyle(hWnd, WS_VISIBLE, show);
    if (show) invalidateShown(hWnd);
    if (!show && holdsFocus(hWnd)) SetFocus(parentForFocus(hWnd));
    return wasVisible ? TRUE : FALSE;
  });
}

extern "C" BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd, false);
    while (window && window->isChild()) {
      if (window->parent == hWndParent) return TRUE;
      window = findWindow(state, window->parent, false);
    }
    return FALSE;
  });
}
