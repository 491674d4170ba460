// Mixed-size finishing: the user-interface staple and punch options that stand
// for one device position, chosen by the size class and orientation.
#pragma once

#include <windows.h>

class CoreRuleSource;
class FeatureRules;
class FeatureState;

#define MIXSIZE_CLASS_LARGE 1
#define MIXSIZE_CLASS_OTHER 2

class MixSizeMap {
 public:
  MixSizeMap(FeatureState* pState, CoreRuleSource* pCore, FeatureRules* pRules);

  // The size class of the current paper size and the current orientation;
  // FALSE when the orientation has no current option.
  BOOL getMixSizeCondition(WORD* pwClass, LPSTR pszOrientation, DWORD cbOrientation);
  // A mixed-size option becomes the device position of the current class and
  // orientation; anything else comes back as it is.
  LPCSTR mapToPosition(LPCSTR pszUiKeyword, LPCSTR pszOption);
  // The mixed-size option that stands for the position now, or the position.
  LPCSTR mapToMixed(LPCSTR pszUiKeyword, LPCSTR pszPosition);
  // The pair's private flag; FALSE for other keywords.
  BOOL isMixedOn(LPCSTR pszUiKeyword);
  // Whether the option is one of the keyword's mixed-size options.
  static BOOL isMixedOption(LPCSTR pszUiKeyword, LPCSTR pszOption);

  // The option that the user-interface keyword shows.
  BOOL readUiFinishing(LPCSTR pszUiKeyword, LPSTR pszOption, DWORD cbOption);
  // The flags, then the device position through the rules; FALSE only when a
  // flag cannot be written.
  BOOL writeUiFinishing(LPCSTR pszUiKeyword, LPCSTR pszOption);
  // At load: both mixed-size flags off when the installed output option is
  // readable and has no finisher.
  void clearFlagsWithoutFinisher();

 private:
  FeatureState* m_pState;
  CoreRuleSource* m_pCore;
  FeatureRules* m_pRules;
};
