/*
 * Adds a list of user paper forms to the driver's document tree and keeps the choice in the
 * private DEVMODE. countUserSizeItems asks for one slot and sets a flag, fillUserSizeItem acts on
 * that flag and builds the item from the driver's own form list, and later calls find the item
 * again by its pair of ids. updateUserSizeItem turns the model's answer into OPTIF_DISABLED, which
 * applyUserSize stores as the on or off value. An option's lParam decides whether its size comes
 * from the core's custom page size or from the spooler.
 */
#include "ui/userpapersize.h"

#include <string.h>
#include <winspool.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/dmnames.h"
#include "common/keywordprefix.h"
#include "common/modelquery.h"
#include "ui/commonuiprop.h"
#include "ui/oumutil.h"

static const CHAR kDbgSource[] = "userpapersize";
static const CHAR kLogUnknownForm[] = "applyUserSize: no size for form \"%S\", nothing stored";
static const CHAR kLogNoName[] = "buildUserSizeItem: no item name %u";

// The model's feature keyword and the core's option of it.
#define USER_SIZE_KEYWORD_BYTES 65
// GetFormW's buffer, as the spooler's level-1 record with its name needs.
#define FORM_BUFFER_BYTES 1024
// "$IntUserSizeName" read back as wide text.
#define USER_SIZE_NAME_BYTES 256
#define USER_SIZE_ITEM_NAME_CHARS 1024

// The built item's pName points here, so the text has to stay valid as long as the tree shows the
// item.
static WCHAR g_szItemName[USER_SIZE_ITEM_NAME_CHARS];

// Adding 12700, half the divisor, rounds to the nearest point: 210000 gives 15132700 / 25400 =
// 595, and 297000 gives 842. The product wraps above 59652147 micrometres, a little under 60
// metres.
DWORD micrometresToPoints(DWORD dwMicrometres) { return (dwMicrometres * 72 + 12700) / 25400; }

// Question 600's keyword in the description's prefix: the tree's callbacks
// talk to the core driver itself, which knows no internal prefix.
static BOOL userSizeFeature(HANDLE hPrinter, const OemDevmode* pDevmode, LPSTR pszFeature, DWORD cbFeature) {
  CHAR szKeyword[USER_SIZE_KEYWORD_BYTES] = {0};
  if (!callModel(OUPF_FUNCID_GETUSERSIZEFEATURE, getPrinterType(pDevmode), NULL, szKeyword)) return FALSE;
  // The model's code fills the buffer, so the end is forced before it is read as a string. An
  // empty keyword then counts as no feature.
  szKeyword[USER_SIZE_KEYWORD_BYTES - 1] = '\0';
  if (szKeyword[0] == '\0') return FALSE;
  KeywordPrefix prefix(hPrinter);
  return prefix.toPpdKeyword(szKeyword, pszFeature, cbFeature);
}

static BOOL currentOption(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, LPCSTR pszFeature, LPSTR pszOption) {
  pszOption[0] = '\0';
  if (!getDriverSetting(pCore, poemuiobj, pszFeature, pszOption, USER_SIZE_KEYWORD_BYTES)) return FALSE;
  pszOption[USER_SIZE_KEYWORD_BYTES - 1] = '\0';
  return TRUE;
}

DWORD countUserSizeItems(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, const OemDevmode* pDevmode,
                         DWORD* pdwFlags) {
  if (pCore == NULL || poemuiobj == NULL || pDevmode == NULL || pdwFlags == NULL) return 0;
  CHAR szFeature[USER_SIZE_KEYWORD_BYTES];
  CHAR szOption[USER_SIZE_KEYWORD_BYTES];
  if (!userSizeFeature(hPrinter, pDevmode, szFeature, sizeof(szFeature))) return 0;
  // The option text itself is not used here; the item is offered only if the core can give one.
  // The caller's flags change only after this last test.
  if (!currentOption(pCore, poemuiobj, szFeature, szOption)) return 0;
  *pdwFlags |= OEM_TREE_USER_SIZE;
  return 1;
}

