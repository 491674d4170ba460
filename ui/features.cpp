// Features: construction, destruction, lookups and the item flags.
#include "ui/features.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "ui/featureruleadapter.h"
#include "ui/featurerules.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"

// Builds and frees the feature model and answers its lookups. A keyword is turned into an item
// number through a small hash table, and that one number serves the live items, the snapshot and
// the keyword records, which run in parallel. The option and state setters build on these lookups
// and change flags in memory only; no setting's value is stored from here. Readiness hangs on the
// keyword list: while m_pKeywords is NULL the model counts as not built.
static const CHAR kDbgSource[] = "features";
static const CHAR kJobType[] = "$JobType";
static const CHAR kJobTypeBitmap[] = "!JobTypeBitmap";
static const CHAR kColorDevice[] = "ColorDevice";
static const CHAR kNickName[] = "NickName";
static const CHAR kDisplayName[] = "DisplayName";

Features::Features(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, HANDLE hPrinter)
    : m_pItems(NULL),
      m_cItems(0),
      m_cCapacity(0),
      m_pKeywords(NULL),
      m_pCore(pCore),
      m_poemuiobj(poemuiobj),
      m_hPrinter(hPrinter),
      m_pszNickName(NULL),
      m_pPublicDm(NULL),
      m_pOemDm(NULL),
      m_pPdValue(NULL),
      m_dwDataSource(PDSOURCE_USER),
      m_bValuesLoaded(FALSE),
      m_hOwner(NULL),
      m_pSaved(NULL),
      m_bBulkWrite(FALSE),
      m_bRestoring(FALSE),
      m_pDmValues(NULL),
      m_preConfig(hPrinter),
      m_pHolder(NULL),
      m_pInfos(NULL),
      m_pfnPageCallback(NULL),
      m_bColorDevice(FALSE),
      m_bBuilt(FALSE),
      m_pRuleAdapter(NULL),
      m_pRules(NULL),
      m_pwItemSlots(NULL),
      m_cItemSlots(0) {
  m_preConfig.load();
  m_pHolder = new PDValueHolder(hPrinter);
  if (m_pHolder != NULL) m_pPdValue = m_pHolder->value();
  if (m_pCore != NULL) {
    DWORD dwType = 0, cbNeeded = 0;
    BOOL bValue = FALSE;
    const HRESULT hr = m_pCore->GetGlobalAttribute(m_poemuiobj, 0, kColorDevice, &dwType,
                                                   reinterpret_cast<PBYTE>(&bValue), sizeof(bValue), &cbNeeded);
    m_bColorDevice = SUCCEEDED(hr) && dwType == kADT_BOOL && bValue;
  }
  if (m_pCore == NULL || m_pPdValue == NULL || !buildKeywordList()) {
    DBGLOG(DBG_ERROR, "No keyword list: the feature model is not built.\n");
    // Dropping the list is what makes isReady answer FALSE. A NULL core pointer or missing printer
    // data ends the test before buildKeywordList runs, and the delete of a NULL pointer then does
    // nothing.
    delete m_pKeywords;
    m_pKeywords = NULL;
    return;
  }
  m_cCapacity = countItems();
  m_pRuleAdapter = new FeatureRuleAdapter(this);
  if (m_pRuleAdapter != NULL) m_pRules = new FeatureRules(m_pRuleAdapter, m_pRuleAdapter);
  if (m_pRules == NULL) {
    DBGLOG(DBG_ERROR, "No setting rules: the feature model is not built.\n");
    delete m_pKeywords;
    m_pKeywords = NULL;
  }
}

Features::~Features() {
  // The rules hold a pointer to the adapter, so they go first.
  delete m_pRules;
  delete m_pRuleAdapter;
  if (m_pInfos != NULL) {
    // freeItem is handed the record along with the item, so the option lists stay alive until the
    // next loop. That loop runs to the capacity, not the item count, and so also reaches a list in
    // a record not counted as an item.
    for (WORD w = 0; w < m_cItems; ++w) freeItem(&m_pItems[w], &m_pSaved[w], &m_pInfos[w]);
    for (WORD w = 0; w < m_cCapacity; ++w) delete m_pInfos[w].pOptions;
    memFree(m_pInfos);
  }
  if (m_pItems) memFree(m_pItems);
  if (m_pSaved) memFree(m_pSaved);
  if (m_pwItemSlots) memFree(m_pwItemSlots);
  if (m_pszNickName) memFree(m_pszNickName);
  delete m_pKeywords;
  delete m_pDmValues;
  delete m_pHolder;
}

