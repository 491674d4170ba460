// The window painter and PNG files for tests and the host (sim/paint.h).
#include <sim/paint.h>

#include "gdi32/gdiobj.h"
#include "gdi32/painter.h"
#include "gdi32/png.h"
#include "gdi32/windowdc.h"

namespace sim {

HBITMAP paintWindow(HWND hwnd) { return platform::gdi::paintWindow(hwnd); }

bool writePng(HBITMAP bitmap, const std::string& path) {
  auto object = platform::gdi::objectAs<platform::gdi::Bitmap>(bitmap);
  return object && platform::gdi::writePng(object->pixels(), path);
}

bool writeWindowPng(HWND hwnd, const std::string& path) {
  HBITMAP surface = paintWindow(hwnd);
  return surface && writePng(surface, path);
}

bool readPng(const std::string& path, BitmapPixels& out) {
  platform::gdi::PixelStore store;
  if (!platform::gdi::readPng(path, store)) return false;
  out = BitmapPixels();
  out.width = store.width();
  out.height = store.height();
  out.bitCount = store.bitCount();
  for (int y = 0; y < store.height(); ++y)
    for (int x = 0; x < store.width(); ++x) out.pixels.push_back(store.colorAt(x, y));
  return true;
}

}  // namespace sim