static POPTITEM findItem(DWORD cItems, POPTITEM pItems, BYTE bDmPubId, BYTE bUserItemId) {
  if (pItems == NULL) return NULL;
  for (DWORD dw = 0; dw < cItems; ++dw) {
    if (pItems[dw].DMPubID == bDmPubId && pItems[dw].UserItemID == bUserItemId) return &pItems[dw];
  }
  return NULL;
}

static POPTITEM findUserSizeItem(DWORD cOemItems, POPTITEM pOemItems) {
  return findItem(cOemItems, pOemItems, USER_SIZE_DMPUB_ID, USER_SIZE_ITEM_ID);
}

BOOL fillUserSizeItem(POEMCUIPPARAM pParam, HMODULE hModel, DWORD dwFlags, DWORD cOemItems, POPTITEM pOemItems) {
  if (pParam == NULL) return FALSE;
  const BOOL bWanted = (dwFlags & OEM_TREE_USER_SIZE) != 0;
  for (DWORD dw = 0; pOemItems != NULL && dw < cOemItems; ++dw) {
    // A cbSize of 0 marks a slot that is still free; buildUserSizeItem sets it.
    if (pOemItems[dw].cbSize != 0) continue;
    if (!bWanted) return TRUE;
    return buildUserSizeItem(pParam->hPrinter, hModel, pParam->hOEMHeap, static_cast<OemDevmode*>(pParam->pOEMDM),
                             pParam->cDrvOptItems, pParam->pDrvOptItems, &pOemItems[dw]);
  }
  // Running out of slots is a failure only when the item was wanted.
  return !bWanted;
}

// A form the plug-in offers: a user form, or one the spooler does not know.
union FormBuffer {
  // This member gives the raw bytes the alignment of the record; the strings GetFormW returns lie
  // behind it in the same buffer.
  FORM_INFO_1W info;
  BYTE abBytes[FORM_BUFFER_BYTES];
};

static BOOL readForm(HANDLE hPrinter, LPWSTR pszForm, FormBuffer* pBuffer) {
  DWORD cbNeeded = 0;
  return GetFormW(hPrinter, pszForm, 1, pBuffer->abBytes, sizeof(pBuffer->abBytes), &cbNeeded);
}

static BOOL isUserForm(HANDLE hPrinter, LPWSTR pszForm) {
  FormBuffer buffer;
  // A form that cannot be read counts as a user form, which is how names the spooler does not know
  // get into the list.
  if (!readForm(hPrinter, pszForm, &buffer)) return TRUE;
  // FORM_USER is 0, so it has to be compared for equality; a bit test would never match.
  return buffer.info.Flags == FORM_USER;
}

static BOOL formSize(HANDLE hPrinter, LPWSTR pszForm, DWORD* pdwWidth, DWORD* pdwHeight) {
  FormBuffer buffer;
  if (!readForm(hPrinter, pszForm, &buffer)) return FALSE;
  // Checked while still signed: a size of -1 would become 4294967295 after the cast.
  if (buffer.info.Size.cx <= 0 || buffer.info.Size.cy <= 0) return FALSE;
  *pdwWidth = static_cast<DWORD>(buffer.info.Size.cx);
  *pdwHeight = static_cast<DWORD>(buffer.info.Size.cy);
  return TRUE;
}

static WORD countUserForms(HANDLE hPrinter, const OPTTYPE* pType) {
  WORD wCount = 0;
  for (WORD w = 0; w < pType->Count; ++w) {
    // Must be the same test as in fillUserForms, because this count sizes the array which that
    // function fills without a bound of its own.
    if (isUserForm(hPrinter, pType->pOptParam[w].pData)) ++wCount;
  }
  return wCount;
}

