// Constraint rules: which options of a keyword are in conflict with the
// current settings and why, merged with the core driver's own constraints.
#pragma once

#include <windows.h>

#include "ui/ruleconditions.h"

class CoreRuleSource;
class FeatureState;
class MixSizeMap;
class StringList;
struct RuleNotice;

// Reason kinds: explain with the conflicting setting, or a message string id.
#define CONFLICT_REASON_SETTING 1
#define CONFLICT_MESSAGE_ID 23143
#define CONFLICT_NO_HARD_DISK 23118
#define CONFLICT_AUTH_PAGE_ORDER 23152

// The options of pszKeyword in (or, inverted, not in) pmszOptions are in
// conflict while the conditions hold.
struct ConstraintRule {
  LPCSTR pszKeyword;
  LPCSTR pmszOptions;
  WORD wValueType;
  WORD wInvert;
  DWORD dwConditionCount;
  const RuleCondition* pConditions;
  WORD wReason;
};

// The table in its order.
const ConstraintRule* constraintRuleTable(DWORD* pdwCount);

class ConstraintRules {
 public:
  ConstraintRules(FeatureState* pState, CoreRuleSource* pCore, MixSizeMap* pMixSize);

  // The plug-in's and the core's conflicting options of the keyword as a
  // double-NUL list; E_OUTOFMEMORY with *pcbNeeded when it does not fit.
  HRESULT enumConstrainedOptionsAll(LPCSTR pszKeyword, LPSTR pmszOptions, DWORD cbSize, DWORD* pcbNeeded);
  // Keyword/option pairs (or a single entry) that constrain the option, and
  // the reason kind; *pcbNeeded is 1 when there are none.
  HRESULT whyConstrainedAll(LPCSTR pszKeyword, LPCSTR pszOption, DWORD* pdwReasonKind, LPSTR pmszReasons,
                            DWORD cbSize, DWORD* pcbNeeded);
  // The message that explains a refused option; FALSE when there is no reason.
  BOOL buildConflictNotice(LPCSTR pszKeyword, LPCSTR pszOption, RuleNotice* pNotice);

  HRESULT pluginEnumConstrainedOptions(LPCSTR pszKeyword, StringList* pList);
  HRESULT pluginWhyConstrained(LPCSTR pszKeyword, LPCSTR pszOption, DWORD* pdwReasonKind, StringList* pReasons);

 private:
  const StringList* optionsOf(LPCSTR pszKeyword);
  HRESULT coreConstrainedOptions(LPCSTR pszKeyword, StringList* pList);
  HRESULT dropMixedFinishingSizes(StringList* pSizes);
  void replaceMixedReason(StringList* pReasons);
  void fillReasonNotice(LPCSTR pszKeyword, LPCSTR pszOption, const StringList& reasons, RuleNotice* pNotice);

  FeatureState* m_pState;
  CoreRuleSource* m_pCore;
  MixSizeMap* m_pMixSize;
};
