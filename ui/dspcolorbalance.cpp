/*
 * Turns a colour target and density level into a keyword, a colour or a frame id, and paints the
 * indicator of three columns with seven cells. The tables run by target first and level second, in
 * the order of the header's constants, so a change to one order must be made in all of them.
 * paintColorIndicator converts a column's density into a number of filled cells and passes the
 * rectangles one by one to paintCell. No state is kept between calls.
 */
#include "ui/dspcolorbalance.h"

#include <string.h>

#include "common/debuglog.h"

static const CHAR kDbgSource[] = "dspcolorbalance";

namespace {

#define COLOR_TARGETS 4
#define COLOR_WHITE 0x00FFFFFF
#define COLOR_BLACK 0x00000000
// The first frame of each column is its top cell.
#define COLOR_FIRST_FRAME 12415

const LPCSTR kTargets[COLOR_TARGETS] = {"Cyan", "Magenta", "Yellow", "Black"};

const LPCSTR kDensityKeywords[COLOR_TARGETS][COLOR_LEVELS] = {
    {"$ColorDensity_CyanLow", "$ColorDensity_CyanMiddle", "$ColorDensity_CyanHigh"},
    {"$ColorDensity_MagentaLow", "$ColorDensity_MagentaMiddle", "$ColorDensity_MagentaHigh"},
    {"$ColorDensity_YellowLow", "$ColorDensity_YellowMiddle", "$ColorDensity_YellowHigh"},
    {"$ColorDensity_BlackLow", "$ColorDensity_BlackMiddle", "$ColorDensity_BlackHigh"}};

// COLORREF holds blue, green and red from high byte to low: 0xFFFF00 is full blue and green
// without red, which is cyan.
const COLORREF kColorBalanceColors[COLOR_TARGETS * COLOR_LEVELS] = {
    0xF9F9A4, 0xFFFF00, 0xCDCD30,  // Cyan
    0xF9A4F9, 0xFF00FF, 0xCD1ECD,  // Magenta
    0xA4F9F9, 0x00FFFF, 0x30CDCD,  // Yellow
    0x787878, 0x464646, 0x000000   // Black
};

BOOL paintCell(HDC hDC, const RECT& rc, HPEN hPen, COLORREF color) {
  const HBRUSH hBrush = CreateSolidBrush(color);
  if (hBrush == NULL) return FALSE;
  const HGDIOBJ hOldPen = SelectObject(hDC, hPen);
  const HGDIOBJ hOldBrush = SelectObject(hDC, hBrush);
  const BOOL bDrawn = Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
  // The old objects go back before the brush is deleted, because GDI objects must not be deleted
  // while selected into a device context.
  SelectObject(hDC, hOldBrush);
  SelectObject(hDC, hOldPen);
  DeleteObject(hBrush);
  return bDrawn;
}

// Cells filled in a column of this density: -3 fills one, +3 all seven.
LONG filledCells(LONG lDensity) {
  // Density 0 gives 0 + 3 + 1 = 4 cells. Values outside the range are clamped: -5 gives -1 and so
  // 0 cells, 5 gives 9 and so 7.
  const LONG lCells = lDensity - COLOR_DENSITY_MIN + 1;
  if (lCells < 0) return 0;
  return lCells > COLOR_CELLS_PER_LEVEL ? COLOR_CELLS_PER_LEVEL : lCells;
}

}  // namespace

WORD colorTargetIndex(LPCSTR pszTarget) {
  // A NULL name ends the loop before the first comparison and takes the same logged path as an
  // unknown one.
  for (WORD w = 0; w < COLOR_TARGETS && pszTarget != NULL; ++w) {
    if (strcmp(kTargets[w], pszTarget) == 0) return w;
  }
  DBGLOG(DBG_ERROR, "Color List Error!");
  return COLOR_TARGET_UNKNOWN;
}

LPCSTR colorDensityKeyword(WORD wTarget, WORD wLevel) {
  return wTarget < COLOR_TARGETS && wLevel < COLOR_LEVELS ? kDensityKeywords[wTarget][wLevel] : NULL;
}

BOOL colorBalanceColor(WORD wTarget, WORD wLevel, COLORREF* pColor) {
  if (wTarget >= COLOR_TARGETS || wLevel >= COLOR_LEVELS || pColor == NULL) return FALSE;
  *pColor = kColorBalanceColors[wTarget * COLOR_LEVELS + wLevel];
  return TRUE;
}

DWORD colorIndicatorFrameId(WORD wCell) {
  if (wCell >= COLOR_INDICATOR_CELLS) return 0;
  const WORD wLevel = wCell / COLOR_CELLS_PER_LEVEL;
  const WORD wFromBottom = wCell % COLOR_CELLS_PER_LEVEL;
  // Frames are numbered top to bottom, cells bottom to top, so the position in the column is
  // mirrored. Cell 0 gives 12415 + 0 + 6 = 12421, cell 6 gives 12415, and cell 7, the bottom of
  // the next column, gives 12415 + 7 + 6 = 12428.
  return COLOR_FIRST_FRAME + wLevel * COLOR_CELLS_PER_LEVEL + (COLOR_CELLS_PER_LEVEL - 1 - wFromBottom);
}

BOOL paintColorIndicator(HDC hDC, const RECT aCells[COLOR_INDICATOR_CELLS], WORD wTarget,
                         const LONG alDensity[COLOR_LEVELS], BOOL bAdjust) {
  if (hDC == NULL || aCells == NULL || alDensity == NULL) return FALSE;
  if (wTarget >= COLOR_TARGETS) {
    DBGLOG(DBG_WARN, "No indicator colours for target %u", (unsigned)wTarget);
    return FALSE;
  }
  const HPEN hPen = CreatePen(PS_SOLID, 1, COLOR_BLACK);
  if (hPen == NULL) return FALSE;
  BOOL bDrawn = TRUE;
  for (WORD wLevel = 0; wLevel < COLOR_LEVELS; ++wLevel) {
    const LONG lFilled = bAdjust ? filledCells(alDensity[wLevel]) : 0;
    const COLORREF color = kColorBalanceColors[wTarget * COLOR_LEVELS + wLevel];
    for (WORD w = 0; w < COLOR_CELLS_PER_LEVEL; ++w) {
      const RECT& rc = aCells[wLevel * COLOR_CELLS_PER_LEVEL + w];
      // paintCell stands before bDrawn, so a cell that fails does not stop the others from being
      // drawn, yet the result stays FALSE.
      bDrawn = paintCell(hDC, rc, hPen, (LONG)w < lFilled ? color : COLOR_WHITE) && bDrawn;
    }
  }
  DeleteObject(hPen);
  return bDrawn;
}
