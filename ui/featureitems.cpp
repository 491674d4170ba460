// Features: the items in the common UI's record forms, built from the table
// and the core driver's features.
#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "ui/features.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"

static const CHAR kDbgSource[] = "featureitems";
static const CHAR kDisplayName[] = "DisplayName";
#define MODEL_TEXT_CHARS 256
#define OPTION_ICON_ID 64072
#define USE_FORM_TRAY_NAME_ID 21402
#define CUSTOM_PAGE_SIZE_NAME_ID 20307

// The caller owns the copy, which comes from memAlloc and must go back through memFree, as
// freeText does.
static LPWSTR duplicateWide(LPCWSTR pszText) {
  const DWORD cch = (DWORD)lstrlenW(pszText) + 1;
  void* pv = NULL;
  if (!memAlloc(NULL, &pv, cch * sizeof(WCHAR))) return NULL;
  memcpy(pv, pszText, cch * sizeof(WCHAR));
  return static_cast<LPWSTR>(pv);
}

static LPSTR duplicateAnsi(LPCSTR pszText) {
  const DWORD cb = (DWORD)strlen(pszText) + 1;
  void* pv = NULL;
  if (!memAlloc(NULL, &pv, cb)) return NULL;
  memcpy(pv, pszText, cb);
  return static_cast<LPSTR>(pv);
}

// An id the model library lacks gives an empty text.
LPWSTR Features::loadModelText(DWORD dwId) const {
  WCHAR szText[MODEL_TEXT_CHARS] = {};
  // Id 0 or an absent library also ends in an allocated empty text. NULL therefore means that
  // memory ran out, and the callers can treat it as a failed build.
  HMODULE hModel = getModelLibrary();
  if (dwId != 0 && hModel != NULL) LoadStringW(hModel, dwId, szText, MODEL_TEXT_CHARS);
  return duplicateWide(szText);
}

// Reads a text whose size the caller has already asked for. With cbNeeded 10, the reader is
// offered 20 bytes of a 22-byte zeroed block, so the last WCHAR stays 0 and ends the text whatever
// is written. NULL means no size, no memory or a failed read; otherwise the caller owns the block.
static LPWSTR readWideAttribute(DWORD cbNeeded, HRESULT (*pfnRead)(void*, PBYTE, DWORD, DWORD*), void* pContext) {
  if (cbNeeded == 0) return NULL;
  void* pv = NULL;
  const DWORD cb = cbNeeded * 2;
  if (!memAllocZero(&pv, cb + sizeof(WCHAR))) return NULL;
  DWORD cbOut = 0;
  if (FAILED(pfnRead(pContext, static_cast<PBYTE>(pv), cb, &cbOut))) {
    memFree(pv);
    return NULL;
  }
  return static_cast<LPWSTR>(pv);
}

// Packs the arguments behind the void pointer of readWideAttribute, so that one reader serves both
// features and options.
struct AttributeCall {
  IPrintCoreUI2* pCore;
  POEMUIOBJ poemuiobj;
  LPCSTR pszFeature;
  LPCSTR pszOption;  // NULL: the feature's attribute
};

static HRESULT readDisplayName(void* pContext, PBYTE pbData, DWORD cbData, DWORD* pcbNeeded) {
  const AttributeCall* pCall = static_cast<const AttributeCall*>(pContext);
  DWORD dwType = 0;
  if (pCall->pszOption == NULL) {
    return pCall->pCore->GetFeatureAttribute(pCall->poemuiobj, 0, pCall->pszFeature, kDisplayName, &dwType, pbData,
                                             cbData, pcbNeeded);
  }
  return pCall->pCore->GetOptionAttribute(pCall->poemuiobj, 0, pCall->pszFeature, pCall->pszOption, kDisplayName,
                                          &dwType, pbData, cbData, pcbNeeded);
}

static LPWSTR coreDisplayName(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, LPCSTR pszFeature, LPCSTR pszOption) {
  AttributeCall call = {pCore, poemuiobj, pszFeature, pszOption};
  DWORD cbNeeded = 0;
  // This call just asks for the size, so its result is not checked; if cbNeeded stays 0, the name
  // falls back to an empty text.
  readDisplayName(&call, NULL, 0, &cbNeeded);
  LPWSTR pszName = readWideAttribute(cbNeeded, readDisplayName, &call);
  return pszName != NULL ? pszName : duplicateWide(u"");
}

