// Pictures into resources: bitmaps as packed DIBs, icons and cursors as their
// images plus the group directories that name them.
#include <resfmt.h>

#include <cstdio>

#include "tools/resgen/writers.h"

namespace resgen {

namespace {

constexpr WORD kRtCursor = 1;
constexpr WORD kRtBitmap = 2;
constexpr WORD kRtIcon = 3;
constexpr WORD kRtGroupCursor = 12;
constexpr WORD kRtGroupIcon = 14;
constexpr WORD kGroupTypeIcon = 1;
constexpr WORD kGroupTypeCursor = 2;

template <typename T>
void append(std::vector<BYTE>& bytes, const T& value) {
  const auto* p = reinterpret_cast<const BYTE*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}

size_t rowBytes(int cx, WORD wBitCount) { return (static_cast<size_t>(cx) * wBitCount + 31) / 32 * 4; }

// Rows bottom-up, each padded to 4 bytes, pixels packed from the high bits.
void appendRows(std::vector<BYTE>& bytes, const std::vector<BYTE>& values, int cx, int cy, WORD wBitCount) {
  size_t stride = rowBytes(cx, wBitCount);
  for (int y = cy - 1; y >= 0; --y) {
    std::vector<BYTE> row(stride, 0);
    for (int x = 0; x < cx; ++x) {
      size_t bit = static_cast<size_t>(x) * wBitCount;
      BYTE value = values[static_cast<size_t>(y * cx + x)];
      row[bit / 8] |= static_cast<BYTE>(value << (8 - wBitCount - bit % 8));
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
}

// Icon and cursor images hold colour and mask in one DIB of twice the height.
void appendDib(std::vector<BYTE>& bytes, const Image& image, bool bWithMask) {
  size_t colourBytes = rowBytes(image.width, image.wBitCount) * static_cast<size_t>(image.height);
  size_t maskBytes = bWithMask ? rowBytes(image.width, 1) * static_cast<size_t>(image.height) : 0;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = image.width;
  header.biHeight = bWithMask ? 2 * image.height : image.height;
  header.biPlanes = 1;
  header.biBitCount = image.wBitCount;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(colourBytes + maskBytes);
  header.biClrUsed = static_cast<DWORD>(image.palette.size());
  append(bytes, header);
  for (const RGBQUAD& entry : image.palette) append(bytes, entry);
  appendRows(bytes, image.pixels, image.width, image.height, image.wBitCount);
  if (bWithMask) appendRows(bytes, image.mask, image.width, image.height, 1);
}

// An image the writer cannot store faithfully is refused with its reason.
bool checkImage(const char* kind, WORD wId, const Image& image, WORD wBitCount, bool bWithMask) {
  auto refuse = [&](const char* why) {
    std::fprintf(stderr, "resgen: %s %u: %s\n", kind, wId, why);
    return false;
  };
  size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0x7FFF) return refuse("bad size");
  if (image.wBitCount != wBitCount || (wBitCount != 1 && wBitCount != 4 && wBitCount != 8))
    return refuse("wrong bits per pixel");
  if (image.palette.empty() || image.palette.size() > (1u << wBitCount)) return refuse("palette too large or empty");
  if (image.pixels.size() != count) return refuse("pixel count does not match the size");
  for (BYTE index : image.pixels)
    if (index >= image.palette.size()) return refuse("pixel index beyond the palette");
  if (bWithMask) {
    if (image.mask.size() != count) return refuse("mask does not match the size");
    for (BYTE bit : image.mask)
      if (bit > 1) return refuse("mask value other than 0 or 1");
  }
  return true;
}

}  // namespace

bool addImages(Variant variant, std::vector<Resource>& resources) {
  bool bOk = true;
  for (const BitmapSpec& spec : bitmaps(variant)) {
    if (!checkImage("bitmap", spec.wId, spec.image, 8, false)) {
      bOk = false;
      continue;
    }
    Resource resource{kRtBitmap, spec.wId, spec.wLanguage, {}};
    appendDib(resource.data, spec.image, false);
    resources.push_back(std::move(resource));
  }

  WORD wNextIcon = 1;
  for (const IconSpec& spec : icons(variant)) {
    if (!checkImage("icon", spec.wId, spec.image, spec.image.wBitCount, true) || spec.image.width > 256 ||
        spec.image.height > 256) {
      bOk = false;
      continue;
    }
    Resource image{kRtIcon, wNextIcon++, spec.wLanguage, {}};
    appendDib(image.data, spec.image, true);
    Resource group{kRtGroupIcon, spec.wId, spec.wLanguage, {}};
    append(group.data, GRPICONDIR{0, kGroupTypeIcon, 1});
    GRPICONDIRENTRY entry{};
    entry.bWidth = static_cast<BYTE>(spec.image.width & 0xFF);  // 256 is written as 0
    entry.bHeight = static_cast<BYTE>(spec.image.height & 0xFF);
    entry.bColorCount = spec.image.wBitCount < 8 ? static_cast<BYTE>(1u << spec.image.wBitCount) : 0;
    entry.wPlanes = 1;
    entry.wBitCount = spec.image.wBitCount;
    entry.dwBytesInRes = static_cast<DWORD>(image.data.size());
    entry.nId = image.wId;
    append(group.data, entry);
    resources.push_back(std::move(image));
    resources.push_back(std::move(group));
  }

  WORD wNextCursor = 1;
  for (const CursorSpec& spec : cursors(variant)) {
    if (!checkImage("cursor", spec.wId, spec.image, spec.image.wBitCount, true)) {
      bOk = false;
      continue;
    }
    if (spec.xHotspot >= spec.image.width || spec.yHotspot >= spec.image.height) {
      std::fprintf(stderr, "resgen: cursor %u: hot spot outside the image\n", spec.wId);
      bOk = false;
      continue;
    }
    Resource image{kRtCursor, wNextCursor++, spec.wLanguage, {}};
    append(image.data, CURSORHOTSPOT{spec.xHotspot, spec.yHotspot});
    appendDib(image.data, spec.image, true);
    Resource group{kRtGroupCursor, spec.wId, spec.wLanguage, {}};
    append(group.data, GRPICONDIR{0, kGroupTypeCursor, 1});
    GRPCURSORDIRENTRY entry{};
    entry.wWidth = static_cast<WORD>(spec.image.width);
    entry.wHeight = static_cast<WORD>(2 * spec.image.height);
    entry.wPlanes = 1;
    entry.wBitCount = spec.image.wBitCount;
    entry.dwBytesInRes = static_cast<DWORD>(image.data.size());
    entry.nId = image.wId;
    append(group.data, entry);
    resources.push_back(std::move(image));
    resources.push_back(std::move(group));
  }
  return bOk;
}

}  // namespace resgen
