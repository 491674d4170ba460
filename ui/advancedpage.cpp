// The page's COMPROPSHEETUI and the changes its callback makes to the
// settings; the window layout of the page lives in advancedpagelayout.
#include "ui/advancedpage.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "ui/advancedpagelayout.h"
#include "ui/features.h"
#include "ui/keywordlist.h"
#include "ui/propertysheets.h"
#include "ui/sheetcontext.h"
#include "ui/sheetdialogs.h"

static const CHAR kDbgSource[] = "oumplugi";
static const CHAR kLogNoFeatures[] = "addAdvancedPage: no feature manager";

static const CHAR kCopies[] = "#Copies";
static const CHAR kCollate[] = "Collate";
static const CHAR kMailNotify[] = "$MailNotify";
static const CHAR kJobType[] = "$JobType";
static const CHAR kBannerSheet[] = "$BannerSheet";
static const CHAR kOptionTrue[] = "True";
static const CHAR kOptionFalse[] = "False";
static const CHAR kOptionPrinterSetting[] = "UsePrinterSetting";
static const CHAR kJobSecure[] = "Secure";
static const CHAR kJobDelay[] = "Delay";

void formatItemName(LPCWSTR pszFormat, LPCWSTR pszNickName, LPWSTR pszBuf, DWORD cchBuf) {
  if (cchBuf == 0) return;
  DWORD cch = 0;
  BOOL bFilled = FALSE;
  for (LPCWSTR p = pszFormat; *p != 0 && cch + 1 < cchBuf; ++p) {
    if (!bFilled && p[0] == u'%' && p[1] == u's') {
      for (LPCWSTR n = pszNickName; n != NULL && *n != 0 && cch + 1 < cchBuf; ++n) pszBuf[cch++] = *n;
      bFilled = TRUE;
      ++p;
      continue;
    }
    pszBuf[cch++] = *p;
  }
  pszBuf[cch] = 0;
}

// A model string copied onto the sheet's heap; NULL when it is missing.
static LPWSTR modelText(SheetContext* pContext, HANDLE hHeap, UINT uId) {
  WCHAR szText[ADVANCED_TEXT_CHARS];
  if (LoadStringW(pContext->hModelLibrary, uId, szText, ADVANCED_TEXT_CHARS) <= 0) return NULL;
  return copySheetText(hHeap, szText, ADVANCED_TEXT_CHARS);
}

static LPWSTR itemNameText(SheetContext* pContext, HANDLE hHeap) {
  WCHAR szFormat[ADVANCED_TEXT_CHARS];
  if (LoadStringW(pContext->hModelLibrary, IDS_ADVANCED_ITEM_NAME, szFormat, ADVANCED_TEXT_CHARS) <= 0) return NULL;
  LPCWSTR pszNickName = pContext->pFeatures != NULL ? pContext->pFeatures->getNickName() : NULL;
  WCHAR szName[ADVANCED_TEXT_CHARS];
  formatItemName(szFormat, pszNickName, szName, ADVANCED_TEXT_CHARS);
  return copySheetText(hHeap, szName, ADVANCED_TEXT_CHARS);
}

static BOOL isOption(Features* pFeatures, LPCSTR pszKeyword, LPCSTR pszOption) {
  LPCSTR pszCurrent = pFeatures->getOptionKeyword(pszKeyword);
  return pszCurrent != NULL && strcmp(pszCurrent, pszOption) == 0;
}

static BOOL collateCanWork(Features* pFeatures) {
  return pFeatures->isHardDiskPresent() || pFeatures->isMetafileSpoolingOn();
}

// Copies and collate as the page opens.
static void initCollateState(Features* pFeatures) {
  if (isOption(pFeatures, kCollate, kOptionTrue)) pFeatures->setExtState(kCopies, EXTSTATE_CHECK);
  if (pFeatures->getSelection(kCopies) < 2 || !collateCanWork(pFeatures)) {
    pFeatures->setExtState(kCopies, EXTSTATE_DISABLE);
    pFeatures->setOptionAndApply(kCollate, kOptionFalse);
    pFeatures->setExtState(kCopies, EXTSTATE_UNCHECK);
  }
}

