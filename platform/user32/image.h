// Icons and cursors for other platform code (the dialog manager's SS_ICON
// statics, DrawIcon later). They are user objects, not GDI objects: kept in
// the kernel handle table, so DeleteObject and GetObjectType do not know them.
#pragma once

#include <windows.h>

#include <memory>

#include "gdi32/pixels.h"
#include "kernel32/handles.h"

namespace platform::image {

// Sizes of the system metrics.
constexpr int kIconSize = 32;
constexpr int kCursorSize = 32;
constexpr int kSmallIconSize = 16;

class IconObject final : public KernelObject {
 public:
  bool isIcon = true;
  DWORD xHotspot = 0;  // icons: the centre
  DWORD yHotspot = 0;
  // The XOR image and the 1-bit AND mask (1: the screen shows through), the
  // same size. A monochrome image's colour is 1 bit, black and white; its
  // GetIconInfo has no colour bitmap and a mask of AND rows above XOR rows.
  gdi::PixelStore color;
  gdi::PixelStore mask;
  bool monochrome = false;
  bool shared = false;  // LR_SHARED: DestroyIcon leaves it

  int width() const { return mask.width(); }
  int height() const { return mask.height(); }
};

// The icon or cursor of a handle; null with ERROR_INVALID_CURSOR_HANDLE.
std::shared_ptr<IconObject> iconOf(HICON icon);

// The palette of masks and monochrome images: 0 black, 1 white.
std::vector<COLORREF> monochromePalette();

// A system icon (IDI_*) or cursor (IDC_*) drawn at width x height; false for
// an id the system does not have.
bool drawSystemImage(bool isIcon, WORD id, int width, int height, IconObject& out);

}  // namespace platform::image