static void fillUserForms(HANDLE hPrinter, const OPTTYPE* pDriverType, POPTPARAM pParams) {
  WORD wOut = 0;
  for (WORD w = 0; w < pDriverType->Count; ++w) {
    const OPTPARAM& driver = pDriverType->pOptParam[w];
    if (!isUserForm(hPrinter, driver.pData)) continue;
    OPTPARAM& param = pParams[wOut++];
    param.cbSize = sizeof(OPTPARAM);
    // The name is shared with the driver's option, not copied, so the driver's list has to outlive
    // this item.
    param.pData = driver.pData;
    param.IconID = USER_SIZE_OPTION_ICON;
    // A driver option with icon 0 is marked 1, the custom-size mark that selectUserSizeOption and
    // selectedSize test.
    param.lParam = driver.IconID == 0 ? 1 : 0;
  }
}

static BOOL loadItemName(HMODULE hModel) {
  if (LoadStringW(hModel, IDS_USER_SIZE_ITEM, g_szItemName, USER_SIZE_ITEM_NAME_CHARS) > 0) return TRUE;
  DBGLOG(3, kLogNoName, (unsigned)IDS_USER_SIZE_ITEM);
  return FALSE;
}

static BOOL readUserSizeOn(const OemDevmode* pDevmode) {
  DWORD dwOn = 0;
  DWORD dwType = 0;
  // A missing DEVMODE or field reads as off, so the item then starts disabled.
  if (pDevmode == NULL || !getDevmodeField(pDevmode, kDmIntUserSize, &dwType, &dwOn, sizeof(dwOn))) return FALSE;
  return dwOn != 0;
}

BOOL buildUserSizeItem(HANDLE hPrinter, HMODULE hModel, HANDLE hHeap, const OemDevmode* pDevmode, DWORD cDrvItems,
                       const OPTITEM* pDrvItems, POPTITEM pOemItem) {
  if (hModel == NULL || hHeap == NULL || pOemItem == NULL) return FALSE;
  // The cast only suits findItem's signature; the driver's items are read, never written.
  const POPTITEM pForms = findItem(cDrvItems, const_cast<POPTITEM>(pDrvItems), DMPUB_FORMNAME, 0);
  if (pForms == NULL || pForms->pOptType == NULL || pForms->pOptType->Count == 0) return FALSE;
  const WORD wCount = countUserForms(hPrinter, pForms->pOptType);
  if (wCount == 0) return FALSE;
  // The three blocks come from the caller's heap because the item keeps pointing at them after the
  // return.
  POPTTYPE pType = static_cast<POPTTYPE>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, sizeof(OPTTYPE)));
  POPTPARAM pParams = static_cast<POPTPARAM>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, sizeof(OPTPARAM) * wCount));
  void* pUserData = HeapAlloc(hHeap, HEAP_ZERO_MEMORY, USER_SIZE_USERDATA_BYTES);
  if (pType == NULL || pParams == NULL || pUserData == NULL) return FALSE;
  // Has to precede selectUserSizeOption, which compares the names and marks filled in here.
  fillUserForms(hPrinter, pForms->pOptType, pParams);
  if (!loadItemName(hModel)) return FALSE;
  pType->cbSize = sizeof(OPTTYPE);
  pType->Type = TVOT_LISTBOX;
  pType->Count = wCount;
  pType->pOptParam = pParams;
  pType->Style = OTS_LBCB_SORT;
  // The slot is written only after every test has passed, so a failed build leaves cbSize at 0 and
  // the slot free.
  pOemItem->cbSize = sizeof(OPTITEM);
  pOemItem->Level = 2;
  pOemItem->Flags = OPTIF_CALLBACK | OPTIF_CHANGED | (readUserSizeOn(pDevmode) ? 0 : OPTIF_DISABLED);
  pOemItem->pName = g_szItemName;
  pOemItem->UserData = reinterpret_cast<ULONG_PTR>(pUserData);
  pOemItem->Sel = selectUserSizeOption(pParams, pDevmode, wCount);
  pOemItem->pOptType = pType;
  pOemItem->HelpIndex = USER_SIZE_HELP_INDEX;
  pOemItem->DMPubID = USER_SIZE_DMPUB_ID;
  pOemItem->UserItemID = USER_SIZE_ITEM_ID;
  return TRUE;
}