static void fillSheetRecord(SheetContext* pContext, POEMUIPSPARAM pParam, COMPROPSHEETUI* pSheet, DLGPAGE* pPage) {
  HANDLE hHeap = pParam->hOEMHeap;
  pPage->cbSize = sizeof(DLGPAGE);
  pPage->pTabName = modelText(pContext, hHeap, IDS_ADVANCED_TAB_NAME);
  pPage->DlgTemplateID = DP_STD_TREEVIEWPAGE;
  pSheet->cbSize = sizeof(COMPROPSHEETUI);
  pSheet->Flags = CPSUIF_ABOUT_CALLBACK | (pContext->bUpdatePermission ? CPSUIF_UPDATE_PERMISSION : 0);
  pSheet->hInstCaller = pContext->hModelLibrary;
  pSheet->pCallerName = modelText(pContext, hHeap, IDS_ADVANCED_CALLER_NAME);
  pSheet->UserData = (ULONG_PTR)pParam;
  pSheet->pHelpFile = copySheetText(hHeap, pContext->szHelpFile, ADVANCED_HELP_FILE_CHARS);
  pSheet->pfnCallBack = advancedSheetCallback;
  pSheet->pDlgPage = pPage;
  pSheet->cDlgPage = 1;
  pSheet->IconID = ADVANCED_PAGE_ICON;
  pSheet->pOptItemName = itemNameText(pContext, hHeap);
}

BOOL addAdvancedPage(SheetContext* pContext, POEMUIPSPARAM pParam, IPrintCoreUI2* pHelper) {
  Features* pFeatures = new Features(pHelper, pParam->poemuiobj, pParam->hPrinter);
  if (pFeatures == NULL) DBGLOG(2, kLogNoFeatures);
  pContext->pFeatures = pFeatures;
  COMPROPSHEETUI sheet;
  DLGPAGE page;
  memset(&sheet, 0, sizeof(sheet));
  memset(&page, 0, sizeof(page));
  fillSheetRecord(pContext, pParam, &sheet, &page);
  if (pFeatures != NULL) {
    pFeatures->setPageCallback(advancedSheetCallback);
    sheet.pOptItem = pFeatures->createOptItems(pContext->pPublicDm);
    sheet.cOptItem = sheet.pOptItem != NULL ? pFeatures->getItemCount() : 0;
    if (sheet.pOptItem != NULL) initCollateState(pFeatures);
  }
  LONG lResult = 0;
  pContext->hFirstPage = (HANDLE)pContext->pfnComPropSheet(pContext->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                           (LPARAM)&sheet, (LPARAM)&lResult);
  return TRUE;
}

static LPCSTR itemKeyword(const OPTITEM* pItem) {
  if (pItem == NULL || pItem->UserData == 0) return NULL;
  return reinterpret_cast<const ItemUserData*>(pItem->UserData)->pszKeyword;
}

static BOOL isItem(const OPTITEM* pItem, LPCSTR pszKeyword) {
  LPCSTR pszItem = itemKeyword(pItem);
  return pszItem != NULL && strcmp(pszItem, pszKeyword) == 0;
}

static void updateCollateState(Features* pFeatures) {
  if (pFeatures->findItem(kCopies) == NULL) {
    pFeatures->setExtState(kCopies, EXTSTATE_ENABLE);
    return;
  }
  if (pFeatures->getSelection(kCopies) >= 2 && collateCanWork(pFeatures)) {
    pFeatures->setExtState(kCopies, EXTSTATE_ENABLE);
    return;
  }
  pFeatures->setExtState(kCopies, EXTSTATE_DISABLE);
  if (isOption(pFeatures, kCollate, kOptionTrue)) {
    pFeatures->setOptionAndApply(kCollate, kOptionFalse);
    pFeatures->setExtState(kCopies, EXTSTATE_UNCHECK);
    pFeatures->setExtState(kCopies, EXTSTATE_CHANGED);
  }
}

static void updateJobTypeWarnings(Features* pFeatures) {
  if (!pFeatures->isHardDiskPresent()) return;
  const BOOL bWarn = !isOption(pFeatures, kBannerSheet, kOptionPrinterSetting);
  pFeatures->setOptionState(kJobType, kJobSecure, OPTSTATE_WARNING, bWarn);
  pFeatures->setOptionState(kJobType, kJobDelay, OPTSTATE_WARNING, bWarn);
}

