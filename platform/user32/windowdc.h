// The seam between user32's painting and gdi32's device contexts. gdi32
// installs a provider; BeginPaint asks it for the DC of a window's client
// area and EndPaint gives the DC back. Without a provider BeginPaint hands
// out NULL (the painting messages and validation still happen).
#pragma once

#include <windows.h>

namespace platform::user32 {

struct WindowDcProvider {
  // A DC drawing onto the window's client area, clipped to `clip` (client
  // coordinates); NULL when none can be made.
  HDC (*acquire)(HWND hWnd, const RECT& clip) = nullptr;
  // The DC acquire handed out, given back.
  void (*release)(HWND hWnd, HDC hdc) = nullptr;
};

// Process-wide, set once by gdi32 (an empty provider removes it).
void setWindowDcProvider(const WindowDcProvider& provider);
const WindowDcProvider& windowDcProvider();

}  // namespace platform::user32
