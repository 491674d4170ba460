// The core calls CommonUIProp twice per tree: first to learn how many items
// the plug-in adds (with no item array), then to let it fill them.
#include "ui/commonuiprop.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "common/ppdlookup.h"
#include "ui/devicepage.h"
#include "ui/driveritemstore.h"
#include "ui/userpapersize.h"

// Adds a paper-size item to the core's document tree and hides driver items in its printer tree.
// The first pass of commonUIProp allocates an OemTreeData, hangs it on pOEMUserData and picks the
// callback; the second fills the item or does the hiding, and the callbacks then find the same
// OemTreeData. In the document tree, selections saved when the page becomes active go back into
// hidden items after a revert, and the paper-size item is then updated from the driver items.
static const CHAR kDbgSource[] = "oumplugi";
static const CHAR kLogBadCall[] = "CommonUIProp: mode %lu refused";

// The option of a stored record is a printer-description keyword.
#define STORED_OPTION_BYTES 256

// A name below 0x10000 is a resource id and not an address: 418 >> 16 is 0. NULL counts as id 0.
static BOOL isResourceId(LPCWSTR psz) { return ((ULONG_PTR)psz >> 16) == 0; }

BOOL isSameItemName(LPCWSTR pszA, LPCWSTR pszB) {
  // Ids are sorted out before the text walk, which would otherwise read memory at an address such
  // as 418.
  if (isResourceId(pszA) || isResourceId(pszB)) {
    return isResourceId(pszA) && isResourceId(pszB) && LOWORD((ULONG_PTR)pszA) == LOWORD((ULONG_PTR)pszB);
  }
  while (*pszA != 0 && *pszA == *pszB) {
    ++pszA;
    ++pszB;
  }
  // The walk stops at the first difference or at the end of pszA, so "Tray" against "Tray2" ends
  // up comparing 0 with '2' and gives FALSE.
  return *pszA == *pszB;
}

void hideDriverItems(LPCWSTR pszName, DWORD cItems, POPTITEM pItems) {
  if (pItems == NULL) return;
  DWORD dw = 0;
  while (dw < cItems && !isSameItemName(pItems[dw].pName, pszName)) ++dw;
  // Without a match dw equals cItems, one past the last item, so pItems[dw] must not be touched.
  if (dw == cItems) return;
  const BYTE bLevel = pItems[dw].Level;
  pItems[dw].Flags |= OPTIF_HIDE;
  // The run ends at the first item whose Level is not greater. With a match at level 1 followed by
  // levels 2, 3 and 1, the match and the next two are hidden and the last stays visible.
  for (++dw; dw < cItems && pItems[dw].Level > bLevel; ++dw) pItems[dw].Flags |= OPTIF_HIDE;
}

static OemDevmode* privateDevmode(POEMCUIPPARAM pParam) { return static_cast<OemDevmode*>(pParam->pOEMDM); }

static BOOL firstPass(DWORD dwMode, POEMCUIPPARAM pParam, IPrintCoreUI2* pCore) {
  void* pv = NULL;
  // The block lives on the core's heap for this tree and is not freed here. On failure pParam is
  // still unchanged.
  if (!memAlloc(pParam->hOEMHeap, &pv, sizeof(OemTreeData))) return FALSE;
  memset(pv, 0, sizeof(OemTreeData));
  OemTreeData* pData = static_cast<OemTreeData*>(pv);
  pData->pCore = pCore;
  pParam->pOEMUserData = pData;
  pParam->cOEMOptItems = 0;
  if (dwMode == OEMCUIP_DOCPROP) {
    pParam->OEMCUIPCallback = documentTreeCallback;
    // The flags are kept in the tree data because the second pass hands them to fillUserSizeItem.
    pParam->cOEMOptItems = countUserSizeItems(pParam->hPrinter, pCore, pParam->poemuiobj, privateDevmode(pParam),
                                              &pData->dwFlags);
  } else {
    pParam->OEMCUIPCallback = printerTreeCallback;
  }
  return TRUE;
}

BOOL commonUIProp(DWORD dwMode, POEMCUIPPARAM pParam, IPrintCoreUI2* pCore) {
  if ((dwMode != OEMCUIP_DOCPROP && dwMode != OEMCUIP_PRNPROP) || pParam == NULL || pCore == NULL) {
    DBGLOG(2, kLogBadCall, (unsigned long)dwMode);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pParam->pOEMOptItems == NULL) return firstPass(dwMode, pParam, pCore);
  DriverItemStore::remember(pParam);
  if (dwMode == OEMCUIP_DOCPROP) {
    const OemTreeData* pData = static_cast<const OemTreeData*>(pParam->pOEMUserData);
    const DWORD dwFlags = pData != NULL ? pData->dwFlags : 0;
    return fillUserSizeItem(pParam, getModelLibrary(), dwFlags, pParam->cOEMOptItems, pParam->pOEMOptItems);
  }
  hideDriverItems((LPCWSTR)(ULONG_PTR)IDS_DRIVER_FORM_TRAY_TABLE, pParam->cDrvOptItems, pParam->pDrvOptItems);
  return TRUE;
}

static DWORD savedCount(const POEMCUIPPARAM pParam) {
  if (pParam->pDrvOptItems == NULL) return 0;
  // Saving and restoring share this limit, so both cover the same indices and stay inside
  // adwSavedSel: 300 driver items give 256, 40 give 40.
  return pParam->cDrvOptItems < OEM_TREE_SAVED_SELECTIONS ? pParam->cDrvOptItems : OEM_TREE_SAVED_SELECTIONS;
}