static void updateMailNotifyPush(Features* pFeatures) {
  pFeatures->setExtState(kMailNotify, isOption(pFeatures, kMailNotify, kOptionTrue) ? EXTSTATE_ENABLE
                                                                                    : EXTSTATE_DISABLE);
}

static LONG onAdvancedItemsReverted(Features* pFeatures) {
  updateMailNotifyPush(pFeatures);
  updateJobTypeWarnings(pFeatures);
  updateCollateState(pFeatures);
  return CPSUICB_ACTION_NONE;
}

static LONG onMailNotifyPush(PCPSUICBPARAM pCallbackParam, POEMUIPSPARAM pParam) {
  if (!isItem(pCallbackParam->pCurItem, kMailNotify)) return CPSUICB_ACTION_NONE;
  return runMailNotifyDialog(pCallbackParam->hDlg, pParam) ? CPSUICB_ACTION_OPTIF_CHANGED : CPSUICB_ACTION_NONE;
}

// The new selection through the feature manager's rules; FALSE when refused.
static BOOL applySelection(Features* pFeatures, POPTITEM pItem) {
  LPCSTR pszKeyword = itemKeyword(pItem);
  if (pszKeyword == NULL || pItem->pOptType == NULL) return TRUE;
  switch (pItem->pOptType->Type) {
    case TVOT_LISTBOX: {
      const KeywordList* pOptions = pFeatures->optionList(pszKeyword);
      LPCSTR pszOption = pOptions != NULL ? pOptions->at(pItem->Sel) : NULL;
      return pszOption != NULL && pFeatures->setOptionAndApply(pszKeyword, pszOption);
    }
    case TVOT_UDARROW:
      return pFeatures->setSelectionAndApply(pszKeyword, pItem->Sel);
    default:
      return TRUE;
  }
}

