// The model library's pictures in both builds: the bitmaps the user interface
// names, its two icons and its cursor, as resources and as loaded images.
#include <gtest/gtest.h>
#include <resfmt.h>
#include <sim/modules.h>
#include <sim/resources.h>
#include <windows.h>

#include <vector>

#include "fresh_machine.h"

namespace {

constexpr WORD kJapanese = 1041;
constexpr WORD kEnglish = 1033;
constexpr COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);

struct Build {
  const char* builtPath;
  bool older32;
};
const Build kBuilds[] = {{"kalpdrvj.fpl", false}, {"w32x86/kalpdrvj.fpl", true}};

// The model library's bitmap table.
struct BitmapRange {
  WORD wFirst, wLast;
  int cx, cy;
  WORD wLanguage;
  bool bNewerOnly = false;
};
const BitmapRange kBitmapRanges[] = {
    {11002, 11005, 225, 160, kJapanese},     {11223, 11223, 39, 72, kJapanese},
    {11400, 11441, 160, 160, kEnglish},      {12000, 12000, 118, 33, kJapanese},
    {12100, 12105, 60, 60, kJapanese},       {12106, 12171, 40, 40, kJapanese},
    {12172, 12172, 40, 40, kJapanese, true}, {12173, 12173, 17, 17, kJapanese, true},
    {12218, 12221, 40, 40, kJapanese},       {12222, 12222, 203, 10, kJapanese},
    {12313, 12314, 36, 32, kJapanese},
};

// A packed DIB as a resource holds it.
struct Dib {
  const BITMAPINFOHEADER* header = nullptr;
  DWORD size = 0;

  DWORD colours() const {
    return header->biClrUsed ? header->biClrUsed : (header->biBitCount <= 8 ? 1u << header->biBitCount : 0);
  }
  size_t stride() const { return (static_cast<size_t>(header->biWidth) * header->biBitCount + 31) / 32 * 4; }
};

class ModelPictures : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule(GetParam().builtPath, u"C:\\Model\\"));
    module = LoadLibraryW(u"C:\\Model\\kalpdrvj.fpl");
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  bool older32() const { return GetParam().older32; }

  // The resource's bytes; false when it is missing.
  bool resource(LPCWSTR type, WORD id, const BYTE*& data, DWORD& size, WORD language = 0) const {
    HRSRC found = language ? FindResourceExW(module, type, MAKEINTRESOURCEW(id), language)
                           : FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return false;
    data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    size = SizeofResource(module, found);
    return data != nullptr;
  }

  // The bitmap as LoadBitmapW makes it, read back as colours.
  sim::BitmapPixels loaded(WORD id) const {
    sim::BitmapPixels pixels;
    if (HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id))) {
      sim::readBitmapPixels(bitmap, pixels);
      DeleteObject(bitmap);
    }
    return pixels;
  }
  bool present(const BitmapRange& range) const { return !range.bNewerOnly || !older32(); }

  FreshMachine machine;
  HMODULE module = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Builds, ModelPictures, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return info.param.older32 ? "Older32" : "Newer64"; });

TEST_P(ModelPictures, EveryBitmapHasItsSizeLanguageAndDepth) {
  for (const BitmapRange& range : kBitmapRanges)
    for (WORD id = range.wFirst; id <= range.wLast; ++id) {
      SCOPED_TRACE(id);
      const BYTE* data = nullptr;
      DWORD size = 0;
      if (range.bNewerOnly && older32()) {
        EXPECT_FALSE(resource(RT_BITMAP, id, data, size));
        continue;
      }
      ASSERT_TRUE(resource(RT_BITMAP, id, data, size, range.wLanguage));
      WORD wOther = range.wLanguage == kJapanese ? kEnglish : kJapanese;
      EXPECT_EQ(FindResourceExW(module, RT_BITMAP, MAKEINTRESOURCEW(id), wOther), nullptr);
      ASSERT_GE(size, sizeof(BITMAPINFOHEADER));
      Dib dib{reinterpret_cast<const BITMAPINFOHEADER*>(data), size};
      EXPECT_EQ(dib.header->biSize, sizeof(BITMAPINFOHEADER));
      EXPECT_EQ(dib.header->biWidth, range.cx);
      EXPECT_EQ(dib.header->biHeight, range.cy);  // positive: rows bottom-up
      EXPECT_EQ(dib.header->biPlanes, 1);
      EXPECT_EQ(dib.header->biBitCount, 8);
      EXPECT_EQ(dib.header->biCompression, static_cast<DWORD>(BI_RGB));
      EXPECT_GE(dib.colours(), 1u);
      EXPECT_LE(dib.colours(), 256u);
      EXPECT_EQ(size, sizeof(BITMAPINFOHEADER) + dib.colours() * sizeof(RGBQUAD) + dib.stride() * range.cy);
    }
}

