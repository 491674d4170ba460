// The setting rules' view of one feature model and of its core driver: reads,
// stores and item records go to Features, constraint questions to the core
// driver's helper, notices to message boxes owned by the model's window.
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include "ui/corerulesource.h"
#include "ui/featurestate.h"

// Joins the two interfaces that the setting rules ask, one for the state of the items and one for
// the driver's constraints, in a single object over one Features. Items are reached by index:
// findItemIndex() gives it for a keyword and getItemView() opens the item. Buffers for options,
// names and reasons belong to the caller, while the option list inside a view belongs to the
// adapter and lives as long as it does.
class Features;
class KeywordList;
class StringList;

class FeatureRuleAdapter : public FeatureState, public CoreRuleSource {
 public:
  explicit FeatureRuleAdapter(Features* pFeatures);
  ~FeatureRuleAdapter() override;
  // The two arrays are owned through raw pointers, so a copy would delete them a second time.
  FeatureRuleAdapter(const FeatureRuleAdapter&) = delete;
  FeatureRuleAdapter& operator=(const FeatureRuleAdapter&) = delete;

  BOOL isListed(LPCSTR pszKeyword) const override;
  BOOL isChangeable(LPCSTR pszKeyword) const override;
  LPCSTR getOptionKeyword(LPCSTR pszKeyword) const override;
  LONG getSelection(LPCSTR pszKeyword) const override;
  DWORD getValueKind(LPCSTR pszKeyword) const override;
  BOOL getDefaultOption(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption) override;
  BOOL getDefaultNumber(LPCSTR pszKeyword, LONG* plNumber) override;
  BOOL storeOption(LPCSTR pszKeyword, LPCSTR pszOption) override;
  BOOL storeNumber(LPCSTR pszKeyword, LONG lNumber) override;
  BOOL storeDefaultText(LPCSTR pszKeyword) override;
  BOOL readCoreOption(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption, DWORD* pcbNeeded) override;
  BOOL getPrivateFlag(LPCSTR pszKeyword, BOOL* pfOn) override;
  BOOL setPrivateFlag(LPCSTR pszKeyword, BOOL fOn) override;
  BOOL getDisplayNames(LPCSTR pszKeyword, LPCSTR pszOption, LPWSTR pszFeatureName, DWORD cbFeatureName,
                       LPWSTR pszOptionName, DWORD cbOptionName) override;
  BOOL hasCapability(DWORD dwMask) const override;
  BOOL isHardDiskPresent() override;
  BOOL isAuthToolInUse() override;
  BOOL isReadingDefaults() override;
  BOOL isBulkWrite() const override;
  BOOL isRestoring() const override;
  void setRestoring(BOOL fOn) override;
  WORD getItemCount() const override;
  BOOL findItemIndex(LPCSTR pszKeyword, DWORD* pdwIndex) override;
  BOOL getItemView(DWORD dwIndex, FeatureItemView* pView) override;
  void notify(const RuleNotice* pNotice) override;

  HRESULT enumConstrainedOptions(LPCSTR pszFeature, LPSTR pmszOptions, DWORD cbSize, DWORD* pcbNeeded) override;
  HRESULT whyConstrained(LPCSTR pszFeature, LPCSTR pszOption, LPSTR pmszReasons, DWORD cbSize,
                         DWORD* pcbNeeded) override;
  HRESULT enumOptions(LPCSTR pszFeature, LPSTR pmszOptions, DWORD cbSize, DWORD* pcbNeeded) override;
  BOOL getDefaultOptionAttribute(LPCSTR pszFeature, LPSTR pszOption, DWORD cbOption) override;

 private:
  // cchText counts characters, the NUL included, and must be at least 1.
  BOOL formatNotice(const RuleNotice* pNotice, LPWSTR pszText, DWORD cchText);
  const StringList* optionList(DWORD dwIndex, const KeywordList* pKeywords);

  // Not owned and not tested for NULL, so it must be set and has to outlive the adapter's last
  // call.
  Features* m_pFeatures;
  // The items' option keywords as the rules read them, made at the first view.
  StringList* m_pOptionLists;
  // One byte per item, 1 once its list in m_pOptionLists has been copied.
  BYTE* m_pbListed;
  // The item count when the two arrays were made, and so the limit for an index; 0 before that.
  DWORD m_cLists;
};
