/*
 * Lets the base class finish the selection or the picture's step first, then passes the message
 * and item to postCommandOnOption with the two mixed-staple keywords, so that this follow-up comes
 * after the new choice.
 */
#include "ui/staplecombo.h"

#include "ui/followupcommand.h"
#include "ui/paperoutputids.h"

static const LPCSTR kMixedStaples[] = {"MixStapleSingle", "MixStapleDouble"};

StapleCombo::StapleCombo(const ControlDesc& desc, HWND hDlg) : UIComboBox(desc, hDlg, 0, FALSE) {}

StapleCombo::~StapleCombo() {}

BOOL StapleCombo::onSelect(DialogMessage* pMsg) {
  const BOOL bResult = UIComboBox::onSelect(pMsg);
  postCommandOnOption(m_hDlg, pMsg, m_pItem, kMixedStaples, 2, IDC_PO_MIX_SIZE_BUTTON);
  return bResult;
}

BOOL StapleCombo::onControlCommand(DialogMessage* pMsg) {
  const BOOL bResult = UIComboBox::onControlCommand(pMsg);
  postCommandOnOption(m_hDlg, pMsg, m_pItem, kMixedStaples, 2, IDC_PO_MIX_SIZE_BUTTON);
  return bResult;
}