#define ITEM_SLOT_EMPTY 0xFFFF

static LPCSTR itemKeyword(const OPTITEM& item) {
  const ItemUserData* pData = reinterpret_cast<const ItemUserData*>(item.UserData);
  return pData != NULL ? pData->pszKeyword : NULL;
}

BOOL Features::allocateItemIndex() {
  // The size is a power of two, so that a mask can replace the modulo, and at least twice the
  // capacity, so that every probe meets an empty slot. A capacity of 20 needs 40 slots: 16 doubles
  // to 32 and then to 64.
  DWORD cSlots = 16;
  while (cSlots < 2 * (DWORD)m_cCapacity) cSlots *= 2;
  void* pv = NULL;
  if (!memAlloc(NULL, &pv, cSlots * (DWORD)sizeof(WORD))) return FALSE;
  m_pwItemSlots = static_cast<WORD*>(pv);
  m_cItemSlots = cSlots;
  for (DWORD dw = 0; dw < cSlots; ++dw) m_pwItemSlots[dw] = ITEM_SLOT_EMPTY;
  return TRUE;
}

// Open addressing: the first empty slot after the keyword's hash, unless an
// earlier item of the keyword holds one.
void Features::indexItem(WORD wItem) {
  LPCSTR pszKeyword = itemKeyword(m_pItems[wItem]);
  // Without a table or a keyword the item is left out, so a slot can only name an item that has a
  // keyword; the comparisons below and in itemIndex rely on that.
  if (m_pwItemSlots == NULL || pszKeyword == NULL) return;
  const DWORD dwMask = m_cItemSlots - 1;
  // The mask wraps the probe at the end of the table: with 64 slots a hash of 511 starts at slot
  // 63 and goes on at slot 0. itemIndex must walk the same way, or it could meet an empty slot
  // before the item.
  for (DWORD dw = KeywordList::hash(pszKeyword) & dwMask;; dw = (dw + 1) & dwMask) {
    const WORD wHeld = m_pwItemSlots[dw];
    if (wHeld == ITEM_SLOT_EMPTY) {
      m_pwItemSlots[dw] = wItem;
      return;
    }
    if (strcmp(itemKeyword(m_pItems[wHeld]), pszKeyword) == 0) return;
  }
}

LONG Features::itemIndex(LPCSTR pszKeyword) const {
  if (m_pItems == NULL || m_cItems == 0) return -1;
  // NULL asks for the first item, so callers that take NULL for an error must test it before
  // coming here, as findKeywordInfo, markState and getState do.
  if (pszKeyword == NULL) return 0;
  if (m_pwItemSlots == NULL) return -1;
  const DWORD dwMask = m_cItemSlots - 1;
  for (DWORD dw = KeywordList::hash(pszKeyword) & dwMask;; dw = (dw + 1) & dwMask) {
    const WORD wHeld = m_pwItemSlots[dw];
    if (wHeld == ITEM_SLOT_EMPTY) return -1;
    if (strcmp(itemKeyword(m_pItems[wHeld]), pszKeyword) == 0) return wHeld;
  }
}

POPTITEM Features::findItem(LPCSTR pszKeyword) const {
  const LONG l = itemIndex(pszKeyword);
  return l < 0 ? NULL : &m_pItems[l];
}

POPTITEM Features::findSavedItem(LPCSTR pszKeyword) const {
  const LONG l = itemIndex(pszKeyword);
  return l < 0 ? NULL : &m_pSaved[l];
}

// Every item's record holds the item's own keyword.
KeywordInfo* Features::findKeywordInfo(LPCSTR pszKeyword) const {
  if (m_pInfos == NULL || pszKeyword == NULL) return NULL;
  const LONG l = itemIndex(pszKeyword);
  return l < 0 || m_pInfos[l].pszKeyword == NULL ? NULL : &m_pInfos[l];
}

const KeywordList* Features::optionList(LPCSTR pszKeyword) const {
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  return pInfo == NULL ? NULL : pInfo->pOptions;
}

BOOL Features::isListed(LPCSTR pszKeyword) const { return m_pKeywords != NULL && m_pKeywords->contains(pszKeyword); }

BOOL Features::hasCapability(DWORD dwMask) const { return m_pPdValue != NULL && m_pPdValue->hasCapability(dwMask); }

BOOL Features::hasNoStapleOrPunch() const { return !isListed("QVStaple") && !isListed("QVPunch"); }

