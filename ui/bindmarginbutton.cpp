/*
 * Supplies the binding margin dialog to the generic dialog button, passing on the owner and the
 * help ID the button was constructed with.
 */
#include "ui/bindmarginbutton.h"

#include "ui/bindmargindialog.h"

BindMarginButton::BindMarginButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwTemplateId,
                                   DWORD dwDialogHelpId)
    : UIDialogButton(desc, hDlg, dwHelpId, dwTemplateId, dwDialogHelpId) {}

BindMarginButton::~BindMarginButton() {}

SubDialog* BindMarginButton::createDialog(POEMUIPSPARAM pOwner) {
  return new BindMarginDialog(pOwner, m_dwDialogHelpId);
}
