// The window painter: a dialog and its visible children drawn onto the
// dialog's surface as a user sees them. Standard classes are drawn from what
// they answer to their messages; windows with a procedure of their own
// (subclassed or of the plug-in's classes) paint themselves through
// WM_PAINT.
#pragma once

#include <windows.h>

#include <string>

#include "gdi32/dc.h"

namespace platform::gdi {

// The facts of a window the painter draws from.
struct PaintedWindow {
  HWND hwnd = nullptr;
  std::u16string className;
  DWORD style = 0;
  std::u16string text;
  bool disabled = false;  // the window or an ancestor
  bool ownPaint = false;  // a procedure other than its standard class's
  bool known = false;     // a standard class the painter draws
};

// Draws the standard look of a known class in dc (the window's client
// coordinates, client size width x height).
void drawControl(HDC dc, const PaintedWindow& w, int width, int height);

// Paints the top-level window and every visible descendant onto its surface;
// the surface's handle, NULL when the window is invalid.
HBITMAP paintWindow(HWND window);

}  // namespace platform::gdi
