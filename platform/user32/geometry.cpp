// Window geometry: rectangles, point mapping, hit testing of children and
// SetWindowPos/MoveWindow with their messages, GetWindowInfo.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

namespace platform::user32 {

namespace {

struct Place {
  RECT rect = {};     // in the parent's client coordinates
  POINT origin = {};  // the client area's screen position
};

bool placeOf(HWND hWnd, Place& out) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd);
  if (!window) return false;
  out.rect = window->rect;
  out.origin = screenOrigin(state, hWnd);
  return true;
}

LONG width(const RECT& rc) { return rc.right - rc.left; }
LONG height(const RECT& rc) { return rc.bottom - rc.top; }

bool originOf(HWND hWnd, POINT& out) {
  if (!hWnd) {
    out = {0, 0};
    return true;
  }
  Place place;
  if (!placeOf(hWnd, place)) return false;
  out = place.origin;
  return true;
}

bool skipped(const Window& window, UINT flags) {
  if ((flags & CWP_SKIPINVISIBLE) && !(window.style & WS_VISIBLE)) return true;
  if ((flags & CWP_SKIPDISABLED) && (window.style & WS_DISABLED)) return true;
  return (flags & CWP_SKIPTRANSPARENT) && (window.exStyle & 0x20L);  // WS_EX_TRANSPARENT
}

bool holds(const RECT& rc, POINT pt) { return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom; }

// Applies the kept WINDOWPOS; the flags of what did not change added.
UINT apply(HWND hWnd, const WINDOWPOS& pos) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  if (!window) return pos.flags;
  UINT flags = pos.flags;
  RECT rc = window->rect;
  if (!(flags & SWP_NOMOVE)) rc = {pos.x, pos.y, pos.x + width(rc), pos.y + height(rc)};
  if (!(flags & SWP_NOSIZE)) rc = {rc.left, rc.top, rc.left + pos.cx, rc.top + pos.cy};
  if (rc.left == window->rect.left && rc.top == window->rect.top) flags |= SWP_NOMOVE;
  if (width(rc) == width(window->rect) && height(rc) == height(window->rect)) flags |= SWP_NOSIZE;
  window->rect = rc;
  if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
  return flags;
}

}  // namespace

// DefWindowProcW's answer to WM_WINDOWPOSCHANGED.
void announcePlace(HWND hWnd, const WINDOWPOS& pos) {
  Place place;
  if (!placeOf(hWnd, place)) return;
  if (!(pos.flags & SWP_NOMOVE)) SendMessageW(hWnd, WM_MOVE, 0, MAKELONG(place.rect.left, place.rect.top));
  if (!(pos.flags & SWP_NOSIZE))
    SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED, MAKELONG(width(place.rect), height(place.rect)));
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    Place place;
    if (!lpRect || !placeOf(hWnd, place)) return FALSE;
    *lpRect = {place.origin.x, place.origin.y, place.origin.x + width(place.rect), place.origin.y + height(place.rect)};
    return TRUE;
  });
}

extern "C" BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    Place place;
    if (!lpRect || !placeOf(hWnd, place)) return FALSE;
    *lpRect = {0, 0, width(place.rect), height(place.rect)};
    return TRUE;
  });
}

extern "C" BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    POINT origin;
    if (!lpPoint || !hWnd || !originOf(hWnd, origin)) return FALSE;
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
  });
}

extern "C" BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    POINT origin;
    if (!lpPoint || !hWnd || !originOf(hWnd, origin)) return FALSE;
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
  });
}

extern "C" int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  return guarded<int>(0, [&]() -> int {
    POINT from, to;
    if (!originOf(hWndFrom, from) || !originOf(hWndTo, to)) return 0;
    LONG dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
      lpPoints[i].x += dx;
      lpPoints[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
  });
}

extern "C" HWND WINAPI ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT flags) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> parent = findWindow(state, hWndParent);
    if (!parent) return nullptr;
    RECT client = {0, 0, width(parent->rect), height(parent->rect)};
    if (!holds(client, pt)) return nullptr;
    for (HWND child : parent->children) {
      std::shared_ptr<Window> window = findWindow(state, child, false);
      if (window && !skipped(*window, flags) && holds(window->rect, pt)) return child;
    }
    return hWndParent;
  });
}

extern "C" BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    WINDOWPOS pos = {hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    if (!(uFlags & SWP_NOSENDCHANGING)) SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    pos.flags = apply(hWnd, pos);
    SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
  });
}

extern "C" BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, flags);
}

extern "C" BOOL WINAPI GetWindowInfo(HWND hwnd, PWINDOWINFO pwi) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!pwi || pwi->cbSize != sizeof(WINDOWINFO)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!GetWindowRect(hwnd, &pwi->rcWindow)) return FALSE;
    pwi->rcClient = pwi->rcWindow;
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hwnd);
    if (!window) return FALSE;
    pwi->dwStyle = window->style;
    pwi->dwExStyle = window->exStyle;
    pwi->dwWindowStatus = state.queues[std::this_thread::get_id()].active == hwnd ? WS_ACTIVECAPTION : 0;
    pwi->cxWindowBorders = 0;
    pwi->cyWindowBorders = 0;
    pwi->atomWindowType = window->cls->atom;
    pwi->wCreatorVersion = 0x0500;
    return TRUE;
  });
}