LPWSTR Features::coreFeatureName(LPCSTR pszFeature) {
  return coreDisplayName(m_pCore, m_poemuiobj, pszFeature, NULL);
}

LPWSTR Features::coreOptionName(LPCSTR pszFeature, LPCSTR pszOption) {
  return coreDisplayName(m_pCore, m_poemuiobj, pszFeature, pszOption);
}

BOOL Features::enumCoreOptions(LPCSTR pszFeature, LPSTR* ppmszOptions) {
  DWORD cbNeeded = 0;
  HRESULT hr = m_pCore->EnumOptions(m_poemuiobj, 0, pszFeature, NULL, 0, &cbNeeded);
  // Asked without a buffer, the core reports the needed size together with E_OUTOFMEMORY, so here
  // that code is the expected answer and any other means there is no list to read.
  if (hr != E_OUTOFMEMORY || cbNeeded < 2) return FALSE;
  void* pv = NULL;
  // The two extra zero bytes keep the list closed by an empty string even if the core fills all it
  // was offered.
  if (!memAllocZero(&pv, cbNeeded + 2)) return FALSE;
  hr = m_pCore->EnumOptions(m_poemuiobj, 0, pszFeature, static_cast<LPSTR>(pv), cbNeeded, &cbNeeded);
  // An empty list counts as a failure, so on TRUE the caller has at least one option, and owns the
  // block.
  if (FAILED(hr) || *static_cast<LPSTR>(pv) == '\0') {
    memFree(pv);
    return FALSE;
  }
  *ppmszOptions = static_cast<LPSTR>(pv);
  return TRUE;
}

// Makes the option type with wCount zeroed parameters, or nothing at all: the type is freed again
// if the parameters cannot be allocated. The cbSize fields are set here because the common UI
// expects them in its records. With a count of 0, pOptParam stays NULL.
POPTTYPE Features::newOptType(BYTE bType, WORD wCount) {
  void* pvType = NULL;
  void* pvParams = NULL;
  if (!memAllocZero(&pvType, sizeof(OPTTYPE))) return NULL;
  if (wCount > 0 && !memAllocZero(&pvParams, wCount * (DWORD)sizeof(OPTPARAM))) {
    memFree(pvType);
    return NULL;
  }
  POPTTYPE pType = static_cast<POPTTYPE>(pvType);
  pType->cbSize = sizeof(OPTTYPE);
  pType->Type = bType;
  pType->Count = wCount;
  pType->pOptParam = static_cast<POPTPARAM>(pvParams);
  for (WORD w = 0; w < wCount; ++w) pType->pOptParam[w].cbSize = sizeof(OPTPARAM);
  return pType;
}

BOOL Features::allocateArrays() {
  void* pv = NULL;
  // With a capacity of 0, room for one element is still requested, so that an empty model does not
  // ask for a block of 0 bytes.
  const DWORD cItems = m_cCapacity ? m_cCapacity : 1;
  if (!memAllocZero(&pv, cItems * (DWORD)sizeof(OPTITEM))) return FALSE;
  m_pItems = static_cast<POPTITEM>(pv);
  if (!memAllocZero(&pv, cItems * (DWORD)sizeof(OPTITEM))) return FALSE;
  // m_pItems, m_pSaved and m_pInfos run in parallel: the same index means the same setting in all
  // three. A failure further down leaves the arrays already made in their members.
  m_pSaved = static_cast<POPTITEM>(pv);
  if (!memAllocZero(&pv, cItems * (DWORD)sizeof(KeywordInfo))) return FALSE;
  m_pInfos = static_cast<KeywordInfo*>(pv);
  if (!allocateItemIndex()) return FALSE;
  for (WORD w = 0; w < m_cCapacity; ++w) {
    // The lists must exist before the rows are filled, because fillListOptions reserves space in
    // them and adds to them.
    m_pInfos[w].pOptions = new KeywordList();
    if (m_pInfos[w].pOptions == NULL) return FALSE;
  }
  return TRUE;
}

