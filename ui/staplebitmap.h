// StapleBitmap: the picture of the staple option.
#pragma once

#include "ui/uiclickbitmap.h"

class StapleBitmap : public UIClickBitmap {
 public:
  StapleBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~StapleBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
