// "msctls_trackbar32": a clamped position in [min, max]. Programmatic calls
// notify nobody; a drag or a key scrolls the parent (WM_HSCROLL, WM_VSCROLL
// with TBS_VERT) with the TB_* code and the position, TB_ENDTRACK last.
#include "comctl32/trackbar.h"

#include "comctl32/classes.h"

#include <algorithm>

namespace platform::comctl32 {

namespace {

// Only the two thumb codes carry the position, cut to its low 16 bits; the others send 0 there,
// and the parent reads the position with TBM_GETPOS.
void scrollParent(HWND hWnd, const TrackBar& tb, WORD code) {
  bool vertical = (GetWindowLongPtrW(hWnd, GWL_STYLE) & TBS_VERT) != 0;
  WORD pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(tb.pos) : 0;
  SendMessageW(GetParent(hWnd), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
               reinterpret_cast<LPARAM>(hWnd));
}

// std::clamp needs its low bound not above the high one, so a reversed range collapses to its
// minimum: with min 10 and max 5 the position becomes 10.
void clampPos(TrackBar& tb) { tb.pos = std::clamp(tb.pos, tb.min, std::max(tb.min, tb.max)); }

// The key's code and the position it moves to; false for a key the trackbar ignores.
bool keyMove(const TrackBar& tb, WPARAM key, WORD& code, int& pos) {
  // The position is left unclamped here. From 5 with a page size of 20, VK_PRIOR gives -15, which
  // onKey() then brings back into the range.
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      code = TB_LINEUP, pos = tb.pos - tb.lineSize;
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      code = TB_LINEDOWN, pos = tb.pos + tb.lineSize;
      return true;
    case VK_PRIOR:
      code = TB_PAGEUP, pos = tb.pos - tb.pageSize;
      return true;
    case VK_NEXT:
      code = TB_PAGEDOWN, pos = tb.pos + tb.pageSize;
      return true;
    case VK_HOME:
      code = TB_TOP, pos = tb.min;
      return true;
    case VK_END:
      code = TB_BOTTOM, pos = tb.max;
      return true;
    default:
      return false;
  }
}

LRESULT onKey(HWND hWnd, TrackBar& tb, UINT msg, WPARAM key) {
  WORD code = 0;
  int pos = 0;
  if (!keyMove(tb, key, code, pos)) return 0;
  // A release moves nothing and only closes the scroll that the key press began.
  if (msg == WM_KEYUP) {
    scrollParent(hWnd, tb, TB_ENDTRACK);
    return 0;
  }
  // The new position is stored before the parent hears of it, so a handler that asks with
  // TBM_GETPOS gets the new value. At the end of the range the parent is still told, though the
  // position stays.
  tb.pos = pos;
  clampPos(tb);
  scrollParent(hWnd, tb, code);
  return 0;
}

LRESULT setRange(TrackBar& tb, int min, int max) {
  tb.min = min;
  tb.max = max;
  clampPos(tb);
  return 0;
}

LRESULT exchange(int& field, int value) {
  int old = field;
  field = value;
  return old;
}

LRESULT onMessage(HWND hWnd, TrackBar& tb, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TBM_GETPOS:
      return tb.pos;
    case TBM_GETRANGEMIN:
      return tb.min;
    case TBM_GETRANGEMAX:
      return tb.max;
    case TBM_SETPOS:
      tb.pos = static_cast<int>(lParam);
      clampPos(tb);
      return 0;
    case TBM_SETRANGE:
      // Both halves are signed 16-bit values, so a low word of 0xFFFF is a minimum of -1.
      return setRange(tb, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case TBM_SETRANGEMIN:
      return setRange(tb, static_cast<int>(lParam), tb.max);
    case TBM_SETRANGEMAX:
      return setRange(tb, tb.min, static_cast<int>(lParam));
    case TBM_SETPAGESIZE:
      // The answer is the previous size, which exchange() hands back.
      return exchange(tb.pageSize, static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
      return tb.pageSize;
    case TBM_SETLINESIZE:
      return exchange(tb.lineSize, static_cast<int>(lParam));
    case TBM_GETLINESIZE:
      return tb.lineSize;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return onKey(hWnd, tb, msg, wParam);
    default:
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

TrackBar* trackBarOf(HWND hWnd) { return controlState<TrackBar>(hWnd, TRACKBAR_CLASSW); }

bool dragThumb(HWND hWnd, int pos) {
  TrackBar* tb = trackBarOf(hWnd);
  if (!tb) return false;
  tb->pos = pos;
  clampPos(*tb);
  scrollParent(hWnd, *tb, TB_THUMBTRACK);
  // The parent's handler may destroy the trackbar, so the state is looked up again after each
  // send. The drag did happen, hence true. If the handler moved the thumb instead, the next code
  // carries that position.
  if (!(tb = trackBarOf(hWnd))) return true;
  scrollParent(hWnd, *tb, TB_THUMBPOSITION);
  if (!(tb = trackBarOf(hWnd))) return true;
  scrollParent(hWnd, *tb, TB_ENDTRACK);
  return true;
}

LRESULT CALLBACK trackBarProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TrackBar* tb = attachState<TrackBar>(hWnd, msg);
  // Without state there is nothing to act on, so the message gets the default handling.
  if (!tb) return DefWindowProcW(hWnd, msg, wParam, lParam);
  return onMessage(hWnd, *tb, msg, wParam, lParam);
}

}  // namespace platform::comctl32
