// The set operations that every control calls: conflicts refused with their
// reason, dependent settings applied, items refreshed. One per feature model.
#pragma once

#include <windows.h>

#include "ui/constraintrules.h"
#include "ui/controlstates.h"
#include "ui/mixsizemap.h"

class CoreRuleSource;
class FeatureState;
class StringList;

class FeatureRules {
 public:
  FeatureRules(FeatureState* pState, CoreRuleSource* pCore);

  // The option, after its dependent settings (judged on the settings before
  // the change); FALSE, with a notice for a conflict, when it is refused.
  BOOL setOptionAndApply(LPCSTR pszKeyword, LPCSTR pszOption);
  // The number first, then its dependent settings (judged with it stored);
  // the answer is the rules' (the number stays either way).
  BOOL setSelectionAndApply(LPCSTR pszKeyword, LONG lNumber);
  // Collects and applies the dependent settings of one change.
  BOOL applyDependentRules(LPCSTR pszKeyword, LPCSTR pszOption, const LONG* plNumber);
  // The option carries the conflict mark of the last refresh ("Collate" never).
  BOOL isConstrainedOption(LPCSTR pszKeyword, LPCSTR pszOption);
  void refreshItems() { m_controlStates.refreshItems(); }
  // The keywords' defaults, each with the rules of its change from the old
  // value; then, one level deeper, the list items that are left in conflict
  // away from their defaults. Depth 0 from outside; FALSE past depth 5.
  BOOL restoreDefaults(const StringList* pKeywords, DWORD dwDepth);

  ConstraintRules* constraints() { return &m_constraints; }
  ControlStates* controlStates() { return &m_controlStates; }
  MixSizeMap* mixSize() { return &m_mixSize; }

 private:
  BOOL recordValues(const StringList* pKeywords, StringList* pValues);
  BOOL storeDefaults(const StringList* pKeywords);
  BOOL applyDefaultRules(const StringList* pKeywords, const StringList* pValues);
  BOOL collectConflicting(StringList* pKeywords);
  BOOL restoreLevel(const StringList* pKeywords, DWORD dwDepth);

  FeatureState* m_pState;
  MixSizeMap m_mixSize;
  ConstraintRules m_constraints;
  ControlStates m_controlStates;
};
