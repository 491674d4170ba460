// UIDialogButton: a push button that runs a modal sub-dialog of the model
// library and refreshes its own dialog afterwards.
#pragma once

#include "ui/uibutton.h"

class SubDialog;

// runDialog's answer when there is no dialog to run.
#define DIALOG_NOT_RUN (-1)

class UIDialogButton : public UIButton {
 public:
  UIDialogButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwTemplateId, DWORD dwDialogHelpId);
  ~UIDialogButton() override;

  BOOL onCommand(DialogMessage* pMsg) override;
  // The sub-dialog object for this run, with the dialog help id; NULL: none.
  virtual SubDialog* createDialog(POEMUIPSPARAM pOwner) = 0;
  // 2 after OK, 0 after Cancel; DIALOG_NOT_RUN without a dialog or template.
  virtual INT_PTR runDialog(DialogMessage* pMsg);

 protected:
  DWORD m_dwTemplateId;  // 0: the subclass chooses it later
  DWORD m_dwDialogHelpId;
};
