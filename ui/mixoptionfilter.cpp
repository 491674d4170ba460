/*
 * Hides a feature's options outside a kept list and later shows again the ones it hid. The state
 * lies in the model, while the filter remembers only the names, so hideOthers has to come before
 * showRemembered. Both do nothing without a model or an option list.
 */
#include "ui/mixoptionfilter.h"

#include <string.h>

#include "common/debuglog.h"
#include "ui/features.h"
#include "ui/keywordlist.h"

static const CHAR kDbgSource[] = "mixoptionfilter";
static const CHAR kMsgNoRoom[] = "%s: the hidden options do not fit; they are not shown again.\n";

// Only the pointer is kept, so the list must outlive the filter.
MixOptionFilter::MixOptionFilter(const LPCSTR* ppszKept) : m_ppszKept(ppszKept), m_remembered() {}

BOOL MixOptionFilter::isKept(LPCSTR pszOption) const {
  for (const LPCSTR* ppsz = m_ppszKept; *ppsz != NULL; ++ppsz) {
    if (strcmp(*ppsz, pszOption) == 0) return TRUE;
  }
  return FALSE;
}

void MixOptionFilter::hideOthers(Features* pFeatures, LPCSTR pszKeyword) {
  const KeywordList* pOptions = pFeatures != NULL ? pFeatures->optionList(pszKeyword) : NULL;
  if (pOptions == NULL) return;
  StringList hidden;
  BOOL bFits = TRUE;
  for (LONG l = 0; l < pOptions->count(); ++l) {
    LPCSTR pszOption = pOptions->at(l);
    if (pszOption == NULL || isKept(pszOption)) continue;
    // An option that is already hidden was hidden by someone else and must not be remembered, or
    // showRemembered would reveal it.
    if (pFeatures->getOptionState(pszKeyword, pszOption) == OPTSTATE_HIDDEN) continue;
    pFeatures->setOptionState(pszKeyword, pszOption, OPTSTATE_HIDDEN, TRUE);
    if (!hidden.add(pszOption)) bFits = FALSE;
  }
  // Later calls still hide but leave the first list as it is.
  if (m_remembered.count() != 0) return;
  if (!bFits) {
    DBGLOG(DBG_WARN, kMsgNoRoom, pszKeyword);
    return;
  }
  m_remembered = hidden;
}

void MixOptionFilter::showRemembered(Features* pFeatures, LPCSTR pszKeyword) const {
  const KeywordList* pOptions = pFeatures != NULL ? pFeatures->optionList(pszKeyword) : NULL;
  if (pOptions == NULL) return;
  for (LONG l = 0; l < pOptions->count(); ++l) {
    LPCSTR pszOption = pOptions->at(l);
    if (pszOption != NULL && m_remembered.contains(pszOption)) {
      pFeatures->setOptionState(pszKeyword, pszOption, OPTSTATE_HIDDEN, FALSE);
    }
  }
}
