// Bitmaps: LoadBitmapW, LoadImageW of bitmaps, and the bitmaps' GetObjectW,
// GetObjectType and DeleteObject, on fixture_ok.dll's hand-built resources.
#include <cstring>

#include "image_fixture.h"

namespace {

using namespace image_test;

// ---- LoadBitmapW and the pixels it gives

TEST_F(ImageTest, LoadBitmapWFindsBitmapsByIdOrName) {
  const LPCWSTR kNames[] = {MAKEINTRESOURCEW(kIdBitmap), u"#300", kBitmapName, u"LOGO"};
  for (LPCWSTR name : kNames) {
    HBITMAP bitmap = LoadBitmapW(module, name);
    ASSERT_NE(bitmap, nullptr);
    sim::BitmapPixels pixels = pixelsOf(bitmap);
    EXPECT_EQ(pixels.width, 5);
    EXPECT_EQ(pixels.height, 3);
    EXPECT_EQ(pixels.pixels, bitmap8Colours());
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(ImageTest, PixelsComeTopRowFirstInTheirPaletteColours) {
  struct Case {
    WORD id;
    int width, height, bitCount;
    std::vector<COLORREF> pixels;
  };
  const Case kCases[] = {
      {kIdBitmap, 5, 3, 8, bitmap8Colours()},
      {kIdBitmapTopDown, 5, 3, 8, bitmap8Colours()},
      {kIdBitmap24, 3, 2, 24, bitmap24Colours()},
      {kIdBitmap1, 10, 2, 1, bitmap1Colours()},
  };
  for (const Case& c : kCases) {
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(c.id));
    ASSERT_NE(bitmap, nullptr) << c.id;
    sim::BitmapPixels pixels = pixelsOf(bitmap);
    EXPECT_EQ(pixels.width, c.width) << c.id;
    EXPECT_EQ(pixels.height, c.height) << c.id;
    EXPECT_EQ(pixels.bitCount, c.bitCount) << c.id;
    EXPECT_EQ(pixels.pixels, c.pixels) << c.id;
  }
}

TEST_F(ImageTest, TheResourceKeepsItsRowsBottomUp) {
  // The first stored row of the packed DIB is the bottom one (blue between
  // magenta), though the picture shows red at the top.
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kIdBitmap), RT_BITMAP);
  ASSERT_NE(resource, nullptr);
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  const BYTE* firstRow = data + sizeof(BITMAPINFOHEADER) + 4 * sizeof(RGBQUAD);
  EXPECT_EQ(std::vector<BYTE>(firstRow, firstRow + 5), (std::vector<BYTE>{0, 3, 3, 3, 0}));
  sim::BitmapPixels pixels = pixelsOf(LoadBitmapW(module, MAKEINTRESOURCEW(kIdBitmap)));
  EXPECT_EQ(pixels.pixels[1], kRed);
  EXPECT_EQ(pixels.pixels[2 * 5 + 1], kBlue);
}

