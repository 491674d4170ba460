// The set operations over the rule tables.
#include "ui/featurerules.h"

#include <stdlib.h>

#include "common/debuglog.h"
#include "common/stringlist.h"
#include "ui/dependentrules.h"
#include "ui/featurestate.h"
#include "ui/ruleconditions.h"

// Carries out changes of settings together with their dependent rules. A single change goes
// through setOptionAndApply() or setSelectionAndApply(), which end with refreshItems() when they
// succeed. A reset goes through restoreDefaults(), which takes its keywords through three passes
// (note the old values, store the defaults, replay each change with its rules) and then does the
// same for the items found in conflict afterwards. Values are read and written through m_pState,
// so each pass works on what the one before it stored.
static const CHAR kDbgSource[] = "features";

static const CHAR kMsgNoItem[] = "There is not corresponding OPTITEM or KeywordInfo.";
static const CHAR kMsgNoOption[] = "There is not corresponding option keyword.";
static const CHAR kKwCollate[] = "Collate";

#define OPTION_MARK_CONFLICT 0x08
#define RESTORE_DEPTH_MAX 5
#define DEFAULT_BYTES 128
#define NUMBER_CHARS 16
#define REASON_BYTES 2048

static BOOL hasValue(DWORD dwKind) { return dwKind == FEATURE_VALUE_LIST || dwKind == FEATURE_VALUE_NUMBER; }

FeatureRules::FeatureRules(FeatureState* pState, CoreRuleSource* pCore)
    : m_pState(pState),
      m_mixSize(pState, pCore, this),
      m_constraints(pState, pCore, &m_mixSize),
      m_controlStates(pState, pCore, this) {}

// Reads the mark on the option's flags instead of asking the driver, so the answer is only as
// fresh as the marks. "Collate", and a keyword or option that is not found, count as free of
// conflict.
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
  // During a bulk write there is neither a test nor a notice, and the option goes straight on to
  // its rules.
  if (!m_pState->isBulkWrite() && isConstrainedOption(pszKeyword, pszOption)) {
    RuleNotice notice;
    if (m_constraints.buildConflictNotice(pszKeyword, pszOption, &notice)) m_pState->notify(&notice);
    return FALSE;
  }
  // The rules run while the old option is still stored, so the change from old to new is visible
  // to them.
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

// The old value of every list and number item, in the keywords' order.
BOOL FeatureRules::recordValues(const StringList* pKeywords, StringList* pValues) {
  // Text items and keywords without a value add no entry, so the two lists do not run in step: for
  // a list, a text and a number item, the number's value is entry 1. applyDefaultRules() must skip
  // the same keywords to find its entries again.
  for (LONG l = 0; l < pKeywords->count(); ++l) {
    LPCSTR pszKeyword = pKeywords->at(l);
    const DWORD dwKind = m_pState->getValueKind(pszKeyword);
    if (!hasValue(dwKind)) continue;
    // The longest LONG, -2147483648, takes 11 characters and a NUL, so 16 are enough.
    CHAR szNumber[NUMBER_CHARS] = {};
    LPCSTR pszValue = szNumber;
    if (dwKind == FEATURE_VALUE_NUMBER) {
      _snprintf(szNumber, sizeof(szNumber) - 1, "%ld", (long)m_pState->getSelection(pszKeyword));
    } else {
      pszValue = m_pState->getOptionKeyword(pszKeyword);
    }
    if (pszValue == NULL || !pValues->add(pszValue)) return FALSE;
  }
  return TRUE;
}

// The defaults go in before any rule runs, so the rules in applyDefaultRules() start from
// neighbours that already have theirs. Text items are finished here, as the later pass skips them.
BOOL FeatureRules::storeDefaults(const StringList* pKeywords) {
  for (LONG l = 0; l < pKeywords->count(); ++l) {
    LPCSTR pszKeyword = pKeywords->at(l);
    const DWORD dwKind = m_pState->getValueKind(pszKeyword);
    CHAR szDefault[DEFAULT_BYTES];
    LONG lDefault = 0;
    if (dwKind == FEATURE_VALUE_TEXT && !m_pState->storeDefaultText(pszKeyword)) return FALSE;
    if (dwKind == FEATURE_VALUE_NUMBER &&
        (!m_pState->getDefaultNumber(pszKeyword, &lDefault) || !m_pState->storeNumber(pszKeyword, lDefault))) {
      return FALSE;
    }
    if (dwKind == FEATURE_VALUE_LIST && (!m_pState->getDefaultOption(pszKeyword, szDefault, sizeof(szDefault)) ||
                                         !m_pState->storeOption(pszKeyword, szDefault))) {
      return FALSE;
    }
  }
  return TRUE;
}

