// libpng's simplified API: whole images in memory, no callbacks.
#include "gdi32/png.h"

#include <png.h>

#include <vector>

namespace platform::gdi {

bool writePng(const PixelStore& pixels, const std::string& path) {
  if (pixels.empty()) return false;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width());
  image.height = static_cast<png_uint_32>(pixels.height());
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(static_cast<size_t>(pixels.width()) * pixels.height() * 3);
  size_t i = 0;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      COLORREF c = pixels.colorAt(x, y);
      rgb[i++] = GetRValue(c);
      rgb[i++] = GetGValue(c);
      rgb[i++] = GetBValue(c);
    }
  }
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, PixelStore& out) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  PixelStore store(static_cast<int>(image.width), static_cast<int>(image.height), 24);
  if (store.empty()) return false;
  size_t i = 0;
  for (int y = 0; y < store.height(); ++y) {
    for (int x = 0; x < store.width(); ++x, i += 3) store.setColor(x, y, RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
  }
  out = std::move(store);
  return true;
}

}  // namespace platform::gdi
