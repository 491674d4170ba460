// Fonts: CreateFontIndirectW, CreateFontW, the stock fonts and
// GetTextMetricsW. Metrics follow from the em height alone, so that layout
// is the same on every machine.
#include "gdi32/font.h"

#include "gdi32/dc.h"
#include "gdi32/textlayout.h"
#include "kernel32/loader.h"

#include <cstring>

namespace platform::gdi {
namespace {

// Turns font requests into Font objects and derives text metrics from them with integer
// arithmetic. A Font fixes its em and cell heights when it is constructed, and metricsOf computes
// the remaining measures from those two. CreateFontW packs its arguments into a LOGFONTW and goes
// through CreateFontIndirectW, which puts the Font in the object table and returns the handle.
// GetTextMetricsW and DrawTextW both use metricsOf, so a caller's line height agrees with the
// drawn one.
constexpr int kDefaultEm = 12;  // 9 points at 96 dots per inch

// A sixth of the em, rounded to nearest: em 12 gives 2, em 16 gives 3.
int internalLeadingOf(int em) { return (em + 3) / 6; }

// A negative height is the em itself, and zero picks the default. A positive one is searched
// downwards: for 16, em 16 needs a cell of 19 and em 15 one of 18, while em 14 needs exactly 16
// and is taken.
int emOf(const LOGFONTW& lf) {
  if (lf.lfHeight < 0) return static_cast<int>(-lf.lfHeight);
  if (lf.lfHeight == 0) return kDefaultEm;
  // A cell height: the largest em whose cell fits.
  int em = static_cast<int>(lf.lfHeight);
  while (em > 1 && em + internalLeadingOf(em) > lf.lfHeight) --em;
  return em;
}

LOGFONTW stockLogFont(LPCWSTR face, int weight) {
  LOGFONTW lf = {};
  lf.lfHeight = -kDefaultEm;
  lf.lfWeight = weight;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  // Stopping one short of LF_FACESIZE leaves the last zero of the cleared structure as the
  // terminator.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

}  // namespace

Font::Font(const LOGFONTW& logFont) : m_logFont(logFont) {
  // The clamp affects the drawn size alone; m_logFont keeps the requested height, which describe
  // reports. A height of -5000 is drawn at em 1000 with a cell of 1167.
  m_emHeight = std::max(1, std::min(emOf(logFont), 1000));
  m_cellHeight = m_emHeight + internalLeadingOf(m_emHeight);
}

int Font::describe(int cb, void* out) const {
  if (!out) return sizeof(LOGFONTW);
  // A short buffer gets nothing rather than part of the structure.
  if (cb < static_cast<int>(sizeof(LOGFONTW))) return 0;
  std::memcpy(out, &m_logFont, sizeof(LOGFONTW));
  return sizeof(LOGFONTW);
}

std::shared_ptr<GdiObject> makeStockFont(int index) {
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      return std::make_shared<Font>(stockLogFont(u"System", FW_BOLD));
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      return std::make_shared<Font>(stockLogFont(u"Fixedsys", FW_NORMAL));
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      return std::make_shared<Font>(stockLogFont(u"MS Shell Dlg", FW_NORMAL));
    default:
      return nullptr;
  }
}

TEXTMETRICW metricsOf(const Font& font) {
  TEXTMETRICW tm = {};
  const int em = font.emHeight();
  tm.tmHeight = font.cellHeight();
  tm.tmInternalLeading = tm.tmHeight - em;
  // Seven eighths of the em, rounded, plus the internal leading. Em 12 gives 2 + 11 = 13, and the
  // descent takes the remaining 1 of the 14 pixel cell, so the two always add up to tmHeight.
  tm.tmAscent = tm.tmInternalLeading + (em * 7 + 4) / 8;
  tm.tmDescent = tm.tmHeight - tm.tmAscent;
  tm.tmExternalLeading = em / 8;
  tm.tmAveCharWidth = (em + 1) / 2;
  tm.tmMaxCharWidth = em;
  // Weight 0 means "don't care" in a LOGFONTW, so a real weight is reported in its place.
  tm.tmWeight = font.logFont().lfWeight ? font.logFont().lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x30FB;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font.logFont().lfItalic;
  tm.tmUnderlined = font.logFont().lfUnderline;
  tm.tmStruckOut = font.logFont().lfStrikeOut;
  tm.tmPitchAndFamily = FIXED_PITCH | FF_DONTCARE;
  tm.tmCharSet = font.logFont().lfCharSet;
  return tm;
}

}  // namespace platform::gdi

using namespace platform::gdi;
using platform::loader::guarded;

extern "C" {

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  return guarded<HFONT>(nullptr, [&]() -> HFONT {
    if (!lplf) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    return static_cast<HFONT>(insertObject(std::make_shared<Font>(*lplf)));
  });
}

HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                         DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  LOGFONTW lf = {};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = static_cast<BYTE>(bItalic);
  lf.lfUnderline = static_cast<BYTE>(bUnderline);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // A null face name leaves lfFaceName empty, and a long one is cut so that its terminator
  // survives.
  for (int i = 0; pszFaceName && pszFaceName[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = pszFaceName[i];
  return CreateFontIndirectW(&lf);
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    auto dc = dcOf(hdc);
    if (!dc || !dc->font) return FALSE;
    if (!lptm) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *lptm = metricsOf(*dc->font);
    return TRUE;
  });
}

}  // extern "C"
