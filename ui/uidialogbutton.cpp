/*
 * Runs a sub-dialog from a button press: the subclass creates the object, the modal box works on
 * it, and it is deleted here afterwards.
 */
#include "ui/uidialogbutton.h"

#include "common/coremain.h"
#include "ui/dialogmessage.h"
#include "ui/features.h"
#include "ui/subdialog.h"
#include "ui/uicntrl.h"

UIDialogButton::UIDialogButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwTemplateId,
                               DWORD dwDialogHelpId)
    : UIButton(desc, hDlg, dwHelpId), m_dwTemplateId(dwTemplateId), m_dwDialogHelpId(dwDialogHelpId) {}

UIDialogButton::~UIDialogButton() {}

BOOL UIDialogButton::onCommand(DialogMessage* pMsg) { return runDialog(pMsg) != DIALOG_NOT_RUN; }

INT_PTR UIDialogButton::runDialog(DialogMessage* pMsg) {
  SubDialog* pDialog = createDialog(m_pOwner);
  if (pDialog == NULL) return DIALOG_NOT_RUN;
  INT_PTR nResult = DIALOG_NOT_RUN;
  if (m_dwTemplateId != 0) {
    nResult = IsolationAwareDialogBoxParamW(getModelLibrary(), MAKEINTRESOURCEW(m_dwTemplateId), m_hDlg, subDialogProc,
                                            (LPARAM)pDialog);
    // Sent whatever the box returned, Cancel included.
    notifyPageChanged(pMsg);
  }
  delete pDialog;
  // Set back to this dialog once the sub-dialog is gone, even when no template was run.
  if (m_pFeatures != NULL) m_pFeatures->setOwnerWindow(m_hDlg);
  return nResult;
}
