// UIClickBitmap: a picture that shows the hand cursor and, when clicked,
// asks its dialog to step the list beside it (private command 0x8002).
#pragma once

#include "ui/uibitmap.h"

class UIClickBitmap : public UIBitmap {
 public:
  UIClickBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwPictureId, DWORD dwCommandId);
  ~UIClickBitmap() override;

  LRESULT windowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual BOOL onSetCursor();
  virtual LRESULT onClick();

 protected:
  DWORD m_dwCommandId;  // the control the click steps
};
