// A dialog's items by id: GetDlgItem, GetDlgCtrlID, SendDlgItemMessageW, the
// item text and number calls and the check-button calls.
#include "kernel32/loader.h"
#include "user32/windowstate.h"

#include <cwctype>
#include <string>

namespace platform::user32 {

namespace {

// Button messages the check calls send; the Button class answers them.
constexpr UINT kGetCheck = 0x00F0;
constexpr UINT kSetCheck = 0x00F1;
// Room for 63 characters and the terminating NUL.
constexpr int kTextBuffer = 64;

// The children of the dialog whose ids lie in [first, last], in order.
std::vector<HWND> itemsBetween(HWND hDlg, int first, int last) {
  // Returns a copy of the handles, so the caller can send messages without the lock and without
  // walking a child list that a handler may change.
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::vector<HWND> items;
  std::shared_ptr<Window> dialog = findWindow(state, hDlg);
  if (!dialog) return items;
  for (HWND child : dialog->children) {
    std::shared_ptr<Window> window = findWindow(state, child, false);
    if (window && window->id >= first && window->id <= last) items.push_back(child);
  }
  return items;
}

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Decimal digits with an optional sign; false for anything else or an overflow.
bool parseNumber(const char16_t* text, bool isSigned, UINT& out) {
  while (isSpace(*text)) ++text;
  // A sign is accepted only for signed reading. Unsigned "-5" stops at the minus, finds no digits
  // and fails.
  bool negative = isSigned && *text == u'-';
  if (negative || (isSigned && *text == u'+')) ++text;
  unsigned long long value = 0;
  const char16_t* digits = text;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    value = value * 10 + static_cast<unsigned>(*text - u'0');
    // Tested after each digit, so value never exceeds 32 bits before the next multiplication and
    // the 64-bit arithmetic cannot wrap.
    if (value > 0xFFFFFFFFull) return false;
  }
  while (isSpace(*text)) ++text;
  // Rejects text without digits, such as an empty one or a lone sign, and anything but white space
  // after the number.
  if (text == digits || *text != 0) return false;
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  // Negative numbers come back as their two's complement bits, so -5 becomes 0xFFFFFFFB.
  out = negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
  return true;
}

std::u16string formatNumber(UINT value, bool isSigned) {
  bool negative = isSigned && static_cast<int>(value) < 0;
  // Widened before it is negated, because the lowest int, 0x80000000, has no positive counterpart
  // in 32 bits. 0xFFFFFFFF gives "-1" when signed and "4294967295" when not.
  unsigned long long magnitude = negative ? -static_cast<long long>(static_cast<int>(value)) : value;
  std::u16string text;
  // The digits come out lowest first, so each goes in front. The body runs at least once, which
  // makes zero "0" and not an empty text.
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude);
  if (negative) text.insert(text.begin(), u'-');
  return text;
}

}  // namespace

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

// Searches direct children only, and with duplicate ids the first in child order wins. The lock is
// released on return, so the other item calls send their messages without holding it.
extern "C" HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> dialog = findWindow(state, hDlg);
    if (!dialog) return nullptr;
    for (HWND child : dialog->children) {
      std::shared_ptr<Window> window = findWindow(state, child, false);
      if (window && window->id == nIDDlgItem) return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
  });
}

extern "C" int WINAPI GetDlgCtrlID(HWND hWnd) {
  return guarded<int>(0, [&]() -> int {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    // A top-level window answers 0, whatever its id field holds.
    return window && window->isChild() ? static_cast<int>(window->id) : 0;
  });
}

extern "C" LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return guarded<LRESULT>(0, [&]() -> LRESULT {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
  });
}

extern "C" BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SetWindowTextW(item, lpString) : FALSE;
  });
}

extern "C" UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  return guarded<UINT>(0, [&]() -> UINT {
    // Emptied first, so the caller reads an empty text when the item does not exist.
    if (lpString && cchMax > 0) lpString[0] = 0;
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? static_cast<UINT>(GetWindowTextW(item, lpString, cchMax)) : 0;
  });
}

// A result of 0 can be a real zero or a failure; only lpTranslated tells them apart. It starts as
// FALSE so that each early return reports failure, and turns TRUE once the whole text has been
// read as a number.
extern "C" UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  return guarded<UINT>(0, [&]() -> UINT {
    if (lpTranslated) *lpTranslated = FALSE;
    WCHAR text[kTextBuffer] = {};
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item) return 0;
    GetWindowTextW(item, text, kTextBuffer);
    UINT value = 0;
    if (!parseNumber(text, bSigned != FALSE, value)) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    return value;
  });
}

extern "C" BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::u16string text = formatNumber(uValue, bSigned != FALSE);
    return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
  });
}

// TRUE means that the item was found and the message sent; the item's answer is not looked at.
extern "C" BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    HWND item = GetDlgItem(hDlg, nIDButton);
    if (!item) return FALSE;
    SendMessageW(item, kSetCheck, uCheck, 0);
    return TRUE;
  });
}

// A missing item gives 0, the same as an unchecked button.
extern "C" UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return guarded<UINT>(0, [&]() -> UINT {
    HWND item = GetDlgItem(hDlg, nIDButton);
    return item ? static_cast<UINT>(SendMessageW(item, kGetCheck, 0, 0)) : 0;
  });
}

extern "C" BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!IsWindow(hDlg)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // With ids 10 to 12 and 11 to check, 10 and 12 are cleared and 11 is set. An id to check
    // outside the range leaves the whole group cleared. The message goes to each child in the
    // range, whatever its class.
    for (HWND item : itemsBetween(hDlg, nIDFirstButton, nIDLastButton)) {
      bool check = GetDlgCtrlID(item) == nIDCheckButton;
      SendMessageW(item, kSetCheck, check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
  });
}
