// The condition language of the setting rules.
#include "ui/ruleconditions.h"

#include "common/stringlist.h"
#include "ui/featurestate.h"

#define RULE_OPTION_BYTES 128

BOOL sameText(LPCSTR pszA, LPCSTR pszB) {
  if (pszA == NULL || pszB == NULL) return pszA == pszB;
  while (*pszA != '\0' && *pszA == *pszB) ++pszA, ++pszB;
  // The loop stops at the first difference or at the end of pszA, so equality here means both
  // texts ended. "ab" against "abc" stops at NUL against c and gives FALSE.
  return *pszA == *pszB;
}

BOOL currentOption(FeatureState* pState, LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption) {
  LPCSTR pszCurrent = pState->getOptionKeyword(pszKeyword);
  // The terminator needs a byte too: a 128-byte buffer takes 127 characters and refuses 128.
  // Refusing matters because lstrcpynA would cut the text, and a cut option could match the wrong
  // entry.
  if (pszCurrent == NULL || cbOption == 0 || (DWORD)lstrlenA(pszCurrent) >= cbOption) return FALSE;
  lstrcpynA(pszOption, pszCurrent, (int)cbOption);
  return TRUE;
}

BOOL ruleValueMatches(LPCSTR pmszOptions, LONG lNumber, WORD wValueType, LPCSTR pszOption, const LONG* plNumber) {
  if (wValueType == RULE_VALUE_NUMBER) return plNumber != NULL && *plNumber == lNumber;
  return pszOption != NULL && pmszOptions != NULL && findInMultiSz(pmszOptions, pszOption, NULL) != NULL;
}

namespace {

// One term's truth and the option read for it (empty when none was read).
BOOL evaluateTerm(FeatureState* pState, const RuleCondition& term, LPSTR pszRead, DWORD cbRead) {
  pszRead[0] = '\0';
  // Absence decides the term before bInvert is looked at, so COND_NOT is FALSE for an unlisted
  // keyword and COND_NOT_OR_ABSENT is TRUE.
  if (!pState->isListed(term.pszKeyword)) return term.bTrueWhenAbsent == 1;
  BOOL fMatch = FALSE;
  if (term.wValueType == RULE_VALUE_NUMBER) {
    LONG lNumber = pState->getSelection(term.pszKeyword);
    fMatch = ruleValueMatches(NULL, term.lNumber, RULE_VALUE_NUMBER, NULL, &lNumber);
  } else {
    BOOL fRead = currentOption(pState, term.pszKeyword, pszRead, cbRead);
    if (!fRead) pszRead[0] = '\0';
    // An option that cannot be read matches nothing, so an inverted term is then TRUE.
    fMatch = ruleValueMatches(term.pmszOptions, 0, RULE_VALUE_OPTIONS, fRead ? pszRead : NULL, NULL);
  }
  return term.bInvert == 1 ? !fMatch : fMatch;
}

// The first term after i whose connector is not OR, or dwCount.
DWORD groupEnd(const RuleCondition* pTerms, DWORD dwCount, DWORD i) {
  // A connector belongs to the term before it, so the term found here is still a member of the
  // group. In A OR B OR C AND D, starting at A gives C, and evaluation resumes at D.
  DWORD j = i + 1;
  while (j < dwCount && pTerms[j].wConnector == RULE_OR) ++j;
  return j;
}

// The first term at or after i that ends a chain, or dwCount.
DWORD chainEnd(const RuleCondition* pTerms, DWORD dwCount, DWORD i) {
  DWORD j = i;
  while (j < dwCount && pTerms[j].wConnector != RULE_OR_CHAIN && pTerms[j].wConnector != RULE_END) ++j;
  return j;
}

void writeReason(const RuleCondition& term, LPCSTR pszRead, LPSTR pmszReason, DWORD cbReason, DWORD* pcbNeeded) {
  StringList reason;
  reason.add(term.pszKeyword);
  if (term.wValueType == RULE_VALUE_OPTIONS) reason.add(pszRead);
  DWORD cbNeeded = cbReason;
  // If the list does not fit, the reason is emptied rather than left partial, while the size
  // needed is still reported below.
  if (!reason.copyTo(pmszReason, &cbNeeded) && pmszReason != NULL && cbReason > 0) pmszReason[0] = '\0';
  if (pcbNeeded != NULL) *pcbNeeded = cbNeeded;
}

}  // namespace

// Walks the terms once, jumping over those that cannot change the result. Take A OR B AND C
// OR_CHAIN D END: a true A skips B and goes to C, and a true C decides. If A and B are both false,
// C is skipped and D decides alone.
BOOL evaluateConditions(FeatureState* pState, const RuleCondition* pConditions, DWORD dwCount, LPSTR pmszReason,
                        DWORD cbReason, DWORD* pcbNeeded) {
  if (pmszReason != NULL && cbReason >= 2) pmszReason[0] = pmszReason[1] = '\0';
  if (pcbNeeded != NULL) *pcbNeeded = 1;
  CHAR szRead[RULE_OPTION_BYTES];
  DWORD i = 0;
  while (i < dwCount) {
    const RuleCondition& term = pConditions[i];
    BOOL fTrue = evaluateTerm(pState, term, szRead, sizeof(szRead));
    BOOL fDecided = FALSE;
    if (fTrue) {
      if (term.wConnector == RULE_OR) {
        DWORD j = groupEnd(pConditions, dwCount, i);
        // A true member settles its group. Unless AND follows the group, its chain is complete and
        // the whole expression is TRUE.
        if (j >= dwCount || pConditions[j].wConnector != RULE_AND) fDecided = TRUE;
        else i = j + 1;
      } else if (term.wConnector == RULE_AND) {
        ++i;
      } else {
        fDecided = TRUE;
      }
      if (fDecided) {
        if (pmszReason != NULL) writeReason(term, szRead, pmszReason, cbReason, pcbNeeded);
        return TRUE;
      }
      continue;
    }
    if (term.wConnector == RULE_AND) {
      // A false group ends its AND-chain, so the rest of that chain is skipped. Only a later chain
      // can still make the expression TRUE.
      DWORD j = chainEnd(pConditions, dwCount, i);
      if (j >= dwCount || pConditions[j].wConnector == RULE_END) return FALSE;
      i = j + 1;
    } else if (term.wConnector == RULE_END) {
      return FALSE;
    } else {
      // After OR the next member of the group gets its turn; after OR_CHAIN the next chain starts.
      ++i;
    }
  }
  // Reached with no terms, or when a connector leads past the last one. No term decided, so the
  // reason stays empty.
  return TRUE;
}
