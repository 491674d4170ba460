// "SysDateTimePick32": a SYSTEMTIME shown through a format. The time starts
// as the machine's local time; programmatic calls notify nobody; the user's
// change sends DTN_DATETIMECHANGE. WM_GETTEXT answers the text shown.
#include "comctl32/datetime.h"

#include "comctl32/classes.h"

#include <algorithm>
#include <string>

namespace platform::comctl32 {

namespace {

// The Japanese locale's formats.
constexpr char16_t kTimeFormat[] = u"H:mm:ss";
constexpr char16_t kShortDateFormat[] = u"yyyy/MM/dd";
// The quoted characters are copied as they stand, while the single M and d stay unpadded, so 5
// March 2024 shows 3 and 5 between them, not 03 and 05.
constexpr char16_t kLongDateFormat[] = u"yyyy'\u5e74'M'\u6708'd'\u65e5'";

// Pads with zeros on the left up to width and never cuts: 7 at width 2 gives 07, while 2024 at
// width 1 stays 2024.
std::u16string number(int value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return std::u16string(digits.begin(), digits.end());
}

// Midnight and noon both leave remainder 0 and must read 12; 13 gives 1.
int twelveHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// The value of a run of `count` letters `letter`, or false for no element.
bool element(char16_t letter, size_t count, const SYSTEMTIME& t, std::u16string& out) {
  size_t width = count >= 2 ? 2 : 1;
  switch (letter) {
    case u'H':
      out = number(t.wHour, width);
      return true;
    case u'h':
      out = number(twelveHour(t.wHour), width);
      return true;
    case u'm':
      out = number(t.wMinute, width);
      return true;
    case u's':
      out = number(t.wSecond, width);
      return true;
    case u'd':
      out = number(t.wDay, width);
      return true;
    case u'M':
      out = number(t.wMonth, width);
      return true;
    case u'y':
      // Three or more letters give the whole year; for 2005, yy gives 05 and y gives 5.
      out = count >= 3 ? number(t.wYear, 4) : number(t.wYear % 100, width);
      return true;
    case u't':
      out = t.wHour < 12 ? (count >= 2 ? u"AM" : u"A") : (count >= 2 ? u"PM" : u"P");
      return true;
    default:
      return false;
  }
}

bool validTime(const SYSTEMTIME& t) {
  return t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31 && t.wHour < 24 && t.wMinute < 60 &&
         t.wSecond < 60 && t.wMilliseconds < 1000;
}

std::u16string defaultFormat(HWND hWnd) {
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
  // The whole mask is compared because DTS_TIMEFORMAT contains the DTS_UPDOWN bit; testing for a
  // single bit would make a date picker with up-down arrows show a time.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return kTimeFormat;
  return (style & DTS_LONGDATEFORMAT) ? kLongDateFormat : kShortDateFormat;
}

LRESULT copyText(const std::u16string& text, WPARAM capacity, LPWSTR buffer) {
  // Capacity counts the terminator, so 0 must be turned away before capacity - 1 wraps round. With
  // capacity 4, "12:30:00" is cut to "12:" and the answer is 3.
  if (!buffer || capacity == 0) return 0;
  size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

// Each check comes before the write it guards, so a refused call leaves both the time and the none
// flag as they were.
LRESULT setTime(HWND hWnd, DateTime& dt, WPARAM flag, const SYSTEMTIME* time) {
  if (flag == GDT_NONE) {
    if (!(GetWindowLongPtrW(hWnd, GWL_STYLE) & DTS_SHOWNONE)) return FALSE;
    // Only the flag changes; dt.time keeps its last value, from which editTime later takes the
    // date and seconds.
    dt.none = true;
    return TRUE;
  }
  if (flag != GDT_VALID || !time || !validTime(*time)) return FALSE;
  dt.time = *time;
  dt.none = false;
  return TRUE;
}

LRESULT onMessage(HWND hWnd, DateTime& dt, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      GetLocalTime(&dt.time);
      return 0;
    case DTM_GETSYSTEMTIME:
      // This comes before the pointer check, so a caller may pass null while no time is set.
      if (dt.none) return GDT_NONE;
      if (!lParam) return GDT_ERROR;
      *reinterpret_cast<SYSTEMTIME*>(lParam) = dt.time;
      return GDT_VALID;
    case DTM_SETSYSTEMTIME:
      return setTime(hWnd, dt, wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_SETFORMATW:
      // displayText goes by this flag and not by the string, so a null pointer brings back the
      // format chosen by the window style.
      dt.hasFormat = lParam != 0;
      dt.format = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      return TRUE;
    case WM_GETTEXT:
      return copyText(displayText(hWnd, dt), wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(displayText(hWnd, dt).size());
    default:
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

// Text after an opening quote up to the closing one ('' stands for a quote
// inside and outside); the index after it.
size_t appendQuoted(const std::u16string& format, size_t i, std::u16string& text) {
  // The index is already past the opening quote, so a quote right here completes a pair that
  // stands for one quote character.
  if (i < format.size() && format[i] == u'\'') {
    text += u'\'';
    return i + 1;
  }
  for (; i < format.size(); ++i) {
    if (format[i] != u'\'') {
      text += format[i];
    } else if (i + 1 < format.size() && format[i + 1] == u'\'') {
      text += u'\'';
      ++i;
    } else {
      return i + 1;
    }
  }
  // Without a closing quote, the rest of the format has been taken as literal text and the
  // caller's loop ends.
  return i;
}

}  // namespace

std::u16string formatTime(const std::u16string& format, const SYSTEMTIME& time) {
  std::u16string text;
  // Both branches advance i themselves. With HH:mm at 9:05, the run HH gives 09, the colon is no
  // element and is copied, and mm gives 05.
  for (size_t i = 0; i < format.size();) {
    char16_t c = format[i];
    if (c == u'\'') {
      i = appendQuoted(format, i + 1, text);
      continue;
    }
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    std::u16string value;
    if (element(c, run, time, value)) {
      text += value;
    } else {
      text.append(run, c);
    }
    i += run;
  }
  return text;
}

DateTime* dateTimeOf(HWND hWnd) { return controlState<DateTime>(hWnd, DATETIMEPICK_CLASSW); }

std::u16string displayText(HWND hWnd, const DateTime& dt) {
  if (dt.none) return {};
  return formatTime(dt.hasFormat ? dt.format : defaultFormat(hWnd), dt.time);
}

bool editTime(HWND hWnd, int hour, int minute) {
  DateTime* dt = dateTimeOf(hWnd);
  if (!dt || hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  dt->time.wHour = static_cast<WORD>(hour);
  dt->time.wMinute = static_cast<WORD>(minute);
  dt->none = false;
  NMDATETIMECHANGE change = {};
  change.dwFlags = GDT_VALID;
  // The state is complete before the parent hears of it, so a DTM_GETSYSTEMTIME sent from its
  // handler reads the new time. dt is not touched after the notification.
  change.st = dt->time;
  notifyParent(hWnd, DTN_DATETIMECHANGE, &change.nmhdr);
  return true;
}

LRESULT CALLBACK dateTimeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DateTime* dt = attachState<DateTime>(hWnd, msg);
  if (!dt) return DefWindowProcW(hWnd, msg, wParam, lParam);
  return onMessage(hWnd, *dt, msg, wParam, lParam);
}

}  // namespace platform::comctl32
