// Building and freeing the plug-in's sheets. The Advanced page is added first,
// then the document pages; Paper/Output is the start page.
#include "ui/propertysheets.h"

#include <commctrl.h>
#include <prsht.h>
#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/pdvalue.h"
#include "ui/advancedpage.h"
#include "ui/devicepage.h"
#include "ui/documentpages.h"
#include "ui/driveritemstore.h"
#include "ui/features.h"
#include "ui/pageactivation.h"
#include "ui/sheetcontext.h"

// kDbgSource has no direct use in this file's functions, which log through DBGLOG with a level and
// one of the texts below.
static const CHAR kDbgSource[] = "oumplugi";
static const CHAR kLogNoInfo[] = "PropertySheets: no sheet information or helper";
static const CHAR kLogNoModel[] = "buildSheets: no model library";
static const WCHAR kHelpExtension[] = u".hlp";

// s_bXPOrLater means something only once s_bXPChecked is TRUE. isXPOrLater sets the answer before
// the flag, so that order must stay.
static BOOL s_bXPChecked = FALSE;
static BOOL s_bXPOrLater = FALSE;

BOOL isXPOrLater() {
  if (s_bXPChecked) return s_bXPOrLater;
  OSVERSIONINFOEXW version;
  memset(&version, 0, sizeof(version));
  version.dwOSVersionInfoSize = sizeof(version);
  version.dwMajorVersion = 5;
  version.dwMinorVersion = 1;
  // The minor number counts only when the major number is equal, so 6.0 passes this test for 5.1
  // although its minor number is lower, while 5.0 fails.
  ULONGLONG ullMask = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  ullMask = VerSetConditionMask(ullMask, VER_MINORVERSION, VER_GREATER_EQUAL);
  s_bXPOrLater = VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION, ullMask);
  s_bXPChecked = TRUE;
  return s_bXPOrLater;
}

void initFeatureValues(Features* pFeatures, HWND hDlg, POEMUIPSPARAM pParam, BOOL bXPOrLater) {
  pFeatures->initValues(hDlg, pParam->dwFlags, bXPOrLater);
}

// Fills the zeroed context in place. On FALSE it stays attached to pParam half filled, and
// destroySheetContext can still free it because untouched pointers are NULL.
static BOOL fillContext(SheetContext* pContext, PPROPSHEETUI_INFO pInfo, IPrintCoreUI2* pHelper, DWORD dwMode) {
  POEMUIPSPARAM pParam = reinterpret_cast<POEMUIPSPARAM>(pInfo->lParamInit);
  pContext->hComPropSheet = pInfo->hComPropSheet;
  pContext->pfnComPropSheet = pInfo->pfnComPropSheet;
  pContext->hModelLibrary = getModelLibrary();
  if (pContext->hModelLibrary == NULL) {
    DBGLOG(2, kLogNoModel);
    return FALSE;
  }
  pContext->pHelper = pHelper;
  pContext->pPublicDm = dwMode == SHEET_MODE_DOCUMENT ? pParam->pPublicDM : NULL;
  // The two sheets report a missing permission through different flag bits, so the mode must
  // choose the mask before dwFlags is tested.
  const DWORD dwDenied = dwMode == SHEET_MODE_DOCUMENT ? DM_NOPERMISSION : DPS_NOPERMISSION;
  pContext->bUpdatePermission = (pParam->dwFlags & dwDenied) == 0;
  // A missing help path does not stop the sheet; the name is left empty instead. The help map
  // below is required, since its failure ends the build.
  if (!getModelPathW(pContext->szHelpFile, SHEET_HELP_FILE_CHARS, kHelpExtension)) pContext->szHelpFile[0] = 0;
  if (!duplicateHelpMap(pContext, pParam->hOEMHeap)) return FALSE;
  pContext->dwMode = dwMode;
  // destroySheets calls forget with this same pair of printer handle and plug-in object, so both
  // calls must keep using the same key.
  DriverItemStore::take(pParam->hPrinter, pParam->poemuiobj, &pContext->pDriverItems, &pContext->cDriverItems);
  pContext->bXPOrLater = isXPOrLater();
  return TRUE;
}

// Prepares what pages share. The caller must still set pszTemplate and pfnDlgProc before adding a
// page. lParam carries the OEMUIPSPARAM, from which sheetContextOf reaches the shared context.
static void fillPageTemplate(SheetContext* pContext, POEMUIPSPARAM pParam, PROPSHEETPAGEW* pPage) {
  memset(pPage, 0, sizeof(*pPage));
  // The version 3 size reaches up to the activation context handle, which is the last member of
  // that layout.
  pPage->dwSize = PROPSHEETPAGEW_V3_SIZE;
  pPage->dwFlags = PSP_HASHELP;
  pPage->hInstance = pContext->hModelLibrary;
  pPage->lParam = (LPARAM)pParam;
  usePageActivationContext(pPage);
}

