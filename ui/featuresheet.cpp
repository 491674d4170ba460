// Features: the one-time load, writing back, snapshot and revert, the
// printer-data texts at apply.
#include <string.h>

#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "common/scrambler.h"
#include "ui/capabilities.h"
#include "ui/featurerules.h"
#include "ui/features.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"
#include "ui/propertysheetcaller.h"

// Moves values between the items and the places they are kept, a whole sheet at a time. initValues
// takes effect once: it chooses the data source, loads the printer-data items, corrects values
// that do not suit the device or the authentication tool, and lays the pre-configured display
// modes on top. snapshot copies the items aside; revertAll brings that copy back and writes it out
// through applyAll. The printer-data texts, the mail flag and the output bin name are stored by
// separate calls.
static const CHAR kDbgSource[] = "featuresheet";
static const CHAR kMailNotify[] = "$MailNotify";
static const CHAR kMailAddress[] = "$MailAddress";
static const CHAR kStoredJobUserId[] = "$StoredJobUserId";
static const CHAR kStoredJobPassword[] = "$StoredJobPassword";
static const CHAR kDocumentName[] = "$DocumentName";
static const CHAR kJobType[] = "$JobType";
static const CHAR kPageOrder[] = "%PageOrder";
#define OUTPUT_BIN_NAME_BYTES 4096

void Features::wipe(void* pv, DWORD cb) {
  // The volatile pointer keeps the compiler from dropping these writes as useless when the buffer
  // is not read again.
  volatile BYTE* pb = static_cast<volatile BYTE*>(pv);
  for (DWORD dw = 0; dw < cb; ++dw) pb[dw] = 0;
}

// The printer's name as the spooler gives it, so that a printer named like a
// sheet title is told apart.
WORD Features::detectCaller(HWND hWnd, DWORD dwSheetFlags, BOOL bXPOrLater) const {
  PRINTER_INFO_2W* pInfo = allocPrinterInfo2(m_hPrinter);
  const WORD wCaller =
      getPropertySheetCaller(hWnd, pInfo != NULL ? pInfo->pPrinterName : NULL, bXPOrLater, dwSheetFlags);
  freePrinterInfo2(pInfo);
  return wCaller;
}

void Features::chooseDataSource(HWND hWnd, DWORD dwSheetFlags, BOOL bXPOrLater) {
  // The order decides: when this test holds, the printer's data is used whoever opened the sheet,
  // and the caller is not looked up at all.
  if (m_pPdValue->isPsFeatureDisabled(0)) {
    m_dwDataSource = PDSOURCE_PRINTER;
  } else if (detectCaller(hWnd, dwSheetFlags, bXPOrLater) == PSCALLER_PRINTER_DEFAULTS) {
    m_dwDataSource = PDSOURCE_PRINTER_DEFAULT;
  } else {
    m_dwDataSource = PDSOURCE_USER;
  }
}

void Features::loadPrinterDataItems() {
  static const LPCSTR kLoaded[] = {kMailNotify, kMailAddress, kStoredJobUserId, kStoredJobPassword, kDocumentName};
  for (LPCSTR pszKeyword : kLoaded) {
    POPTITEM pItem = findItem(pszKeyword);
    const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
    if (pItem == NULL || pInfo == NULL || pItem->pOptType == NULL) continue;
    if (pInfo->bKind == ITEMKIND_EDIT) {
      readTextValue(pItem, pInfo);
    } else {
      pItem->Sel = readPrivateValue(pInfo);
    }
  }
}

void Features::applyFixUps() {
  LPCSTR pszJobType = getOptionKeyword(kJobType);
  // A job type other than Normal is put back when there is no hard disk, unless a
  // pre-configuration record names the setting.
  if (pszJobType != NULL && !isHardDiskPresent() && strcmp(pszJobType, "Normal") != 0 &&
      !hasPreConfigRecord(kJobType)) {
    storeOption(kJobType, "Normal");
  }
  m_pRules->mixSize()->clearFlagsWithoutFinisher();
  LPCSTR pszOrder = getOptionKeyword(kPageOrder);
  if (pszOrder != NULL && strcmp(pszOrder, "BackToFront") == 0 && isAuthToolInUse()) {
    storeOption(kPageOrder, "FrontToBack");
  }
}

