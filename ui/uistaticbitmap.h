// UIStaticBitmap: a picture that never changes, bound to no setting.
#pragma once

#include "ui/uibitmap.h"

class UIStaticBitmap : public UIBitmap {
 public:
  UIStaticBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwPictureId);
  ~UIStaticBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  DWORD m_dwPicture;
};
