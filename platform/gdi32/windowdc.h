// Window DCs: each top-level window has a 32-bit surface of its client
// size; a window's DC draws onto it at the window's client origin, clipped
// to its client area. Geometry is the window manager's: windows have no
// frame, so a window's client area is its rectangle.
#pragma once

#include <windows.h>

#include <memory>

#include "gdi32/dc.h"

namespace platform::gdi {

// The window's client rectangle in its top-level window's client
// coordinates, and that window; false for an invalid window.
bool clientInRoot(HWND window, HWND& root, RECT& rect);

// The surface of the top-level window, made or resized to its client size.
std::shared_ptr<Bitmap> surfaceOf(HWND root, HBITMAP* handle = nullptr);

// A new DC over the window's part of its surface (released with ReleaseDC),
// further clipped to clip (client coordinates) when given.
HDC windowDc(HWND window, const RECT* clip = nullptr);

}  // namespace platform::gdi
