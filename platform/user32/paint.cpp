// Painting: update areas (one rectangle and an erase mark a window),
// InvalidateRect, ValidateRect, RedrawWindow, UpdateWindow, GetUpdateRect,
// BeginPaint/EndPaint through gdi32's window DCs, and the WM_PAINT the
// queue gives once its posted messages are gone.
#include "kernel32/loader.h"
#include "user32/windowdc.h"
#include "user32/windowstate.h"

#include <algorithm>

namespace platform::user32 {

namespace {

// One provider shared by all threads and built on first use. Until setWindowDcProvider fills it,
// BeginPaint and EndPaint test its functions before calling them.
WindowDcProvider& installedProvider() {
  static WindowDcProvider provider;
  return provider;
}

// Reversed edges count as empty too. The intersection of 0..10 and 20..30 comes out with left 20
// and right 10, and this is how two areas that do not meet are recognised.
bool empty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

RECT intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Gives the bounding rectangle, not the exact union: {0,0,10,10} and {20,20,30,30} make
// {0,0,30,30}. An update area can therefore cover places that were never invalidated.
RECT unite(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The client area is the window's whole rectangle moved to the origin, with nothing taken off for
// a frame: 10..110 becomes 0..100.
RECT clientOf(const Window& window) {
  return {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// RDW_ALLCHILDREN wins over the other two conditions. Without it, either RDW_NOCHILDREN or the
// window's own WS_CLIPCHILDREN style keeps the mark from its children.
bool reachesChildren(const Window& window, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  return !(flags & RDW_NOCHILDREN) && !(window.style & WS_CLIPCHILDREN);
}

// Climbs the parents while the window is a child and stops at the first top-level window, so a
// hidden parent hides its children but a hidden owner does not count.
bool shownUp(WindowState& state, HWND handle) {
  for (std::shared_ptr<Window> window = findWindow(state, handle, false); window && window->handle != state.desktop;
       window = findWindow(state, window->parent, false)) {
    if (!(window->style & WS_VISIBLE)) return false;
    if (!window->isChild()) break;
  }
  return true;
}

// The area (client coordinates; null: all) marked on the window and, as the
// flags say, on the children it overlaps; lock held.
void markInvalid(WindowState& state, Window& window, const RECT* area, bool erase, UINT flags) {
  // Returning here also ends the descent, so the children of a hidden or dying window are not
  // marked through it.
  if (!(window.style & WS_VISIBLE) || window.life != Life::Alive) return;
  RECT part = area ? intersect(*area, clientOf(window)) : clientOf(window);
  if (empty(part)) return;
  // The old rectangle is joined only while invalid is set, because markValid leaves the previous
  // rectangle in place and it would otherwise grow the new area.
  window.update = window.invalid ? unite(window.update, part) : part;
  window.invalid = true;
  // A wish to erase is kept until the window is erased or validated; a later invalidation without
  // erase does not cancel it.
  window.erase = window.erase || erase;
  if (!reachesChildren(window, flags)) return;
  for (HWND handle : window.children) {
    std::shared_ptr<Window> child = findWindow(state, handle, false);
    if (!child) continue;
    // Moves the area into the child's own coordinates. An area {0,0,50,50} becomes {-20,-30,30,20}
    // for a child at (20,30), and the call below cuts it to the child's client area and drops it
    // if nothing is left.
    RECT inChild = {part.left - child->rect.left, part.top - child->rect.top, part.right - child->rect.left,
                    part.bottom - child->rect.top};
    markInvalid(state, *child, &inChild, erase, flags);
  }
}

// Clears only the two marks and leaves the rectangle as it was, so update has a meaning only while
// invalid is set.
void markValid(WindowState& state, Window& window, UINT flags) {
  window.invalid = false;
  window.erase = false;
  if (!(flags & RDW_ALLCHILDREN)) return;
  for (HWND handle : window.children)
    if (std::shared_ptr<Window> child = findWindow(state, handle, false)) markValid(state, *child, flags);
}

// The first window of the subtree, parents first, that waits for WM_PAINT; lock held.
HWND firstInvalid(WindowState& state, const Window& window, std::thread::id thread) {
  // A hidden window hides its whole subtree from the search. The desktop is exempt, since the
  // search starts there and must reach the top-level windows.
  if (!(window.style & WS_VISIBLE) && window.handle != state.desktop) return nullptr;
  // A window of another thread is passed over, but its children are still searched, as they may
  // belong to the calling thread.
  if (window.invalid && window.thread == thread && window.life == Life::Alive) return window.handle;
  for (HWND handle : window.children) {
    std::shared_ptr<Window> child = findWindow(state, handle, false);
    if (!child) continue;
    if (HWND found = firstInvalid(state, *child, thread)) return found;
  }
  return nullptr;
}

bool invalidate(HWND hWnd, const RECT* area, bool erase, UINT flags) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return false;
  // A window that is hidden, itself or through a parent, takes no mark, yet the call succeeds:
  // false is kept for a bad handle.
  if (shownUp(state, hWnd)) markInvalid(state, *window, area, erase, flags);
  return true;
}

bool isInvalid(HWND hWnd) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  return window && window->invalid;
}

// The window and its descendants that wait, parents first.
std::vector<HWND> invalidSubtree(HWND hWnd) {
  std::vector<HWND> list;
  WindowState& state = windowState();
  Lock lock(state.lock);
  // Children go to the front of the pending list, which gives a walk in depth: A with children B
  // and C, and D inside B, comes out as A, B, D, C. Handles are returned because the lock ends
  // here and windows may die before the caller reaches them.
  std::vector<HWND> pending = {hWnd};
  while (!pending.empty()) {
    HWND next = pending.front();
    pending.erase(pending.begin());
    std::shared_ptr<Window> window = findWindow(state, next, false);
    if (!window) continue;
    if (window->invalid) list.push_back(next);
    pending.insert(pending.begin(), window->children.begin(), window->children.end());
  }
  return list;
}

}  // namespace

void setWindowDcProvider(const WindowDcProvider& provider) { installedProvider() = provider; }
const WindowDcProvider& windowDcProvider() { return installedProvider(); }

// A window that has just appeared needs its background and all its descendants drawn anew,
// whatever its WS_CLIPCHILDREN style.
void invalidateShown(HWND hWnd) { invalidate(hWnd, nullptr, true, RDW_ALLCHILDREN); }

// Takes no lock itself, so the caller must hold the state's lock. A filter names exactly one
// window, and its children are not considered; without one, the search runs down from the desktop.
HWND nextToPaint(WindowState& state, HWND filter) {
  std::thread::id thread = std::this_thread::get_id();
  if (filter) {
    std::shared_ptr<Window> window = findWindow(state, filter, false);
    return window && window->invalid && window->thread == thread && shownUp(state, filter) ? filter : nullptr;
  }
  std::shared_ptr<Window> desktop = findWindow(state, state.desktop, false);
  return desktop ? firstInvalid(state, *desktop, thread) : nullptr;
}

// Clears the window after its WM_PAINT even if its procedure never called BeginPaint; otherwise
// the same window would be found again at once. Its children keep their marks and wait for their
// own turn.
void validateAfterPaint(HWND hWnd) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  if (std::shared_ptr<Window> window = findWindow(state, hWnd, false)) markValid(state, *window, 0);
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    // A null window stands for the desktop and everything on it, always with an erase, whatever
    // bErase says.
    if (!hWnd) return invalidate(GetDesktopWindow(), lpRect, true, RDW_ALLCHILDREN) ? TRUE : FALSE;
    return invalidate(hWnd, lpRect, bErase != FALSE, 0) ? TRUE : FALSE;
  });
}