POPTITEM Features::createOptItems(PDEVMODEW pPublicDm) {
  // The build runs once. The flag is set before the work starts, so a failed build is not tried
  // again and a later call answers NULL.
  if (!isReady() || m_bBuilt) return NULL;
  m_bBuilt = TRUE;
  m_pPublicDm = pPublicDm;
  m_pOemDm = pPublicDm ? findOemDevmode(pPublicDm) : NULL;
  m_pDmValues = new DevmodeValues(m_pOemDm, &m_preConfig, m_pHolder);
  if (m_pDmValues == NULL || !m_pDmValues->ensureDefault() || !allocateArrays()) {
    DBGLOG(DBG_ERROR, "No memory for the items.\n");
    return NULL;
  }
  // Without a private part in the public devmode, the model works on the one held by m_pDmValues,
  // which ensureDefault has prepared.
  if (m_pOemDm == NULL) m_pOemDm = m_pDmValues->devmode();
  // A row that fails stops the filling but not the call: the array is still returned, and m_cItems
  // tells how far it got.
  if (!fillRows()) DBGLOG(DBG_ERROR, "Items built up to %u.\n", (unsigned)m_cItems);
  return m_pItems;
}

// The table's rows in order; the features without a row close the details group.
BOOL Features::fillRows() {
  // A table row with a keyword is a setting, one with an empty keyword a group header. The
  // features without a row are held back until the next header that follows the details group, or
  // the end of the table, so that they come after the group's own rows.
  BOOL bDetailsPending = FALSE;
  BYTE bDetailsLevel = 0;
  for (LONG l = 0; l < ITEM_TABLE_ROWS; ++l) {
    const ItemDef* pDef = &kItemTable[l];
    if (*pDef->pszKeyword != '\0') {
      if (isListed(pDef->pszKeyword) && !fillItem(pDef, pDef->pszKeyword)) return FALSE;
      continue;
    }
    if (bDetailsPending && !fillDetails(bDetailsLevel)) return FALSE;
    bDetailsPending = FALSE;
    LONG lRows = 0;
    if (countVisible(l, &lRows) == 0) {
      // A group with nothing visible is skipped with its rows. For a header at row 10 with lRows
      // 3, l becomes 13 and the loop goes on at row 14.
      l += lRows;
      continue;
    }
    if (!fillItem(pDef, "")) return FALSE;
    if (pDef->dwNameId == DETAILS_GROUP_NAME_ID) {
      bDetailsPending = TRUE;
      // The details stand one level below their header, which makes them its children in the tree.
      bDetailsLevel = (BYTE)(pDef->bLevel + 1);
    }
  }
  return !bDetailsPending || fillDetails(bDetailsLevel);
}

BOOL Features::fillDetails(BYTE bLevel) {
  for (LONG l = 0; l < m_pKeywords->count(); ++l) {
    LPCSTR pszKeyword = m_pKeywords->at(l);
    // Keywords with one of these prefixes, and those that have a table row, are handled elsewhere
    // or left out. strchr also finds the terminator, so an empty keyword is skipped as well.
    if (strchr("!#$%", *pszKeyword) != NULL || findItemDef(pszKeyword) != NULL) continue;
    // A temporary row for a plain list in the tree. Its name id is 0, which makes fillItem ask the
    // core for the name. fillItem and its helpers copy what they need from the row, so it may live
    // on the stack.
    const ItemDef def = {"", ITEMKIND_LIST, bLevel, 0, 0, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0};
    if (!fillItem(&def, pszKeyword)) return FALSE;
  }
  return TRUE;
}

