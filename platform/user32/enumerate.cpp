// Walking the window tree: EnumChildWindows, FindWindowExW, GetWindow, and
// the class longs GetClassLongW/GetClassLongPtrW.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

#include <algorithm>

namespace platform::user32 {

namespace {

// The live children of a window (the desktop's for NULL), in creation order.
std::vector<HWND> childrenOf(HWND hWnd) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd ? hWnd : state.desktop, false);
  std::vector<HWND> list;
  if (!window) return list;
  for (HWND child : window->children) {
    std::shared_ptr<Window> record = findWindow(state, child, false);
    if (record && record->life == Life::Alive) list.push_back(child);
  }
  return list;
}

// False when the callback stopped the walk.
bool walk(HWND hWnd, WNDENUMPROC proc, LPARAM lParam) {
  for (HWND child : childrenOf(hWnd)) {
    if (!IsWindow(child)) continue;
    if (!proc(child, lParam)) return false;
    if (!walk(child, proc, lParam)) return false;
  }
  return true;
}

bool classMatches(const Window& window, LPCWSTR name) {
  if (!name) return true;
  if (IS_INTRESOURCE(name)) return window.cls->atom == LOWORD(name);
  return sameName(window.cls->name, name);
}

bool titleMatches(const Window& window, LPCWSTR title) { return !title || sameName(window.text, title); }

HWND sibling(WindowState& state, const Window& window, UINT cmd) {
  std::shared_ptr<Window> parent = findWindow(state, window.parent, false);
  if (!parent || parent->children.empty()) return nullptr;
  const std::vector<HWND>& list = parent->children;
  auto it = std::find(list.begin(), list.end(), window.handle);
  switch (cmd) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return it != list.end() && it + 1 != list.end() ? *(it + 1) : nullptr;
    default:
      return it != list.end() && it != list.begin() ? *(it - 1) : nullptr;
  }
}

bool classLong(HWND hWnd, int nIndex, bool wide, ULONG_PTR& out) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return false;
  switch (nIndex) {
    case GCL_STYLE:
      out = window->cls->style;
      return true;
    case GCL_CBWNDEXTRA:
      out = static_cast<ULONG_PTR>(window->cls->cbWndExtra);
      return true;
    case GCW_ATOM:
      out = window->cls->atom;
      return true;
    case GCLP_WNDPROC:
      if (!wide) break;
      out = reinterpret_cast<ULONG_PTR>(window->cls->proc);
      return true;
    default:
      break;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return false;
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpEnumFunc) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (hWndParent && !IsWindow(hWndParent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    walk(hWndParent, lpEnumFunc, lParam);
    return TRUE;
  });
}

extern "C" HWND WINAPI FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    if (hWndParent && !IsWindow(hWndParent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    std::vector<HWND> list = childrenOf(hWndParent);
    auto it = list.begin();
    if (hWndChildAfter) {
      it = std::find(list.begin(), list.end(), hWndChildAfter);
      if (it == list.end()) return nullptr;
      ++it;
    }
    WindowState& state = windowState();
    Lock lock(state.lock);
    for (; it != list.end(); ++it) {
      std::shared_ptr<Window> window = findWindow(state, *it, false);
      if (window && classMatches(*window, lpszClass) && titleMatches(*window, lpszWindow)) return *it;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  });
}

extern "C" HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return nullptr;
    switch (uCmd) {
      case GW_OWNER:
        return window->owner;
      case GW_CHILD:
        return window->children.empty() ? nullptr : window->children.front();
      case GW_HWNDFIRST:
      case GW_HWNDLAST:
      case GW_HWNDNEXT:
      case GW_HWNDPREV:
        return sibling(state, *window, uCmd);
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
  });
}

extern "C" DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex) {
  return guarded<DWORD>(0, [&]() -> DWORD {
    ULONG_PTR value = 0;
    return classLong(hWnd, nIndex, false, value) ? static_cast<DWORD>(value) : 0;
  });
}

extern "C" ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) {
  return guarded<ULONG_PTR>(0, [&]() -> ULONG_PTR {
    ULONG_PTR value = 0;
    return classLong(hWnd, nIndex, true, value) ? value : 0;
  });
}