TEST_F(ImageTest, LoadBitmapWTellsWhatIsMissing) {
  HMODULE bare = LoadLibraryW(u"fixture_noentry.fpl");
  ASSERT_NE(bare, nullptr);
  struct Case {
    HMODULE module;
    LPCWSTR name;
    DWORD error;
  };
  const Case kCases[] = {
      {module, MAKEINTRESOURCEW(399), ERROR_RESOURCE_NAME_NOT_FOUND},
      {module, u"Other", ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCEW(kIdBitmap), ERROR_RESOURCE_NAME_NOT_FOUND},  // no predefined bitmaps
      {bare, MAKEINTRESOURCEW(kIdBitmap), ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(c.module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(ImageTest, DamagedBitmapsAreRefused) {
  const WORD kIds[] = {kIdBitmapTruncated, kIdBitmapBadHeader, kIdBitmapBadDepth, kIdBitmapBadPalette,
                       kIdBitmapNoTable};
  for (WORD id : kIds) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(id)), nullptr) << id;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << id;
    SetLastError(0);
    EXPECT_EQ(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr) << id;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << id;
  }
}

TEST_F(ImageTest, EveryShorterResourceIsRefused) {
  // Each resource copied to a block of exactly the size given, in a module of
  // the test's own: a read past that size is a sanitizer's error too.
  struct Part {
    LPCWSTR type;
    WORD id;
  };
  struct Case {
    UINT imageType;
    WORD name;
    Part whole;  // given in full (none: type NULL)
    Part cut;    // given shorter
  };
  const Case kCases[] = {
      {IMAGE_BITMAP, kIdBitmap, {nullptr, 0}, {RT_BITMAP, kIdBitmap}},
      {IMAGE_BITMAP, kIdBitmap24, {nullptr, 0}, {RT_BITMAP, kIdBitmap24}},
      {IMAGE_ICON, kIdIcon, {RT_GROUP_ICON, kIdIcon}, {RT_ICON, kIdIconImage}},
      {IMAGE_ICON, kIdIcon, {RT_ICON, kIdIconImage}, {RT_GROUP_ICON, kIdIcon}},
      {IMAGE_CURSOR, kIdCursor, {RT_GROUP_CURSOR, kIdCursor}, {RT_CURSOR, kIdCursorImage}},
      {IMAGE_CURSOR, kIdCursor, {RT_CURSOR, kIdCursorImage}, {RT_GROUP_CURSOR, kIdCursor}},
  };
  auto bytesOf = [&](const Part& part) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(part.id), part.type);
    EXPECT_NE(resource, nullptr) << part.id;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    return std::vector<BYTE>(data, data + SizeofResource(module, resource));
  };
  for (const Case& c : kCases) {
    const std::vector<BYTE> whole = c.whole.type ? bytesOf(c.whole) : std::vector<BYTE>();
    const std::vector<BYTE> full = bytesOf(c.cut);
    for (size_t size = 0; size <= full.size(); ++size) {
      std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
      RESOURCE_ENTRY entries[2] = {
          {c.cut.type, MAKEINTRESOURCEW(c.cut.id), 0, cut.data(), static_cast<DWORD>(cut.size())},
          {c.whole.type, MAKEINTRESOURCEW(c.whole.id), 0, whole.data(), static_cast<DWORD>(whole.size())},
      };
      const RESOURCE_TABLE table = {c.whole.type ? 2u : 1u, entries};
      HMODULE cutModule = sim::registerProcessModule(u"C:\\Windows\\System32\\cut.dll", &table, nullptr);
      ASSERT_NE(cutModule, nullptr);
      SetLastError(0);
      HANDLE image = LoadImageW(cutModule, MAKEINTRESOURCEW(c.name), c.imageType, 0, 0, 0);
      if (size == full.size()) {
        EXPECT_NE(image, nullptr) << c.cut.id << " whole";
      } else {
        EXPECT_EQ(image, nullptr) << c.cut.id << " at " << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.cut.id << " at " << size;
      }
      sim::unregisterProcessModule(cutModule);
    }
  }
}

// ---- GetObjectW, GetObjectType, DeleteObject

