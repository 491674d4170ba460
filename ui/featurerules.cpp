// The set operations over the rule tables.
#include "ui/featurerules.h"

#include "common/debuglog.h"
#include "common/stringlist.h"
#include "ui/dependentrules.h"
#include "ui/featurestate.h"
#include "ui/ruleconditions.h"

static const CHAR kDbgSource[] = "features";

static const CHAR kMsgNoItem[] = "There is not corresponding OPTITEM or KeywordInfo.";
static const CHAR kMsgNoOption[] = "There is not corresponding option keyword.";
static const CHAR kKwCollate[] = "Collate";

#define OPTION_MARK_CONFLICT 0x08

FeatureRules::FeatureRules(FeatureState* pState, CoreRuleSource* pCore)
    : m_pState(pState),
      m_mixSize(pState, pCore, this),
      m_constraints(pState, pCore, &m_mixSize),
      m_controlStates(pState, pCore, this) {}

BOOL FeatureRules::isConstrainedOption(LPCSTR pszKeyword, LPCSTR pszOption) {
  if (pszKeyword == NULL || pszOption == NULL || sameText(pszKeyword, kKwCollate)) return FALSE;
  DWORD dwIndex = 0;
  FeatureItemView view = {};
  if (!m_pState->findItemIndex(pszKeyword, &dwIndex) || !m_pState->getItemView(dwIndex, &view) ||
      view.pOptions == NULL || view.pbOptionFlags == NULL) {
    DBGLOG(DBG_ERROR, kMsgNoItem);
    return FALSE;
  }
  LONG lOption = view.pOptions->indexOf(pszOption);
  if (lOption < 0) {
    DBGLOG(DBG_ERROR, kMsgNoOption);
    return FALSE;
  }
  return (view.pbOptionFlags[(DWORD)lOption * view.cbOptionStride] & OPTION_MARK_CONFLICT) != 0;
}

BOOL FeatureRules::applyDependentRules(LPCSTR pszKeyword, LPCSTR pszOption, const LONG* plNumber) {
  DependentActions actions;
  if (!DependentRules::collect(m_pState, pszKeyword, pszOption, plNumber, &actions)) return FALSE;
  return DependentRules::apply(m_pState, &actions);
}

BOOL FeatureRules::setOptionAndApply(LPCSTR pszKeyword, LPCSTR pszOption) {
  if (pszOption == NULL || !m_pState->isChangeable(pszKeyword)) return FALSE;
  if (!m_pState->isBulkWrite() && isConstrainedOption(pszKeyword, pszOption)) {
    RuleNotice notice;
    if (m_constraints.buildConflictNotice(pszKeyword, pszOption, &notice)) m_pState->notify(&notice);
    return FALSE;
  }
  if (!applyDependentRules(pszKeyword, pszOption, NULL)) return FALSE;
  m_pState->storeOption(pszKeyword, pszOption);
  refreshItems();
  return TRUE;
}

BOOL FeatureRules::setSelectionAndApply(LPCSTR pszKeyword, LONG lNumber) {
  if (!m_pState->isChangeable(pszKeyword)) return FALSE;
  if (!m_pState->storeNumber(pszKeyword, lNumber)) return FALSE;
  if (!applyDependentRules(pszKeyword, NULL, &lNumber)) return FALSE;
  refreshItems();
  return TRUE;
}