DWORD Features::initialFlags(const ItemDef* pDef, LPCSTR pszKeyword) const {
  BOOL bTree = pDef->bInTree;
  // Two keywords override the table: the output mode is shown when the device is not a colour one,
  // and the leading edge is hidden when the page capability is there and neither staple nor punch
  // is in use.
  if (strcmp(pszKeyword, "QVOutputMode") == 0 && !m_bColorDevice) bTree = TRUE;
  if (strcmp(pszKeyword, "QVMSILeadingEdge") == 0) {
    bTree = !(hasCapability(FEATCAP_LEADING_EDGE_PAGE) && hasNoStapleOrPunch());
  }
  // A row outside the tree is hidden, not dropped: it still gets an item, an index entry and a
  // value.
  DWORD dwFlags = bTree ? OPTIF_CALLBACK : OPTIF_HIDE;
  // Headers below the top level start collapsed; those at level 0 start open.
  if (pDef->bKind == ITEMKIND_HEADER && pDef->bLevel != 0) dwFlags |= OPTIF_COLLAPSE;
  return dwFlags;
}

BOOL Features::fillItem(const ItemDef* pDef, LPCSTR pszKeyword) {
  if (m_cItems >= m_cCapacity) {
    DBGLOG(DBG_ERROR, "More items than counted at [%s].\n", pszKeyword);
    return FALSE;
  }
  POPTITEM pItem = &m_pItems[m_cItems];
  POPTITEM pSaved = &m_pSaved[m_cItems];
  KeywordInfo* pInfo = &m_pInfos[m_cItems];
  void* pv = NULL;
  if (!memAllocZero(&pv, sizeof(ItemUserData))) return FALSE;
  ItemUserData* pData = static_cast<ItemUserData*>(pv);
  pData->dwSize = sizeof(ItemUserData);
  pData->pszKeyword = duplicateAnsi(pszKeyword);
  pItem->UserData = reinterpret_cast<ULONG_PTR>(pData);
  // Counted as soon as the user data is attached, so a failure in a later step leaves the
  // half-built item within m_cItems. freeItem checks the buffers for NULL for this reason.
  ++m_cItems;
  if (pData->pszKeyword == NULL) return FALSE;
  pItem->cbSize = sizeof(OPTITEM);
  pItem->Level = pDef->bLevel;
  pItem->HelpIndex = pDef->dwHelpIndex;
  pItem->Flags = initialFlags(pDef, pszKeyword);
  // The keyword is shared, not copied: the user data owns it, and freeItem frees it there.
  pInfo->pszKeyword = pData->pszKeyword;
  pInfo->bKind = pDef->bKind;
  // m_cItems has already been raised, so the new item's index is one less. The keyword and kind
  // are set before this call.
  indexItem((WORD)(m_cItems - 1));
  // This keyword gets an item with user data and flags but no name, type or extension.
  if (strcmp(pszKeyword, "$FeatureNone") != 0) {
    // A name id in the table wins; the core is asked for a display name only when the id is 0.
    pItem->pName = pDef->dwNameId ? loadModelText(pDef->dwNameId) : coreFeatureName(pszKeyword);
    if (pItem->pName == NULL || !fillItemType(pItem, pSaved, pDef, pInfo)) return FALSE;
    if (pDef->dwExtKind == ITEMEXT_CHECKBOX || pDef->dwExtKind == ITEMEXT_EXTPUSH) {
      if (!fillExtension(pItem, pDef)) return FALSE;
    }
  }
  LPWSTR pszTwin = pSaved->pSel;  // the edit items' own snapshot buffer
  // The copy is shallow, so the snapshot shares the item's name, type and extension, and these
  // must be freed through pItem alone. It would also overwrite the snapshot's text buffer made by
  // fillEdit, which is why that pointer is set aside above and put back below.
  memcpy(pSaved, pItem, sizeof(OPTITEM));
  if (pInfo->bKind == ITEMKIND_EDIT) pSaved->pSel = pszTwin;
  // Comes last because the text buffer and the option list must exist before a value can be placed
  // in the item.
  readItemValue(pItem, pInfo);
  return TRUE;
}

BOOL Features::fillItemType(POPTITEM pItem, POPTITEM pSaved, const ItemDef* pDef, KeywordInfo* pInfo) {
  switch (pDef->bKind) {
    case ITEMKIND_LIST: return fillListOptions(pItem, pDef, pInfo);
    case ITEMKIND_UPDOWN: return fillUpDown(pItem, pDef);
    case ITEMKIND_EDIT: return fillEdit(pItem, pSaved, pDef);
    case ITEMKIND_PUSH: return fillPush(pItem, pDef, reinterpret_cast<ItemUserData*>(pItem->UserData));
    // Headers end up here: they get no option type, and Sel carries their icon id instead of a
    // selection.
    default: pItem->Sel = (LONG)pDef->dwIconId; return TRUE;
  }
}

