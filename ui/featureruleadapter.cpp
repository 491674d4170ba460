// The setting rules over the feature model and its core driver.
#include "ui/featureruleadapter.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/stringlist.h"
#include "ui/features.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"

// Lets the setting rules work on a Features model through two interfaces. Most calls are handed
// straight to the model; the constraint questions go to the core driver's helper with the model's
// core object, and notices become message boxes built from strings of the model library. The
// adapter keeps one thing of its own, a copy of the items' option keywords, which getItemView()
// fills on demand and hands out by pointer. The items must be built before the first view, since
// the copies are sized by the item count at that moment.
static const CHAR kDbgSource[] = "features";
static const CHAR kDefaultOption[] = "DefaultOption";

#define NOTICE_CAPTION_ID 23100
#define NOTICE_TEXT_CHARS 1024
#define NOTICE_CAPTION_CHARS 256
#define DEFAULT_OPTION_BYTES 64

FeatureRuleAdapter::FeatureRuleAdapter(Features* pFeatures)
    : m_pFeatures(pFeatures), m_pOptionLists(NULL), m_pbListed(NULL), m_cLists(0) {}

FeatureRuleAdapter::~FeatureRuleAdapter() {
  delete[] m_pOptionLists;
  delete[] m_pbListed;
}

// The items never change their options once built: each list is copied once.
const StringList* FeatureRuleAdapter::optionList(DWORD dwIndex, const KeywordList* pKeywords) {
  // Allocated once for the item count of this moment; a later index beyond that count gets NULL,
  // even if the model has grown. Both arrays are kept or neither, so one NULL test tells whether
  // they exist.
  if (m_pOptionLists == NULL) {
    const DWORD cItems = m_pFeatures->getItemCount();
    m_pOptionLists = new StringList[cItems];
    m_pbListed = new BYTE[cItems];
    if (m_pOptionLists == NULL || m_pbListed == NULL) {
      delete[] m_pOptionLists;
      delete[] m_pbListed;
      m_pOptionLists = NULL;
      m_pbListed = NULL;
      return NULL;
    }
    memset(m_pbListed, 0, cItems);
    m_cLists = cItems;
  }
  if (dwIndex >= m_cLists) return NULL;
  // The byte tells a list already copied from one not yet filled, which a count of zero could not,
  // and keeps a second view from adding the keywords again.
  if (!m_pbListed[dwIndex]) {
    for (LONG l = 0; l < pKeywords->count(); ++l) m_pOptionLists[dwIndex].add(pKeywords->at(l));
    m_pbListed[dwIndex] = 1;
  }
  return &m_pOptionLists[dwIndex];
}

BOOL FeatureRuleAdapter::isListed(LPCSTR pszKeyword) const { return m_pFeatures->isListed(pszKeyword); }

BOOL FeatureRuleAdapter::isChangeable(LPCSTR pszKeyword) const { return m_pFeatures->isChangeable(pszKeyword); }

LPCSTR FeatureRuleAdapter::getOptionKeyword(LPCSTR pszKeyword) const {
  return m_pFeatures->getOptionKeyword(pszKeyword);
}

LONG FeatureRuleAdapter::getSelection(LPCSTR pszKeyword) const { return m_pFeatures->getSelection(pszKeyword); }

// A kind is given only for a keyword that has both a record and an item; without an item there is
// no value the rules could read or store.
DWORD FeatureRuleAdapter::getValueKind(LPCSTR pszKeyword) const {
  const KeywordInfo* pInfo = m_pFeatures->findKeywordInfo(pszKeyword);
  if (pInfo == NULL || m_pFeatures->findItem(pszKeyword) == NULL) return FEATURE_VALUE_NONE;
  switch (pInfo->bKind) {
    case ITEMKIND_LIST: return FEATURE_VALUE_LIST;
    case ITEMKIND_UPDOWN: return FEATURE_VALUE_NUMBER;
    case ITEMKIND_EDIT: return FEATURE_VALUE_TEXT;
    default: return FEATURE_VALUE_NONE;
  }
}

BOOL FeatureRuleAdapter::getDefaultOption(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption) {
  return m_pFeatures->getDefaultOption(pszKeyword, pszOption, cbOption);
}

BOOL FeatureRuleAdapter::getDefaultNumber(LPCSTR pszKeyword, LONG* plNumber) {
  return m_pFeatures->getDefaultNumber(pszKeyword, plNumber);
}

BOOL FeatureRuleAdapter::storeOption(LPCSTR pszKeyword, LPCSTR pszOption) {
  return m_pFeatures->storeOption(pszKeyword, pszOption);
}

BOOL FeatureRuleAdapter::storeNumber(LPCSTR pszKeyword, LONG lNumber) {
  return m_pFeatures->storeNumber(pszKeyword, lNumber);
}

