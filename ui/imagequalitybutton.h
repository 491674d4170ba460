// ImageQualityButton: opens the image-quality dialog on the template the
// printer's colour corrections call for, with an RGB correction chosen.
#pragma once

#include "ui/uidialogbutton.h"

class ImageQualityButton : public UIDialogButton {
 public:
  ImageQualityButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwDialogHelpId);
  ~ImageQualityButton() override;

  SubDialog* createDialog(POEMUIPSPARAM pOwner) override;
  // "None" RGB correction becomes "Perceptual" first.
  INT_PTR runDialog(DialogMessage* pMsg) override;
};
