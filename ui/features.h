// Features: every setting of the document sheets as one tree item, its value
// kept where it lives (public DEVMODE, the private part, the core driver's
// options, printer data, the per-user store). The rules between settings
// call into it; the stores here apply none.
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <windows.h>

#include "common/devmode.h"
#include "common/preconfig.h"
#include "ui/featurestate.h"

class DevmodeValues;
class FeatureRuleAdapter;
class FeatureRules;
class KeywordList;
class StringList;
class PDValue;
class PDValueHolder;
struct ItemDef;

// setOptionState kinds
#define OPTSTATE_DISABLED 1
#define OPTSTATE_HIDDEN 2
#define OPTSTATE_WARNING 4

// setExtState kinds
#define EXTSTATE_ENABLE 0
#define EXTSTATE_DISABLE 1
#define EXTSTATE_CHECK 2
#define EXTSTATE_UNCHECK 3
#define EXTSTATE_CHANGED 4

// getCorrectionKinds bits
#define CORRECTION_RGB 0x1
#define CORRECTION_CMYK 0x2

// Capability bits of the model that the feature model tests.
#define FEATCAP_MONITOR 0x00000002
#define FEATCAP_SECURE 0x00000020
#define FEATCAP_PROOF 0x00000040
#define FEATCAP_DELAY 0x00000080
#define FEATCAP_MAIL 0x00004000
#define FEATCAP_BANNER 0x00008000
#define FEATCAP_SCRAMBLE 0x00010000
#define FEATCAP_LEADING_EDGE_PAGE 0x00200000

// The edit items' room: the longest text and its terminator.
#define FEATURE_TEXT_CHARS 129
#define CORE_REPLY_BYTES 2048

// The UserData of every item; owned by Features, shared with the snapshot.
struct ItemUserData {
  DWORD dwSize;
  LPSTR pszKeyword;
  DWORD dwState;
  DWORD dwCaptionId;
};

// One per item, in item order.
struct KeywordInfo {
  LPCSTR pszKeyword;
  KeywordList* pOptions;  // option keywords in OPTPARAM order
  BYTE bKind;             // ITEMKIND_*
};

class Features {
 public:
  // pCore: on document sheets the proxy; poemuiobj goes with every call of it.
  Features(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, HANDLE hPrinter);
  virtual ~Features();
  Features(const Features&) = delete;
  Features& operator=(const Features&) = delete;

  // FALSE when the keyword list could not be built: nothing else may be used.
  BOOL isReady() const { return m_pKeywords != NULL; }
  // The tree page's callback, handed to push buttons; before createOptItems.
  void setPageCallback(_CPSUICALLBACK pfnCallback) { m_pfnPageCallback = pfnCallback; }
  // Builds every item once; NULL when not ready, built before or out of memory.
  POPTITEM createOptItems(PDEVMODEW pPublicDm);
  WORD getItemCount() const { return m_cItems; }
  POPTITEM items() const { return m_pItems; }
  const KeywordList* keywordList() const { return m_pKeywords; }

  // Lookups (exact, case-sensitive); NULL keyword: the first item.
  POPTITEM findItem(LPCSTR pszKeyword) const;
  POPTITEM findSavedItem(LPCSTR pszKeyword) const;
  KeywordInfo* findKeywordInfo(LPCSTR pszKeyword) const;
  // The record of the item at the index, as findKeywordInfo would find it by the item's keyword.
  const KeywordInfo* keywordInfoAt(DWORD dwIndex) const {
    if (m_pInfos == NULL || dwIndex >= m_cItems || m_pInfos[dwIndex].pszKeyword == NULL) return NULL;
    return &m_pInfos[dwIndex];
  }
  const KeywordList* optionList(LPCSTR pszKeyword) const;
  BOOL isListed(LPCSTR pszKeyword) const;
  BOOL isColorDevice() const { return m_bColorDevice; }
  LPCWSTR getNickName();
  BOOL hasNoStapleOrPunch() const;
  DWORD getCorrectionKinds() const;
  BOOL isMetafileSpoolingOn() const;
  BOOL hasPreConfigRecord(LPCSTR pszKeyword) const { return m_preConfig.find(pszKeyword) != NULL; }
  BOOL getDisplayNames(LPCSTR pszKeyword, LPCSTR pszOption, LPWSTR pszFeatureName, DWORD cbFeatureName,
                       LPWSTR pszOptionName, DWORD cbOptionName);

  // Item and option flags for the pages and the rules.
  BOOL setOptionState(LPCSTR pszKeyword, LPCSTR pszOption, DWORD dwKind, BOOL bOn);
  DWORD getOptionState(LPCSTR pszKeyword, LPCSTR pszOption) const;
  BOOL setExtState(LPCSTR pszKeyword, DWORD dwKind);
  BOOL markState(LPCSTR pszKeyword, DWORD dwBits, BOOL bOn);
  DWORD getState(LPCSTR pszKeyword) const;

