// ColorModeBitmap: colour or black and white.
#pragma once

#include "ui/uiclickbitmap.h"

// A clickable dialog bitmap whose own part is choosing the picture id for a control and message.
class ColorModeBitmap : public UIClickBitmap {
 public:
  ColorModeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~ColorModeBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
