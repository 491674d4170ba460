// Fonts: a LOGFONTW and the face it is drawn with, at a pixel height.
#pragma once

#include "gdi32/gdiobj.h"

namespace platform::gdi {

class Font final : public GdiObject {
 public:
  explicit Font(const LOGFONTW& logFont);
  DWORD objectType() const override { return OBJ_FONT; }
  int describe(int cb, void* out) const override;

  const LOGFONTW& logFont() const { return m_logFont; }
  // The cell height in pixels (tmHeight) and the character height (em size).
  int cellHeight() const { return m_cellHeight; }
  int emHeight() const { return m_emHeight; }
  bool bold() const { return m_logFont.lfWeight >= FW_SEMIBOLD; }

 private:
  LOGFONTW m_logFont;
  int m_cellHeight;
  int m_emHeight;
};

// The stock fonts (SYSTEM_FONT, DEFAULT_GUI_FONT, ...); null for other indices.
std::shared_ptr<GdiObject> makeStockFont(int index);

}  // namespace platform::gdi
