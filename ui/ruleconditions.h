// The condition language of the setting rules: terms on the current settings,
// joined into OR-ed chains of AND-ed groups of OR-ed terms.
#pragma once

#include <windows.h>

class FeatureState;

enum RuleConnector : WORD {
  RULE_AND = 1,
  RULE_OR = 2,        // within a group
  RULE_OR_CHAIN = 3,  // between AND-chains
  RULE_END = 4,       // the last term
};

#define RULE_VALUE_OPTIONS 0
#define RULE_VALUE_NUMBER 1

// One term: the keyword's current option is in pmszOptions (or its number is
// lNumber), inverted by bInvert; an unlisted keyword gives bTrueWhenAbsent.
struct RuleCondition {
  LPCSTR pszKeyword;
  LPCSTR pmszOptions;
  LONG lNumber;
  WORD wValueType;
  BYTE bInvert;
  BYTE bTrueWhenAbsent;
  WORD wConnector;
};

// Terms written as the tables read: = and ≠ on an option list.
#define COND_IS(kw, opts, conn) {kw, opts, 0, RULE_VALUE_OPTIONS, 0, 0, conn}
#define COND_NOT(kw, opts, conn) {kw, opts, 0, RULE_VALUE_OPTIONS, 1, 0, conn}
#define COND_NOT_OR_ABSENT(kw, opts, conn) {kw, opts, 0, RULE_VALUE_OPTIONS, 1, 1, conn}

// Exact, case-sensitive text equality; NULL equals only NULL.
BOOL sameText(LPCSTR pszA, LPCSTR pszB);

// The keyword's current option copied into the buffer; FALSE when there is
// none or it does not fit.
BOOL currentOption(FeatureState* pState, LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption);

// Whether a value satisfies an option list or number, before inversion.
BOOL ruleValueMatches(LPCSTR pmszOptions, LONG lNumber, WORD wValueType, LPCSTR pszOption, const LONG* plNumber);

// The expression's truth with short cuts. When it is TRUE and pmszReason is
// given, the deciding term's keyword and the option read for it go there as a
// double-NUL list (empty when no term decided or it does not fit); *pcbNeeded
// gets the list's size.
BOOL evaluateConditions(FeatureState* pState, const RuleCondition* pConditions, DWORD dwCount, LPSTR pmszReason,
                        DWORD cbReason, DWORD* pcbNeeded);
