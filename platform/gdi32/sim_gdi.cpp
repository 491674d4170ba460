// The simulation's hooks into GDI (sim/gdi.h).
#include <sim/gdi.h>

#include <type_traits>

#include "gdi32/dc.h"
#include "gdi32/escape.h"
#include "gdi32/glyphs.h"
#include "gdi32/stock.h"

namespace sim {

static_assert(std::is_same_v<EscapeDispatcher, platform::gdi::EscapeDispatcher>);

void setEscapeDispatcher(EscapeDispatcher dispatcher) { platform::gdi::setEscapeDispatcher(std::move(dispatcher)); }

void setLogPixels(int dpi) { platform::gdi::setLogPixels(dpi); }

void setFontFile(const std::string& path) { platform::gdi::setFontFile(path); }

std::vector<PaletteRealization> paletteRealizations() {
  std::vector<PaletteRealization> out;
  for (const auto& r : platform::gdi::paletteRealizations()) out.push_back({r.hdc, r.entries});
  return out;
}

void clearPaletteRealizations() { platform::gdi::clearPaletteRealizations(); }

HBITMAP bitmapOfDc(HDC hdc) {
  auto dc = platform::gdi::dcOf(hdc);
  return dc ? dc->bitmapHandle : nullptr;
}

}  // namespace sim
