// Control states (enabled, disabled, hidden) of whole settings, hidden
// options, and the refresh that writes them with the conflict marks into the
// feature model's items.
#pragma once

#include <windows.h>

class CoreRuleSource;
class FeatureRules;
class FeatureState;
class StringList;
struct FeatureItemView;

#define CONTROL_ENABLED 0
#define CONTROL_DISABLED 1
#define CONTROL_HIDDEN 2

class ControlStates {
 public:
  ControlStates(FeatureState* pState, CoreRuleSource* pCore, FeatureRules* pRules);

  // The first rule of the keyword decides; a deciding setting without an item
  // leaves the state found so far.
  DWORD getControlState(LPCSTR pszKeyword);
  // The keyword's hidden options added to the list. A hidden current
  // "Booklet" is first changed to "1", once per refresh.
  HRESULT enumHideOptionsAll(LPCSTR pszKeyword, StringList* pList);
  // States and option marks of every item, after every accepted change.
  void refreshItems();

 private:
  HRESULT hidePagePerSheet(StringList* pList);
  BOOL isBookletOffered();
  BOOL refreshItemState(const FeatureItemView& view);
  BOOL refreshOptionFlags(const FeatureItemView& view);

  FeatureState* m_pState;
  CoreRuleSource* m_pCore;
  FeatureRules* m_pRules;
  BOOL m_fFixingBooklet;
};
