#include "ui/mixstaplecombo.h"

static const LPCSTR kKeptOptions[] = {"None", "MixStapleSingle", "MixStapleDouble", NULL};

MixStapleCombo::MixStapleCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : UIComboBox(desc, hDlg, dwHelpId, FALSE), m_filter(kKeptOptions) {}

MixStapleCombo::~MixStapleCombo() { m_filter.showRemembered(m_pFeatures, keyword()); }

BOOL MixStapleCombo::update() {
  m_filter.hideOthers(m_pFeatures, keyword());
  return UIComboBox::update();
}
