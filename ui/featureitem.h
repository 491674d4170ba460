// The accessor through which a control reads and changes its one setting of
// the feature model. Every read answers a fixed "missing" value when the
// model has no item (or no option list) for the keyword; every set then
// answers FALSE and changes nothing.
#pragma once

#include <compstui.h>
#include <windows.h>

class Features;

// optionState and itemState answers.
#define FEATURE_STATE_NORMAL 0
#define FEATURE_STATE_CONFLICT 1
#define FEATURE_STATE_DISABLED 2
#define FEATURE_STATE_HIDDEN 3

class FeatureItem {
 public:
  FeatureItem();
  virtual ~FeatureItem();
  FeatureItem(const FeatureItem&) = delete;
  FeatureItem& operator=(const FeatureItem&) = delete;

  // Keeps the model and its item of the keyword (NULL when it has none);
  // FALSE only for a NULL model or keyword.
  BOOL bind(Features* pFeatures, LPCSTR pszKeyword);
  Features* features() const { return m_pFeatures; }
  POPTITEM item() const { return m_pItem; }

  // The item's display name; NULL.
  LPCWSTR caption() const;
  // Options of the item; -1.
  LONG optionCount() const;
  // An option's display name; NULL (also outside the list).
  LPCWSTR optionName(LONG lIndex) const;
  // FEATURE_STATE_* of an option: hidden, else disabled, else conflict; 0.
  WORD optionState(LONG lIndex) const;
  // The first option shown with exactly this name, the option count when
  // none is; -1.
  LONG optionIndexByName(LPCWSTR pszName) const;
  // Selected option or number; -1.
  LONG selection() const;
  // Where the selection stands in a list without the hidden options (a
  // hidden selection: the visible option before it); -1.
  LONG visiblePosition() const;
  // The text of a text item; NULL.
  LPCWSTR text() const;
  // Hidden, else disabled, else normal; hidden without an item, normal
  // without user data.
  WORD itemState() const;
  DWORD helpIndex() const;
  // The keyword of the item's user data; NULL.
  LPCSTR keyword() const;
  // The option keyword at the selection; NULL (also outside the list).
  LPCSTR selectedOption() const;
  // The first equal option keyword, the option count when none is; 0.
  LONG optionIndexOf(LPCSTR pszOption) const;
  // An option keyword of any keyword of the same model; NULL.
  LPCSTR optionKeywordOf(LPCSTR pszKeyword, LONG lIndex) const;

  // The model's set operations with its rules; FALSE when refused or missing.
  BOOL selectOption(LONG lIndex);
  BOOL setNumber(LONG lNumber);
  BOOL setText(LPCWSTR pszText);

 private:
  const OPTPARAM* option(LONG lIndex) const;
  LPCSTR optionKeywordAt(LPCSTR pszKeyword, LONG lIndex) const;

  Features* m_pFeatures;
  POPTITEM m_pItem;
};
