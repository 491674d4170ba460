// Window properties: SetPropW, GetPropW, RemovePropW.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

#include <algorithm>

namespace platform::user32 {

namespace {

// Atom keys and string keys live apart: an entry with an atom never matches a string, nor the
// other way round. IS_INTRESOURCE has to come first, because an atom passed as a key is a small
// number and not a string to read.
bool names(const Property& property, LPCWSTR key) {
  if (IS_INTRESOURCE(key)) return property.atom != 0 && property.atom == LOWORD(key);
  return property.atom == 0 && sameName(property.name, key);
}

// The window's property list entry for key, or its end; key NULL (atom 0)
// names nothing.
std::vector<Property>::iterator entryOf(Window& window, LPCWSTR key) {
  return std::find_if(window.props.begin(), window.props.end(), [key](const Property& p) { return names(p, key); });
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return FALSE;
    // A null key is atom 0, which names nothing, and an empty string is refused as well, so
    // neither can enter the list.
    if (!lpString || (!IS_INTRESOURCE(lpString) && !lpString[0])) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    auto it = entryOf(*window, lpString);
    // A known key has its data replaced in place, which keeps one entry for each key.
    if (it != window->props.end()) {
      it->data = hData;
      return TRUE;
    }
    Property property;
    // Only one of the two fields is filled, as names tells the two kinds of entry apart by whether
    // the atom is 0.
    if (IS_INTRESOURCE(lpString))
      property.atom = LOWORD(lpString);
    else
      property.name = lpString;
    property.data = hData;
    window->props.push_back(std::move(property));
    return TRUE;
  });
}

extern "C" HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString) {
  return guarded<HANDLE>(nullptr, [&]() -> HANDLE {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window || !lpString) return nullptr;
    auto it = entryOf(*window, lpString);
    // A property stored with null data gives the same answer as a missing one.
    return it == window->props.end() ? nullptr : it->data;
  });
}

extern "C" HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString) {
  return guarded<HANDLE>(nullptr, [&]() -> HANDLE {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window || !lpString) return nullptr;
    auto it = entryOf(*window, lpString);
    if (it == window->props.end()) return nullptr;
    // The data is copied before the erase, which makes the iterator invalid. The handle goes back
    // to the caller, and nothing here closes or frees it.
    HANDLE data = it->data;
    window->props.erase(it);
    return data;
  });
}