TEST_P(ModelPictures, IdsBesideTheTableAreNoBitmaps) {
  for (WORD id : {11001, 11006, 11222, 11224, 11399, 11442, 11999, 12001, 12099, 12174, 12217, 12223, 12312, 12315}) {
    const BYTE* data = nullptr;
    DWORD size = 0;
    EXPECT_FALSE(resource(RT_BITMAP, id, data, size)) << id;
  }
}

TEST_P(ModelPictures, LoadedBitmapsKeepTheirSizeAndDepth) {
  for (const BitmapRange& range : kBitmapRanges) {
    if (!present(range)) continue;
    for (WORD id = range.wFirst; id <= range.wLast; ++id) {
      SCOPED_TRACE(id);
      HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
      ASSERT_NE(bitmap, nullptr);
      BITMAP info{};
      EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
      EXPECT_EQ(info.bmWidth, range.cx);
      EXPECT_EQ(info.bmHeight, range.cy);
      sim::BitmapPixels pixels;
      ASSERT_TRUE(sim::readBitmapPixels(bitmap, pixels));
      EXPECT_EQ(pixels.bitCount, 8);
      DeleteObject(bitmap);
    }
  }
}

// Magenta shows the dialog through; only the brightness scale fills its box.
TEST_P(ModelPictures, PicturesShowTheDialogAtTheirCorners) {
  for (const BitmapRange& range : kBitmapRanges) {
    if (range.wFirst == 12222 || !present(range)) continue;
    for (WORD id = range.wFirst; id <= range.wLast; ++id) {
      sim::BitmapPixels pixels = loaded(id);
      ASSERT_EQ(pixels.pixels.size(), static_cast<size_t>(range.cx * range.cy)) << id;
      EXPECT_EQ(pixels.pixels.front(), kMagenta) << id;
      EXPECT_EQ(pixels.pixels[static_cast<size_t>(range.cx - 1)], kMagenta) << id;
      EXPECT_EQ(pixels.pixels.back(), kMagenta) << id;
    }
  }
}

TEST_P(ModelPictures, TrayPicturesDiffer) {
  const WORD kTrays[] = {11002, 11003, 11004, 11005};
  for (WORD a : kTrays)
    for (WORD b : kTrays)
      if (a < b) {
        EXPECT_NE(loaded(a).pixels, loaded(b).pixels) << a << " " << b;
      }
}

TEST_P(ModelPictures, IconsHoldOneFourBitImageEach) {
  struct Case {
    WORD id;
    int size;
  };
  const Case kIcons[] = {{10005, 13}, {10006, 32}};
  for (const Case& c : kIcons) {
    SCOPED_TRACE(c.id);
    const BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(resource(RT_GROUP_ICON, c.id, data, size, kJapanese));
    ASSERT_EQ(size, sizeof(GRPICONDIR) + sizeof(GRPICONDIRENTRY));
    const auto* dir = reinterpret_cast<const GRPICONDIR*>(data);
    EXPECT_EQ(dir->idType, 1);
    ASSERT_EQ(dir->idCount, 1);
    const auto* entry = reinterpret_cast<const GRPICONDIRENTRY*>(data + sizeof(GRPICONDIR));
    EXPECT_EQ(entry->bWidth, c.size);
    EXPECT_EQ(entry->bHeight, c.size);
    EXPECT_EQ(entry->bColorCount, 16);
    EXPECT_EQ(entry->wBitCount, 4);

    const BYTE* image = nullptr;
    DWORD imageSize = 0;
    ASSERT_TRUE(resource(RT_ICON, entry->nId, image, imageSize));
    EXPECT_EQ(imageSize, DWORD{entry->dwBytesInRes});  // a copy: the packed field is not aligned
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image);
    EXPECT_EQ(header->biWidth, c.size);
    EXPECT_EQ(header->biHeight, 2 * c.size);  // colour and mask
    EXPECT_EQ(header->biBitCount, 4);
    size_t colourRow = (static_cast<size_t>(c.size) * 4 + 31) / 32 * 4;
    size_t maskRow = (static_cast<size_t>(c.size) + 31) / 32 * 4;
    EXPECT_EQ(imageSize, sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD) + (colourRow + maskRow) * c.size);
  }
}

