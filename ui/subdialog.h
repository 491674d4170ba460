// SubDialog: a modal dialog with OK, Cancel, Defaults and Help over the
// sheet's feature model. It takes a snapshot of the values when it opens;
// Cancel puts them back. It ends with 2 for OK and 0 for Cancel.
#pragma once

#include "ui/dialogbase.h"

// EndDialog results of a sub-dialog.
#define SUBDIALOG_OK 2
#define SUBDIALOG_CANCEL 0
// The buttons of every sub-dialog besides IDOK and IDCANCEL.
#define IDC_SUBDIALOG_OK 10000
#define IDC_SUBDIALOG_CANCEL 10001
#define IDC_SUBDIALOG_HELP 10003

class SubDialog : public DialogBase {
 public:
  SubDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~SubDialog() override;

  INT_PTR onMessage(DialogMessage* pMsg) override;
  INT_PTR onInitDialog(DialogMessage* pMsg) override;
  INT_PTR onCommand(DialogMessage* pMsg) override;
  // Ends with 2 when every control validates; else the dialog stays (0).
  virtual INT_PTR onOk(DialogMessage* pMsg);
  // The values of the snapshot back, then ends with 0.
  virtual INT_PTR onCancel(DialogMessage* pMsg);
  virtual INT_PTR onHelpButton(DialogMessage* pMsg);
};

// The dialog procedure of every sub-dialog, run by DialogBoxParamW with the
// object as the init parameter.
INT_PTR CALLBACK subDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam);
