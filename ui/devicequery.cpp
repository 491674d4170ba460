// The query of the printer's address and installed options.
#include "ui/devicequery.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "ui/deviceaddress.h"
#include "ui/deviceconnection.h"
#include "ui/deviceconnectionparams.h"

static const CHAR kDbgSource[] = "devicequery";

// The address text and, behind it, the community name the 64-bit model writes.
#define DEVICE_ANSWER_BYTES (2 * DEVICE_COMMUNITY_NAME_OFFSET)

// May be called repeatedly. The count is reset with the pointer, because applyDeviceOptionPairs
// uses cPairs as the bound of pPairs.
void freeDevicePairs(DeviceQueryState* pState) {
  if (pState->pPairs != NULL) memFree(pState->pPairs);
  pState->pPairs = NULL;
  pState->cPairs = 0;
}

// Selects an option by its index in the tree item that carries the keyword; the first match ends
// the search. TRUE also covers an item that already had that selection, for which the core is not
// called. Without a matching item the result is FALSE.
BOOL setDriverItemSelection(SheetContext* pContext, POEMUIOBJ poemuiobj, LPCSTR pszKeyword, LONG lIndex) {
  for (DWORD i = 0; i < pContext->cDriverItems; ++i) {
    POPTITEM pItem = &pContext->pDriverItems[i];
    const USERDATA* pData = reinterpret_cast<const USERDATA*>(pItem->UserData);
    if (pData == NULL || pData->pKeyWordName == NULL || strcmp(pData->pKeyWordName, pszKeyword) != 0) continue;
    if (pItem->Sel == lIndex) return TRUE;
    // The flag and the new selection must be in the item before DrvUpdateUISetting, which takes
    // the change from the item.
    pItem->Flags |= OPTIF_CHANGED;
    pItem->Sel = lIndex;
    return SUCCEEDED(pContext->pHelper->DrvUpdateUISetting(poemuiobj, pItem, 0, pContext->dwMode));
  }
  return FALSE;
}

// The index of the option among the core's options of the feature; -1 when absent.
static LONG coreOptionIndex(SheetContext* pContext, POEMUIOBJ poemuiobj, LPCSTR pszKeyword, LPCSTR pszOption) {
  DWORD cbNeeded = 0;
  // The first call has no buffer and only asks for the size, so E_OUTOFMEMORY is an expected
  // answer beside S_OK.
  HRESULT hr = pContext->pHelper->EnumOptions(poemuiobj, 0, pszKeyword, NULL, 0, &cbNeeded);
  if ((hr != S_OK && hr != E_OUTOFMEMORY) || cbNeeded < 2) return -1;
  void* pv = NULL;
  // The two extra zero bytes end the list even if the core's text fills all of cbNeeded.
  if (!memAllocZero(&pv, cbNeeded + 2)) return -1;
  LPSTR pmszOptions = static_cast<LPSTR>(pv);
  LONG lFound = -1;
  if (SUCCEEDED(pContext->pHelper->EnumOptions(poemuiobj, 0, pszKeyword, pmszOptions, cbNeeded, &cbNeeded))) {
    LONG lIndex = 0;
    // Counts the strings up to the match: in "Tray1", "Tray2" the option "Tray2" gives 1. This
    // position is what becomes the item's Sel.
    for (LPCSTR psz = pmszOptions; *psz != '\0' && lFound < 0; psz += strlen(psz) + 1, ++lIndex) {
      if (strcmp(psz, pszOption) == 0) lFound = lIndex;
    }
  }
  memFree(pv);
  return lFound;
}

BOOL applyDeviceOptionPairs(const DeviceOptionList* pList, DWORD cPairs, POEMUIOBJ poemuiobj, SheetContext* pContext,
                            DeviceQueryState* pState) {
  BOOL bSet = FALSE;
  // Both bounds matter: cPairs covers the answered entries, pState->cPairs the records allocated
  // for them.
  for (DWORD i = 0; i < cPairs && i < pState->cPairs; ++i) {
    const DeviceOptionPair& pair = pList->pPairs[i];
    // A skipped pair leaves its record zeroed, so record i still belongs to answer i.
    if (pair.pszKeyword == NULL || pair.pszOption == NULL) continue;
    LONG lIndex = coreOptionIndex(pContext, poemuiobj, pair.pszKeyword, pair.pszOption);
    if (lIndex >= 0 && setDriverItemSelection(pContext, poemuiobj, pair.pszKeyword, lIndex)) bSet = TRUE;
    // The pair is recorded even when no tree item could be set. The text is copied because the
    // entry array is freed when the query ends.
    lstrcpynA(pState->pPairs[i].szKeyword, pair.pszKeyword, DEVICE_PAIR_TEXT_BYTES);
    lstrcpynA(pState->pPairs[i].szOption, pair.pszOption, DEVICE_PAIR_TEXT_BYTES);
  }
  return bSet;
}

static void showAddress(HWND hwndPage, const DeviceQueryState* pState) {
  HWND hwndAddress = GetDlgItem(hwndPage, IDC_DEVICE_ADDRESS);
  if (hwndAddress != NULL) SetWindowTextW(hwndAddress, pState->szNetAddress);
  static const int kAddressControls[] = {IDC_DEVICE_ADDRESS_LABEL, IDC_DEVICE_ADDRESS};
  for (int iId : kAddressControls) {
    HWND hwnd = GetDlgItem(hwndPage, iId);
    if (hwnd == NULL) continue;
    ShowWindow(hwnd, SW_SHOW);
    EnableWindow(hwnd, TRUE);
  }
}

