// Dependent-setting rules: which other settings follow when a keyword is set
// to an option (or number), and how the collected actions are applied.
#pragma once

#include <windows.h>

#include "ui/ruleconditions.h"

class FeatureState;

// The high 16 bits of an action's flags: 0 silent, 2 a line of the change
// summary, 23100 or more a message string id.
#define RULE_KIND(flags) ((DWORD)(flags) >> 16)
#define RULE_KIND_SUMMARY 2
#define RULE_FLAGS_SUMMARY ((DWORD)RULE_KIND_SUMMARY << 16)

// "DEFAULT" stands for the target's default option.
inline constexpr CHAR kRuleDefaultOption[] = "DEFAULT";

struct RuleAction {
  LPCSTR pszTarget;
  LPCSTR pszOption;
  DWORD dwFlags;
};

struct DependentRule {
  LPCSTR pszKeyword;
  LPCSTR pmszOptions;
  LONG lNumber;
  WORD wValueType;
  WORD wInvert;
  DWORD dwConditionCount;  // 0: always
  const RuleCondition* pConditions;
  DWORD dwActionCount;
  const RuleAction* pActions;
};

// The table in its order.
const DependentRule* dependentRuleTable(DWORD* pdwCount);

#define DEPENDENT_ACTIONS_COLLECTED 15
#define DEPENDENT_ACTIONS_APPLIED 14

struct DependentActions {
  DWORD dwCount;
  const RuleAction* apActions[DEPENDENT_ACTIONS_COLLECTED];
  DWORD adwRules[DEPENDENT_ACTIONS_COLLECTED];  // the table row of each action
};

#define SUMMARY_MESSAGE_ID 23301
#define SUMMARY_LINE_CHARS 128

class DependentRules {
 public:
  // The actions of every row that fires for the keyword set to the option
  // (or, with plNumber, the number), in table order, judged on the settings
  // as they are now; FALSE at a 16th action.
  static BOOL collect(FeatureState* pState, LPCSTR pszKeyword, LPCSTR pszOption, const LONG* plNumber,
                      DependentActions* pActions);
  // Stores the actions without rules, passing over targets that cannot be
  // changed, then hands the change summary to the state. FALSE for more than
  // 14 actions (nothing applied) or a default that cannot be found (the
  // actions before it stay).
  static BOOL apply(FeatureState* pState, const DependentActions* pActions);
  // One row's trigger and conditions.
  static BOOL rowFires(FeatureState* pState, const DependentRule& rule, LPCSTR pszKeyword, LPCSTR pszOption,
                       const LONG* plNumber);

 private:
  static BOOL resolveOption(FeatureState* pState, const RuleAction& action, LPSTR pszOption, DWORD cbOption);
  static void summarize(FeatureState* pState, const DependentActions* pActions, const BOOL* pfStored);
};
