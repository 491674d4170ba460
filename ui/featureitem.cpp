/*
 * Gives a control access to one item of the feature model. bind looks the item up once and keeps
 * the pointer without owning it, so reads go straight to the item, while changes go back to the
 * model by keyword, where they are applied. Display names and states come from the item's option
 * records, option keywords from the model's keyword list, and one index serves both. Before bind,
 * or with a keyword that has no item, the reads give their missing values.
 */
#include "ui/featureitem.h"

#include <string.h>

#include "ui/features.h"
#include "ui/keywordlist.h"

namespace {

const ItemUserData* userDataOf(const OPTITEM* pItem) {
  // UserData is a plain integer field in the common UI's record; here it carries a pointer to the
  // ItemUserData block.
  return pItem == NULL ? NULL : reinterpret_cast<const ItemUserData*>(pItem->UserData);
}

BOOL sameText(LPCWSTR pszA, LPCWSTR pszB) {
  while (*pszA != 0 && *pszA == *pszB) {
    ++pszA;
    ++pszB;
  }
  // The loop stops at the first difference or at the end of pszA, so this is TRUE only if both
  // texts ended together. The comparison is by exact code unit, without case folding: "A4" and
  // "a4" differ.
  return *pszA == *pszB;
}

}  // namespace

FeatureItem::FeatureItem() : m_pFeatures(NULL), m_pItem(NULL) {}

FeatureItem::~FeatureItem() {}

BOOL FeatureItem::bind(Features* pFeatures, LPCSTR pszKeyword) {
  if (pFeatures == NULL || pszKeyword == NULL) return FALSE;
  m_pFeatures = pFeatures;
  // A keyword without an item is not a failure here; m_pItem becomes NULL and the reads handle it.
  m_pItem = pFeatures->findItem(pszKeyword);
  return TRUE;
}

LPCWSTR FeatureItem::caption() const { return m_pItem == NULL ? NULL : m_pItem->pName; }

LONG FeatureItem::optionCount() const {
  if (m_pItem == NULL || m_pItem->pOptType == NULL) return -1;
  return m_pItem->pOptType->Count;
}

const OPTPARAM* FeatureItem::option(LONG lIndex) const {
  const LONG lCount = optionCount();
  // Without an item the count is -1, so an index of 0 or more already fails the second test and
  // m_pItem is not followed.
  if (lIndex < 0 || lIndex >= lCount || m_pItem->pOptType->pOptParam == NULL) return NULL;
  return &m_pItem->pOptType->pOptParam[lIndex];
}

LPCWSTR FeatureItem::optionName(LONG lIndex) const {
  const OPTPARAM* pParam = option(lIndex);
  // A resource id in place of a text is no name to show or compare.
  if (pParam == NULL || IS_INTRESOURCE(pParam->pData)) return NULL;
  return pParam->pData;
}

WORD FeatureItem::optionState(LONG lIndex) const {
  const OPTPARAM* pParam = option(lIndex);
  if (pParam == NULL) return FEATURE_STATE_NORMAL;
  // The order of the tests is the precedence: an option both hidden and in conflict is reported as
  // hidden.
  if (pParam->Flags & OPTPF_HIDE) return FEATURE_STATE_HIDDEN;
  if (pParam->Flags & OPTPF_DISABLED) return FEATURE_STATE_DISABLED;
  if (pParam->Flags & OPTPF_OVERLAY_WARNING_ICON) return FEATURE_STATE_CONFLICT;
  return FEATURE_STATE_NORMAL;
}

LONG FeatureItem::optionIndexByName(LPCWSTR pszName) const {
  const LONG lCount = optionCount();
  if (lCount < 0) return -1;
  // A NULL name counts as not found, which the option count stands for, one past the last index.
  if (pszName == NULL) return lCount;
  for (LONG l = 0; l < lCount; ++l) {
    LPCWSTR pszOption = optionName(l);
    if (pszOption != NULL && sameText(pszOption, pszName)) return l;
  }
  return lCount;
}

LONG FeatureItem::selection() const { return m_pItem == NULL ? -1 : m_pItem->Sel; }

