// EwsButton: the printer's web page, which the device query opens.
#pragma once

#include "ui/uibutton.h"

class EwsButton : public UIButton {
 public:
  EwsButton(const ControlDesc& desc, HWND hDlg);
  ~EwsButton() override;

  // The device query that finds the printer's address is not built yet: FALSE.
  BOOL onCommand(DialogMessage* pMsg) override;
};