  // Reads.
  LPCSTR getOptionKeyword(LPCSTR pszKeyword) const;
  LONG getSelection(LPCSTR pszKeyword) const;
  LPCWSTR getText(LPCSTR pszKeyword) const;
  LPCWSTR getSavedText(LPCSTR pszKeyword) const;
  // FALSE when the call fails, the reply is empty, or the option does not fit
  // (its size with the terminator then in *pcbNeeded when given).
  BOOL readCoreOption(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf, DWORD* pcbNeeded = NULL);
  BOOL isHardDiskPresent();
  // The authentication tool is installed and in use under the data source.
  BOOL isAuthToolInUse();
  // Values are loaded and come from the built-in defaults.
  BOOL isReadingDefaults() const;
  BOOL isChangeable(LPCSTR pszKeyword) const;

  // Stores without rules: value, OPTIF_CHANGED | OPTIF_CHANGEONCE, and the write.
  BOOL storeOption(LPCSTR pszKeyword, LPCSTR pszOption);
  BOOL storeNumber(LPCSTR pszKeyword, LONG lNumber);
  BOOL storeText(LPCSTR pszKeyword, LPCWSTR pszText);

  // Sheet-level operations. The one-time load: hWnd (a window of the sheet,
  // NULL for none), dwSheetFlags (OEMUIPSPARAM.dwFlags) and bXPOrLater tell
  // the caller detection who opened the sheet, and so the data source.
  void initValues(HWND hWnd, DWORD dwSheetFlags, BOOL bXPOrLater);
  void applyAll();
  void snapshot();
  BOOL revertAll();
  // The printer-data texts and the mail flag, at the sheet's apply.
  BOOL applyUserTexts();
  // The output bin's display name per user, at a page's apply with update permission only.
  BOOL storeOutputBinName(BOOL bUpdatePermission);

  // Defaults.
  BOOL getDefaultOption(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf);
  BOOL getDefaultNumber(LPCSTR pszKeyword, LONG* plNumber);
  BOOL getDefaultText(LPCSTR pszKeyword, LPWSTR pszBuf, DWORD cbBuf);

  // What the rules read and set.
  IPrintCoreUI2* core() const { return m_pCore; }
  POEMUIOBJ coreObject() const { return m_poemuiobj; }
  HANDLE printer() const { return m_hPrinter; }
  DWORD dataSource() const { return m_dwDataSource; }
  const PreConfig& preConfig() const { return m_preConfig; }
  DevmodeValues* devmodeValues() const { return m_pDmValues; }
  BOOL hasCapability(DWORD dwMask) const;
  BOOL isBulkWrite() const { return m_bBulkWrite; }
  BOOL isRestoring() const { return m_bRestoring; }
  void setRestoring(BOOL bOn) { m_bRestoring = bOn; }
  HWND ownerWindow() const { return m_hOwner; }
  void setOwnerWindow(HWND hOwner) { m_hOwner = hOwner; }

  // The set operations of every control: conflicts refused with a message
  // box, dependent settings applied, every item's state refreshed.
  void refreshItems();
  BOOL setOptionAndApply(LPCSTR pszKeyword, LPCSTR pszOption);
  BOOL setSelectionAndApply(LPCSTR pszKeyword, LONG lNumber);
  BOOL setTextAndApply(LPCSTR pszKeyword, LPCWSTR pszText);
  // The keywords' defaults, with the rules and the conflicts they leave.
  BOOL restoreDefaults(const StringList* pKeywords);
  // The rules over this model; NULL when not ready.
  FeatureRules* rules() const { return m_pRules; }

 private:
  // Keyword list (featurekeywords.cpp).
  BOOL buildKeywordList();
  BOOL readFeatureList(LPSTR* ppmszFeatures);
  BOOL isInstallableOrUnreadable(LPCSTR pszFeature);
  BOOL isKeywordAvailable(LPCSTR pszKeyword) const;
  void addKeyword(LPCSTR pszKeyword);
  WORD countItems() const;
  LONG countVisible(LONG lRow, LONG* plSubtreeRows) const;

