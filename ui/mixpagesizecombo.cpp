/*
 * Limits the page size list to sizes that have a partner and shows the partner of the selected
 * one. Each update filters the options, lets the base class refresh the list and then writes the
 * partner's name. The destructor undoes the filtering, so the model must still be alive then.
 */
#include "ui/mixpagesizecombo.h"

#include <string.h>

#include "ui/featureitem.h"

namespace {

// These must be the same sizes as in kMixPartnerSize; a size kept without a row there would leave
// the partner field unchanged.
const LPCSTR kKeptSizes[] = {"A3",      "B4",       "Tabloid",     "A4",           "B5", "Letter",
                             "QV8-KAI", "QV16-KAI", "QV8-KAI-GCO", "QV16-KAI-GCO", NULL};

struct PartnerRow {
  LPCSTR pszSize;
  LPCSTR pszPartner;
};

const PartnerRow kMixPartnerSize[] = {
    {"A3", "A4"},
    {"A4", "A3"},
    {"B4", "B5"},
    {"B5", "B4"},
    {"Tabloid", "Letter"},
    {"Letter", "Tabloid"},
    {"QV8-KAI", "QV16-KAI"},
    {"QV16-KAI", "QV8-KAI"},
    {"QV8-KAI-GCO", "QV16-KAI-GCO"},
    {"QV16-KAI-GCO", "QV8-KAI-GCO"},
    {NULL, NULL},
};

// Keywords are short; a longer one is cut.
const int kKeywordChars = 64;

}  // namespace

MixPageSizeCombo::MixPageSizeCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : UIComboBox(desc, hDlg, dwHelpId, FALSE), m_filter(kKeptSizes) {}

MixPageSizeCombo::~MixPageSizeCombo() { m_filter.showRemembered(m_pFeatures, keyword()); }

LPCSTR MixPageSizeCombo::partnerOf(LPCSTR pszSize) {
  if (pszSize == NULL) return NULL;
  for (const PartnerRow* pRow = kMixPartnerSize; pRow->pszSize != NULL; ++pRow) {
    if (strcmp(pRow->pszSize, pszSize) == 0) return pRow->pszPartner;
  }
  return NULL;
}

void MixPageSizeCombo::showPartner() {
  if (m_pItem == NULL) return;
  LPCSTR pszPartner = partnerOf(m_pItem->selectedOption());
  if (pszPartner == NULL) return;
  const LONG lIndex = m_pItem->optionIndexOf(pszPartner);
  // An index outside the list means the partner is not among the options, so the code below shows
  // its keyword instead.
  LPCWSTR pszName = lIndex < m_pItem->optionCount() ? m_pItem->optionName(lIndex) : NULL;
  if (pszName != NULL) {
    SetDlgItemTextW(m_hDlg, IDC_MIX_PARTNER_SIZE, pszName);
    return;
  }
  WCHAR szKeyword[kKeywordChars];
  int i = 0;
  for (; i + 1 < kKeywordChars && pszPartner[i] != '\0'; ++i) szKeyword[i] = (WCHAR)(BYTE)pszPartner[i];
  szKeyword[i] = 0;
  SetDlgItemTextW(m_hDlg, IDC_MIX_PARTNER_SIZE, szKeyword);
}

BOOL MixPageSizeCombo::update() {
  // Filtering comes before the base update and the partner after it, so that each step works on
  // the result of the one before.
  m_filter.hideOthers(m_pFeatures, keyword());
  const BOOL bResult = UIComboBox::update();
  showPartner();
  return bResult;
}