static LONG onAdvancedSelectionChanged(PCPSUICBPARAM pCallbackParam, POEMUIPSPARAM pParam, Features* pFeatures) {
  POPTITEM pItem = pCallbackParam->pCurItem;
  if (!applySelection(pFeatures, pItem)) pItem->Sel = pCallbackParam->OldSel;
  updateCollateState(pFeatures);
  if (!isItem(pItem, kMailNotify)) return CPSUICB_ACTION_OPTIF_CHANGED;
  if (!isOption(pFeatures, kMailNotify, kOptionTrue)) {
    pFeatures->setExtState(kMailNotify, EXTSTATE_DISABLE);
    return CPSUICB_ACTION_OPTIF_CHANGED;
  }
  if (onMailNotifyPush(pCallbackParam, pParam) == CPSUICB_ACTION_NONE) {
    pFeatures->setOptionAndApply(kMailNotify, kOptionFalse);
    return CPSUICB_ACTION_NONE;
  }
  pFeatures->setExtState(kMailNotify, EXTSTATE_ENABLE);
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

// The item's name is the model string uId, as a text or as its id.
static BOOL isNamed(const SheetContext* pContext, const OPTITEM* pItem, UINT uId) {
  if (((ULONG_PTR)pItem->pName >> 16) == 0) return LOWORD((ULONG_PTR)pItem->pName) == uId;
  WCHAR szName[ADVANCED_TEXT_CHARS];
  if (LoadStringW(pContext->hModelLibrary, uId, szName, ADVANCED_TEXT_CHARS) <= 0) return FALSE;
  LPCWSTR a = pItem->pName;
  LPCWSTR b = szName;
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

static LONG restoreStandardSettings(Features* pFeatures) {
  StringList keywords;
  for (WORD w = 0; w < pFeatures->getItemCount(); ++w) {
    const OPTITEM* pItem = &pFeatures->items()[w];
    LPCSTR pszKeyword = itemKeyword(pItem);
    if ((pItem->Flags & OPTIF_CALLBACK) && pszKeyword != NULL && *pszKeyword != '\0') keywords.add(pszKeyword);
  }
  keywords.add(kCollate);
  pFeatures->restoreDefaults(&keywords);
  pFeatures->setExtState(kCopies, isOption(pFeatures, kCollate, kOptionTrue) ? EXTSTATE_CHECK : EXTSTATE_UNCHECK);
  onAdvancedItemsReverted(pFeatures);
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

static LONG onAdvancedPushButton(PCPSUICBPARAM pCallbackParam, SheetContext* pContext, POEMUIPSPARAM pParam) {
  const OPTITEM* pItem = pCallbackParam->pCurItem;
  if (pItem == NULL) return CPSUICB_ACTION_NONE;
  if (isNamed(pContext, pItem, IDS_PUSH_VERSION)) {
    runAboutBox(pCallbackParam->hDlg, pParam);
    return CPSUICB_ACTION_NONE;
  }
  if (isNamed(pContext, pItem, IDS_PUSH_RESTORE) && pContext->pFeatures != NULL) {
    return restoreStandardSettings(pContext->pFeatures);
  }
  if (isNamed(pContext, pItem, IDS_PUSH_HELP)) showAdvancedHelp(pCallbackParam->hDlg, pContext);
  return CPSUICB_ACTION_NONE;
}

static LONG onAdvancedCheckBoxChanged(PCPSUICBPARAM pCallbackParam, Features* pFeatures) {
  const OPTITEM* pItem = pCallbackParam->pCurItem;
  if (isItem(pItem, kCopies)) {
    pFeatures->setOptionAndApply(kCollate, (pItem->Flags & OPTIF_ECB_CHECKED) ? kOptionTrue : kOptionFalse);
  }
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

static LONG onAdvancedApplyNow(SheetContext* pContext, Features* pFeatures) {
  if (!pFeatures->applyUserTexts()) return CPSUICB_ACTION_NO_APPLY_EXIT;
  pContext->pfnComPropSheet(pContext->hComPropSheet, CPSFUNC_SET_RESULT, (LPARAM)pContext->hFirstPage, CPSUI_OK);
  return CPSUICB_ACTION_ITEMS_APPLIED;
}

static LONG onAdvancedSetActive(PCPSUICBPARAM pCallbackParam, SheetContext* pContext, POEMUIPSPARAM pParam) {
  layOutAdvancedPage(pCallbackParam->hDlg, pContext);
  if (!pContext->bUpdatePermission || pContext->pFeatures == NULL) return CPSUICB_ACTION_NONE;
  initFeatureValues(pContext->pFeatures, pCallbackParam->hDlg, pParam, pContext->bXPOrLater);
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

// The reasons that change settings, with the update permission.
static LONG onSettingChange(PCPSUICBPARAM pCallbackParam, SheetContext* pContext, POEMUIPSPARAM pParam) {
  Features* pFeatures = pContext->pFeatures;
  if (!pContext->bUpdatePermission || pFeatures == NULL) return CPSUICB_ACTION_NONE;
  switch (pCallbackParam->Reason) {
    case CPSUICB_REASON_SEL_CHANGED: return onAdvancedSelectionChanged(pCallbackParam, pParam, pFeatures);
    case CPSUICB_REASON_ECB_CHANGED: return onAdvancedCheckBoxChanged(pCallbackParam, pFeatures);
    case CPSUICB_REASON_EXTPUSH: return onMailNotifyPush(pCallbackParam, pParam);
    case CPSUICB_REASON_APPLYNOW: return onAdvancedApplyNow(pContext, pFeatures);
    default: return CPSUICB_ACTION_NONE;
  }
}

LONG APIENTRY advancedSheetCallback(PCPSUICBPARAM pCallbackParam) {
  if (pCallbackParam == NULL) return CPSUICB_ACTION_NONE;
  POEMUIPSPARAM pParam = reinterpret_cast<POEMUIPSPARAM>(pCallbackParam->UserData);
  SheetContext* pContext = sheetContextOf(pParam);
  if (pContext == NULL) return CPSUICB_ACTION_NONE;
  switch (pCallbackParam->Reason) {
    case CPSUICB_REASON_PUSHBUTTON: return onAdvancedPushButton(pCallbackParam, pContext, pParam);
    case CPSUICB_REASON_OPTITEM_SETFOCUS:
      rememberFocusedItem(pCallbackParam->hDlg, pCallbackParam->pCurItem);
      return CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_ITEMS_REVERTED:
      return pContext->pFeatures != NULL ? onAdvancedItemsReverted(pContext->pFeatures) : CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_ABOUT:
      runAboutBox(pCallbackParam->hDlg, pParam);
      return CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_SETACTIVE: return onAdvancedSetActive(pCallbackParam, pContext, pParam);
    default: return onSettingChange(pCallbackParam, pContext, pParam);
  }
}
