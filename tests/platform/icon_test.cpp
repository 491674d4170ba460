// Icons and cursors: LoadImageW, LoadIconW, LoadCursorW, DestroyIcon,
// DestroyCursor, GetIconInfo on fixture_ok.dll's hand-built resources, the
// system's own icons and cursors, and GetSystemMetrics.
#include "image_fixture.h"

namespace {

using namespace image_test;

// ---- icons and cursors

TEST_F(ImageTest, IconsHaveTheirColoursAndMask) {
  HICON icon = loadIcon(kIdIcon, IMAGE_ICON, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  ICONINFO info = infoOf(icon);
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 6u);  // the centre
  EXPECT_EQ(info.yHotspot, 6u);
  ASSERT_NE(info.hbmColor, nullptr);
  ASSERT_NE(info.hbmMask, nullptr);
  sim::BitmapPixels colour = pixelsOf(info.hbmColor);
  sim::BitmapPixels mask = pixelsOf(info.hbmMask);
  ASSERT_EQ(colour.width, kIconImageSize);
  ASSERT_EQ(colour.height, kIconImageSize);
  EXPECT_EQ(colour.bitCount, 4);
  ASSERT_EQ(mask.width, kIconImageSize);
  ASSERT_EQ(mask.height, kIconImageSize);
  EXPECT_EQ(mask.bitCount, 1);
  for (int y = 0; y < kIconImageSize; ++y) {
    for (int x = 0; x < kIconImageSize; ++x) {
      EXPECT_EQ(colour.pixels[y * kIconImageSize + x], kIconPalette[(x + y) % 16]) << x << "," << y;
      EXPECT_EQ(mask.pixels[y * kIconImageSize + x], x < 3 && y < 3 ? kWhite : kBlack) << x << "," << y;
    }
  }
  EXPECT_EQ(describe(info.hbmColor).bmBitsPixel, 4);
  EXPECT_EQ(describe(info.hbmMask).bmBitsPixel, 1);
}

TEST_F(ImageTest, IconGroupsGiveTheNearestSizeThenTheDeepestColours) {
  struct Case {
    int cx, cy;
    UINT flags;
    int size, bitCount;
    COLORREF colour;
  };
  const Case kCases[] = {
      {16, 16, 0, 16, 4, kRed},
      {0, 0, LR_DEFAULTSIZE, 32, 8, kBlue},
      {0, 0, 0, 16, 4, kRed},          // no size: the first image's
      {20, 20, 0, 20, 4, kRed},        // nearer 16 than 32, stretched
      {24, 24, 0, 24, 8, kBlue},       // as near to both: the deeper
      {32, 32, 0, 32, 8, kBlue},
      {48, 48, LR_DEFAULTSIZE, 48, 8, kBlue},
  };
  for (const Case& c : kCases) {
    HICON icon = loadIcon(kIdIconSizes, IMAGE_ICON, c.cx, c.cy, c.flags);
    ASSERT_NE(icon, nullptr) << c.cx;
    ICONINFO info = infoOf(icon);
    sim::BitmapPixels colour = pixelsOf(info.hbmColor);
    EXPECT_EQ(colour.width, c.size) << c.cx;
    EXPECT_EQ(colour.height, c.size) << c.cx;
    EXPECT_EQ(colour.bitCount, c.bitCount) << c.cx;
    EXPECT_EQ(colour.pixels[0], c.colour) << c.cx;
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(c.size / 2)) << c.cx;
    EXPECT_EQ(pixelsOf(info.hbmMask).width, c.size) << c.cx;
    EXPECT_TRUE(DestroyIcon(icon));
  }
  ICONINFO system = infoOf(LoadIconW(module, MAKEINTRESOURCEW(kIdIconSizes)));
  EXPECT_EQ(pixelsOf(system.hbmColor).bitCount, 8);
}

