// Features: the set operations and the refresh, run by the setting rules.
#include "ui/featurerules.h"
#include "ui/features.h"

void Features::refreshItems() {
  if (m_pRules != NULL && m_pItems != NULL) m_pRules->refreshItems();
}

BOOL Features::setOptionAndApply(LPCSTR pszKeyword, LPCSTR pszOption) {
  return m_pRules != NULL && m_pRules->setOptionAndApply(pszKeyword, pszOption);
}

BOOL Features::setSelectionAndApply(LPCSTR pszKeyword, LONG lNumber) {
  return m_pRules != NULL && m_pRules->setSelectionAndApply(pszKeyword, lNumber);
}

// No rules apply to texts.
BOOL Features::setTextAndApply(LPCSTR pszKeyword, LPCWSTR pszText) {
  if (pszText == NULL || !isChangeable(pszKeyword) || !storeText(pszKeyword, pszText)) return FALSE;
  refreshItems();
  return TRUE;
}

BOOL Features::restoreDefaults(const StringList* pKeywords) {
  return m_pRules != NULL && m_pRules->restoreDefaults(pKeywords, 0);
}
