// TextOutW, ExtTextOutW and GetTextExtentPoint32W over the FreeType glyphs.
#include "gdi32/glyphs.h"
#include "gdi32/raster.h"
#include "gdi32/textlayout.h"
#include "kernel32/loader.h"

namespace platform::gdi {

int textWidth(const Font& font, const char16_t* text, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += glyphOf(text[i], font.emHeight()).advance + (font.bold() ? 1 : 0);
  return width;
}

void drawRun(DeviceContext& dc, int x, int y, const char16_t* text, int count, int underlined) {
  if (!dc.font || count <= 0) return;
  const Font& font = *dc.font;
  const TEXTMETRICW tm = metricsOf(font);
  if (dc.bkMode == OPAQUE) fillLogical(dc, {x, y, x + textWidth(font, text, count), y + tm.tmHeight}, dc.bkColor);
  const int baseline = y + tm.tmAscent;
  int pen = x;
  for (int i = 0; i < count; ++i) {
    Glyph g = glyphOf(text[i], font.emHeight());
    for (int pass = 0; pass < (font.bold() ? 2 : 1); ++pass) {
      for (int gy = 0; gy < g.rows; ++gy) {
        for (int gx = 0; gx < g.width; ++gx) {
          if (!g.bits[static_cast<size_t>(gy) * g.width + gx]) continue;
          POINT p = dc.toDevice(pen + g.left + gx + pass, baseline - g.top + gy);
          plot(dc, p.x, p.y, dc.textColor);
        }
      }
    }
    int advance = g.advance + (font.bold() ? 1 : 0);
    if (i == underlined || font.logFont().lfUnderline)
      fillLogical(dc, {pen, baseline, pen + advance, baseline + 1}, dc.textColor);  // the first row below the baseline
    pen += advance;
  }
}

}  // namespace platform::gdi

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

int length(LPCWSTR s, int c) {
  if (c >= 0) return c;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

// The cell's top-left for the DC's text alignment.
POINT aligned(DeviceContext& dc, int x, int y, int width) {
  const TEXTMETRICW tm = metricsOf(*dc.font);
  UINT horizontal = dc.textAlign & TA_CENTER;
  if (horizontal == TA_CENTER) x -= width / 2;
  else if (horizontal == TA_RIGHT) x -= width;
  if ((dc.textAlign & TA_BASELINE) == TA_BASELINE) y -= tm.tmAscent;
  else if (dc.textAlign & TA_BOTTOM) y -= tm.tmHeight;
  return {x, y};
}

}  // namespace

extern "C" {

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    auto dc = dcOf(hdc);
    if (!dc || !dc->font) return FALSE;
    if (!psizl || (c > 0 && !lpString) || c < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    psizl->cx = textWidth(*dc->font, lpString, c);
    psizl->cy = metricsOf(*dc->font).tmHeight;
    return TRUE;
  });
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    auto dc = dcOf(hdc);
    if (!dc || !dc->font || (c > 0 && !lpString) || c < 0) return FALSE;
    POINT at = aligned(*dc, x, y, textWidth(*dc->font, lpString, c));
    drawRun(*dc, at.x, at.y, lpString, c);
    return TRUE;
  });
}

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                        const INT*) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    auto dc = dcOf(hdc);
    if (!dc || !dc->font || (c > 0 && !lpString)) return FALSE;
    if ((options & ETO_OPAQUE) && lprect) fillLogical(*dc, *lprect, dc->bkColor);
    int count = length(lpString ? lpString : u"", static_cast<int>(c));
    POINT at = aligned(*dc, x, y, textWidth(*dc->font, lpString, count));
    int mode = dc->bkMode;
    if (options & ETO_OPAQUE) dc->bkMode = TRANSPARENT;  // the rectangle is the background
    if ((options & ETO_CLIPPED) && lprect) {
      POINT a = dc->toDevice(lprect->left, lprect->top), b = dc->toDevice(lprect->right, lprect->bottom);
      dc->drawClip = RECT{a.x, a.y, b.x, b.y};
    }
    drawRun(*dc, at.x, at.y, lpString, count);
    dc->drawClip.reset();
    dc->bkMode = mode;
    return TRUE;
  });
}

}  // extern "C"