  // Items (featureitems.cpp).
  BOOL allocateArrays();
  BOOL fillRows();
  BOOL fillDetails(BYTE bLevel);
  BOOL fillItem(const ItemDef* pDef, LPCSTR pszKeyword);
  BOOL fillItemType(POPTITEM pItem, POPTITEM pSaved, const ItemDef* pDef, KeywordInfo* pInfo);
  BOOL fillUpDown(POPTITEM pItem, const ItemDef* pDef);
  BOOL fillEdit(POPTITEM pItem, POPTITEM pSaved, const ItemDef* pDef);
  BOOL fillPush(POPTITEM pItem, const ItemDef* pDef, ItemUserData* pData);
  BOOL fillListOptions(POPTITEM pItem, const ItemDef* pDef, KeywordInfo* pInfo);
  void addCoreOptions(LPCSTR pszFeature, LPCSTR pmszOptions, KeywordInfo* pInfo, OPTPARAM* pParams, BOOL bIcons);
  BOOL fillExtension(POPTITEM pItem, const ItemDef* pDef);
  DWORD initialFlags(const ItemDef* pDef, LPCSTR pszKeyword) const;
  LPWSTR loadModelText(DWORD dwId) const;
  LPWSTR coreFeatureName(LPCSTR pszFeature);
  LPWSTR coreOptionName(LPCSTR pszFeature, LPCSTR pszOption);
  BOOL enumCoreOptions(LPCSTR pszFeature, LPSTR* ppmszOptions);
  POPTTYPE newOptType(BYTE bType, WORD wCount);
  void freeItem(POPTITEM pItem, POPTITEM pSaved, const KeywordInfo* pInfo);

  // Values (featurevalues.cpp).
  void readItemValue(POPTITEM pItem, const KeywordInfo* pInfo);
  LONG readCoreValue(const KeywordInfo* pInfo);
  LONG readPublicValue(LPCSTR pszKeyword) const;
  void writePublicValue(LPCSTR pszKeyword, LONG lValue);
  LONG readPrivateValue(const KeywordInfo* pInfo);
  LONG readUiFinishing(const KeywordInfo* pInfo);
  void readTextValue(POPTITEM pItem, const KeywordInfo* pInfo);
  BOOL readPrinterText(LPCSTR pszKeyword, LPWSTR pszBuf, DWORD cchBuf);
  void writeCoreValue(LPCSTR pszKeyword, LPCSTR pszOption, LONG lNumber);
  void writePrivateOption(LPCSTR pszKeyword, LPCSTR pszOption);
  void writePrivateNumber(LPCSTR pszKeyword, LONG lNumber);
  void writePrivateText(LPCSTR pszKeyword, LPCWSTR pszText);
  void writeItemValue(POPTITEM pItem, const KeywordInfo* pInfo);
  BOOL writePrinterText(LPCSTR pszKeyword, LPCWSTR pszText);
  LONG itemIndex(LPCSTR pszKeyword) const;

  // The items by keyword (features.cpp): a hash of item numbers filled as the
  // items are built, the first item of a keyword kept.
  BOOL allocateItemIndex();
  void indexItem(WORD wItem);

  // Sheet operations and defaults (featuresheet.cpp, featuredefaults.cpp).
  void chooseDataSource(HWND hWnd, DWORD dwSheetFlags, BOOL bXPOrLater);
  WORD detectCaller(HWND hWnd, DWORD dwSheetFlags, BOOL bXPOrLater) const;
  void loadPrinterDataItems();
  void applyFixUps();
  void applyPreConfigDisplay();
  void applyDisplayMode(LPCSTR pszKeyword, DWORD dwMode);
  BOOL readPrivateDefault(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption, LONG* plNumber, LPWSTR pszText,
                          DWORD cbText);
  void applyExpertRule(LPSTR pszBuf, DWORD cbBuf);
  static void wipe(void* pv, DWORD cb);

  POPTITEM m_pItems;
  WORD m_cItems;
  WORD m_cCapacity;
  KeywordList* m_pKeywords;
  IPrintCoreUI2* m_pCore;
  POEMUIOBJ m_poemuiobj;
  HANDLE m_hPrinter;
  LPWSTR m_pszNickName;
  PDEVMODEW m_pPublicDm;
  OemDevmode* m_pOemDm;
  PDValue* m_pPdValue;
  DWORD m_dwDataSource;
  BOOL m_bValuesLoaded;
  HWND m_hOwner;
  POPTITEM m_pSaved;
  BOOL m_bBulkWrite;
  BOOL m_bRestoring;
  DevmodeValues* m_pDmValues;
  PreConfig m_preConfig;
  PDValueHolder* m_pHolder;
  KeywordInfo* m_pInfos;
  _CPSUICALLBACK m_pfnPageCallback;
  BOOL m_bColorDevice;
  BOOL m_bBuilt;
  FeatureRuleAdapter* m_pRuleAdapter;
  FeatureRules* m_pRules;
  WORD* m_pwItemSlots;  // ITEM_SLOT_EMPTY or an item number
  DWORD m_cItemSlots;   // a power of two, at least twice the items
};
