// The date-time picker's state, its display text and the user's edit of the time.
#pragma once

#include <windows.h>

#include <string>

namespace platform::comctl32 {

struct DateTime {
  SYSTEMTIME time = {};
  bool none = false;       // DTS_SHOWNONE unchecked
  bool hasFormat = false;  // DTM_SETFORMATW gave one
  std::u16string format;
};

DateTime* dateTimeOf(HWND hWnd);
// The text the control shows for its time and format.
std::u16string displayText(HWND hWnd, const DateTime& dt);
// The format's elements (H, HH, h, hh, m, mm, s, ss, t, tt, d, dd, M, MM, y,
// yy, yyyy) with the time's values; 'quoted' text as it stands ('' is a quote).
std::u16string formatTime(const std::u16string& format, const SYSTEMTIME& time);
// The user sets hour and minute: DTN_DATETIMECHANGE; false for bad values.
bool editTime(HWND hWnd, int hour, int minute);

}  // namespace platform::comctl32
