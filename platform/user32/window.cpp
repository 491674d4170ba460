// Window objects: CreateWindowExW and DestroyWindow with their messages in
// Windows' order, IsWindow, GetDesktopWindow, GetParent and GetAncestor.
#include "kernel32/loader.h"
#include "user32/class.h"
#include "user32/windowstate.h"

namespace platform::user32 {

namespace {

struct Relations {
  HWND parent = nullptr;
  HWND owner = nullptr;
};

// The window a top-level window's owner stands for: the root of hWndParent.
HWND rootOf(WindowState& state, HWND handle) {
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  while (window && window->isChild() && window->parent != state.desktop) {
    std::shared_ptr<Window> parent = findWindow(state, window->parent, false);
    if (!parent) break;
    window = parent;
  }
  return window ? window->handle : nullptr;
}

// Parent and owner of a window to be made; false with the last error set.
bool relationsOf(WindowState& state, DWORD style, HWND hWndParent, HMENU hMenu, Relations& out) {
  if (hWndParent && !findWindow(state, hWndParent)) return false;
  if (style & WS_CHILD) {
    if (!hWndParent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return false;
    }
    out.parent = hWndParent;
    return true;
  }
  if (hMenu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  out.parent = state.desktop;
  if (hWndParent && hWndParent != state.desktop) out.owner = rootOf(state, hWndParent);
  return true;
}

// CW_USEDEFAULT places and sizes a window at 0.
RECT rectOf(const CREATESTRUCTW& cs) {
  auto given = [](int value) { return value == CW_USEDEFAULT ? 0 : value; };
  LONG x = given(cs.x), y = given(cs.y);
  return {x, y, x + given(cs.cx), y + given(cs.cy)};
}

std::shared_ptr<Window> makeWindow(WindowState& state, const std::shared_ptr<WindowClass>& cls,
                                   const CREATESTRUCTW& cs, const Relations& relations) {
  auto window = std::make_shared<Window>();
  window->handle = newHandle();
  window->cls = cls;
  window->parent = relations.parent;
  window->owner = relations.owner;
  window->style = static_cast<DWORD>(cs.style);
  window->exStyle = cs.dwExStyle;
  window->instance = cs.hInstance;
  window->proc = cls->proc;
  window->id = (cs.style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(cs.hMenu) : 0;
  window->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
  window->thread = std::this_thread::get_id();
  window->rect = rectOf(cs);
  ++cls->windows;
  if (std::shared_ptr<Window> parent = findWindow(state, relations.parent, false))
    parent->children.push_back(window->handle);
  state.windows.emplace(window->handle, window);
  return window;
}

// The handle's last step: unlinked, its properties and posted messages gone.
void release(HWND handle) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  if (!window) return;
  window->life = Life::Gone;
  window->props.clear();
  --window->cls->windows;
  if (std::shared_ptr<Window> parent = findWindow(state, window->parent, false)) std::erase(parent->children, handle);
  for (auto& [other, record] : state.windows)
    if (record->owner == handle) record->owner = nullptr;
  flushPosted(state, handle);
  forgetFocus(state, handle);
  state.windows.erase(handle);
}

// Up the chain of parents while the window is a child that notifies.
void notifyParents(HWND handle, WORD event) {
  HWND current = handle;
  LONG_PTR id = 0;
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, handle, false);
    if (!window) return;
    id = window->id;
  }
  for (;;) {
    HWND parent = nullptr;
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<Window> window = findWindow(state, current, false);
      if (!window || !window->isChild() || (window->exStyle & WS_EX_NOPARENTNOTIFY)) return;
      if (window->parent == state.desktop) return;
      parent = window->parent;
    }
    SendMessageW(parent, WM_PARENTNOTIFY, MAKELONG(event, static_cast<WORD>(id)), reinterpret_cast<LPARAM>(handle));
    current = parent;
  }
}

std::vector<HWND> snapshot(HWND handle, bool owned) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::vector<HWND> list;
  if (owned) {
    for (auto& [other, record] : state.windows)
      if (record->owner == handle && record->life == Life::Alive) list.push_back(other);
  } else if (std::shared_ptr<Window> window = findWindow(state, handle, false)) {
    list = window->children;
  }
  return list;
}

// False when the window is already on its way out.
bool startDestroying(HWND handle) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, handle, false);
  if (!window || window->life != Life::Alive) return false;
  window->life = Life::Destroying;
  return true;
}

void destroyTree(HWND handle, bool notify) {
  if (notify) notifyParents(handle, WM_DESTROY);
  if (!startDestroying(handle)) return;
  for (HWND owned : snapshot(handle, true)) destroyTree(owned, false);
  SendMessageW(handle, WM_DESTROY, 0, 0);
  for (HWND child : snapshot(handle, false)) destroyTree(child, false);
  SendMessageW(handle, WM_NCDESTROY, 0, 0);
  release(handle);
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                                       int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    CREATESTRUCTW cs = {lpParam, hInstance, hMenu,  hWndParent, nHeight,       nWidth,
                        Y,       X,         static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    HWND handle = nullptr;
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<WindowClass> cls = findClass(state, lpClassName, hInstance);
      if (!cls || cls->atom == kDesktopAtom) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
      }
      Relations relations;
      if (!relationsOf(state, dwStyle, hWndParent, hMenu, relations)) return nullptr;
      handle = makeWindow(state, cls, cs, relations)->handle;
    }
    if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
      startDestroying(handle);
      SendMessageW(handle, WM_NCDESTROY, 0, 0);
      release(handle);
      return nullptr;
    }
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
      destroyTree(handle, false);
      return nullptr;
    }
    notifyParents(handle, WM_CREATE);
    if (!IsWindow(handle)) return nullptr;
    if (dwStyle & WS_VISIBLE) invalidateShown(handle);
    return handle;
  });
}

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<Window> window = findWindow(state, hWnd);
      if (!window) return FALSE;
      if (hWnd == state.desktop || window->thread != std::this_thread::get_id()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      if (window->life != Life::Alive) return TRUE;
    }
    destroyTree(hWnd, true);
    return TRUE;
  });
}

extern "C" BOOL WINAPI IsWindow(HWND hWnd) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    return findWindow(state, hWnd, false) ? TRUE : FALSE;
  });
}

extern "C" HWND WINAPI GetDesktopWindow(void) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    return state.desktop;
  });
}

extern "C" HWND WINAPI GetParent(HWND hWnd) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window || hWnd == state.desktop) return nullptr;
    if (window->isChild()) return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
  });
}

extern "C" HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hwnd);
    if (!window || hwnd == state.desktop) return nullptr;
    switch (gaFlags) {
      case GA_PARENT:
        return window->parent;
      case GA_ROOT:
        return rootOf(state, hwnd);
      case GA_ROOTOWNER: {
        HWND current = hwnd;
        for (HWND up; (up = GetParent(current)) != nullptr;) current = up;
        return current;
      }
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
  });
}
