// DocumentPage: a property page of the document sheet. It answers the
// property-sheet notifications, loads the sheet's values once at its first
// showing, and marks the sheet changed at every refresh.
#pragma once

#include "ui/dialogbase.h"

class DocumentPage : public DialogBase {
 public:
  DocumentPage(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~DocumentPage() override;

  INT_PTR onMessage(DialogMessage* pMsg) override;
  INT_PTR onInitDialog(DialogMessage* pMsg) override;
  INT_PTR refresh(DialogMessage* pMsg) override;
  // The page becomes the feature model's owner window; its controls initialize; 0.
  virtual INT_PTR onSetActive(DialogMessage* pMsg);
  // 1 (the page stays) at the first control that does not validate.
  virtual INT_PTR onKillActive(DialogMessage* pMsg);
  virtual INT_PTR onReset(DialogMessage* pMsg);
  // A refusal keeps the sheet open with PSNRET_INVALID.
  virtual INT_PTR onApply(DialogMessage* pMsg);
  virtual INT_PTR onHelpButton(DialogMessage* pMsg);
};

// The dialog procedure of every document page: the page object comes in the
// PROPSHEETPAGE's lParam at WM_INITDIALOG and is read from DWLP_USER after.
INT_PTR CALLBACK pageDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam);