BOOL Features::fillUpDown(POPTITEM pItem, const ItemDef* pDef) {
  POPTTYPE pType = newOptType(TVOT_UDARROW, 2);
  if (pType == NULL) return FALSE;
  pItem->pOptType = pType;
  pType->pOptParam[0].pData = loadModelText(pDef->pOptions[0].dwNameId);
  pType->pOptParam[0].IconID = pDef->pOptions[0].dwIconId;
  // In an up-down type the second parameter holds the range, the lower limit in IconID and the
  // upper in lParam. The table keeps these limits in the name and icon fields of its second
  // option, so those are numbers here, not resource ids.
  pType->pOptParam[1].IconID = pDef->pOptions[1].dwNameId;
  pType->pOptParam[1].lParam = (LPARAM)pDef->pOptions[1].dwIconId;
  return pType->pOptParam[0].pData != NULL;
}

// Edit items are never called back: the text is taken when the page applies.
BOOL Features::fillEdit(POPTITEM pItem, POPTITEM pSaved, const ItemDef* pDef) {
  pItem->Flags &= ~OPTIF_CALLBACK;
  POPTTYPE pType = newOptType(TVOT_EDITBOX, 2);
  if (pType == NULL) return FALSE;
  pItem->pOptType = pType;
  for (WORD w = 0; w < 2; ++w) {
    pType->pOptParam[w].pData = loadModelText(pDef->pOptions[w].dwNameId);
    if (pType->pOptParam[w].pData == NULL) return FALSE;
  }
  // In an edit type this IconID is the buffer length in characters with the terminator. A table
  // limit of 20 gives 21 here and 42 bytes below. freeItem takes the size to wipe from this field,
  // so the two must stay equal.
  pType->pOptParam[1].IconID = pDef->pOptions[1].dwIconId + 1;
  void* pvText = NULL;
  void* pvTwin = NULL;
  const DWORD cb = (pDef->pOptions[1].dwIconId + 1) * (DWORD)sizeof(WCHAR);
  if (!memAllocZero(&pvText, cb)) return FALSE;
  pItem->pSel = static_cast<LPWSTR>(pvText);
  // The second buffer lets the snapshot keep its own text, since a shared one would change with
  // the item.
  if (!memAllocZero(&pvTwin, cb)) return FALSE;
  pSaved->pSel = static_cast<LPWSTR>(pvTwin);
  return TRUE;
}

BOOL Features::fillPush(POPTITEM pItem, const ItemDef* pDef, ItemUserData* pData) {
  POPTTYPE pType = newOptType(TVOT_PUSHBUTTON, 1);
  if (pType == NULL) return FALSE;
  pItem->pOptType = pType;
  const DWORD dwRecord = pDef->dwButtonRecord;
  // Record numbers start at 1, so 0 means that no record is named and is refused like a number
  // past the table; record 1 is entry 0.
  if (dwRecord < 1 || dwRecord > ITEM_BUTTON_RECORDS) return FALSE;
  const ItemButtonDef& button = kItemButtons[dwRecord - 1];
  pType->Style = button.wTypeStyle;
  pType->Flags = (BYTE)(pType->Flags | (button.wTypeStyle & 0xFF));
  pType->pOptParam[0].Style = button.bParamStyle;
  // For a push button pData holds the callback's address, not a text, so it must not be freed;
  // freeItem leaves the parameters of push items alone.
  pType->pOptParam[0].pData = reinterpret_cast<LPWSTR>(m_pfnPageCallback);
  pType->pOptParam[0].IconID = button.dwIconId;
  pData->dwCaptionId = button.dwCaptionId;
  return TRUE;
}

