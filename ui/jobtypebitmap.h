// JobTypeBitmap: the picture of the job type.
#pragma once

#include "ui/uiclickbitmap.h"

class JobTypeBitmap : public UIClickBitmap {
 public:
  JobTypeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~JobTypeBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
