// The process's table of GDI objects: bitmaps, device contexts, brushes,
// pens, palettes and fonts, each a GdiObject kind with its own OBJ_* type.
//
// GDI handles are not kernel handles: they come from a range of their own, so
// CloseHandle refuses them and DeleteObject refuses kernel handles, icons and
// cursors (user objects, kept in the kernel handle table by user32).
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <memory>

#include "gdi32/pixels.h"

namespace platform::gdi {

class GdiObject {
 public:
  virtual ~GdiObject() = default;
  // OBJ_BITMAP, ...
  virtual DWORD objectType() const = 0;
  // GetObjectW: the bytes written to out (cb of them at most), the bytes
  // needed when out is NULL, 0 when cb is too small for the structure.
  virtual int describe(int cb, void* out) const = 0;
};

class Bitmap final : public GdiObject {
 public:
  Bitmap(PixelStore pixels, bool dibSection) : m_pixels(std::move(pixels)), m_dibSection(dibSection) {}

  DWORD objectType() const override { return OBJ_BITMAP; }
  // BITMAP: bmBitsPixel the store's depth; rows of a device-dependent bitmap
  // are WORD-aligned and its bits not reachable (bmBits NULL), a DIB
  // section's are DWORD-aligned and bmBits is the store's bits.
  int describe(int cb, void* out) const override;

  PixelStore& pixels() { return m_pixels; }
  const PixelStore& pixels() const { return m_pixels; }
  bool dibSection() const { return m_dibSection; }
  // The DC it is selected into: a bitmap is in one DC at a time.
  HDC selectedInto = nullptr;

 private:
  PixelStore m_pixels;
  bool m_dibSection;
};

// A new handle for the object; never NULL, never reused. A permanent object
// (a shared image, later the stock objects) survives DeleteObject, which
// answers TRUE for it.
HGDIOBJ insertObject(std::shared_ptr<GdiObject> object, bool permanent = false);
// The object of a handle, or null.
std::shared_ptr<GdiObject> lookupObject(HGDIOBJ handle);
// False for a handle that names nothing.
bool deleteObject(HGDIOBJ handle);

// The object of a handle when it is of kind T; else null with ERROR_INVALID_HANDLE set.
template <class T>
std::shared_ptr<T> objectAs(HGDIOBJ handle) {
  auto object = std::dynamic_pointer_cast<T>(lookupObject(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

inline HBITMAP insertBitmap(PixelStore pixels, bool dibSection, bool permanent = false) {
  return static_cast<HBITMAP>(insertObject(std::make_shared<Bitmap>(std::move(pixels), dibSection), permanent));
}

}  // namespace platform::gdi
