// PageSizeButton: opens the custom page size dialog.
#pragma once

#include "ui/uidialogbutton.h"

class PageSizeButton : public UIDialogButton {
 public:
  PageSizeButton(const ControlDesc& desc, HWND hDlg);
  ~PageSizeButton() override;

  SubDialog* createDialog(POEMUIPSPARAM pOwner) override;
};
