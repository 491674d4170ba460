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

// A new DC over the window's part of its surface (released with ReleaseDC).
HDC windowDc(HWND window);

// Marks the window's next BeginPaint to send WM_ERASEBKGND first: for the
// window manager's invalidation with erase (RDW_ERASE, InvalidateRect with
// bErase) and the painter. BeginPaint leaves the update region to the window
// manager, which validates the window when its WM_PAINT returns.
void markForErase(HWND window);
// Whether the window was marked, the mark taken away.
bool takeErase(HWND window);

}  // namespace platform::gdi
