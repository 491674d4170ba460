// The colour balance display: the target colours, the density keyword of
// each target and level, and the 3 x 7 indicator drawn into a device context.
#pragma once

#include <windows.h>

// Target indexes of "$ColorBalanceTarget"; COLOR_TARGET_UNKNOWN has no
// colour and no keyword.
#define COLOR_TARGET_CYAN 0
#define COLOR_TARGET_MAGENTA 1
#define COLOR_TARGET_YELLOW 2
#define COLOR_TARGET_BLACK 3
#define COLOR_TARGET_UNKNOWN 4
// Columns of the indicator and density levels of a target.
#define COLOR_LEVEL_LOW 0
#define COLOR_LEVEL_MIDDLE 1
#define COLOR_LEVEL_HIGH 2
#define COLOR_LEVELS 3
// Cells of one column, bottom (density -3) to top (+3).
#define COLOR_CELLS_PER_LEVEL 7
#define COLOR_INDICATOR_CELLS (COLOR_LEVELS * COLOR_CELLS_PER_LEVEL)
// The lowest density; a density d fills cells 0 .. d - COLOR_DENSITY_MIN.
#define COLOR_DENSITY_MIN (-3)

// The index of a target option keyword; another one (or NULL) logs
// "Color List Error!" and answers COLOR_TARGET_UNKNOWN.
WORD colorTargetIndex(LPCSTR pszTarget);
// The density keyword of a target and level ("$ColorDensity_CyanLow" ...);
// NULL outside them.
LPCSTR colorDensityKeyword(WORD wTarget, WORD wLevel);
// The indicator colour of a target's column; FALSE outside them.
BOOL colorBalanceColor(WORD wTarget, WORD wLevel, COLORREF* pColor);
// The control id of the hidden frame giving indicator cell wCell (cells run
// bottom to top per column, Low, Middle, High); 0 outside the cells.
DWORD colorIndicatorFrameId(WORD wCell);
// Draws the 21 cells (rectangles in cell order) with a black one-pixel
// border: a column's cells up to its density filled in the target's colour
// while adjusting, the others white. An unknown target draws nothing (logged)
// and answers FALSE.
BOOL paintColorIndicator(HDC hDC, const RECT aCells[COLOR_INDICATOR_CELLS], WORD wTarget,
                         const LONG alDensity[COLOR_LEVELS], BOOL bAdjust);