BOOL Features::isAuthToolInUse() {
  return m_pPdValue != NULL && isAuthToolInstalled(m_pPdValue) && m_pPdValue->isAuthToolInUse(m_dwDataSource);
}

// Show never un-hides an item that only a page shows (one without a
// callback): no line puts a PIN, a mail address or a user ID into the tree.
void Features::applyDisplayMode(LPCSTR pszKeyword, DWORD dwMode) {
  POPTITEM pItem = findItem(pszKeyword);
  if (pItem == NULL) return;
  if (dwMode == PRECONFIG_DISPLAY_SHOW) {
    markState(pszKeyword, ITEMSTATE_DISABLED | ITEMSTATE_HIDDEN, FALSE);
    pItem->Flags &= ~OPTIF_DISABLED;
    if (pItem->Flags & OPTIF_CALLBACK) pItem->Flags &= ~OPTIF_HIDE;
  } else if (dwMode == PRECONFIG_DISPLAY_HIDE) {
    markState(pszKeyword, ITEMSTATE_FIXED | ITEMSTATE_HIDDEN, TRUE);
    pItem->Flags |= OPTIF_HIDE;
  } else if (dwMode == PRECONFIG_DISPLAY_DIMMED) {
    markState(pszKeyword, ITEMSTATE_FIXED | ITEMSTATE_DISABLED, TRUE);
    pItem->Flags |= OPTIF_DISABLED;
  }
}

void Features::applyPreConfigDisplay() {
  // The refresh sets the items' states by the rules, so it comes first; run afterwards, it could
  // overwrite the recorded modes.
  refreshItems();
  StringList names = m_preConfig.featureNames();
  for (LONG l = 0; l < names.count(); ++l) {
    LPCSTR pszName = names.at(l);
    const PreConfigRecord* pRecord = m_preConfig.find(pszName);
    if (pRecord != NULL) applyDisplayMode(pszName, pRecord->dwDisplay);
  }
}

void Features::initValues(HWND hWnd, DWORD dwSheetFlags, BOOL bXPOrLater) {
  if (m_bValuesLoaded || m_pItems == NULL) return;
  chooseDataSource(hWnd, dwSheetFlags, bXPOrLater);
  // Raised before the loading steps, so that a nested call returns at once. The source must
  // already be chosen, since the authentication check in applyFixUps and later the stores read it.
  m_bValuesLoaded = TRUE;
  loadPrinterDataItems();
  applyFixUps();
  applyPreConfigDisplay();
}

void Features::applyAll() {
  for (WORD w = 0; w < m_cItems; ++w) {
    LPCSTR pszKeyword = m_pInfos[w].pszKeyword;
    if (*pszKeyword == '\0' || *pszKeyword == '!' || strcmp(pszKeyword, "$FeatureNone") == 0) continue;
    if (m_pItems[w].pOptType == NULL) continue;
    writeItemValue(&m_pItems[w], &m_pInfos[w]);
  }
}

static DWORD textBytes(const POPTITEM pItem) {
  // For an edit control the second parameter's IconID is the room for the text in characters; 129
  // gives 258 bytes.
  return (DWORD)pItem->pOptType->pOptParam[1].IconID * (DWORD)sizeof(WCHAR);
}

void Features::snapshot() {
  for (WORD w = 0; w < m_cItems; ++w) {
    POPTITEM pItem = &m_pItems[w];
    POPTITEM pSaved = &m_pSaved[w];
    if (pItem->pOptType == NULL) continue;
    pSaved->Flags = pItem->Flags;
    // Sel and pSel share one union. Copying Sel of an edit item would overwrite the snapshot's own
    // text pointer, so the text itself is copied into the snapshot's buffer.
    if (m_pInfos[w].bKind == ITEMKIND_EDIT) {
      memcpy(pSaved->pSel, pItem->pSel, textBytes(pItem));
    } else {
      pSaved->Sel = pItem->Sel;
    }
  }
}

