// Stock objects, system colours, brushes, pens and palettes.
#include "gdi32/stock.h"

#include "gdi32/dc.h"
#include "gdi32/font.h"
#include "kernel32/handles.h"
#include "kernel32/loader.h"

#include <array>
#include <mutex>

namespace platform::gdi {
namespace {

constexpr int kStockCount = 20;
constexpr int kSysColorCount = 31;

// The classic light scheme, fixed so that pictures are reproducible.
constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240)};

struct Stock {
  std::mutex lock;
  std::array<HGDIOBJ, kStockCount> objects{};
  std::array<HBRUSH, kSysColorCount> sysBrushes{};
  HBITMAP bitmap = nullptr;
  std::vector<PaletteRealization> realizations;
};

Stock& stock() {
  static Immortal<Stock> instance;
  return instance.get();
}

std::vector<COLORREF> defaultPaletteColors() {
  // The 20 static colours of the system palette.
  return {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
          RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
          RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
          RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
}

std::shared_ptr<GdiObject> makeStock(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return std::make_shared<Brush>(false, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
      return std::make_shared<Brush>(false, RGB(192, 192, 192));
    case GRAY_BRUSH:
      return std::make_shared<Brush>(false, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return std::make_shared<Brush>(false, RGB(64, 64, 64));
    case BLACK_BRUSH:
    case DC_BRUSH:
      return std::make_shared<Brush>(false, RGB(0, 0, 0));
    case NULL_BRUSH:
      return std::make_shared<Brush>(true, 0);
    case WHITE_PEN:
      return std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN:
    case DC_PEN:
      return std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN:
      return std::make_shared<Pen>(PS_NULL, 1, 0);
    case DEFAULT_PALETTE:
      return std::make_shared<Palette>(defaultPaletteColors());
    default:
      return makeStockFont(index);
  }
}

}  // namespace

HGDIOBJ stockObject(int index) {
  if (index < 0 || index >= kStockCount || index == 9) return nullptr;
  Stock& s = stock();
  std::lock_guard<std::mutex> lock(s.lock);
  if (!s.objects[index]) {
    auto object = makeStock(index);
    if (!object) return nullptr;
    s.objects[index] = insertObject(std::move(object), true);
  }
  return s.objects[index];
}

HBITMAP stockBitmap() {
  Stock& s = stock();
  std::lock_guard<std::mutex> lock(s.lock);
  if (!s.bitmap) s.bitmap = insertBitmap(PixelStore(1, 1, 1, {RGB(0, 0, 0), RGB(255, 255, 255)}), false, true);
  return s.bitmap;
}

std::vector<PaletteRealization> paletteRealizations() {
  std::lock_guard<std::mutex> lock(stock().lock);
  return stock().realizations;
}

void clearPaletteRealizations() {
  std::lock_guard<std::mutex> lock(stock().lock);
  stock().realizations.clear();
}

}  // namespace platform::gdi

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

constexpr UINT kGdiError = 0xFFFFFFFFu;

HBRUSH sysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  Stock& s = stock();
  std::lock_guard<std::mutex> lock(s.lock);
  if (!s.sysBrushes[index])
    s.sysBrushes[index] = static_cast<HBRUSH>(insertObject(std::make_shared<Brush>(false, kSysColors[index]), true));
  return s.sysBrushes[index];
}

HPALETTE createPalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<COLORREF> colors;
  const PALETTEENTRY* entries = plpal->palPalEntry;
  for (WORD i = 0; i < plpal->palNumEntries; ++i) colors.push_back(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
  return static_cast<HPALETTE>(insertObject(std::make_shared<Palette>(std::move(colors))));
}

}  // namespace

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
  return guarded<HGDIOBJ>(nullptr, [&] { return stockObject(i); });
}

DWORD WINAPI GetSysColor(int nIndex) {
  return nIndex >= 0 && nIndex < kSysColorCount ? kSysColors[nIndex] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  return guarded<HBRUSH>(nullptr, [&] { return sysColorBrush(nIndex); });
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return guarded<HBRUSH>(nullptr, [&] {
    return static_cast<HBRUSH>(insertObject(std::make_shared<Brush>(false, color & 0x00FFFFFF)));
  });
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
  return guarded<HBRUSH>(nullptr, [&]() -> HBRUSH {
    if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    bool hollow = plbrush->lbStyle == BS_NULL;
    return static_cast<HBRUSH>(insertObject(std::make_shared<Brush>(hollow, plbrush->lbColor & 0x00FFFFFF)));
  });
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  return guarded<HPEN>(nullptr, [&] {
    return static_cast<HPEN>(insertObject(std::make_shared<Pen>(iStyle, cWidth, color & 0x00FFFFFF)));
  });
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
  return guarded<HPALETTE>(nullptr, [&] { return createPalette(plpal); });
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  return guarded<HPALETTE>(nullptr, [&]() -> HPALETTE {
    auto dc = dcOf(hdc);
    auto palette = objectAs<Palette>(hPal);
    if (!dc || !palette) return nullptr;
    HPALETTE previous = dc->paletteHandle;
    dc->paletteHandle = hPal;
    dc->palette = std::move(palette);
    return previous;
  });
}

UINT WINAPI RealizePalette(HDC hdc) {
  return guarded<UINT>(kGdiError, [&]() -> UINT {
    auto dc = dcOf(hdc);
    if (!dc) return kGdiError;
    // The stock palette's colours are the system's own: nothing to map.
    UINT mapped = dc->paletteHandle == stockObject(DEFAULT_PALETTE) ? 0 : static_cast<UINT>(dc->palette->colors().size());
    std::lock_guard<std::mutex> lock(stock().lock);
    stock().realizations.push_back({hdc, mapped});
    return mapped;
  });
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  return guarded<UINT>(0, [&]() -> UINT {
    auto palette = objectAs<Palette>(hpal);
    if (!palette) return 0;
    const auto& colors = palette->colors();
    if (!pPalEntries) return static_cast<UINT>(colors.size());
    UINT copied = 0;
    for (UINT i = iStart; i < colors.size() && copied < cEntries; ++i, ++copied)
      pPalEntries[copied] = {GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 0};
    return copied;
  });
}

}  // extern "C"
