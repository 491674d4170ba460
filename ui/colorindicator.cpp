/*
 * Draws the indicator off screen and copies it to the control on demand. initialize prepares the
 * memory picture and the cell rectangles; update reads the target, the densities and the on/off
 * option, redraws the picture and forces a repaint; paint only copies. The density controls are
 * borrowed, not owned.
 */
#include "ui/colorindicator.h"

#include <string.h>

#include "ui/colordensitycontrol.h"
#include "ui/features.h"

ColorIndicator::ColorIndicator(const ControlDesc& desc, HWND hDlg, LPCSTR pszTarget, LPCSTR pszAdjustment,
                               ColorDensityControl* const apDensity[COLOR_LEVELS])
    : UIBitmap(desc, hDlg, 0),
      m_pszTarget(pszTarget),
      m_pszAdjustment(pszAdjustment),
      m_apDensity(),
      m_hdcPicture(NULL),
      m_hbmPicture(NULL),
      m_hOldBitmap(NULL),
      m_aCells() {
  // The pointers are copied because the caller's array is local to its function.
  for (WORD w = 0; w < COLOR_LEVELS; ++w) m_apDensity[w] = apDensity[w];
}

ColorIndicator::~ColorIndicator() {
  if (m_hdcPicture != NULL) {
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(m_hdcPicture, m_hOldBitmap);
    DeleteDC(m_hdcPicture);
  }
  if (m_hbmPicture != NULL) DeleteObject(m_hbmPicture);
}

BOOL ColorIndicator::createPicture() {
  RECT rc = {};
  if (m_hwndControl == NULL || !GetClientRect(m_hwndControl, &rc)) return FALSE;
  const HDC hdcItem = GetDC(m_hwndControl);
  m_hdcPicture = CreateCompatibleDC(hdcItem);
  // Made from the control's DC: a new memory DC holds a monochrome bitmap and would give a
  // monochrome picture.
  m_hbmPicture = CreateCompatibleBitmap(hdcItem, rc.right, rc.bottom);
  ReleaseDC(m_hwndControl, hdcItem);
  if (m_hdcPicture == NULL || m_hbmPicture == NULL) return FALSE;
  m_hOldBitmap = SelectObject(m_hdcPicture, m_hbmPicture);
  const HGDIOBJ hOldPen = SelectObject(m_hdcPicture, GetStockObject(BLACK_PEN));
  const HGDIOBJ hOldBrush = SelectObject(m_hdcPicture, GetStockObject(WHITE_BRUSH));
  Rectangle(m_hdcPicture, 0, 0, rc.right, rc.bottom);
  SelectObject(m_hdcPicture, hOldBrush);
  SelectObject(m_hdcPicture, hOldPen);
  return TRUE;
}

void ColorIndicator::findCells() {
  for (WORD w = 0; w < COLOR_INDICATOR_CELLS; ++w) {
    RECT rc = {};
    GetWindowRect(GetDlgItem(m_hDlg, colorIndicatorFrameId(w)), &rc);
    // Turns the frames' screen coordinates into the control's own, which are also those of the
    // picture. The 2 converts both corners of the rectangle.
    MapWindowPoints(NULL, m_hwndControl, reinterpret_cast<LPPOINT>(&rc), 2);
    m_aCells[w] = rc;
  }
}

BOOL ColorIndicator::initialize() {
  // The picture is created once; a later initialize keeps it and its cells.
  if (m_hdcPicture == NULL && createPicture()) findCells();
  return UIBitmap::initialize();
}

BOOL ColorIndicator::update() {
  if (m_pFeatures == NULL) return FALSE;
  const WORD wTarget = colorTargetIndex(m_pFeatures->getOptionKeyword(m_pszTarget));
  LONG alDensity[COLOR_LEVELS] = {};
  for (WORD w = 0; w < COLOR_LEVELS; ++w) alDensity[w] = m_apDensity[w]->densityOf(wTarget);
  LPCSTR pszAdjust = m_pFeatures->getOptionKeyword(m_pszAdjustment);
  // The comparison is case-sensitive, and a missing option counts as off.
  const BOOL bAdjust = pszAdjust != NULL && strcmp(pszAdjust, "True") == 0;
  if (m_hdcPicture != NULL) paintColorIndicator(m_hdcPicture, m_aCells, wTarget, alDensity, bAdjust);
  // No background erase is needed, since paint covers the area from the picture; UpdateWindow then
  // paints at once.
  InvalidateRect(m_hwndControl, NULL, FALSE);
  UpdateWindow(m_hwndControl);
  return showControl();
}

BOOL ColorIndicator::paint(HWND hWnd, UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps = {};
  const HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return FALSE;
  if (m_hdcPicture != NULL) {
    // Source and target use the same coordinates, so only the damaged part is copied.
    BitBlt(hdc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, m_hdcPicture, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  }
  EndPaint(hWnd, &ps);
  return TRUE;
}
