// Collecting and applying the dependent-setting rules.
#include "ui/dependentrules.h"

#include "common/debuglog.h"
#include "ui/featurestate.h"

static const CHAR kDbgSource[] = "features";

static const CHAR kMsgTooManyActions[] = "Too many dependent actions [%s].";
static const CHAR kMsgNoDefault[] = "No default option [%s].";
static const WCHAR kSummaryLineFormat[] = u"\t%s : %s\n";

#define RULE_OPTION_BYTES 128
#define DISPLAY_NAME_BYTES 128
#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

// Tests the trigger before the conditions, so conditions are evaluated only for rows of this
// keyword whose value matches. The conditions read the state, while the new value comes only from
// the arguments.
BOOL DependentRules::rowFires(FeatureState* pState, const DependentRule& rule, LPCSTR pszKeyword, LPCSTR pszOption,
                              const LONG* plNumber) {
  if (!sameText(rule.pszKeyword, pszKeyword)) return FALSE;
  BOOL fMatch = ruleValueMatches(rule.pmszOptions, rule.lNumber, rule.wValueType, pszOption, plNumber);
  // A missing value must end the test before the inversion below. Otherwise "no match" would turn
  // into a match, and an inverted row would fire without any option or number to judge.
  if (rule.wValueType == RULE_VALUE_OPTIONS && pszOption == NULL) return FALSE;
  if (rule.wValueType == RULE_VALUE_NUMBER && plNumber == NULL) return FALSE;
  if (rule.wInvert == 1) fMatch = !fMatch;
  if (!fMatch) return FALSE;
  if (rule.dwConditionCount == 0) return TRUE;
  return evaluateConditions(pState, rule.pConditions, rule.dwConditionCount, NULL, 0, NULL);
}

BOOL DependentRules::collect(FeatureState* pState, LPCSTR pszKeyword, LPCSTR pszOption, const LONG* plNumber,
                             DependentActions* pActions) {
  pActions->dwCount = 0;
  if (pszKeyword == NULL) return FALSE;
  DWORD dwRules = 0;
  const DependentRule* pRules = dependentRuleTable(&dwRules);
  for (DWORD i = 0; i < dwRules; ++i) {
    if (!rowFires(pState, pRules[i], pszKeyword, pszOption, plNumber)) continue;
    for (DWORD a = 0; a < pRules[i].dwActionCount; ++a) {
      // The list holds 15 actions. At a 16th the first 15 stay in it with dwCount at 15, a count
      // that apply() refuses as a whole.
      if (pActions->dwCount >= DEPENDENT_ACTIONS_COLLECTED) {
        DBGLOG(DBG_WARN, kMsgTooManyActions, pszKeyword);
        return FALSE;
      }
      pActions->adwRules[pActions->dwCount] = i;
      pActions->apActions[pActions->dwCount++] = &pRules[i].pActions[a];
    }
  }
  return TRUE;
}

BOOL DependentRules::resolveOption(FeatureState* pState, const RuleAction& action, LPSTR pszOption, DWORD cbOption) {
  if (sameText(action.pszOption, kRuleDefaultOption)) {
    return pState->getDefaultOption(action.pszTarget, pszOption, cbOption);
  }
  // An option that does not fit is refused, not cut short: with a 128-byte buffer 127 characters
  // pass and 128 fail.
  if ((DWORD)lstrlenA(action.pszOption) >= cbOption) return FALSE;
  lstrcpynA(pszOption, action.pszOption, (int)cbOption);
  return TRUE;
}

BOOL DependentRules::apply(FeatureState* pState, const DependentActions* pActions) {
  if (pActions->dwCount > DEPENDENT_ACTIONS_APPLIED) {
    DBGLOG(DBG_WARN, kMsgTooManyActions, pActions->dwCount > 0 ? pActions->apActions[0]->pszTarget : "");
    return FALSE;
  }
  // Starts all FALSE, so actions that are passed over or never reached stay out of the summary.
  BOOL afStored[DEPENDENT_ACTIONS_COLLECTED] = {};
  BOOL fResult = TRUE;
  for (DWORD i = 0; i < pActions->dwCount; ++i) {
    const RuleAction& action = *pActions->apActions[i];
    if (!pState->isChangeable(action.pszTarget)) continue;
    CHAR szOption[RULE_OPTION_BYTES];
    if (!resolveOption(pState, action, szOption, sizeof(szOption))) {
      DBGLOG(DBG_WARN, kMsgNoDefault, action.pszTarget);
      fResult = FALSE;
      // Leaves the loop, not the function, so settings already stored are still summarized.
      break;
    }
    afStored[i] = pState->storeOption(action.pszTarget, szOption);
  }
  summarize(pState, pActions, afStored);
  return fResult;
}

// One "\t<setting> : <option>\n" line, dropped whole when it would not fit.
static void appendSummaryLine(FeatureState* pState, const RuleAction& action, RuleNotice* pNotice) {
  // Reads the option back from the state, so an action with "DEFAULT" is listed with the option
  // that was really stored.
  CHAR szOption[RULE_OPTION_BYTES];
  if (!currentOption(pState, action.pszTarget, szOption, sizeof(szOption))) szOption[0] = '\0';
  WCHAR szFeature[DISPLAY_NAME_BYTES / sizeof(WCHAR)] = {};
  WCHAR szName[DISPLAY_NAME_BYTES / sizeof(WCHAR)] = {};
  if (!pState->getDisplayNames(action.pszTarget, szOption, szFeature, sizeof(szFeature), szName, sizeof(szName))) {
    szFeature[0] = szName[0] = 0;
  }
  szFeature[COUNT_OF(szFeature) - 1] = szName[COUNT_OF(szName) - 1] = 0;
  WCHAR szLine[SUMMARY_LINE_CHARS];
  if (_snwprintf(szLine, COUNT_OF(szLine), kSummaryLineFormat, szFeature, szName) < 0) return;
  size_t cchUsed = wcslen(pNotice->szSummary);
  // Keeps one character for the terminator. A line that is too long is skipped, but a shorter one
  // after it can still be added.
  if (cchUsed + wcslen(szLine) >= COUNT_OF(pNotice->szSummary)) return;
  wcscat(pNotice->szSummary, szLine);
}

void DependentRules::summarize(FeatureState* pState, const DependentActions* pActions, const BOOL* pfStored) {
  if (pState->isRestoring()) return;
  RuleNotice notice = {};
  DWORD dwPending = 0;
  for (DWORD i = 0; i < pActions->dwCount; ++i) {
    if (!pfStored[i]) continue;
    DWORD dwKind = RULE_KIND(pActions->apActions[i]->dwFlags);
    if (dwKind == RULE_KIND_SUMMARY) {
      dwPending = dwKind;
      appendSummaryLine(pState, *pActions->apActions[i], &notice);
    } else if (dwKind >= 23100) {
      dwPending = dwKind;
    }
  }
  // The last stored action that is not silent decides the notice. Summary lines followed by a
  // 23100 action give the warning alone, with the collected text cleared; a summary action after a
  // message action brings the summary back. Without a usable line or message nothing is sent.
  if (dwPending == RULE_KIND_SUMMARY && notice.szSummary[0] != 0) {
    notice.uMessageId = SUMMARY_MESSAGE_ID;
    notice.uIcon = NOTICE_ICON_INFORMATION;
  } else if (dwPending >= 23100) {
    notice.uMessageId = dwPending;
    notice.uIcon = NOTICE_ICON_WARNING;
    notice.szSummary[0] = 0;
  } else {
    return;
  }
  // The notice lives on this stack frame, so its address is valid only during the call.
  pState->notify(&notice);
}