// The old value back, the rules of the change to the default, the default.
BOOL FeatureRules::applyDefaultRules(const StringList* pKeywords, const StringList* pValues) {
  LONG lValue = 0;
  for (LONG l = 0; l < pKeywords->count(); ++l) {
    LPCSTR pszKeyword = pKeywords->at(l);
    const DWORD dwKind = m_pState->getValueKind(pszKeyword);
    if (!hasValue(dwKind)) continue;
    LPCSTR pszOld = pValues->at(lValue++);
    if (pszOld == NULL) return FALSE;
    // With an old value of 3 and a default of 1, the 3 is stored, the rules see a change from 3 to
    // 1, and then the 1 is stored, which also wins over a rule that touched the same item.
    if (dwKind == FEATURE_VALUE_NUMBER) {
      LONG lDefault = 0;
      if (!m_pState->getDefaultNumber(pszKeyword, &lDefault) || !m_pState->storeNumber(pszKeyword, atol(pszOld)) ||
          !applyDependentRules(pszKeyword, NULL, &lDefault) || !m_pState->storeNumber(pszKeyword, lDefault)) {
        return FALSE;
      }
      continue;
    }
    CHAR szDefault[DEFAULT_BYTES];
    if (!m_pState->getDefaultOption(pszKeyword, szDefault, sizeof(szDefault)) ||
        !m_pState->storeOption(pszKeyword, pszOld) || !applyDependentRules(pszKeyword, szDefault, NULL) ||
        !m_pState->storeOption(pszKeyword, szDefault)) {
      return FALSE;
    }
  }
  return TRUE;
}

// Listed list items away from their defaults that are in conflict now.
BOOL FeatureRules::collectConflicting(StringList* pKeywords) {
  const WORD wCount = m_pState->getItemCount();
  for (DWORD dw = 0; dw < wCount; ++dw) {
    FeatureItemView view = {};
    if (!m_pState->getItemView(dw, &view) || view.pszKeyword == NULL || !m_pState->isListed(view.pszKeyword) ||
        m_pState->getValueKind(view.pszKeyword) != FEATURE_VALUE_LIST || pKeywords->contains(view.pszKeyword)) {
      continue;
    }
    LPCSTR pszOption = m_pState->getOptionKeyword(view.pszKeyword);
    CHAR szDefault[DEFAULT_BYTES];
    if (pszOption == NULL || !m_pState->getDefaultOption(view.pszKeyword, szDefault, sizeof(szDefault)) ||
        sameText(pszOption, szDefault)) {
      continue;
    }
    CHAR szReasons[REASON_BYTES];
    DWORD dwKind = 0, cbNeeded = 0;
    // The constraints are asked afresh, since refreshItems() runs only at the end of a restore. A
    // query that fails counts as no conflict.
    if (FAILED(m_constraints.whyConstrainedAll(view.pszKeyword, pszOption, &dwKind, szReasons, sizeof(szReasons),
                                               &cbNeeded)) ||
        szReasons[0] == '\0') {
      continue;
    }
    if (!pKeywords->add(view.pszKeyword)) return FALSE;
  }
  return TRUE;
}

BOOL FeatureRules::restoreLevel(const StringList* pKeywords, DWORD dwDepth) {
  // The empty list is tested before the depth, so a restore that has just settled succeeds at any
  // depth. Starting at 0, the levels 0 to 5 do work and keywords still left at 6 give FALSE, which
  // ends a restore whose rules keep producing new conflicts.
  if (pKeywords->count() == 0) return TRUE;
  if (dwDepth > RESTORE_DEPTH_MAX) return FALSE;
  StringList values;
  if (!recordValues(pKeywords, &values) || !storeDefaults(pKeywords) || !applyDefaultRules(pKeywords, &values)) {
    return FALSE;
  }
  StringList conflicting;
  return collectConflicting(&conflicting) && restoreLevel(&conflicting, dwDepth + 1);
}

BOOL FeatureRules::restoreDefaults(const StringList* pKeywords, DWORD dwDepth) {
  if (pKeywords == NULL) return FALSE;
  // Only the outermost call sets the flag, and the NULL test comes first so that its early return
  // cannot leave the flag set.
  if (dwDepth == 0) m_pState->setRestoring(TRUE);
  if (!restoreLevel(pKeywords, dwDepth)) {
    DBGLOG(DBG_WARN, "restoreDefaults() failed!");
    m_pState->setRestoring(FALSE);
    return FALSE;
  }
  if (dwDepth == 0) {
    // The refresh still belongs to the restore, so the flag goes off after it.
    refreshItems();
    m_pState->setRestoring(FALSE);
  }
  return TRUE;
}
