// The feature manager's fixed tables: the item table that lays out every
// setting, the plug-in's own keywords, the defaults of the core-synthesised
// and public settings, and the pairs of finishing keywords.
#pragma once

#include <windows.h>

// ItemDef.bKind: the OPTTYPE type, or a header without one.
#define ITEMKIND_UPDOWN 2
#define ITEMKIND_LIST 5
#define ITEMKIND_EDIT 7
#define ITEMKIND_PUSH 8
#define ITEMKIND_HEADER 10

// ItemDef.dwExtKind
#define ITEMEXT_NONE 0
#define ITEMEXT_BUTTON 1
#define ITEMEXT_CHECKBOX 2
#define ITEMEXT_EXTPUSH 3

#define ITEM_TABLE_ROWS 144
#define PLUGIN_KEYWORD_COUNT 66
#define CORE_DEFAULT_ROWS 17
#define UI_FINISHING_PAIRS 2
#define ITEM_BUTTON_RECORDS 4

// Up-down rows: {"", unit string, unit icon}, {"", minimum, maximum}.
// Edit rows: {"", 0, 0}, {"", 0, maximum length in characters}.
struct ItemOptionDef {
  LPCSTR pszKeyword;
  DWORD dwNameId;
  DWORD dwIconId;
};

struct ItemDef {
  LPCSTR pszKeyword;  // "" for a group row
  BYTE bKind;
  BYTE bLevel;
  DWORD dwNameId;  // 0: the core's display name of the feature
  DWORD dwHelpIndex;
  DWORD dwIconId;
  BOOL bInTree;
  WORD wOptionCount;
  const ItemOptionDef* pOptions;
  DWORD dwExtKind;
  DWORD dwButtonRecord;  // ITEMEXT_BUTTON: 1..ITEM_BUTTON_RECORDS
};

// The callback of a push button is the tree page's, given at run time.
struct ItemButtonDef {
  WORD wTypeStyle;
  BYTE bParamStyle;
  DWORD dwIconId;
  DWORD dwCaptionId;
};

struct CoreFeatureDefault {
  LPCSTR pszKeyword;
  LPCSTR pszOption;  // NULL: a number
  LONG lNumber;
};

struct UiFinishingPair {
  LPCSTR pszUiKeyword;
  LPCSTR pszFeature;
  LPCSTR pszMixedFlag;
};

extern const ItemDef kItemTable[ITEM_TABLE_ROWS];
extern const LPCSTR kPluginKeywordList[PLUGIN_KEYWORD_COUNT];
extern const ItemButtonDef kItemButtons[ITEM_BUTTON_RECORDS];
extern const CoreFeatureDefault kCoreFeatureDefaults[CORE_DEFAULT_ROWS];
extern const UiFinishingPair kUiFinishingPairs[UI_FINISHING_PAIRS];

// Extended check box of "#Copies" and extended push button of "$MailNotify".
#define COPIES_ECB_FLAGS 2
#define COPIES_ECB_TITLE_ID 20306
#define COPIES_ECB_SEPARATOR_ID 64710
#define COPIES_ECB_ICON_ID 64030
#define MAILNOTIFY_EXTPUSH_TITLE_ID 21500

// The group whose end receives the features without a row.
#define DETAILS_GROUP_NAME_ID 21000

const ItemDef* findItemDef(LPCSTR pszKeyword);
const CoreFeatureDefault* findCoreDefault(LPCSTR pszKeyword);
const UiFinishingPair* findUiPair(LPCSTR pszUiKeyword);
const UiFinishingPair* findUiPairByFeature(LPCSTR pszFeature);

// A printer-description feature: none of the plug-in's own first characters.
inline BOOL isRealFeature(LPCSTR pszKeyword) {
  return pszKeyword != NULL && *pszKeyword != '\0' && *pszKeyword != '!' && *pszKeyword != '#' &&
         *pszKeyword != '$' && *pszKeyword != '%';
}
