/*
 * Supplies the colour balance dialog to the generic dialog button, passing on the owner and the
 * help ID the button was constructed with.
 */
#include "ui/colorbalancebutton.h"

#include "ui/colorbalancedialog.h"

ColorBalanceButton::ColorBalanceButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, DWORD dwTemplateId,
                                       DWORD dwDialogHelpId)
    : UIDialogButton(desc, hDlg, dwHelpId, dwTemplateId, dwDialogHelpId) {}

ColorBalanceButton::~ColorBalanceButton() {}

SubDialog* ColorBalanceButton::createDialog(POEMUIPSPARAM pOwner) {
  return new ColorBalanceDialog(pOwner, m_dwDialogHelpId);
}
