// DuplexBitmap: the duplex picture of the option and the page's orientation.
#pragma once

#include "ui/uiclickbitmap.h"

class DuplexBitmap : public UIClickBitmap {
 public:
  DuplexBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~DuplexBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
