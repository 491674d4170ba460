/*
 * Lets the base combo box handle a selection or command first, then passes the resulting item to
 * postCommandOnOption with MixPunch and the mixed-size button's id; the base result is returned
 * unchanged.
 */
#include "ui/punchcombo.h"

#include "ui/followupcommand.h"
#include "ui/paperoutputids.h"

static const LPCSTR kMixedPunches[] = {"MixPunch"};

PunchCombo::PunchCombo(const ControlDesc& desc, HWND hDlg) : UIComboBox(desc, hDlg, 0, FALSE) {}

PunchCombo::~PunchCombo() {}

BOOL PunchCombo::onSelect(DialogMessage* pMsg) {
  const BOOL bResult = UIComboBox::onSelect(pMsg);
  postCommandOnOption(m_hDlg, pMsg, m_pItem, kMixedPunches, 1, IDC_PO_MIX_SIZE_BUTTON);
  return bResult;
}

BOOL PunchCombo::onControlCommand(DialogMessage* pMsg) {
  const BOOL bResult = UIComboBox::onControlCommand(pMsg);
  postCommandOnOption(m_hDlg, pMsg, m_pItem, kMixedPunches, 1, IDC_PO_MIX_SIZE_BUTTON);
  return bResult;
}
