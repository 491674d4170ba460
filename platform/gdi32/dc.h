// Device contexts: what is selected into one and the state that drawing
// reads. A DC draws into the pixels of its bitmap; a window's DC draws into
// its top-level window's surface, moved to the window's client origin and
// clipped to it.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <memory>
#include <optional>

#include "gdi32/gdiobj.h"

namespace platform::gdi {

class Brush final : public GdiObject {
 public:
  Brush(bool hollow, COLORREF color) : m_hollow(hollow), m_color(color) {}
  DWORD objectType() const override { return OBJ_BRUSH; }
  int describe(int cb, void* out) const override;
  bool hollow() const { return m_hollow; }
  COLORREF color() const { return m_color; }

 private:
  bool m_hollow;
  COLORREF m_color;
};

class Pen final : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color) : m_style(style), m_width(width < 1 ? 1 : width), m_color(color) {}
  DWORD objectType() const override { return OBJ_PEN; }
  int describe(int cb, void* out) const override;
  bool hollow() const { return m_style == PS_NULL; }
  int width() const { return m_width; }
  COLORREF color() const { return m_color; }

 private:
  int m_style;
  int m_width;
  COLORREF m_color;
};

class Palette final : public GdiObject {
 public:
  explicit Palette(std::vector<COLORREF> colors) : m_colors(std::move(colors)) {}
  DWORD objectType() const override { return OBJ_PAL; }
  int describe(int cb, void* out) const override;
  const std::vector<COLORREF>& colors() const { return m_colors; }

 private:
  std::vector<COLORREF> m_colors;
};

class Font;

class DeviceContext final : public GdiObject {
 public:
  // A memory DC (its 1x1 monochrome bitmap selected) or a window's DC
  // over surface.
  DeviceContext();
  DeviceContext(HWND window, std::shared_ptr<Bitmap> surface, RECT clientInSurface);

  DWORD objectType() const override { return m_window ? OBJ_DC : OBJ_MEMDC; }
  int describe(int, void*) const override { return 0; }

  HWND window() const { return m_window; }
  bool isMemory() const { return !m_window; }

  // Selected objects: handle and object.
  HBITMAP bitmapHandle = nullptr;
  std::shared_ptr<Bitmap> bitmap;
  HBRUSH brushHandle = nullptr;
  std::shared_ptr<Brush> brush;
  HPEN penHandle = nullptr;
  std::shared_ptr<Pen> pen;
  HFONT fontHandle = nullptr;
  std::shared_ptr<Font> font;
  HPALETTE paletteHandle = nullptr;
  std::shared_ptr<Palette> palette;

  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position = {0, 0};
  // Logical (0, 0) in the pixels; for a window DC its client origin.
  POINT origin = {0, 0};
  POINT viewport = {0, 0};
  // A further clip while DrawTextW draws, in device pixels.
  std::optional<RECT> drawClip;
  // BeginPaint's update area, in device pixels.
  std::optional<RECT> paintClip;

  // The rectangle of the pixels drawing may touch, in device pixels.
  RECT clip() const;
  // Logical to device pixels.
  POINT toDevice(int x, int y) const { return {x + origin.x + viewport.x, y + origin.y + viewport.y}; }
  PixelStore* pixels() { return bitmap ? &bitmap->pixels() : nullptr; }

 private:
  HWND m_window = nullptr;
  RECT m_windowClip = {0, 0, 0, 0};
};

// The DC of a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<DeviceContext> dcOf(HDC hdc);
// Selects the stock objects of a fresh DC into dc.
void selectDefaults(DeviceContext& dc);
// A new DC handle; deleted with deleteDc.
HDC insertDc(std::shared_ptr<DeviceContext> dc);
bool deleteDc(HDC hdc);

// Whether the bitmap is selected into some DC now (one DC at a time).
bool bitmapInUse(const Bitmap* bitmap);

// A 1x1 monochrome bitmap, fresh for each memory DC.
std::shared_ptr<Bitmap> defaultBitmap();

}  // namespace platform::gdi