// The secret's snapshot copy is wiped once it is back in the item.
BOOL Features::revertAll() {
  m_bBulkWrite = TRUE;
  for (WORD w = 0; w < m_cItems; ++w) {
    POPTITEM pItem = &m_pItems[w];
    POPTITEM pSaved = &m_pSaved[w];
    if (pItem->pOptType == NULL) continue;
    pItem->Flags = pSaved->Flags;
    if (m_pInfos[w].bKind != ITEMKIND_EDIT) {
      pItem->Sel = pSaved->Sel;
      continue;
    }
    memcpy(pItem->pSel, pSaved->pSel, textBytes(pItem));
    // From here the snapshot holds an empty PIN, so a new snapshot must be taken before another
    // revert.
    if (strcmp(m_pInfos[w].pszKeyword, kStoredJobPassword) == 0) wipe(pSaved->pSel, textBytes(pItem));
  }
  // All items are back before the first write, so no write or refresh sees a mix of old and new
  // values.
  applyAll();
  refreshItems();
  m_bBulkWrite = FALSE;
  return TRUE;
}

// The PIN keeps the stored form the devices read: scrambled under the
// model's capability, built in a buffer of the item's full room; a PIN whose
// scrambled form does not fit is refused, never cut.
BOOL Features::writePrinterText(LPCSTR pszKeyword, LPCWSTR pszText) {
  if (strcmp(pszKeyword, kMailAddress) == 0) return m_pPdValue->setMailAddress(pszText, m_dwDataSource);
  if (strcmp(pszKeyword, kStoredJobUserId) == 0) return m_pPdValue->setSecurePrintUserName(pszText, m_dwDataSource);
  // Any keyword that reaches this line is taken for the PIN, so the function must be called only
  // with the three texts of applyUserTexts.
  if (!hasCapability(FEATCAP_SCRAMBLE)) return m_pPdValue->setSecurePrintPin(pszText, m_dwDataSource);
  WCHAR szScrambled[FEATURE_TEXT_CHARS] = {};
  BOOL bOk = scramblePassword(pszText, szScrambled, FEATURE_TEXT_CHARS);
  if (bOk) {
    bOk = m_pPdValue->setSecurePrintPin(szScrambled, m_dwDataSource);
  } else {
    DBGLOG(DBG_ERROR, "The stored-job PIN is too long to be stored; not written.\n");
  }
  wipe(szScrambled, sizeof(szScrambled));
  return bOk;
}

BOOL Features::applyUserTexts() {
  BOOL bOk = TRUE;
  static const LPCSTR kTexts[] = {kMailAddress, kStoredJobUserId, kStoredJobPassword};
  for (LPCSTR pszKeyword : kTexts) {
    const POPTITEM pItem = findItem(pszKeyword);
    // The write stands before the && so that it still runs after an earlier failure: one failed
    // text does not hold back the others, but the answer is then FALSE.
    if (pItem != NULL && pItem->pSel != NULL) bOk = writePrinterText(pszKeyword, pItem->pSel) && bOk;
  }
  LPCSTR pszMail = getOptionKeyword(kMailNotify);
  // When the item yields no option keyword, the stored mail flag is left as it is.
  if (pszMail != NULL) bOk = m_pPdValue->setMailNotifyEnabled(strcmp(pszMail, "True") == 0, m_dwDataSource) && bOk;
  return bOk;
}

BOOL Features::storeOutputBinName(BOOL bUpdatePermission) {
  if (!bUpdatePermission) return FALSE;
  CHAR szBin[CORE_REPLY_BYTES] = {};
  if (!readCoreOption("OutputBin", szBin, sizeof(szBin))) return FALSE;
  // The array has two bytes more than the core is told of; they stay zero and end the text even
  // when the reply fills all 4096 bytes.
  BYTE abName[OUTPUT_BIN_NAME_BYTES + sizeof(WCHAR)] = {};
  DWORD dwType = 0, cbNeeded = 0;
  if (FAILED(m_pCore->GetOptionAttribute(m_poemuiobj, 0, "OutputBin", szBin, "DisplayName", &dwType, abName,
                                         OUTPUT_BIN_NAME_BYTES, &cbNeeded))) {
    return FALSE;
  }
  LPCWSTR pszName = reinterpret_cast<LPCWSTR>(abName);
  // An empty name counts as success and leaves the stored one alone.
  if (*pszName == u'\0') return TRUE;
  return m_pPdValue->setOutputDest(pszName, PDSOURCE_USER);
}
