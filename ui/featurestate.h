// What the setting rules read and change of the feature model: its keyword
// list, the current values of its items, stores without rules, and the item
// records that a refresh rewrites. The feature model implements it.
#pragma once

#include <windows.h>

class StringList;

// Item state bits (the item's user data).
#define ITEMSTATE_DISABLED 0x00000001
#define ITEMSTATE_HIDDEN 0x00000002
#define ITEMSTATE_FIXED 0x10000000

// The parts of one item that a refresh rewrites: pointers into the feature
// model's own records, valid until the model is destroyed.
struct FeatureItemView {
  LPCSTR pszKeyword;           // NULL: the item has no user data
  DWORD* pdwState;             // the user data's state bits
  DWORD* pdwFlags;             // the item's OPTITEM flags
  const StringList* pOptions;  // option keywords in OPTPARAM order; NULL or empty: none
  BYTE* pbOptionFlags;         // the first OPTPARAM's flags; NULL without options
  DWORD cbOptionStride;        // bytes from one OPTPARAM to the next
};

// What kind of value an item holds (getValueKind).
#define FEATURE_VALUE_NONE 0
#define FEATURE_VALUE_LIST 1
#define FEATURE_VALUE_NUMBER 2
#define FEATURE_VALUE_TEXT 3

#define NOTICE_FILL_CHARS 64
#define NOTICE_FILLS 4
#define NOTICE_SUMMARY_CHARS 512
// Message box styles of the notices.
#define NOTICE_ICON_WARNING 0x30
#define NOTICE_ICON_INFORMATION 0x40

// A refusal or change summary for the owner window to show: the model
// library's string uMessageId, filled with szFill[0..dwFillCount-1] (conflict
// message) or followed by szSummary (change summary), with the box style uIcon.
struct RuleNotice {
  UINT uMessageId;
  UINT uIcon;
  DWORD dwFillCount;
  WCHAR szFill[NOTICE_FILLS][NOTICE_FILL_CHARS];
  WCHAR szSummary[NOTICE_SUMMARY_CHARS];
};

class FeatureState {
 public:
  virtual ~FeatureState() {}

  // The keyword is in the keyword list.
  virtual BOOL isListed(LPCSTR pszKeyword) const = 0;
  // Listed and not fixed by the pre-configuration.
  virtual BOOL isChangeable(LPCSTR pszKeyword) const = 0;
  // The item's current option keyword; NULL when there is none.
  virtual LPCSTR getOptionKeyword(LPCSTR pszKeyword) const = 0;
  // The number of a number item; 0 without an item.
  virtual LONG getSelection(LPCSTR pszKeyword) const = 0;
  // FEATURE_VALUE_*; NONE without an item.
  virtual DWORD getValueKind(LPCSTR pszKeyword) const = 0;
  // The keyword's default option or number; FALSE when none can be found.
  virtual BOOL getDefaultOption(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption) = 0;
  virtual BOOL getDefaultNumber(LPCSTR pszKeyword, LONG* plNumber) = 0;
  // Stores without rules, written where the value lives.
  virtual BOOL storeOption(LPCSTR pszKeyword, LPCSTR pszOption) = 0;
  virtual BOOL storeNumber(LPCSTR pszKeyword, LONG lNumber) = 0;
  // A text item's default text, stored without rules.
  virtual BOOL storeDefaultText(LPCSTR pszKeyword) = 0;
  // The core driver's current option of a feature, listed or not; FALSE
  // when it cannot be read or does not fit.
  virtual BOOL readCoreOption(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption, DWORD* pcbNeeded = NULL) = 0;
  // Boolean private settings without an item ("$MixSizedStapleDocument" ...).
  virtual BOOL getPrivateFlag(LPCSTR pszKeyword, BOOL* pfOn) = 0;
  virtual BOOL setPrivateFlag(LPCSTR pszKeyword, BOOL fOn) = 0;
  // The names the user sees for a keyword and one of its options (byte sizes).
  virtual BOOL getDisplayNames(LPCSTR pszKeyword, LPCSTR pszOption, LPWSTR pszFeatureName, DWORD cbFeatureName,
                               LPWSTR pszOptionName, DWORD cbOptionName) = 0;
  // The model has the capability (one bit).
  virtual BOOL hasCapability(DWORD dwMask) const = 0;
  virtual BOOL isHardDiskPresent() = 0;
  // The authentication tool is installed and in use.
  virtual BOOL isAuthToolInUse() = 0;
  // Values are loaded and read from the built-in defaults.
  virtual BOOL isReadingDefaults() = 0;
  // A revert writes everything back: conflicts are not refused.
  virtual BOOL isBulkWrite() const = 0;
  // Defaults are being restored: no change summaries.
  virtual BOOL isRestoring() const = 0;
  virtual void setRestoring(BOOL fOn) = 0;

  virtual WORD getItemCount() const = 0;
  // The first item of the keyword.
  virtual BOOL findItemIndex(LPCSTR pszKeyword, DWORD* pdwIndex) = 0;
  virtual BOOL getItemView(DWORD dwIndex, FeatureItemView* pView) = 0;
  // A refusal or summary to show now.
  virtual void notify(const RuleNotice* pNotice) = 0;
};