DWORD Features::getCorrectionKinds() const {
  DWORD dwKinds = 0;
  if (isListed("QVRGBCorrection")) dwKinds |= CORRECTION_RGB;
  if (isListed("QVCMYKCorrectionSTD")) dwKinds |= CORRECTION_CMYK;
  return dwKinds;
}

BOOL Features::isMetafileSpoolingOn() const {
  static const CHAR kMetafileSpooling[] = "%MetafileSpooling";
  if (!isListed(kMetafileSpooling)) return FALSE;
  LPCSTR pszOption = getOptionKeyword(kMetafileSpooling);
  return pszOption != NULL && strcmp(pszOption, "True") == 0;
}

LPCWSTR Features::getNickName() {
  // The name is fetched once and kept until the destructor frees it; a failed fetch keeps nothing,
  // so the next call asks again.
  if (m_pszNickName != NULL || m_pCore == NULL) return m_pszNickName;
  DWORD dwType = 0, cbNeeded = 0;
  m_pCore->GetGlobalAttribute(m_poemuiobj, 0, kNickName, &dwType, NULL, 0, &cbNeeded);
  if (cbNeeded == 0) return NULL;
  void* pv = NULL;
  // The buffer is zeroed and its last two bytes are never offered to the core, so the text is
  // always terminated. For 40 needed bytes it takes 82 and offers 80.
  const DWORD cb = cbNeeded * 2 + 2;
  if (!memAllocZero(&pv, cb)) return NULL;
  if (FAILED(m_pCore->GetGlobalAttribute(m_poemuiobj, 0, kNickName, &dwType, static_cast<PBYTE>(pv), cb - 2,
                                         &cbNeeded))) {
    memFree(pv);
    return NULL;
  }
  m_pszNickName = static_cast<LPWSTR>(pv);
  return m_pszNickName;
}

static BOOL copyWide(LPWSTR pszOut, DWORD cbOut, LPCWSTR pszIn) {
  // A name pointer may be a string resource number instead of text; that cannot be copied and
  // gives FALSE. Sizes are in bytes: 64 bytes hold 31 characters and the terminator, and a longer
  // text is cut there.
  if (pszOut == NULL || cbOut < sizeof(WCHAR) || pszIn == NULL || IS_INTRESOURCE(pszIn)) return FALSE;
  return lstrcpynW(pszOut, pszIn, (int)(cbOut / sizeof(WCHAR))) != NULL;
}

BOOL Features::getDisplayNames(LPCSTR pszKeyword, LPCSTR pszOption, LPWSTR pszFeatureName, DWORD cbFeatureName,
                               LPWSTR pszOptionName, DWORD cbOptionName) {
  const POPTITEM pItem = isListed(pszKeyword) ? findItem(pszKeyword) : NULL;
  const KeywordInfo* pInfo = pItem ? findKeywordInfo(pszKeyword) : NULL;
  if (pItem != NULL && pInfo != NULL) {
    BOOL bOk = copyWide(pszFeatureName, cbFeatureName, pItem->pName);
    const LONG l = pInfo->pOptions ? pInfo->pOptions->indexOf(pszOption) : -1;
    if (l >= 0 && pItem->pOptType != NULL && l < pItem->pOptType->Count) {
      bOk = copyWide(pszOptionName, cbOptionName, pItem->pOptType->pOptParam[l].pData) && bOk;
    }
    return bOk;
  }
  DWORD dwType = 0, cbNeeded = 0;
  HRESULT hr = m_pCore->GetFeatureAttribute(m_poemuiobj, 0, pszKeyword, kDisplayName, &dwType,
                                            reinterpret_cast<PBYTE>(pszFeatureName), cbFeatureName, &cbNeeded);
  if (FAILED(hr)) return FALSE;
  hr = m_pCore->GetOptionAttribute(m_poemuiobj, 0, pszKeyword, pszOption, kDisplayName, &dwType,
                                   reinterpret_cast<PBYTE>(pszOptionName), cbOptionName, &cbNeeded);
  return SUCCEEDED(hr);
}

static POPTPARAM optionParam(const POPTITEM pItem, const KeywordInfo* pInfo, LPCSTR pszOption) {
  if (pItem == NULL || pInfo == NULL || pInfo->pOptions == NULL || pItem->pOptType == NULL) return NULL;
  const LONG l = pInfo->pOptions->indexOf(pszOption);
  // The option list and the OPTPARAM array share one order, so the index found in the first is
  // used in the second, once it is known to lie within the parameters present.
  if (l < 0 || l >= pItem->pOptType->Count) return NULL;
  return &pItem->pOptType->pOptParam[l];
}