TEST_F(ImageTest, CursorsKeepTheirHotSpotAndAreMonochrome) {
  struct Case {
    HCURSOR cursor;
    int size;
    DWORD hotX, hotY;
  };
  const Case kCases[] = {
      {static_cast<HCURSOR>(loadIcon(kIdCursor, IMAGE_CURSOR, 0, 0, 0)), 16, kCursorHotX, kCursorHotY},
      // The system's size: stretched, and the hot spot with it.
      {LoadCursorW(module, MAKEINTRESOURCEW(kIdCursor)), 32, 2 * kCursorHotX, 2 * kCursorHotY},
  };
  for (const Case& c : kCases) {
    ASSERT_NE(c.cursor, nullptr);
    ICONINFO info = infoOf(c.cursor);
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, c.hotX);
    EXPECT_EQ(info.yHotspot, c.hotY);
    // Monochrome: no colour bitmap; the mask's AND rows above its XOR rows.
    EXPECT_EQ(info.hbmColor, nullptr);
    sim::BitmapPixels mask = pixelsOf(info.hbmMask);
    ASSERT_EQ(mask.width, c.size);
    ASSERT_EQ(mask.height, 2 * c.size);
    EXPECT_EQ(mask.bitCount, 1);
    const int scale = c.size / 16;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        EXPECT_EQ(mask.pixels[y * c.size + x], y >= 12 * scale ? kWhite : kBlack) << "AND " << x << "," << y;
        EXPECT_EQ(mask.pixels[(c.size + y) * c.size + x], x < 8 * scale ? kWhite : kBlack) << "XOR " << x << "," << y;
      }
    }
  }
}

TEST_F(ImageTest, DamagedIconGroupsAreRefused) {
  const WORD kIds[] = {kIdIconMissing, kIdIconTruncated};
  for (WORD id : kIds) {
    SetLastError(0);
    EXPECT_EQ(loadIcon(id, IMAGE_ICON, 0, 0, 0), nullptr) << id;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << id;
    SetLastError(0);
    EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(id)), nullptr) << id;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << id;
  }
}

TEST_F(ImageTest, DestroyIconDestroysOnceUnlessShared) {
  struct Case {
    UINT type;
    WORD id;
    BOOL(WINAPI* destroy)(HICON);
  };
  const Case kCases[] = {{IMAGE_ICON, kIdIcon, DestroyIcon}, {IMAGE_CURSOR, kIdCursor, DestroyCursor}};
  for (const Case& c : kCases) {
    HICON icon = loadIcon(c.id, c.type, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(c.destroy(icon));
    SetLastError(0);
    EXPECT_FALSE(c.destroy(icon));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    ICONINFO info;
    EXPECT_FALSE(GetIconInfo(icon, &info));
  }
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(kIdBitmap));
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(bitmap)));
  EXPECT_FALSE(DestroyCursor(nullptr));
}