static void saveSelections(OemTreeData* pData, POEMCUIPPARAM pParam) {
  const DWORD cSaved = savedCount(pParam);
  for (DWORD dw = 0; dw < cSaved; ++dw) pData->adwSavedSel[dw] = (DWORD)pParam->pDrvOptItems[dw].Sel;
}

static void restoreHiddenSelections(const OemTreeData* pData, POEMCUIPPARAM pParam) {
  const DWORD cSaved = savedCount(pParam);
  for (DWORD dw = 0; dw < cSaved; ++dw) {
    POPTITEM pItem = &pParam->pDrvOptItems[dw];
    // Visible items keep what the revert gave them. A hidden one gets the value saved under its
    // index, so this relies on the driver items keeping their order since the page became active.
    if (pItem->Flags & OPTIF_HIDE) pItem->Sel = (LONG)pData->adwSavedSel[dw];
  }
}

// The core's own reset button of the custom page size.
static BOOL isCustomSizeReset(const OPTITEM* pItem) {
  if (pItem == NULL || !isSameItemName(pItem->pName, (LPCWSTR)(ULONG_PTR)IDS_DRIVER_CUSTOM_SIZE_ITEM)) return FALSE;
  // pExtPush shares a union with the pointer to an extended check box, so the flag has to be
  // tested before the pointer is followed.
  if (!(pItem->Flags & OPTIF_EXT_IS_EXTPUSH) || pItem->pExtPush == NULL) return FALSE;
  return pItem->pExtPush->cbSize == sizeof(EXTPUSH) &&
         isSameItemName(pItem->pExtPush->pTitle, (LPCWSTR)(ULONG_PTR)IDS_DRIVER_CUSTOM_SIZE_EDIT);
}

LONG APIENTRY documentTreeCallback(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pParam) {
  getModelLibrary();
  if (pCallbackParam == NULL || pParam == NULL || pParam->pOEMUserData == NULL) return CPSUICB_ACTION_NONE;
  OemTreeData* pData = static_cast<OemTreeData*>(pParam->pOEMUserData);
  switch (pCallbackParam->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      // Passes just the changed driver item, hence the count of 1; a revert passes the whole
      // driver array instead.
      updateUserSizeItem(pParam->hPrinter, pData->pCore, pParam->poemuiobj, privateDevmode(pParam), 1,
                         pCallbackParam->pCurItem, pParam->cOEMOptItems, pParam->pOEMOptItems);
      return CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_EXTPUSH:
      if (!isCustomSizeReset(pCallbackParam->pCurItem)) return CPSUICB_ACTION_NONE;
      resetUserSizeItem(privateDevmode(pParam), pParam->cOEMOptItems, pParam->pOEMOptItems);
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_APPLYNOW:
      applyUserSize(pParam->hPrinter, pData->pCore, pParam->poemuiobj, privateDevmode(pParam), pParam->cOEMOptItems,
                    pParam->pOEMOptItems);
      return CPSUICB_ACTION_ITEMS_APPLIED;
    case CPSUICB_REASON_ITEMS_REVERTED:
      // Hidden selections go back first, because the update that follows is given the driver items
      // and should see the restored values.
      restoreHiddenSelections(pData, pParam);
      updateUserSizeItem(pParam->hPrinter, pData->pCore, pParam->poemuiobj, privateDevmode(pParam),
                         pParam->cDrvOptItems, pParam->pDrvOptItems, pParam->cOEMOptItems, pParam->pOEMOptItems);
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_SETACTIVE:
      saveSelections(pData, pParam);
      return CPSUICB_ACTION_NONE;
    default:
      return CPSUICB_ACTION_NONE;
  }
}

static LPCSTR driverItemKeyword(const OPTITEM* pItem) {
  if (pItem == NULL || pItem->UserData == 0) return NULL;
  const USERDATA* pData = reinterpret_cast<const USERDATA*>(pItem->UserData);
  // The record's own size is tested before pKeyWordName is read, since a shorter record may not
  // reach that far.
  if (pData->dwSize < sizeof(USERDATA)) return NULL;
  return pData->pKeyWordName;
}

BOOL isFeatureKeywordStored(HANDLE hPrinter, LPCSTR pszKeyword) {
  if (pszKeyword == NULL || *pszKeyword == '\0') return FALSE;
  CHAR szOption[STORED_OPTION_BYTES];
  // The value read is dropped; whether the read succeeded is the answer.
  return getFeatureKeywordValue(hPrinter, pszKeyword, szOption, sizeof(szOption));
}

LONG APIENTRY printerTreeCallback(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pParam) {
  if (pCallbackParam == NULL || pParam == NULL || pParam->pOEMUserData == NULL) return CPSUICB_ACTION_NONE;
  switch (pCallbackParam->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      // An item without a usable record gives a NULL keyword, which is answered with FALSE, so its
      // change leaves the device address alone.
      if (isFeatureKeywordStored(pParam->hPrinter, driverItemKeyword(pCallbackParam->pCurItem))) {
        forgetDeviceAddress(pCallbackParam->hDlg);
      }
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_SETACTIVE:
      return CPSUICB_ACTION_OPTIF_CHANGED;
    default:
      return CPSUICB_ACTION_NONE;
  }
}
