#include "ui/pagesizecombo.h"

#include "ui/followupcommand.h"
#include "ui/paperoutputids.h"

static const LPCSTR kCustomSize[] = {"CustomPageSize"};

PageSizeCombo::PageSizeCombo(const ControlDesc& desc, HWND hDlg) : UIComboBox(desc, hDlg, 0, FALSE) {}

PageSizeCombo::~PageSizeCombo() {}

BOOL PageSizeCombo::onSelect(DialogMessage* pMsg) {
  const BOOL bResult = UIComboBox::onSelect(pMsg);
  postCommandOnOption(m_hDlg, pMsg, m_pItem, kCustomSize, 1, IDC_PO_PAGE_SIZE_BUTTON);
  return bResult;
}