TEST_F(ImageTest, GetIconInfoGivesCopiesTheCallerDeletes) {
  HICON icon = loadIcon(kIdIcon, IMAGE_ICON, 0, 0, 0);
  ICONINFO first = infoOf(icon);
  ICONINFO second = infoOf(icon);
  EXPECT_NE(first.hbmColor, second.hbmColor);
  EXPECT_NE(first.hbmMask, second.hbmMask);
  EXPECT_TRUE(DeleteObject(first.hbmColor));
  EXPECT_TRUE(DeleteObject(first.hbmMask));
  EXPECT_EQ(pixelsOf(second.hbmColor).pixels, pixelsOf(infoOf(icon).hbmColor).pixels);
  EXPECT_FALSE(GetIconInfo(icon, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---- the system's icons and cursors

TEST_F(ImageTest, SystemIconsAreDrawnAtTheSystemSize) {
  struct Case {
    LPCWSTR id;
    int x, y;  // a pixel of the picture
    COLORREF colour;
  };
  const Case kCases[] = {
      {IDI_APPLICATION, 16, 7, kNavy},  {IDI_APPLICATION, 16, 20, kWhite}, {IDI_ERROR, 16, 5, kRed},
      {IDI_ERROR, 16, 16, kWhite},      {IDI_QUESTION, 6, 16, kBlue},      {IDI_WARNING, 9, 26, kYellow},
      {IDI_WARNING, 15, 15, kBlack},    {IDI_INFORMATION, 6, 16, kBlue},   {IDI_INFORMATION, 15, 20, kWhite},
  };
  for (const Case& c : kCases) {
    HICON icon = LoadIconW(nullptr, c.id);
    ASSERT_NE(icon, nullptr) << LOWORD(c.id);
    EXPECT_EQ(LoadIconW(nullptr, c.id), icon);
    EXPECT_EQ(LoadImageW(nullptr, c.id, IMAGE_ICON, 0, 0, LR_SHARED), icon);
    ICONINFO info = infoOf(icon);
    EXPECT_TRUE(info.fIcon);
    sim::BitmapPixels colour = pixelsOf(info.hbmColor);
    sim::BitmapPixels mask = pixelsOf(info.hbmMask);
    ASSERT_EQ(colour.width, 32);
    ASSERT_EQ(colour.height, 32);
    EXPECT_EQ(colour.pixels[c.y * 32 + c.x], c.colour) << LOWORD(c.id) << " at " << c.x << "," << c.y;
    EXPECT_EQ(mask.pixels[c.y * 32 + c.x], kBlack) << LOWORD(c.id);  // opaque
    EXPECT_EQ(mask.pixels[0], kWhite) << LOWORD(c.id);                // the corner shows through
    EXPECT_TRUE(DestroyIcon(icon));                                   // shared: stays
  }
  EXPECT_EQ(LoadIconW(nullptr, IDI_WARNING), LoadIconW(nullptr, IDI_EXCLAMATION));
  EXPECT_NE(LoadIconW(nullptr, IDI_WARNING), LoadIconW(nullptr, IDI_ERROR));
  SetLastError(0);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32600)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ImageTest, SystemCursorsAreMonochromeWithTheirHotSpots) {
  struct Case {
    LPCWSTR id;
    DWORD hotX, hotY;
    int x, y;  // an opaque pixel
  };
  const Case kCases[] = {
      {IDC_ARROW, 0, 0, 2, 8},
      {IDC_IBEAM, 16, 16, 16, 16},
      {IDC_WAIT, 16, 16, 16, 8},
      {IDC_HAND, 11, 1, 11, 4},
  };
  for (const Case& c : kCases) {
    HCURSOR cursor = LoadCursorW(nullptr, c.id);
    ASSERT_NE(cursor, nullptr) << LOWORD(c.id);
    EXPECT_EQ(LoadCursorW(nullptr, c.id), cursor);
    ICONINFO info = infoOf(cursor);
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, c.hotX) << LOWORD(c.id);
    EXPECT_EQ(info.yHotspot, c.hotY) << LOWORD(c.id);
    EXPECT_EQ(info.hbmColor, nullptr);
    sim::BitmapPixels mask = pixelsOf(info.hbmMask);
    ASSERT_EQ(mask.width, 32);
    ASSERT_EQ(mask.height, 64);
    EXPECT_EQ(mask.pixels[c.y * 32 + c.x], kBlack) << LOWORD(c.id);
    EXPECT_EQ(mask.pixels[31 * 32 + 31], kWhite) << LOWORD(c.id);
  }
  // The same ids name icons and cursors apart.
  EXPECT_NE(static_cast<HANDLE>(LoadCursorW(nullptr, IDC_ARROW)), static_cast<HANDLE>(LoadIconW(nullptr, IDI_APPLICATION)));
}

TEST_F(ImageTest, GetSystemMetricsGivesImageSizes) {
  struct Case {
    int index;
    int answer;
  };
  const Case kCases[] = {{SM_CXICON, 32},   {SM_CYICON, 32},   {SM_CXCURSOR, 32},
                         {SM_CYCURSOR, 32}, {SM_CXSMICON, 16}, {SM_CYSMICON, 16}, {9999, 0}};
  for (const Case& c : kCases) EXPECT_EQ(GetSystemMetrics(c.index), c.answer) << c.index;
}

}  // namespace
