// Sent messages: SendMessageW, CallWindowProcW, DefWindowProcW and the
// window text calls that go through WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

#include <algorithm>

namespace platform::user32 {

namespace {

// A dialog item's title may be a resource ordinal (0xFFFF, id): no text.
std::u16string titleOf(LPCWSTR name) {
  // The order of the tests matters: a null pointer or a resource number must be ruled out before
  // name[0] is read, as neither is the address of a string.
  if (!name || IS_INTRESOURCE(name) || name[0] == 0xFFFF) return {};
  return name;
}

// Writes the text straight into the window's record and sends no message, so WM_SETTEXT can end
// here without coming round again. False means that the handle names no window.
bool storeText(HWND hWnd, std::u16string text) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return false;
  window->text = std::move(text);
  return true;
}

// The capacity counts the terminator, as WM_GETTEXT has it: a text of 5 characters with a capacity
// of 4 gives 3 characters and a null, and the answer is 3. The test for a capacity of 0 keeps
// capacity - 1 from wrapping round.
LRESULT copyText(HWND hWnd, WPARAM capacity, LPWSTR buffer) {
  if (!buffer || capacity == 0) return 0;
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return 0;
  size_t count = std::min(window->text.size(), static_cast<size_t>(capacity - 1));
  std::copy_n(window->text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

LRESULT textLength(HWND hWnd) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

// Help requests a window leaves go to its parent (a child's) or owner (a
// top-level window's); context-menu requests to a child's parent only.
LRESULT passUp(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The lock covers only the lookup. The message is sent after the inner block has ended, so the
  // next window's procedure is not run under the lock taken here. If that procedure hands the
  // message to DefWindowProcW, the climb goes on by one more window.
  HWND next = nullptr;
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd, false);
    if (!window) return 0;
    next = window->isChild() ? window->parent : (message == WM_HELP ? window->owner : nullptr);
    // The desktop ends the climb: a request that would reach it is dropped with the answer 0.
    if (next == state.desktop) next = nullptr;
  }
  return next ? SendMessageW(next, message, wParam, lParam) : 0;
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return guarded<LRESULT>(0, [&]() -> LRESULT { return callWindow(hWnd, Msg, wParam, lParam); });
}

extern "C" LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                          LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

extern "C" LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return guarded<LRESULT>(0, [&]() -> LRESULT {
    switch (Msg) {
      case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // FALSE comes back only when the window is not found; a missing title just stores an empty
        // text.
        return storeText(hWnd, titleOf(cs ? cs->lpszName : nullptr)) ? TRUE : FALSE;
      }
      case WM_SETTEXT:
        return storeText(hWnd, titleOf(reinterpret_cast<LPCWSTR>(lParam))) ? TRUE : FALSE;
      case WM_GETTEXT:
        return copyText(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
      case WM_GETTEXTLENGTH:
        return textLength(hWnd);
      case WM_CLOSE:
        // Reached only when the window's procedure passes WM_CLOSE on, so a window can refuse to
        // close by handling the message itself.
        DestroyWindow(hWnd);
        return 0;
      case WM_WINDOWPOSCHANGED:
        if (lParam) announcePlace(hWnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
      case WM_HELP:
      case WM_CONTEXTMENU:
        return passUp(hWnd, Msg, wParam, lParam);
      case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but BeginPaint clears the window's update mark and gives the pending
        // erase its WM_ERASEBKGND. The pair must stay together so that a DC acquired by the first
        // is released by the second.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
      }
      case WM_SYSCOMMAND:
        // The low four bits of the command are not part of its identity and are masked off, so
        // 0xF063 still counts as SC_CLOSE (0xF060). The close is sent as WM_CLOSE to let the
        // window's procedure decide.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
        return 0;
      default:
        return 0;
    }
  });
}

extern "C" int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  return guarded<int>(0, [&]() -> int {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (!lpString || nMaxCount <= 0) return 0;
    // The buffer starts as an empty string in case the window's procedure answers WM_GETTEXT
    // without writing to it.
    lpString[0] = 0;
    LRESULT copied = SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString));
    // The answer comes from a window procedure and may be any number. For a buffer of 8 an answer
    // of 20 becomes 7 and -1 becomes 0, so the terminator is written inside the buffer.
    copied = std::clamp<LRESULT>(copied, 0, nMaxCount - 1);
    lpString[copied] = 0;
    return static_cast<int>(copied);
  });
}

extern "C" int WINAPI GetWindowTextLengthW(HWND hWnd) {
  return guarded<int>(0, [&]() -> int {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // Asking by message, not from the stored text, lets a window that handles WM_GETTEXTLENGTH
    // give its own length.
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
  });
}

extern "C" BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
  });
}