extern "C" BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return FALSE;
    // One rectangle cannot hold what remains after a part is cut out, so validation works only
    // when it covers the whole area. With {0,0,100,100} waiting, validating {0,0,50,100} leaves
    // all of it waiting.
    bool covers = !lpRect || (lpRect->left <= window->update.left && lpRect->top <= window->update.top &&
                              lpRect->right >= window->update.right && lpRect->bottom >= window->update.bottom);
    if (covers) markValid(state, *window, 0);
    return TRUE;
  });
}

extern "C" BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HGDIOBJ hrgnUpdate, UINT flags) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    HWND target = hWnd ? hWnd : GetDesktopWindow();
    // The shape of a region is not read: any region widens the area to the whole client area.
    const RECT* area = hrgnUpdate ? nullptr : lprcUpdate;
    if (flags & RDW_INVALIDATE) {
      // RDW_NOERASE wins when both erase flags are given. RDW_INVALIDATE likewise wins over
      // RDW_VALIDATE, by the order of the branches.
      if (!invalidate(target, area, (flags & RDW_ERASE) && !(flags & RDW_NOERASE), flags)) return FALSE;
    } else if (flags & RDW_VALIDATE) {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<Window> window = findWindow(state, target);
      if (!window) return FALSE;
      markValid(state, *window, flags);
    } else if (!IsWindow(target)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Comes last, so that the areas marked by this very call are painted by it too.
    if (flags & RDW_UPDATENOW) UpdateWindow(target);
    return TRUE;
  });
}