TEST_F(ImageTest, GetObjectWDescribesBitmapsAndDibSections) {
  struct Case {
    WORD id;
    UINT flags;
    LONG width, height, widthBytes;
    WORD bitsPixel;
    bool bits;
  };
  const Case kCases[] = {
      // Device-dependent bitmaps: WORD-aligned rows, no bits to reach.
      {kIdBitmap, 0, 5, 3, 6, 8, false},
      {kIdBitmap24, 0, 3, 2, 10, 24, false},
      {kIdBitmap1, 0, 10, 2, 2, 1, false},
      // DIB sections: DWORD-aligned rows, bits in DIB layout.
      {kIdBitmap, LR_CREATEDIBSECTION, 5, 3, 8, 8, true},
      {kIdBitmap24, LR_CREATEDIBSECTION, 3, 2, 12, 24, true},
      {kIdBitmap1, LR_CREATEDIBSECTION, 10, 2, 4, 1, true},
  };
  for (const Case& c : kCases) {
    HGDIOBJ bitmap = LoadImageW(module, MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, c.flags);
    ASSERT_NE(bitmap, nullptr) << c.id;
    BITMAP bm = describe(bitmap);
    EXPECT_EQ(bm.bmType, 0) << c.id;
    EXPECT_EQ(bm.bmWidth, c.width) << c.id;
    EXPECT_EQ(bm.bmHeight, c.height) << c.id;
    EXPECT_EQ(bm.bmWidthBytes, c.widthBytes) << c.id;
    EXPECT_EQ(bm.bmPlanes, 1) << c.id;
    EXPECT_EQ(bm.bmBitsPixel, c.bitsPixel) << c.id;
    EXPECT_EQ(bm.bmBits != nullptr, c.bits) << c.id;
  }
}

TEST_F(ImageTest, DibSectionBitsAreTheResourceRows) {
  HGDIOBJ bitmap = LoadImageW(module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  BITMAP bm = describe(bitmap);
  ASSERT_NE(bm.bmBits, nullptr);
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kIdBitmap), RT_BITMAP);
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  const size_t rowsAt = sizeof(BITMAPINFOHEADER) + 4 * sizeof(RGBQUAD);
  ASSERT_EQ(SizeofResource(module, resource), rowsAt + 3 * 8);
  EXPECT_EQ(std::memcmp(bm.bmBits, data + rowsAt, 3 * 8), 0);
}

TEST_F(ImageTest, GetObjectWWantsRoomForAWholeBitmap) {
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(kIdBitmap));
  ASSERT_NE(bitmap, nullptr);
  struct Case {
    int cb;
    bool buffer;
    int answer;
  };
  const Case kCases[] = {
      {sizeof(BITMAP), true, sizeof(BITMAP)},
      {sizeof(BITMAP) + 8, true, sizeof(BITMAP)},
      {sizeof(BITMAP) - 1, true, 0},
      {0, true, 0},
      {0, false, sizeof(BITMAP)},  // no buffer: the size needed
  };
  for (const Case& c : kCases) {
    BITMAP bm[2] = {};
    EXPECT_EQ(GetObjectW(bitmap, c.cb, c.buffer ? bm : nullptr), c.answer) << c.cb;
    if (c.answer == 0) {
      EXPECT_EQ(bm[0].bmWidth, 0) << c.cb;
    }
  }
}

TEST_F(ImageTest, DeleteObjectDeletesOnce) {
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(kIdBitmap));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_FALSE(CloseHandle(bitmap));  // not a kernel handle
  EXPECT_TRUE(DeleteObject(bitmap));
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  BITMAP bm;
  EXPECT_EQ(GetObjectW(bitmap, sizeof bm, &bm), 0);
  sim::BitmapPixels pixels;
  EXPECT_FALSE(sim::readBitmapPixels(bitmap, pixels));

  // Neither nothing, nor an icon, nor a kernel handle is a GDI object.
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(kIdIcon));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows\\Temp", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  HANDLE file = CreateFileW(u"C:\\Windows\\Temp\\image.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  for (HGDIOBJ other : {static_cast<HGDIOBJ>(nullptr), static_cast<HGDIOBJ>(icon), static_cast<HGDIOBJ>(file)}) {
    EXPECT_FALSE(DeleteObject(other));
    EXPECT_EQ(GetObjectType(other), 0u);
  }
  EXPECT_TRUE(CloseHandle(file));
}

// ---- LoadImageW