LONG FeatureItem::visiblePosition() const {
  const LONG lCount = optionCount();
  if (lCount < 0) return -1;
  // A selection past the end is treated as the last option. With four options and number 1 hidden,
  // selection 3 counts options 0, 2 and 3 and gives position 2; selection 1 counts option 0 alone
  // and gives 0. If nothing visible is counted, the answer is -1.
  const LONG lLast = m_pItem->Sel < lCount ? m_pItem->Sel : lCount - 1;
  LONG lVisible = 0;
  for (LONG l = 0; l <= lLast; ++l) {
    if (optionState(l) != FEATURE_STATE_HIDDEN) ++lVisible;
  }
  return lVisible - 1;
}

LPCWSTR FeatureItem::text() const {
  // Only a text item's selection field is a text; on the others it is a number.
  if (m_pItem == NULL || m_pItem->pOptType == NULL || m_pItem->pOptType->Type != TVOT_EDITBOX) return NULL;
  return m_pItem->pSel;
}

WORD FeatureItem::itemState() const {
  if (m_pItem == NULL) return FEATURE_STATE_HIDDEN;
  const ItemUserData* pData = userDataOf(m_pItem);
  if (pData == NULL) return FEATURE_STATE_NORMAL;
  // These bits are the model's own state in the user data, separate from the option flags that
  // optionState reads.
  if (pData->dwState & ITEMSTATE_HIDDEN) return FEATURE_STATE_HIDDEN;
  if (pData->dwState & ITEMSTATE_DISABLED) return FEATURE_STATE_DISABLED;
  return FEATURE_STATE_NORMAL;
}

DWORD FeatureItem::helpIndex() const { return m_pItem == NULL ? 0 : m_pItem->HelpIndex; }

LPCSTR FeatureItem::keyword() const {
  const ItemUserData* pData = userDataOf(m_pItem);
  return pData == NULL ? NULL : pData->pszKeyword;
}

LPCSTR FeatureItem::optionKeywordAt(LPCSTR pszKeyword, LONG lIndex) const {
  if (m_pFeatures == NULL || pszKeyword == NULL) return NULL;
  const KeywordList* pOptions = m_pFeatures->optionList(pszKeyword);
  return pOptions == NULL ? NULL : pOptions->at(lIndex);
}

LPCSTR FeatureItem::selectedOption() const {
  if (m_pItem == NULL) return NULL;
  return optionKeywordAt(keyword(), m_pItem->Sel);
}

LONG FeatureItem::optionIndexOf(LPCSTR pszOption) const {
  if (m_pItem == NULL || m_pFeatures == NULL) return 0;
  const KeywordList* pOptions = keyword() == NULL ? NULL : m_pFeatures->optionList(keyword());
  if (pOptions == NULL) return 0;
  // NULL and unknown keywords both answer the option count; 0 is also the answer when there is no
  // list, so it does not prove a match.
  if (pszOption == NULL) return pOptions->count();
  const LONG lIndex = pOptions->indexOf(pszOption);
  return lIndex < 0 ? pOptions->count() : lIndex;
}

LPCSTR FeatureItem::optionKeywordOf(LPCSTR pszKeyword, LONG lIndex) const {
  return optionKeywordAt(pszKeyword, lIndex);
}

BOOL FeatureItem::selectOption(LONG lIndex) {
  LPCSTR pszKeyword = keyword();
  LPCSTR pszOption = optionKeywordAt(pszKeyword, lIndex);
  // A non-NULL option also proves m_pFeatures is set, since optionKeywordAt answers NULL without a
  // model; the call below relies on this.
  if (pszKeyword == NULL || pszOption == NULL) return FALSE;
  return m_pFeatures->setOptionAndApply(pszKeyword, pszOption);
}

BOOL FeatureItem::setNumber(LONG lNumber) {
  LPCSTR pszKeyword = keyword();
  if (m_pFeatures == NULL || pszKeyword == NULL) return FALSE;
  return m_pFeatures->setSelectionAndApply(pszKeyword, lNumber);
}

BOOL FeatureItem::setText(LPCWSTR pszText) {
  LPCSTR pszKeyword = keyword();
  if (m_pFeatures == NULL || pszKeyword == NULL || pszText == NULL) return FALSE;
  return m_pFeatures->setTextAndApply(pszKeyword, pszText);
}
