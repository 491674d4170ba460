/*
 * Runs a modal dialog over the sheet's feature model. subDialogProc finds the dialog object, wraps
 * each message in a DialogMessage and hands it to onMessage, which routes opening and commands to
 * virtual handlers. The snapshot taken on opening is the state that onCancel reverts to.
 */
#include "ui/subdialog.h"

#include "ui/dialogmessage.h"
#include "ui/features.h"
#include "ui/uicntrl.h"

SubDialog::SubDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : DialogBase(pOwner, dwHelpContextId) {}

SubDialog::~SubDialog() {}

INT_PTR SubDialog::onMessage(DialogMessage* pMsg) {
  switch (pMsg->message()) {
    case WM_INITDIALOG:
      return onInitDialog(pMsg);
    case WM_COMMAND:
      onCommand(pMsg);
      return 0;
    default:
      return DialogBase::onMessage(pMsg);
  }
}

INT_PTR SubDialog::onInitDialog(DialogMessage*) {
  if (createControls()) markKeepsEnabled();
  // The snapshot comes before initControls, so that Cancel also undoes a change made while the
  // controls are initialised.
  if (features() != NULL) {
    features()->setOwnerWindow(window());
    features()->snapshot();
  }
  return initControls();
}

INT_PTR SubDialog::onCommand(DialogMessage* pMsg) {
  switch (commandIdOf(pMsg)) {
    case 0:
      return 0;
    case IDOK:
    case IDC_SUBDIALOG_OK:
      return onOk(pMsg);
    case IDCANCEL:
    case IDC_SUBDIALOG_CANCEL:
      return onCancel(pMsg);
    case IDC_SUBDIALOG_HELP:
      return onHelpButton(pMsg);
    default:
      return DialogBase::onCommand(pMsg);
  }
}

INT_PTR SubDialog::onOk(DialogMessage*) {
  if (!validateControls()) return 0;
  EndDialog(window(), SUBDIALOG_OK);
  return 1;
}

INT_PTR SubDialog::onCancel(DialogMessage*) {
  if (features() != NULL) features()->revertAll();
  EndDialog(window(), SUBDIALOG_CANCEL);
  return 1;
}

INT_PTR SubDialog::onHelpButton(DialogMessage*) { return showHelpContext(); }

INT_PTR CALLBACK subDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  DialogBase* pDialog = NULL;
  if (uMessage == WM_INITDIALOG) {
    pDialog = reinterpret_cast<DialogBase*>(lParam);
    if (pDialog == NULL) return FALSE;
    pDialog->attachWindow(hDlg);
  } else {
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, while DWLP_USER is still 0;
    // FALSE leaves them to the default handling.
    pDialog = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (pDialog == NULL) return FALSE;
  }
  DialogMessage msg(uMessage, wParam, lParam, hDlg);
  return pDialog->onMessage(&msg);
}
