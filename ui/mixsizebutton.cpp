/*
 * Binds the button to the mixed-size dialog's template and help, and creates that dialog when
 * asked for it.
 */
#include "ui/mixsizebutton.h"

#include "ui/paperoutputdialogs.h"
#include "ui/paperoutputids.h"

MixSizeButton::MixSizeButton(const ControlDesc& desc, HWND hDlg)
    : UIDialogButton(desc, hDlg, 0, MIX_SIZE_TEMPLATE, MIX_SIZE_HELP) {}

MixSizeButton::~MixSizeButton() {}

SubDialog* MixSizeButton::createDialog(POEMUIPSPARAM pOwner) {
  return newMixSizeDialog(pOwner, m_dwDialogHelpId);
}