void Features::addCoreOptions(LPCSTR pszFeature, LPCSTR pmszOptions, KeywordInfo* pInfo, OPTPARAM* pParams,
                              BOOL bIcons) {
  WORD w = 0;
  // The walk fills parameter w and adds the keyword of the same option, so that the selection
  // index fits both lists. pParams must have room for all strings, which the caller ensures by
  // counting them first.
  for (LPCSTR psz = pmszOptions; *psz; psz += strlen(psz) + 1, ++w) {
    if (strcmp(psz, "*UseFormTrayTable") == 0) {
      pParams[w].pData = loadModelText(USE_FORM_TRAY_NAME_ID);
    } else if (strcmp(psz, "CustomPageSize") == 0) {
      pParams[w].pData = loadModelText(CUSTOM_PAGE_SIZE_NAME_ID);
    } else {
      pParams[w].pData = coreOptionName(pszFeature, psz);
    }
    if (bIcons) pParams[w].IconID = OPTION_ICON_ID;
    if (!pInfo->pOptions->add(psz)) DBGLOG(DBG_ERROR, "Option [%s] of [%s] not kept.\n", psz, pszFeature);
  }
}

// The size includes the closing empty string: "A4" and "A5" take 3 bytes each, plus 1, which makes
// 7 bytes for 2 strings.
static WORD countMultiSz(LPCSTR pmsz, DWORD* pcbBytes) {
  WORD w = 0;
  LPCSTR psz = pmsz;
  for (; *psz; psz += strlen(psz) + 1) ++w;
  *pcbBytes = (DWORD)(psz - pmsz) + 1;
  return w;
}

// Core features list the core's options; the finishing pairs add their own
// after them; every other keyword takes the table's.
BOOL Features::fillListOptions(POPTITEM pItem, const ItemDef* pDef, KeywordInfo* pInfo) {
  LPCSTR pszKeyword = pInfo->pszKeyword;
  const UiFinishingPair* pPair = findUiPair(pszKeyword);
  LPCSTR pszCoreFeature = pPair ? pPair->pszFeature : (isRealFeature(pszKeyword) ? pszKeyword : NULL);
  LPSTR pmszCore = NULL;
  if (pszCoreFeature != NULL && !enumCoreOptions(pszCoreFeature, &pmszCore)) {
    DBGLOG(DBG_ERROR, "EnumOptions Failed.\n");
    // An item whose options cannot be listed is kept without an option type, and the build goes on
    // with the next row.
    return TRUE;
  }
  DWORD cbBytes = 1;
  const WORD wCore = pmszCore ? countMultiSz(pmszCore, &cbBytes) : 0;
  // A core feature outside the pairs takes nothing from the table. In a pair with 3 core options
  // and 2 of its own, wCore + wOwn is 5 and its own options get indexes 3 and 4.
  const WORD wOwn = (pszCoreFeature != NULL && pPair == NULL) ? 0 : pDef->wOptionCount;
  // Adds the table keywords with their terminators, so that the space for the whole list is
  // reserved in one step before the first add.
  for (WORD w = 0; w < wOwn; ++w) cbBytes += (DWORD)strlen(pDef->pOptions[w].pszKeyword) + 1;
  POPTTYPE pType = NULL;
  if (pInfo->pOptions->reserve(cbBytes)) pType = newOptType(TVOT_LISTBOX, (WORD)(wCore + wOwn));
  if (pType == NULL) {
    if (pmszCore) memFree(pmszCore);
    return FALSE;
  }
  // Attached before it is filled, so that after a failure below freeItem finds the type and the
  // texts loaded so far.
  pItem->pOptType = pType;
  if (pmszCore != NULL) {
    // The last argument gives the options the common icon for plain core features; those of a pair
    // stay without it.
    addCoreOptions(pszCoreFeature, pmszCore, pInfo, pType->pOptParam, pPair == NULL);
    memFree(pmszCore);
  }
  for (WORD w = 0; w < wOwn; ++w) {
    OPTPARAM& param = pType->pOptParam[wCore + w];
    param.pData = loadModelText(pDef->pOptions[w].dwNameId);
    param.IconID = pDef->pOptions[w].dwIconId;
    if (param.pData == NULL || !pInfo->pOptions->add(pDef->pOptions[w].pszKeyword)) return FALSE;
  }
  return TRUE;
}

