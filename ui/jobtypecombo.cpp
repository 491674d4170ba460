/*
 * Lets the base class handle the selection first and then reads the item's option, so the outcome
 * is tested and not the request. Any type but kPoNormal hands the button's command to
 * postCommandOnChange, except on leading-edge printers.
 */
#include "ui/jobtypecombo.h"

#include <string.h>

#include "ui/featureitem.h"
#include "ui/features.h"
#include "ui/followupcommand.h"
#include "ui/paperoutputkeywords.h"

JobTypeCombo::JobTypeCombo(const ControlDesc& desc, HWND hDlg, DWORD dwButtonId)
    : UIComboBox(desc, hDlg, 0, FALSE), m_dwButtonId(dwButtonId) {}

JobTypeCombo::~JobTypeCombo() {}

BOOL JobTypeCombo::onSelect(DialogMessage* pMsg) {
  const BOOL bResult = UIComboBox::onSelect(pMsg);
  if (m_pFeatures == NULL || m_pFeatures->hasCapability(FEATCAP_LEADING_EDGE_PAGE)) return bResult;
  LPCSTR pszJobType = m_pItem != NULL ? m_pItem->selectedOption() : NULL;
  if (pszJobType != NULL && strcmp(pszJobType, kPoNormal) != 0) {
    postCommandOnChange(m_hDlg, pMsg, (WORD)m_dwButtonId);
  }
  return bResult;
}
