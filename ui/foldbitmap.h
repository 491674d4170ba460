// FoldBitmap: the picture of the fold option.
#pragma once

#include "ui/uiclickbitmap.h"

class FoldBitmap : public UIClickBitmap {
 public:
  FoldBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~FoldBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