// The default of a secret passes through here too: the buffer is wiped.
BOOL FeatureRuleAdapter::storeDefaultText(LPCSTR pszKeyword) {
  WCHAR szText[FEATURE_TEXT_CHARS] = {};
  BOOL bOk = m_pFeatures->getDefaultText(pszKeyword, szText, sizeof(szText)) &&
             m_pFeatures->storeText(pszKeyword, szText);
  // Writing through a volatile pointer keeps the compiler from dropping the loop as a store to a
  // buffer that is not read again. It runs whether or not the text was stored.
  volatile WCHAR* pch = szText;
  for (DWORD i = 0; i < FEATURE_TEXT_CHARS; ++i) pch[i] = 0;
  return bOk;
}

BOOL FeatureRuleAdapter::readCoreOption(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption, DWORD* pcbNeeded) {
  return m_pFeatures->readCoreOption(pszKeyword, pszOption, cbOption, pcbNeeded);
}

// *pfOn is written only on success, so the caller must not read it after FALSE. A nonzero byte of
// any value becomes TRUE.
BOOL FeatureRuleAdapter::getPrivateFlag(LPCSTR pszKeyword, BOOL* pfOn) {
  DevmodeValues* pValues = m_pFeatures->devmodeValues();
  BYTE bOn = 0;
  if (pValues == NULL || pfOn == NULL || !pValues->getBool(pszKeyword, &bOn, FALSE)) return FALSE;
  *pfOn = bOn != 0;
  return TRUE;
}

BOOL FeatureRuleAdapter::setPrivateFlag(LPCSTR pszKeyword, BOOL fOn) {
  DevmodeValues* pValues = m_pFeatures->devmodeValues();
  return pValues != NULL && pValues->setBool(pszKeyword, fOn);
}

BOOL FeatureRuleAdapter::getDisplayNames(LPCSTR pszKeyword, LPCSTR pszOption, LPWSTR pszFeatureName,
                                         DWORD cbFeatureName, LPWSTR pszOptionName, DWORD cbOptionName) {
  return m_pFeatures->getDisplayNames(pszKeyword, pszOption, pszFeatureName, cbFeatureName, pszOptionName,
                                      cbOptionName);
}

BOOL FeatureRuleAdapter::hasCapability(DWORD dwMask) const { return m_pFeatures->hasCapability(dwMask); }

BOOL FeatureRuleAdapter::isHardDiskPresent() { return m_pFeatures->isHardDiskPresent(); }

BOOL FeatureRuleAdapter::isAuthToolInUse() { return m_pFeatures->isAuthToolInUse(); }

BOOL FeatureRuleAdapter::isReadingDefaults() { return m_pFeatures->isReadingDefaults(); }

BOOL FeatureRuleAdapter::isBulkWrite() const { return m_pFeatures->isBulkWrite(); }

BOOL FeatureRuleAdapter::isRestoring() const { return m_pFeatures->isRestoring(); }

void FeatureRuleAdapter::setRestoring(BOOL fOn) { m_pFeatures->setRestoring(fOn); }

WORD FeatureRuleAdapter::getItemCount() const { return m_pFeatures->getItemCount(); }

// The index is the item's distance from the start of items(), the same index that getItemView()
// takes; it holds only while that array stays as it is.
BOOL FeatureRuleAdapter::findItemIndex(LPCSTR pszKeyword, DWORD* pdwIndex) {
  const POPTITEM pItem = pszKeyword != NULL ? m_pFeatures->findItem(pszKeyword) : NULL;
  if (pItem == NULL || pdwIndex == NULL) return FALSE;
  *pdwIndex = (DWORD)(pItem - m_pFeatures->items());
  return TRUE;
}

// The view points into the live item: a flag or state written through it changes the item itself.
// TRUE does not mean that the view is full, as an item without a keyword yields only pdwFlags, and
// the option fields stay empty for anything but a list with options.
BOOL FeatureRuleAdapter::getItemView(DWORD dwIndex, FeatureItemView* pView) {
  if (pView == NULL || dwIndex >= m_pFeatures->getItemCount()) return FALSE;
  POPTITEM pItem = &m_pFeatures->items()[dwIndex];
  ItemUserData* pData = reinterpret_cast<ItemUserData*>(pItem->UserData);
  *pView = FeatureItemView{};
  pView->pdwFlags = &pItem->Flags;
  if (pData == NULL || pData->pszKeyword == NULL) return TRUE;
  pView->pszKeyword = pData->pszKeyword;
  pView->pdwState = &pData->dwState;
  // Keywords are unique; a record under another keyword is looked up as before.
  const KeywordInfo* pInfo = m_pFeatures->keywordInfoAt(dwIndex);
  if (pInfo == NULL || strcmp(pInfo->pszKeyword, pData->pszKeyword) != 0) {
    pInfo = m_pFeatures->findKeywordInfo(pData->pszKeyword);
  }
  if (pInfo != NULL && pInfo->bKind == ITEMKIND_LIST && pItem->pOptType != NULL && pItem->pOptType->Count > 0) {
    pView->pOptions = optionList(dwIndex, pInfo->pOptions);
    pView->pbOptionFlags = &pItem->pOptType->pOptParam[0].Flags;
    // The rules find the flags of option n at n times this stride and need not know OPTPARAM. The
    // test for a Count above zero makes sure that element 0 exists.
    pView->cbOptionStride = sizeof(OPTPARAM);
  }
  return TRUE;
}

