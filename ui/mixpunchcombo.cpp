/*
 * Limits the punch list to "None" and "MixPunch" at each update and shows the hidden options again
 * when the control is destroyed.
 */
#include "ui/mixpunchcombo.h"

static const LPCSTR kKeptOptions[] = {"None", "MixPunch", NULL};

MixPunchCombo::MixPunchCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : UIComboBox(desc, hDlg, dwHelpId, FALSE), m_filter(kKeptOptions) {}

MixPunchCombo::~MixPunchCombo() { m_filter.showRemembered(m_pFeatures, keyword()); }

BOOL MixPunchCombo::update() {
  m_filter.hideOthers(m_pFeatures, keyword());
  return UIComboBox::update();
}
