// ColorIndicator: the colour balance's 3 x 7 cells, drawn into a memory
// picture at every update and copied to the item when it paints.
#pragma once

#include "ui/dspcolorbalance.h"
#include "ui/uibitmap.h"

class ColorDensityControl;

class ColorIndicator : public UIBitmap {
 public:
  // apDensity: the Low, Middle and High controls, which outlive the indicator.
  ColorIndicator(const ControlDesc& desc, HWND hDlg, LPCSTR pszTarget, LPCSTR pszAdjustment,
                 ColorDensityControl* const apDensity[COLOR_LEVELS]);
  ~ColorIndicator() override;

  // The memory picture and the cells' rectangles once, then the picture's own.
  BOOL initialize() override;
  BOOL update() override;
  BOOL paint(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL createPicture();
  void findCells();

  LPCSTR m_pszTarget;
  LPCSTR m_pszAdjustment;
  ColorDensityControl* m_apDensity[COLOR_LEVELS];
  HDC m_hdcPicture;
  HBITMAP m_hbmPicture;
  HGDIOBJ m_hOldBitmap;
  RECT m_aCells[COLOR_INDICATOR_CELLS];
};
