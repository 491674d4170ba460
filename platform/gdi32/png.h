// Pictures as PNG files (8-bit RGB) through libpng.
#pragma once

#include <string>

#include "gdi32/pixels.h"

namespace platform::gdi {

// False when the file cannot be written.
bool writePng(const PixelStore& pixels, const std::string& path);
// The file's pixels as a 24-bit store; false when it is no readable PNG.
bool readPng(const std::string& path, PixelStore& out);

}  // namespace platform::gdi
