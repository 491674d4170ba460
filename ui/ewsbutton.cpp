/*
 * Answers the button's command by passing the owner's printer handle and private devmode to
 * openPrinterWebPage; without an owner it answers FALSE.
 */
#include "ui/ewsbutton.h"

#include "common/coremain.h"
#include "ui/printerwebpage.h"

EwsButton::EwsButton(const ControlDesc& desc, HWND hDlg) : UIButton(desc, hDlg, 0) {}

EwsButton::~EwsButton() {}

BOOL EwsButton::onCommand(DialogMessage*) {
  if (m_pOwner == NULL) return FALSE;
  return openPrinterWebPage(m_hDlg, m_pOwner->hPrinter, static_cast<const OemDevmode*>(m_pOwner->pOEMDM),
                            getModelLibrary());
}