TEST_P(ModelPictures, CursorIsOneImageWithItsHotSpotOnTheHand) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(resource(RT_GROUP_CURSOR, 11001, data, size, kJapanese));
  ASSERT_EQ(size, sizeof(GRPICONDIR) + sizeof(GRPCURSORDIRENTRY));
  const auto* dir = reinterpret_cast<const GRPICONDIR*>(data);
  EXPECT_EQ(dir->idType, 2);
  ASSERT_EQ(dir->idCount, 1);
  const auto* entry = reinterpret_cast<const GRPCURSORDIRENTRY*>(data + sizeof(GRPICONDIR));
  EXPECT_EQ(entry->wWidth, 32);
  EXPECT_EQ(entry->wHeight, 64);

  const BYTE* image = nullptr;
  DWORD imageSize = 0;
  ASSERT_TRUE(resource(RT_CURSOR, entry->nId, image, imageSize));
  EXPECT_EQ(imageSize, DWORD{entry->dwBytesInRes});  // a copy: the packed field is not aligned
  const auto* hotspot = reinterpret_cast<const CURSORHOTSPOT*>(image);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image + sizeof(CURSORHOTSPOT));
  EXPECT_EQ(header->biWidth, 32);
  EXPECT_EQ(header->biHeight, 64);
  EXPECT_EQ(header->biBitCount, entry->wBitCount);
  ASSERT_LT(hotspot->xHotspot, 32);
  ASSERT_LT(hotspot->yHotspot, 32);
  // The AND mask follows the colour rows; a clear bit is where the hand is.
  DWORD colours = header->biClrUsed ? header->biClrUsed : 1u << header->biBitCount;
  size_t colourRow = (32u * header->biBitCount + 31) / 32 * 4;
  const BYTE* mask = image + sizeof(CURSORHOTSPOT) + header->biSize + colours * sizeof(RGBQUAD) + colourRow * 32;
  ASSERT_LE(static_cast<size_t>(mask - image) + 4u * 32, imageSize);
  const BYTE* row = mask + 4u * (31 - hotspot->yHotspot);
  EXPECT_FALSE(row[hotspot->xHotspot / 8] & (0x80 >> (hotspot->xHotspot % 8)));
}

TEST_P(ModelPictures, IconsLoadAtTheirOwnAndTheSystemSize) {
  struct Case {
    WORD id;
    int size;
  };
  const Case kIcons[] = {{10005, 13}, {10006, 32}};
  for (const Case& c : kIcons) {
    SCOPED_TRACE(c.id);
    HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(c.id), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    ASSERT_NE(info.hbmColor, nullptr);
    BITMAP colour{};
    ASSERT_EQ(GetObjectW(info.hbmColor, sizeof colour, &colour), static_cast<int>(sizeof colour));
    EXPECT_EQ(colour.bmWidth, c.size);
    EXPECT_EQ(colour.bmHeight, c.size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    EXPECT_NE(LoadIconW(module, MAKEINTRESOURCEW(c.id)), nullptr);
  }
}

TEST_P(ModelPictures, CursorLoadsWithItsHotSpot) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(resource(RT_GROUP_CURSOR, 11001, data, size));
  const auto* entry = reinterpret_cast<const GRPCURSORDIRENTRY*>(data + sizeof(GRPICONDIR));
  const BYTE* image = nullptr;
  ASSERT_TRUE(resource(RT_CURSOR, entry->nId, image, size));
  const auto* hotspot = reinterpret_cast<const CURSORHOTSPOT*>(image);

  HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(11001));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, hotspot->xHotspot);
  EXPECT_EQ(info.yHotspot, hotspot->yHotspot);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

}  // namespace
