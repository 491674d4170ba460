// "msctls_updown32": a position in a range, optionally shown as the text of
// its buddy window (UDS_SETBUDDYINT), the buddy being the window made just
// before it (UDS_AUTOBUDDY). Programmatic calls notify nobody; a click sends
// UDN_DELTAPOS, writes the buddy's text and scrolls the parent.
#include "comctl32/updown.h"

#include "comctl32/classes.h"
#include "user32/windowstate.h"

#include <algorithm>
#include <string>

namespace platform::comctl32 {

namespace {

DWORD styleOf(HWND hWnd) { return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE)); }

// The parent's child made just before hWnd, or NULL.
HWND previousSibling(HWND hWnd) {
  using namespace platform::user32;
  WindowState& state = windowState();
  // The parent's child list is shared window state, so the lock is held for the whole search.
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  if (!window) return nullptr;
  std::shared_ptr<Window> parent = findWindow(state, window->parent, false);
  if (!parent) return nullptr;
  auto it = std::find(parent->children.begin(), parent->children.end(), hWnd);
  // A first child has nothing before it, and a window absent from the list has no place in it;
  // neither gets a buddy.
  return it == parent->children.begin() || it == parent->children.end() ? nullptr : *(it - 1);
}

// Either end may be the larger one, as in the default range with lower 100 and upper 0, where 150
// becomes 100. std::clamp needs the two in order.
int clampToRange(const UpDown& ud, int value) {
  return std::clamp(value, std::min(ud.lower, ud.upper), std::max(ud.lower, ud.upper));
}

std::u16string formatPos(int value, bool thousands) {
  // The value is widened before it is negated, because the smallest int has no positive
  // counterpart in int.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::u16string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before
    // the 2 and one before the 5, giving 1,234,567.
    if (thousands && i > 0 && (digits.size() - i) % 3 == 0) text += u',';
    text += static_cast<char16_t>(digits[i]);
  }
  return value < 0 ? u"-" + text : text;
}

// The buddy's text as a number (thousands separators allowed); false when it is none.
bool parseBuddy(HWND buddy, int& out) {
  WCHAR text[64] = {};
  int length = GetWindowTextW(buddy, text, 64);
  long long value = 0;
  int digits = 0;
  bool negative = length > 0 && text[0] == u'-';
  for (int i = negative ? 1 : 0; i < length; ++i) {
    if (text[i] == u',') continue;
    // At most six digits pass, leading zeros included, which keeps the value far inside int.
    // Commas are skipped wherever they stand, so "1,234" and "12,34" both read as 1234.
    if (text[i] < u'0' || text[i] > u'9' || ++digits > 6) return false;
    value = value * 10 + (text[i] - u'0');
  }
  // Empty text, or a lone minus sign, is no number. `out` is written only on success.
  if (digits == 0) return false;
  out = static_cast<int>(negative ? -value : value);
  return true;
}

// Both are window properties kept on the buddy. The second holds the procedure it had before and
// also marks it as already subclassed.
constexpr WCHAR kBuddyOwner[] = u"UpDownOfBuddy";
constexpr WCHAR kBuddyProc[] = u"UpDownBuddyProc";

// With UDS_ARROWKEYS the buddy's up and down keys click the arrows.
LRESULT CALLBACK buddyProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(GetPropW(hWnd, kBuddyProc));
  auto owner = static_cast<HWND>(GetPropW(hWnd, kBuddyOwner));
  // The key is swallowed only while the owner is still an up-down; otherwise it reaches the
  // buddy's own procedure like other messages.
  if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && upDownOf(owner)) {
    clickArrow(owner, wParam == VK_UP);
    return 0;
  }
  return CallWindowProcW(old, hWnd, msg, wParam, lParam);
}

void subclassBuddy(HWND hWnd, HWND buddy) {
  // The property check stops a second subclassing, which would save buddyProc as its own
  // predecessor and make it call itself without end.
  if (!buddy || !(styleOf(hWnd) & UDS_ARROWKEYS) || GetPropW(buddy, kBuddyProc)) return;
  // Both properties must be in place before the procedure is swapped, since buddyProc reads them
  // on each message.
  SetPropW(buddy, kBuddyOwner, hWnd);
  SetPropW(buddy, kBuddyProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(buddy, GWLP_WNDPROC)));
  SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddyProc));
}

// The buddy's own procedure back, unless another subclass stands above ours.
void releaseBuddy(HWND hWnd, HWND buddy) {
  // A buddy that was never subclassed, or that belongs to another up-down, is left alone.
  if (!buddy || GetPropW(buddy, kBuddyOwner) != hWnd) return;
  if (GetWindowLongPtrW(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(buddyProc))
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(buddy, kBuddyProc)));
  RemovePropW(buddy, kBuddyOwner);
  RemovePropW(buddy, kBuddyProc);
}

bool showsInBuddy(HWND hWnd, const UpDown& ud) { return ud.buddy && (styleOf(hWnd) & UDS_SETBUDDYINT); }