TEST_F(ImageTest, LoadImageWStretchesBitmapsToTheSizeAsked) {
  struct Case {
    int cx, cy;
    int width, height;
  };
  const Case kCases[] = {{0, 0, 5, 3}, {10, 6, 10, 6}, {0, 6, 5, 6}, {5, 0, 5, 3}};
  for (const Case& c : kCases) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, c.cx, c.cy, 0));
    ASSERT_NE(bitmap, nullptr);
    sim::BitmapPixels pixels = pixelsOf(bitmap);
    ASSERT_EQ(pixels.width, c.width);
    ASSERT_EQ(pixels.height, c.height);
    EXPECT_EQ(pixels.bitCount, 8);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(pixels.pixels[y * c.width + x], kBitmapPalette[kBitmapIndices[y * 3 / c.height][x * 5 / c.width]])
            << c.cx << "x" << c.cy << " at " << x << "," << y;
  }
}

TEST_F(ImageTest, LoadImageWRefusals) {
  HMODULE bare = LoadLibraryW(u"fixture_noentry.fpl");
  struct Case {
    HMODULE module;
    LPCWSTR name;
    UINT type;
    int cx;
    UINT flags;
    DWORD error;
  };
  const Case kCases[] = {
      {module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, 0, LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
      {nullptr, u"C:\\picture.bmp", IMAGE_BITMAP, 0, LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
      {module, MAKEINTRESOURCEW(kIdBitmap), 3, 0, 0, ERROR_INVALID_PARAMETER},
      {module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, -1, 0, ERROR_INVALID_PARAMETER},
      {module, MAKEINTRESOURCEW(kIdIcon), IMAGE_CURSOR, 0, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module, MAKEINTRESOURCEW(kIdCursor), IMAGE_ICON, 0, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {bare, MAKEINTRESOURCEW(kIdIcon), IMAGE_ICON, 0, 0, ERROR_RESOURCE_DATA_NOT_FOUND},
      // Predefined images: shared only, icons and cursors only, by id.
      {nullptr, IDI_WARNING, IMAGE_ICON, 0, 0, ERROR_INVALID_PARAMETER},
      {nullptr, MAKEINTRESOURCEW(32754), IMAGE_BITMAP, 0, LR_SHARED, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, u"Warning", IMAGE_ICON, 0, LR_SHARED, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCEW(32600), IMAGE_ICON, 0, LR_SHARED, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(LoadImageW(c.module, c.name, c.type, c.cx, 0, c.flags), nullptr) << c.type << "/" << c.flags;
    EXPECT_EQ(GetLastError(), c.error) << c.type << "/" << c.flags;
  }
}

TEST_F(ImageTest, SharedImagesAreOneHandleThatStays) {
  HANDLE bitmap = LoadImageW(module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, 0, 0, LR_SHARED);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(LoadImageW(module, u"#300", IMAGE_BITMAP, 0, 0, LR_SHARED), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(LoadImageW(module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, 0, 0, LR_SHARED), bitmap);
  HANDLE own = LoadImageW(module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_NE(own, bitmap);
  EXPECT_NE(LoadImageW(module, MAKEINTRESOURCEW(kIdBitmap), IMAGE_BITMAP, 0, 0, 0), own);

  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(kIdIcon));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(kIdIcon)), icon);
  EXPECT_EQ(LoadImageW(module, MAKEINTRESOURCEW(kIdIcon), IMAGE_ICON, 0, 0, LR_SHARED), icon);
  EXPECT_NE(LoadImageW(module, MAKEINTRESOURCEW(kIdIcon), IMAGE_ICON, 0, 0, 0), icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DestroyIcon(icon));
  ICONINFO info = infoOf(icon);
  EXPECT_NE(info.hbmColor, nullptr);

  HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(kIdCursor));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(LoadCursorW(module, MAKEINTRESOURCEW(kIdCursor)), cursor);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_EQ(LoadCursorW(module, MAKEINTRESOURCEW(kIdCursor)), cursor);
}

}  // namespace