BOOL Features::fillExtension(POPTITEM pItem, const ItemDef* pDef) {
  void* pv = NULL;
  if (pDef->dwExtKind == ITEMEXT_CHECKBOX) {
    if (!memAllocZero(&pv, sizeof(EXTCHKBOX))) return FALSE;
    PEXTCHKBOX pBox = static_cast<PEXTCHKBOX>(pv);
    pItem->pExtChkBox = pBox;
    pBox->cbSize = sizeof(EXTCHKBOX);
    pBox->Flags = COPIES_ECB_FLAGS;
    pBox->pTitle = loadModelText(COPIES_ECB_TITLE_ID);
    // The separator is a resource id placed in the pointer, not an allocated text, so freeItem has
    // nothing to free for it.
    pBox->pSeparator = reinterpret_cast<LPWSTR>((ULONG_PTR)COPIES_ECB_SEPARATOR_ID);
    pBox->pCheckedName = loadModelText(COPIES_ECB_TITLE_ID);
    pBox->IconID = COPIES_ECB_ICON_ID;
    return pBox->pTitle != NULL && pBox->pCheckedName != NULL;
  }
  if (!memAllocZero(&pv, sizeof(EXTPUSH))) return FALSE;
  PEXTPUSH pPush = static_cast<PEXTPUSH>(pv);
  pItem->pExtPush = pPush;
  // The check box and push button extensions share one pointer field in the item. This flag tells
  // which one it holds, and freeItem relies on it to pick the right texts.
  pItem->Flags |= OPTIF_EXT_IS_EXTPUSH;
  pPush->cbSize = sizeof(EXTPUSH);
  pPush->pTitle = loadModelText(MAILNOTIFY_EXTPUSH_TITLE_ID);
  pPush->pfnCallBack = reinterpret_cast<FARPROC>(m_pfnPageCallback);
  return pPush->pTitle != NULL;
}

static void freeText(LPWSTR psz) {
  // A text field may hold a resource id instead of an address, and such a value must not reach
  // memFree.
  if (psz != NULL && !IS_INTRESOURCE(psz)) memFree(psz);
}

// Every buffer of the item; the text buffers are wiped first.
void Features::freeItem(POPTITEM pItem, POPTITEM pSaved, const KeywordInfo* pInfo) {
  if (pInfo->bKind == ITEMKIND_EDIT && pItem->pOptType != NULL) {
    // The length is read from the option type, so the wiping has to come before that type is
    // freed. It covers the full buffer, not just the text up to its terminator.
    const DWORD cb = (DWORD)pItem->pOptType->pOptParam[1].IconID * (DWORD)sizeof(WCHAR);
    if (pItem->pSel) wipe(pItem->pSel, cb);
    if (pSaved->pSel) wipe(pSaved->pSel, cb);
  }
  // On other kinds this field is a number, Sel, and freeing it as a pointer would be wrong.
  if (pInfo->bKind == ITEMKIND_EDIT) {
    freeText(pItem->pSel);
    freeText(pSaved->pSel);
  }
  if (pItem->pOptType != NULL) {
    // The kind test keeps the callback address of a push button away from freeText.
    for (WORD w = 0; w < pItem->pOptType->Count && pInfo->bKind != ITEMKIND_PUSH; ++w) {
      freeText(pItem->pOptType->pOptParam[w].pData);
    }
    if (pItem->pOptType->pOptParam) memFree(pItem->pOptType->pOptParam);
    memFree(pItem->pOptType);
  }
  // One test and one memFree serve both extension kinds because they share the field; only the
  // texts inside differ.
  if (pItem->pExtChkBox != NULL) {
    if (pItem->Flags & OPTIF_EXT_IS_EXTPUSH) {
      freeText(pItem->pExtPush->pTitle);
    } else {
      freeText(pItem->pExtChkBox->pTitle);
      freeText(pItem->pExtChkBox->pCheckedName);
    }
    memFree(pItem->pExtChkBox);
  }
  freeText(pItem->pName);
  ItemUserData* pData = reinterpret_cast<ItemUserData*>(pItem->UserData);
  if (pData != NULL) {
    // The item's KeywordInfo points to this same string, so its pszKeyword must not be used after
    // this.
    if (pData->pszKeyword) memFree(pData->pszKeyword);
    memFree(pData);
  }
}