// The model's string, filled with the notice's texts or followed by its summary.
BOOL FeatureRuleAdapter::formatNotice(const RuleNotice* pNotice, LPWSTR pszText, DWORD cchText) {
  WCHAR szFormat[NOTICE_TEXT_CHARS] = {};
  HMODULE hModel = getModelLibrary();
  if (hModel == NULL || LoadStringW(hModel, pNotice->uMessageId, szFormat, NOTICE_TEXT_CHARS) <= 0) return FALSE;
  if (pNotice->dwFillCount > 0) {
    // The four fills are passed whatever dwFillCount says; a string with fewer places ignores the
    // rest. _snwprintf() adds no NUL to a text that fills the room, hence the one set below, and
    // returns a negative number for a text that was cut, which makes the notice fail.
    const int cch = _snwprintf(pszText, cchText - 1, szFormat, pNotice->szFill[0], pNotice->szFill[1],
                               pNotice->szFill[2], pNotice->szFill[3]);
    pszText[cchText - 1] = 0;
    return cch >= 0;
  }
  lstrcpynW(pszText, szFormat, (int)cchText);
  const DWORD cchUsed = (DWORD)lstrlenW(pszText);
  // Here a text that is too long is cut instead of refused. With 1024 characters of room and a
  // message of 1000, the summary gets 24, its NUL included.
  if (pNotice->szSummary[0] != 0 && cchUsed + 1 < cchText) {
    lstrcpynW(pszText + cchUsed, pNotice->szSummary, (int)(cchText - cchUsed));
  }
  return TRUE;
}

// Without its text or caption the notice is only logged; otherwise the call returns once the user
// has closed the box.
void FeatureRuleAdapter::notify(const RuleNotice* pNotice) {
  WCHAR szText[NOTICE_TEXT_CHARS] = {};
  WCHAR szCaption[NOTICE_CAPTION_CHARS] = {};
  HMODULE hModel = getModelLibrary();
  if (pNotice == NULL || hModel == NULL || !formatNotice(pNotice, szText, NOTICE_TEXT_CHARS) ||
      LoadStringW(hModel, NOTICE_CAPTION_ID, szCaption, NOTICE_CAPTION_CHARS) <= 0) {
    DBGLOG(DBG_ERROR, "The message of a setting rule could not be loaded.\n");
    return;
  }
  MessageBoxW(m_pFeatures->ownerWindow(), szText, szCaption, pNotice->uIcon);
}

// This and the next two calls pass the driver's result through, so a caller can ask for the size
// first and then again with a buffer. E_FAIL is also the answer when the model has no core helper.
HRESULT FeatureRuleAdapter::enumConstrainedOptions(LPCSTR pszFeature, LPSTR pmszOptions, DWORD cbSize,
                                                   DWORD* pcbNeeded) {
  IPrintCoreUI2* pCore = m_pFeatures->core();
  if (pCore == NULL) return E_FAIL;
  return pCore->EnumConstrainedOptions(m_pFeatures->coreObject(), 0, pszFeature, pmszOptions, cbSize, pcbNeeded);
}

HRESULT FeatureRuleAdapter::whyConstrained(LPCSTR pszFeature, LPCSTR pszOption, LPSTR pmszReasons, DWORD cbSize,
                                           DWORD* pcbNeeded) {
  IPrintCoreUI2* pCore = m_pFeatures->core();
  if (pCore == NULL) return E_FAIL;
  return pCore->WhyConstrained(m_pFeatures->coreObject(), 0, pszFeature, pszOption, pmszReasons, cbSize,
                               pcbNeeded);
}

HRESULT FeatureRuleAdapter::enumOptions(LPCSTR pszFeature, LPSTR pmszOptions, DWORD cbSize, DWORD* pcbNeeded) {
  IPrintCoreUI2* pCore = m_pFeatures->core();
  if (pCore == NULL) return E_FAIL;
  return pCore->EnumOptions(m_pFeatures->coreObject(), 0, pszFeature, pmszOptions, cbSize, pcbNeeded);
}

BOOL FeatureRuleAdapter::getDefaultOptionAttribute(LPCSTR pszFeature, LPSTR pszOption, DWORD cbOption) {
  IPrintCoreUI2* pCore = m_pFeatures->core();
  // One byte more than the driver is told about, so that strlen() finds a NUL even if the
  // attribute fills all 64 bytes.
  CHAR szDefault[DEFAULT_OPTION_BYTES + 1] = {};
  DWORD dwType = 0, cbNeeded = 0;
  if (pCore == NULL || pszOption == NULL ||
      FAILED(pCore->GetFeatureAttribute(m_pFeatures->coreObject(), 0, pszFeature, kDefaultOption, &dwType,
                                        reinterpret_cast<PBYTE>(szDefault), DEFAULT_OPTION_BYTES, &cbNeeded))) {
    return FALSE;
  }
  const DWORD cb = (DWORD)strlen(szDefault) + 1;
  // An option that does not fit is refused, not cut, since a shortened keyword would no longer
  // name it.
  if (cb > cbOption) return FALSE;
  memcpy(pszOption, szDefault, cb);
  return TRUE;
}