static BOOL addDevicePage(SheetContext* pContext, POEMUIPSPARAM pParam, PROPSHEETPAGEW* pPage) {
  WORD wTemplate = 0;
  DLGPROC pfnProc = NULL;
  // Having no Initial Settings page counts as success: the device sheet is then built without it
  // and hFirstPage stays NULL.
  if (!getInitialSettingsPage(pParam->hPrinter, &wTemplate, &pfnProc, pContext->pdwHelpMap)) return TRUE;
  pPage->pszTemplate = MAKEINTRESOURCEW(wTemplate);
  pPage->pfnDlgProc = pfnProc;
  // The add function answers with the new page's handle, or 0 on failure, which makes the whole
  // build fail.
  pContext->hFirstPage =
      (HANDLE)pContext->pfnComPropSheet(pContext->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, (LPARAM)pPage, 0);
  return pContext->hFirstPage != NULL;
}

// The context must exist and be filled before a page is added, because pages find it through
// pParam. A failure returns at once and leaves the context for destroySheets to release.
static BOOL buildSheets(PPROPSHEETUI_INFO pInfo, IPrintCoreUI2* pHelper, DWORD dwMode) {
  POEMUIPSPARAM pParam = reinterpret_cast<POEMUIPSPARAM>(pInfo->lParamInit);
  SheetContext* pContext = createSheetContext(pParam);
  if (pContext == NULL || !fillContext(pContext, pInfo, pHelper, dwMode)) return FALSE;
  PROPSHEETPAGEW page;
  fillPageTemplate(pContext, pParam, &page);
  if (dwMode == SHEET_MODE_DOCUMENT) {
    return addAdvancedPage(pContext, pParam, pHelper) && addDocumentPages(pContext, &page, pParam->hPrinter);
  }
  if (dwMode == SHEET_MODE_DEVICE) return addDevicePage(pContext, pParam, &page);
  return TRUE;
}

static BOOL destroySheets(PPROPSHEETUI_INFO pInfo) {
  POEMUIPSPARAM pParam = reinterpret_cast<POEMUIPSPARAM>(pInfo->lParamInit);
  if (pParam == NULL) return FALSE;
  // The context serves as the sign that a sheet was set up, so it is tested before
  // destroySheetContext clears it. A repeated call finds none, skips forget and returns FALSE.
  if (sheetContextOf(pParam) != NULL) DriverItemStore::forget(pParam->hPrinter, pParam->poemuiobj);
  return destroySheetContext(pParam);
}

static BOOL propertySheets(PPROPSHEETUI_INFO pInfo, LPARAM lParam, IPrintCoreUI2* pHelper, DWORD dwMode) {
  if (pInfo == NULL || pHelper == NULL) {
    DBGLOG(2, kLogNoInfo);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BOOL bResult = FALSE;
  switch (pInfo->Reason) {
    case PROPSHEETUI_REASON_INIT:
      // lParamInit is the OEMUIPSPARAM that buildSheets and fillContext use without a check of
      // their own, so zero must be stopped here.
      bResult = pInfo->lParamInit != 0 && buildSheets(pInfo, pHelper, dwMode);
      break;
    case PROPSHEETUI_REASON_DESTROY:
      bResult = destroySheets(pInfo);
      break;
    case PROPSHEETUI_REASON_SET_RESULT:
      // The result handed over by the page or child sheet becomes this sheet's own result.
      bResult = lParam != 0 ? (BOOL)reinterpret_cast<PSETRESULT_INFO>(lParam)->Result : FALSE;
      break;
    default:
      break;
  }
  // The answer goes both to the caller and into pInfo->Result. Reasons without a case above, such
  // as a request for the information header, give FALSE in both.
  pInfo->Result = (ULONG_PTR)bResult;
  return bResult;
}

BOOL documentPropertySheets(PPROPSHEETUI_INFO pInfo, LPARAM lParam, IPrintCoreUI2* pHelper) {
  return propertySheets(pInfo, lParam, pHelper, SHEET_MODE_DOCUMENT);
}

BOOL devicePropertySheets(PPROPSHEETUI_INFO pInfo, LPARAM lParam, IPrintCoreUI2* pHelper) {
  return propertySheets(pInfo, lParam, pHelper, SHEET_MODE_DEVICE);
}