static BOOL isSameText(LPCWSTR pszA, LPCWSTR pszB) {
  // A pData below 0x10000 is a resource id and not a pointer, so it must not be dereferenced. Only
  // pszA is tested for this, which is why the option's text has to be the first argument.
  if (pszA == NULL || pszB == NULL || ((ULONG_PTR)pszA >> 16) == 0) return FALSE;
  while (*pszA != 0 && *pszA == *pszB) {
    ++pszA;
    ++pszB;
  }
  // Equal only if both strings ended together: "A4" against "A4R" stops at the terminator and 'R',
  // which differ. Case matters.
  return *pszA == *pszB;
}

LONG selectUserSizeOption(const OPTPARAM* pOptions, const OemDevmode* pDevmode, DWORD cOptions) {
  WCHAR szName[USER_SIZE_NAME_BYTES / sizeof(WCHAR)];
  DWORD dwType = 0;
  if (pOptions == NULL || pDevmode == NULL) return 0;
  if (!getDevmodeField(pDevmode, kDmIntUserSizeName, &dwType, szName, sizeof(szName))) return 0;
  // The stored name is searched through the whole list before any mark counts. With Letter2,
  // Custom (marked) and MyForm, a stored "MyForm" selects 2 and an unknown name selects 1.
  for (DWORD dw = 0; dw < cOptions; ++dw) {
    if (isSameText(pOptions[dw].pData, szName)) return static_cast<LONG>(dw);
  }
  for (DWORD dw = 0; dw < cOptions; ++dw) {
    if (pOptions[dw].lParam != 0) return static_cast<LONG>(dw);
  }
  return 0;
}

static BOOL hasFeatureItem(DWORD cDrvItems, const OPTITEM* pDrvItems, LPCSTR pszFeature) {
  for (DWORD dw = 0; dw < cDrvItems; ++dw) {
    const USERDATA* pData = reinterpret_cast<const USERDATA*>(pDrvItems[dw].UserData);
    // The size is tested before pKeyWordName, so that a shorter private block is not read past its
    // end.
    if (pData == NULL || pData->dwSize < sizeof(USERDATA) || pData->pKeyWordName == NULL) continue;
    if (strcmp(pData->pKeyWordName, pszFeature) == 0) return TRUE;
  }
  return FALSE;
}

BOOL updateUserSizeItem(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, const OemDevmode* pDevmode,
                        DWORD cDrvItems, const OPTITEM* pDrvItems, DWORD cOemItems, POPTITEM pOemItems) {
  if (pCore == NULL || poemuiobj == NULL || pDevmode == NULL || pDrvItems == NULL) return FALSE;
  POPTITEM pItem = findUserSizeItem(cOemItems, pOemItems);
  // Having no item to update is success, as is a missing feature below; the item then keeps its
  // state.
  if (pItem == NULL) return TRUE;
  CHAR szFeature[USER_SIZE_KEYWORD_BYTES];
  if (!userSizeFeature(hPrinter, pDevmode, szFeature, sizeof(szFeature))) return TRUE;
  if (!hasFeatureItem(cDrvItems, pDrvItems, szFeature)) return TRUE;
  CHAR szOption[USER_SIZE_KEYWORD_BYTES];
  DWORD dwAllowed = 0;
  // Fails closed: an option that cannot be read, or a failed model call, leaves dwAllowed at 0 and
  // disables the item. The reset discards whatever a failed call may have written.
  if (currentOption(pCore, poemuiobj, szFeature, szOption) &&
      !callModel(OUPF_FUNCID_ISUSERSIZEOPTION, getPrinterType(pDevmode), szOption, &dwAllowed)) {
    dwAllowed = 0;
  }
  if (dwAllowed != 0) {
    pItem->Flags &= ~OPTIF_DISABLED;
  } else {
    pItem->Flags |= OPTIF_DISABLED;
  }
  // Set in both cases, so that the property sheet redraws the item with its new state.
  pItem->Flags |= OPTIF_CHANGED;
  return TRUE;
}

