// JobTypeButton: the settings of the current job type in its stored-job
// dialog; a cancelled dialog on the older page with no user ID takes the job
// type back to "Normal".
#pragma once

#include "ui/uidialogbutton.h"

class JobTypeButton : public UIDialogButton {
 public:
  JobTypeButton(const ControlDesc& desc, HWND hDlg);
  ~JobTypeButton() override;

  // The dialog of the current job type; NULL (and template 0) for any other.
  SubDialog* createDialog(POEMUIPSPARAM pOwner) override;
  INT_PTR runDialog(DialogMessage* pMsg) override;
};
