// Window classes: RegisterClassExW, UnregisterClassW, GetClassNameW, and the
// lookup CreateWindowExW makes.
#include "user32/class.h"

#include "kernel32/loader.h"

#include <algorithm>

namespace platform::user32 {

namespace {

constexpr size_t kMaxClassName = 256;

bool matches(const WindowClass& cls, LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return cls.atom == LOWORD(name);
  return sameName(cls.name, name);
}

bool validRecord(const WNDCLASSEXW* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0)
    return false;
  if (!wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) return false;
  size_t length = std::char_traits<char16_t>::length(wc->lpszClassName);
  return length > 0 && length <= kMaxClassName;
}

}  // namespace

std::shared_ptr<WindowClass> findClass(WindowState& state, LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  for (bool wantGlobal : {false, true}) {
    for (auto& cls : state.classes) {
      if (cls->system || !matches(*cls, name)) continue;
      bool global = (cls->style & CS_GLOBALCLASS) != 0;
      if (global == wantGlobal && (global || cls->instance == instance)) return cls;
    }
  }
  for (auto& cls : state.classes)
    if (cls->system && matches(*cls, name)) return cls;
  return nullptr;
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
  return guarded<ATOM>(0, [&]() -> ATOM {
    if (!validRecord(lpwcx)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    WindowState& state = windowState();
    Lock lock(state.lock);
    bool global = (lpwcx->style & CS_GLOBALCLASS) != 0;
    for (auto& cls : state.classes) {
      if (cls->system || !sameName(cls->name, lpwcx->lpszClassName)) continue;
      bool otherGlobal = (cls->style & CS_GLOBALCLASS) != 0;
      if ((global && otherGlobal) || (!global && !otherGlobal && cls->instance == lpwcx->hInstance)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
      }
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = lpwcx->lpszClassName;
    cls->atom = state.nextAtom++;
    cls->style = lpwcx->style;
    cls->proc = lpwcx->lpfnWndProc;
    cls->cbWndExtra = lpwcx->cbWndExtra;
    cls->instance = lpwcx->hInstance;
    state.classes.push_back(cls);
    return cls->atom;
  });
}

extern "C" BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<WindowClass> cls = findClass(state, lpClassName, hInstance);
    if (!cls || cls->system) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return FALSE;
    }
    if (cls->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    std::erase(state.classes, cls);
    return TRUE;
  });
}

extern "C" int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  return guarded<int>(0, [&]() -> int {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return 0;
    if (!lpClassName || nMaxCount <= 0) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    const std::u16string& name = window->cls->name;
    size_t count = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
    std::copy_n(name.begin(), count, lpClassName);
    lpClassName[count] = 0;
    return static_cast<int>(count);
  });
}
