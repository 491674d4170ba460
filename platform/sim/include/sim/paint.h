// Pictures of windows as a user would see them, for tests and the host.
#pragma once

#include <windows.h>

#include <string>

#include <sim/resources.h>

namespace sim {

// Paints the window's top-level window and its visible children onto that
// window's surface and answers the surface (a 32-bit bitmap of its client
// size, owned by the platform: read it, do not delete it). The face is
// COLOR_BTNFACE; standard controls are drawn from what they answer to their
// messages (disabled ones in grey text); owner-drawn combo boxes through
// WM_DRAWITEM to their parent; windows of other classes get a frame; windows
// with a procedure of their own get WM_PAINT, their BeginPaint drawing onto
// the same surface. NULL for an invalid window.
HBITMAP paintWindow(HWND hwnd);

// A bitmap as an 8-bit RGB PNG file; false when it cannot be written.
bool writePng(HBITMAP bitmap, const std::string& path);
// paintWindow, then writePng of its surface.
bool writeWindowPng(HWND hwnd, const std::string& path);
// A PNG file's pixels (bitCount 24); false when it is no readable PNG.
bool readPng(const std::string& path, BitmapPixels& out);

}  // namespace sim