static BOOL askCount(const DeviceConnectionParams* pParams, WORD* pwType, DWORD* pdwCount) {
  // The printer type comes from the product name and is needed for the second question. A count of
  // 0 is a failure, so the allocations that follow have at least one entry.
  if (!callModel(QVPS_MDLQUERY_GETPRINTERTYPE, 0, (PVOID)pParams->szProduct, pwType)) {
    DBGLOG(DBG_ERROR, "Cannot get a wPrnType.");
    return FALSE;
  }
  if (!callModel(OPMP_FUNCID_GETDEVICEOPTIONNUM, *pwType, NULL, pdwCount) || *pdwCount == 0) {
    DBGLOG(DBG_ERROR, "Not support OPMP_FUNCID_GETDEVICEOPTIONNUM. wPrnType=[%d]", *pwType);
    return FALSE;
  }
  return TRUE;
}

// The model's answer: the pairs (at most the announced count) with a usable address.
static BOOL readDeviceOptions(WORD wType, const DeviceConnectionParams* pParams, DeviceConnection* pConnection,
                              DeviceOptionList* pList, DWORD cPairs) {
  DeviceOptionQuery query = {sizeof(DeviceOptionQuery), pParams->szLibraryPath, pConnection->handle(), NULL};
  if (!callModel(OPMP_FUNCID_GETDEVICEOPTION, wType, &query, pList) || pList->dwCount == 0) return FALSE;
  // Both arrays have room for the announced count: with 4 announced and 6 answered, the later
  // loops stop at 4.
  if (pList->dwCount > cPairs) pList->dwCount = cPairs;
  // Ends the address before the community name that may follow it in the same buffer, so the check
  // below cannot run on into that text.
  pList->pszNetworkAddress[DEVICE_COMMUNITY_NAME_OFFSET - 1] = '\0';
  if (!isValidDeviceAddress(pList->pszNetworkAddress)) {
    DBGLOG(DBG_ERROR, "The device answered no valid network address.");
    return FALSE;
  }
  return TRUE;
}

static BOOL keepAnswer(DeviceQueryState* pState, HWND hwndPage, const DeviceOptionList* pList, POEMUIOBJ poemuiobj,
                       SheetContext* pContext) {
  // Converted first, so a failure leaves the page and the tree as they were.
  if (multiToWide(pState->szNetAddress, pList->pszNetworkAddress, DEVICE_NET_ADDRESS_CHARS, 0) <= 0) return FALSE;
  showAddress(hwndPage, pState);
  // The tree refresh after a set item has nothing to do in this build.
  applyDeviceOptionPairs(pList, pList->dwCount, poemuiobj, pContext, pState);
  // Lowered only after the pairs are applied; until then cPairs is the number of allocated
  // records.
  pState->cPairs = pList->dwCount;
  return TRUE;
}

BOOL queryPrinterInformation(DeviceQueryState* pState, HWND hwndPage, HANDLE hPrinter, POEMUIOBJ poemuiobj,
                             SheetContext* pContext) {
  if (pState == NULL || pContext == NULL || pContext->pHelper == NULL) return FALSE;
  DeviceConnectionParams params;
  WORD wType = 0;
  DWORD cPairs = 0;
  if (!fillDeviceConnectionParams(&params, hwndPage, DEVICE_MODE_QUERY, hPrinter, pContext->hModelLibrary) ||
      !askCount(&params, &wType, &cPairs)) {
    return FALSE;
  }
  // The former answer is dropped only here: a failure above leaves it in pState, while one below
  // leaves no pairs.
  freeDevicePairs(pState);
  void* pvEntries = NULL;
  void* pvRecords = NULL;
  if (!memAllocZero(&pvEntries, cPairs * sizeof(DeviceOptionPair)) ||
      !memAllocZero(&pvRecords, cPairs * sizeof(DevicePairRecord))) {
    if (pvEntries != NULL) memFree(pvEntries);
    return FALSE;
  }
  // The records now belong to pState and outlive this call; the entries stay local and are freed
  // below.
  pState->pPairs = static_cast<DevicePairRecord*>(pvRecords);
  pState->cPairs = cPairs;
  DeviceAccessInfo access;
  // pszModelLibrary and pszSnmpOid stay NULL if the model does not fill them in.
  memset(&access, 0, sizeof(access));
  access.cbSize = sizeof(DeviceAccessInfo);
  callModel(OPMP_FUNCID_GETDEVICEINFO, wType, NULL, &access);
  DeviceConnection connection;
  openDeviceConnection(&params, &access, &connection);
  CHAR szAnswer[DEVICE_ANSWER_BYTES];
  memset(szAnswer, 0, sizeof(szAnswer));
  DeviceOptionList list = {0, static_cast<DeviceOptionPair*>(pvEntries), szAnswer};
  // The address is shown and the options are applied only after the whole answer was accepted.
  BOOL bRead = readDeviceOptions(wType, &params, &connection, &list, cPairs) &&
               keepAnswer(pState, hwndPage, &list, poemuiobj, pContext);
  // The destructor's own close() then finds no device and does nothing.
  connection.close();
  memFree(pvEntries);
  // Covers a refused answer and an address that could not be converted, so a failed query leaves
  // no zeroed records behind.
  if (!bRead) freeDevicePairs(pState);
  return bRead;
}
