// BindMarginButton: the Layout page's button to the binding margin dialog.
#pragma once

#include "ui/uidialogbutton.h"

class BindMarginButton : public UIDialogButton {
 public:
  BindMarginButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwTemplateId, DWORD dwDialogHelpId);
  ~BindMarginButton() override;

  SubDialog* createDialog(POEMUIPSPARAM pOwner) override;
};