void writeBuddy(HWND hWnd, const UpDown& ud) {
  if (showsInBuddy(hWnd, ud)) SetWindowTextW(ud.buddy, formatPos(ud.pos, !(styleOf(hWnd) & UDS_NOTHOUSANDS)).c_str());
}

// Clamps first, so the buddy never shows a value outside the range. The parent is not notified;
// only clickArrow() does that.
void setPos(HWND hWnd, UpDown& ud, int value) {
  ud.pos = clampToRange(ud, value);
  writeBuddy(hWnd, ud);
}

LRESULT getPos(HWND hWnd, UpDown& ud) {
  if (!showsInBuddy(hWnd, ud)) return MAKELONG(static_cast<WORD>(ud.pos), 0);
  int value = 0;
  // With a buddy that shows the position, its text decides. If that is no number or lies outside
  // the range, such as "150" in 0 to 100, the answer is the last good position with 1 in the high
  // word to flag the error.
  if (!parseBuddy(ud.buddy, value) || value != clampToRange(ud, value)) return MAKELONG(static_cast<WORD>(ud.pos), 1);
  ud.pos = value;
  return MAKELONG(static_cast<WORD>(ud.pos), 0);
}

LRESULT onMessage(HWND hWnd, UpDown& ud, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      if (styleOf(hWnd) & UDS_AUTOBUDDY) ud.buddy = previousSibling(hWnd);
      subclassBuddy(hWnd, ud.buddy);
      return 0;
    case WM_DESTROY:
      releaseBuddy(hWnd, ud.buddy);
      return 0;
    case UDM_SETRANGE:
      // The low word is the upper end and the high word the lower, both signed. The position is
      // not clamped again until it is next set.
      ud.upper = static_cast<short>(LOWORD(lParam));
      ud.lower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(ud.upper), static_cast<WORD>(ud.lower));
    case UDM_SETRANGE32:
      ud.lower = static_cast<int>(wParam);
      ud.upper = static_cast<int>(lParam);
      return 0;
    case UDM_SETPOS: {
      int old = ud.pos;
      setPos(hWnd, ud, static_cast<short>(LOWORD(lParam)));
      return static_cast<WORD>(old);
    }
    case UDM_SETPOS32: {
      int old = ud.pos;
      setPos(hWnd, ud, static_cast<int>(lParam));
      return old;
    }
    case UDM_GETPOS:
      return getPos(hWnd, ud);
    case UDM_SETBUDDY: {
      HWND old = ud.buddy;
      // The old buddy is released before the new one is taken, so naming the same window again
      // clears its properties and subclasses it afresh.
      releaseBuddy(hWnd, old);
      ud.buddy = reinterpret_cast<HWND>(wParam);
      subclassBuddy(hWnd, ud.buddy);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(ud.buddy);
    default:
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

UpDown* upDownOf(HWND hWnd) { return controlState<UpDown>(hWnd, UPDOWN_CLASSW); }

bool clickArrow(HWND hWnd, bool up) {
  UpDown* ud = upDownOf(hWnd);
  if (!ud) return false;
  int value = 0;
  // A number typed into the buddy since the last step is the starting point. Text that is no
  // number leaves the stored position in use.
  if (showsInBuddy(hWnd, *ud) && parseBuddy(ud->buddy, value)) ud->pos = clampToRange(*ud, value);
  bool rising = ud->upper >= ud->lower;
  NMUPDOWN change = {};
  change.iPos = ud->pos;
  // Up means towards `upper`, whichever end is larger. In the default range from 100 down to 0,
  // `rising` is false and the up arrow gives -1.
  change.iDelta = up == rising ? 1 : -1;
  // A non-zero answer cancels the step, but the click still counts as made.
  if (notifyParent(hWnd, UDN_DELTAPOS, &change.hdr) != 0) return true;
  if (!(ud = upDownOf(hWnd))) return true;
  // The delta is read back from the notice, so a handler can change the step size. The position is
  // read again too, from the state looked up after the notification.
  int next = ud->pos + change.iDelta;
  // Passing one end continues at the other: in 0 to 100, a step up from 100 gives 101 and so 0.
  // Without UDS_WRAP, setPos() stops it at the end.
  if ((styleOf(hWnd) & UDS_WRAP) && next != clampToRange(*ud, next))
    next = next > std::max(ud->lower, ud->upper) ? std::min(ud->lower, ud->upper) : std::max(ud->lower, ud->upper);
  setPos(hWnd, *ud, next);
  UINT scroll = (styleOf(hWnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  HWND parent = GetParent(hWnd);
  SendMessageW(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(ud->pos)), reinterpret_cast<LPARAM>(hWnd));
  SendMessageW(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(ud->pos)), reinterpret_cast<LPARAM>(hWnd));
  return true;
}

LRESULT CALLBACK upDownProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UpDown* ud = attachState<UpDown>(hWnd, msg);
  if (!ud) return DefWindowProcW(hWnd, msg, wParam, lParam);
  return onMessage(hWnd, *ud, msg, wParam, lParam);
}

}  // namespace platform::comctl32