void resetUserSizeItem(OemDevmode* pDevmode, DWORD cOemItems, POPTITEM pOemItems) {
  POPTITEM pItem = findUserSizeItem(cOemItems, pOemItems);
  if (pItem == NULL) return;
  // The defaults go in first because the selection below is made from the name read back from the
  // DEVMODE. Without an item the DEVMODE is left alone.
  setUserSizeDefaults(pDevmode);
  if (pItem->pOptType != NULL) {
    pItem->Sel = selectUserSizeOption(pItem->pOptType->pOptParam, pDevmode, pItem->pOptType->Count);
  }
  pItem->Flags |= OPTIF_CHANGED;
}

static const OPTPARAM* selectedForm(const OPTITEM* pItem) {
  if (pItem->pOptType == NULL || pItem->pOptType->pOptParam == NULL) return NULL;
  // Sel is signed and indexes the array directly, so both ends are checked.
  if (pItem->Sel < 0 || pItem->Sel >= (LONG)pItem->pOptType->Count) return NULL;
  return &pItem->pOptType->pOptParam[pItem->Sel];
}

// Micrometres of the selected form: the core's custom size for a custom-size option.
static BOOL selectedSize(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, const OPTPARAM* pForm,
                         DWORD* pdwWidth, DWORD* pdwHeight) {
  // A custom-size option has no fixed size of its own, so the core's current setting is asked.
  if (pForm->lParam != 0) return getCustomPageSizeSetting(pCore, poemuiobj, pdwWidth, pdwHeight);
  return formSize(hPrinter, pForm->pData, pdwWidth, pdwHeight);
}

BOOL applyUserSize(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, OemDevmode* pDevmode,
                   DWORD cOemItems, POPTITEM pOemItems) {
  if (hPrinter == NULL || pCore == NULL || poemuiobj == NULL || pDevmode == NULL) return FALSE;
  POPTITEM pItem = findUserSizeItem(cOemItems, pOemItems);
  if (pItem == NULL) return TRUE;
  const OPTPARAM* pForm = selectedForm(pItem);
  if (pForm == NULL) return FALSE;
  DWORD dwWidth = 0;
  DWORD dwHeight = 0;
  // Looked up before anything is written, so that a form without a size leaves the values as they were.
  if (!selectedSize(hPrinter, pCore, poemuiobj, pForm, &dwWidth, &dwHeight)) {
    DBGLOG(3, kLogUnknownForm, pForm->pData);
    return FALSE;
  }
  // Being disabled is stored as off, yet the form's name and size are still written below.
  const BOOL bOn = (pItem->Flags & OPTIF_DISABLED) == 0;
  if (!setDevmodeField(pDevmode, kDmIntUserSize, OEMDM_TYPE_BOOL, &bOn)) return FALSE;
  if (!setDevmodeField(pDevmode, kDmIntUserSizeName, OEMDM_TYPE_WIDE, pForm->pData)) return FALSE;
  // Both sources deliver micrometres while the DEVMODE holds points: a width of 210000 is stored
  // as 595.
  const DWORD dwPtWidth = micrometresToPoints(dwWidth);
  const DWORD dwPtHeight = micrometresToPoints(dwHeight);
  if (!setDevmodeField(pDevmode, kDmIntUserPtWidth, OEMDM_TYPE_DWORD, &dwPtWidth)) return FALSE;
  return setDevmodeField(pDevmode, kDmIntUserPtHeight, OEMDM_TYPE_DWORD, &dwPtHeight);
}
