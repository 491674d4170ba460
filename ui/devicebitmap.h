// DeviceBitmap: the printer with its installed trays, as the model draws it.
#pragma once

#include "ui/uibitmap.h"

class DeviceBitmap : public UIBitmap {
 public:
  DeviceBitmap(const ControlDesc& desc, HWND hDlg);
  ~DeviceBitmap() override;

  // Only for a paint: the model's keywords, the core's options of them, the model's picture.
  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
