// Window longs: GetWindowLongPtrW/SetWindowLongPtrW and the 32-bit forms, the
// GWL_*/GWLP_* values and the extra bytes (the dialog slots among them).
#include "kernel32/loader.h"
#include "user32/windowstate.h"

#include <cstring>

namespace platform::user32 {

namespace {

bool isPointerIndex(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

// The extra bytes [index, index + size) of the window, or null (ERROR_INVALID_INDEX).
BYTE* extraBytes(Window& window, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > window.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
  }
  return window.extra.data() + index;
}

bool readLong(WindowState& state, Window& window, int index, size_t size, LONG_PTR& out) {
  switch (index) {
    case GWLP_WNDPROC:
      out = reinterpret_cast<LONG_PTR>(window.proc);
      return true;
    case GWLP_HINSTANCE:
      out = reinterpret_cast<LONG_PTR>(window.instance);
      return true;
    case GWLP_HWNDPARENT:
      out = reinterpret_cast<LONG_PTR>(window.isChild() ? window.parent : window.owner);
      if (window.parent == nullptr || out == reinterpret_cast<LONG_PTR>(state.desktop)) out = 0;
      return true;
    case GWLP_ID:
      out = window.id;
      return true;
    case GWL_STYLE:
      out = static_cast<LONG>(window.style);
      return true;
    case GWL_EXSTYLE:
      out = static_cast<LONG>(window.exStyle);
      return true;
    case GWLP_USERDATA:
      out = window.userData;
      return true;
    default:
      break;
  }
  const BYTE* bytes = extraBytes(window, index, size);
  if (!bytes) return false;
  if (size == sizeof(LONG)) {
    LONG value = 0;
    std::memcpy(&value, bytes, sizeof value);
    out = value;
  } else {
    std::memcpy(&out, bytes, sizeof out);
  }
  return true;
}

LONG_PTR getLong(HWND hWnd, int nIndex, size_t size) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return 0;
  if (size == sizeof(LONG) && isPointerIndex(nIndex)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR value = 0;
  return readLong(state, *window, nIndex, size, value) ? value : 0;
}

// WM_STYLECHANGING may change the new style; the answer is the old one.
LONG_PTR setStyle(HWND hWnd, int nIndex, DWORD newStyle) {
  STYLESTRUCT change = {};
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return 0;
    change.styleOld = nIndex == GWL_STYLE ? window->style : window->exStyle;
  }
  change.styleNew = newStyle;
  SendMessageW(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return 0;
    (nIndex == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
  }
  SendMessageW(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG>(change.styleOld);
}

// The owner of a top-level window; a child keeps its parent.
bool setOwner(WindowState& state, Window& window, LONG_PTR value) {
  HWND owner = reinterpret_cast<HWND>(value);
  if (window.isChild()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (owner && !findWindow(state, owner)) return false;
  window.owner = owner == state.desktop ? nullptr : owner;
  return true;
}

bool writeLong(WindowState& state, Window& window, int index, size_t size, LONG_PTR value) {
  switch (index) {
    case GWLP_WNDPROC:
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      window.proc = reinterpret_cast<WNDPROC>(value);
      return true;
    case GWLP_HINSTANCE:
      window.instance = reinterpret_cast<HINSTANCE>(value);
      return true;
    case GWLP_HWNDPARENT:
      return setOwner(state, window, value);
    case GWLP_ID:
      window.id = value;
      return true;
    case GWLP_USERDATA:
      window.userData = value;
      return true;
    default:
      break;
  }
  BYTE* bytes = extraBytes(window, index, size);
  if (!bytes) return false;
  if (size == sizeof(LONG)) {
    LONG narrow = static_cast<LONG>(value);
    std::memcpy(bytes, &narrow, sizeof narrow);
  } else {
    std::memcpy(bytes, &value, sizeof value);
  }
  return true;
}

LONG_PTR setLong(HWND hWnd, int nIndex, size_t size, LONG_PTR value) {
  if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) {
    if (hWnd == GetDesktopWindow()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return setStyle(hWnd, nIndex, static_cast<DWORD>(value));
  }
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return 0;
  if (hWnd == state.desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (size == sizeof(LONG) && isPointerIndex(nIndex)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR previous = 0;
  if (!readLong(state, *window, nIndex, size, previous)) return 0;
  return writeLong(state, *window, nIndex, size, value) ? previous : 0;
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  return guarded<LONG_PTR>(0, [&] { return getLong(hWnd, nIndex, sizeof(LONG_PTR)); });
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return guarded<LONG_PTR>(0, [&] { return setLong(hWnd, nIndex, sizeof(LONG_PTR), dwNewLong); });
}

extern "C" LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  return guarded<LONG>(0, [&] { return static_cast<LONG>(getLong(hWnd, nIndex, sizeof(LONG))); });
}

extern "C" LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return guarded<LONG>(0, [&] { return static_cast<LONG>(setLong(hWnd, nIndex, sizeof(LONG), dwNewLong)); });
}
