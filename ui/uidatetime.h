// UIDateTime: a time picker over a 24-hour time held as hour x 256 + minute.
#pragma once

#include "ui/uicontrol.h"

class UIDateTime : public UIControl {
 public:
  UIDateTime(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  ~UIDateTime() override;

  BOOL initialize() override;
  BOOL update() override;
  // The picked time is stored; no change notice.
  BOOL onNotify(DialogMessage* pMsg) override;
};