extern "C" BOOL WINAPI UpdateWindow(HWND hWnd) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The list is fixed before the first paint, but each paint runs a window procedure that may
    // validate or destroy a later window; hence the new test before each message. No lock is held
    // in this loop while the messages are sent.
    for (HWND window : invalidSubtree(hWnd)) {
      if (!isInvalid(window)) continue;
      SendMessageW(window, WM_PAINT, 0, 0);
      validateAfterPaint(window);
    }
    return TRUE;
  });
}

extern "C" BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    bool erase = false;
    RECT update = {};
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<Window> window = findWindow(state, hWnd);
      if (!window) return FALSE;
      // The stored rectangle may be stale on a valid window, so it is copied only while invalid is
      // set; otherwise the empty one gives FALSE.
      if (window->invalid) update = window->update;
      erase = window->invalid && window->erase;
    }
    if (lpRect) *lpRect = update;
    if (bErase && erase) {
      SendMessageW(hWnd, WM_ERASEBKGND, 0, 0);
      WindowState& state = windowState();
      Lock lock(state.lock);
      // The window is looked up again because its procedure has just run and may have destroyed
      // it. Clearing the mark keeps a following BeginPaint from erasing a second time.
      if (std::shared_ptr<Window> window = findWindow(state, hWnd, false)) window->erase = false;
    }
    return empty(update) ? FALSE : TRUE;
  });
}

extern "C" HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  return guarded<HDC>(nullptr, [&]() -> HDC {
    if (!lpPaint) return nullptr;
    bool erase = false;
    RECT update = {};
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<Window> window = findWindow(state, hWnd);
      if (!window) return nullptr;
      if (window->invalid) update = window->update;
      erase = window->invalid && window->erase;
      // The marks are cleared only after the area and the erase wish have been copied out, as both
      // are still needed below.
      markValid(state, *window, 0);
    }
    *lpPaint = {};
    const WindowDcProvider& provider = windowDcProvider();
    // Without an acquire function the DC is null, but rcPaint and fErase are still filled in.
    lpPaint->hdc = provider.acquire ? provider.acquire(hWnd, update) : nullptr;
    lpPaint->rcPaint = update;
    // The DC must exist before this message, which carries it. fErase ends up true only when an
    // erase was due and the procedure answered 0, which leaves the background to the painter.
    lpPaint->fErase = erase && !SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0);
    return lpPaint->hdc;
  });
}

extern "C" BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    const WindowDcProvider& provider = windowDcProvider();
    // Only the DC is given back here; the update area was already cleared by BeginPaint.
    if (lpPaint && lpPaint->hdc && provider.release) provider.release(hWnd, lpPaint->hdc);
    return TRUE;
  });
}
