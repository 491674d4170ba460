// EwsButton: the printer's web page, which the device query opens.
#pragma once

#include "ui/uibutton.h"

class EwsButton : public UIButton {
 public:
  EwsButton(const ControlDesc& desc, HWND hDlg);
  ~EwsButton() override;

  // Opens the printer's web page (printerwebpage); TRUE when the shell was given its URL.
  BOOL onCommand(DialogMessage* pMsg) override;
};
