// MixSizeButton: opens the mixed-size staple and punch dialog.
#pragma once

#include "ui/uidialogbutton.h"

class MixSizeButton : public UIDialogButton {
 public:
  MixSizeButton(const ControlDesc& desc, HWND hDlg);
  ~MixSizeButton() override;

  SubDialog* createDialog(POEMUIPSPARAM pOwner) override;
};
