// ColorBalanceButton: opens the colour balance dialog.
#pragma once

#include "ui/uidialogbutton.h"

// Opening the dialog is left to the base class; this one only decides which dialog is created.
class ColorBalanceButton : public UIDialogButton {
 public:
  ColorBalanceButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwTemplateId, DWORD dwDialogHelpId);
  ~ColorBalanceButton() override;

  SubDialog* createDialog(POEMUIPSPARAM pOwner) override;
};