BOOL Features::setOptionState(LPCSTR pszKeyword, LPCSTR pszOption, DWORD dwKind, BOOL bOn) {
  POPTPARAM pParam = optionParam(findItem(pszKeyword), findKeywordInfo(pszKeyword), pszOption);
  if (pParam == NULL) return FALSE;
  // The kinds are compared as whole values, not tested as bits: 1, 2 or 4 narrows the change to
  // one flag, and anything else, such as 0 or 3, sets or clears all three at once.
  BYTE bBits = OPTPF_HIDE | OPTPF_DISABLED | OPTPF_OVERLAY_WARNING_ICON;
  if (dwKind == OPTSTATE_HIDDEN) bBits = OPTPF_HIDE;
  if (dwKind == OPTSTATE_DISABLED) bBits = OPTPF_DISABLED;
  if (dwKind == OPTSTATE_WARNING) bBits = OPTPF_OVERLAY_WARNING_ICON;
  pParam->Flags = bOn ? (BYTE)(pParam->Flags | bBits) : (BYTE)(pParam->Flags & ~bBits);
  return TRUE;
}

DWORD Features::getOptionState(LPCSTR pszKeyword, LPCSTR pszOption) const {
  const POPTPARAM pParam = optionParam(findItem(pszKeyword), findKeywordInfo(pszKeyword), pszOption);
  if (pParam == NULL) return 0;
  // Only one mark is reported, hidden before disabled before warning, so an option both hidden and
  // disabled answers OPTSTATE_HIDDEN.
  if (pParam->Flags & OPTPF_HIDE) return OPTSTATE_HIDDEN;
  if (pParam->Flags & OPTPF_DISABLED) return OPTSTATE_DISABLED;
  if (pParam->Flags & OPTPF_OVERLAY_WARNING_ICON) return OPTSTATE_WARNING;
  return 0;
}

BOOL Features::setExtState(LPCSTR pszKeyword, DWORD dwKind) {
  POPTITEM pItem = findItem(pszKeyword);
  // The check box and the push button extension share one union pointer in OPTITEM, so this test
  // covers both.
  if (pItem == NULL || pItem->pExtChkBox == NULL) return FALSE;
  const BOOL bPush = (pItem->Flags & OPTIF_EXT_IS_EXTPUSH) != 0;
  switch (dwKind) {
    case EXTSTATE_ENABLE: pItem->Flags &= ~OPTIF_EXT_DISABLED; return TRUE;
    case EXTSTATE_DISABLE: pItem->Flags |= OPTIF_EXT_DISABLED; return TRUE;
    case EXTSTATE_CHECK:
      if (bPush) return FALSE;
      pItem->Flags |= OPTIF_ECB_CHECKED;
      return TRUE;
    case EXTSTATE_UNCHECK:
      if (bPush) return FALSE;
      pItem->Flags &= ~OPTIF_ECB_CHECKED;
      return TRUE;
    case EXTSTATE_CHANGED: pItem->Flags |= OPTIF_CHANGED | OPTIF_CHANGEONCE; return TRUE;
    default: return FALSE;
  }
}

static BOOL markOne(const POPTITEM pItem, DWORD dwBits, BOOL bOn) {
  if (pItem == NULL) return FALSE;
  ItemUserData* pData = reinterpret_cast<ItemUserData*>(pItem->UserData);
  // UserData needs no NULL test as long as the item came from a lookup by keyword, since only
  // items with a keyword are indexed.
  pData->dwState = bOn ? (pData->dwState | dwBits) : (pData->dwState & ~dwBits);
  return TRUE;
}

BOOL Features::markState(LPCSTR pszKeyword, DWORD dwBits, BOOL bOn) {
  if (pszKeyword == NULL) return FALSE;
  const BOOL bMarked = markOne(findItem(pszKeyword), dwBits, bOn);
  // The job type has a second item under !JobTypeBitmap that must carry the same marks; its
  // absence does not change the answer.
  if (bMarked && strcmp(pszKeyword, kJobType) == 0) markOne(findItem(kJobTypeBitmap), dwBits, bOn);
  return bMarked;
}

DWORD Features::getState(LPCSTR pszKeyword) const {
  const POPTITEM pItem = pszKeyword ? findItem(pszKeyword) : NULL;
  // A missing setting answers as fixed and hidden, so a caller that tests these bits needs no
  // separate check for its existence.
  if (pItem == NULL) return ITEMSTATE_FIXED | ITEMSTATE_HIDDEN;
  return reinterpret_cast<const ItemUserData*>(pItem->UserData)->dwState;
}
