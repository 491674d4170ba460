// PunchBitmap: the punch picture of the option for the number of holes.
#pragma once

#include "ui/uiclickbitmap.h"

class PunchBitmap : public UIClickBitmap {
 public:
  PunchBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~PunchBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
