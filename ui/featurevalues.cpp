// Features: each item's value read from and written to where it lives.
#include <stdlib.h>
#include <string.h>

#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "common/ppdlookup.h"
#include "common/scrambler.h"
#include "ui/featurerules.h"
#include "ui/features.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"

// Moves each setting between its property-sheet item and the store that holds its value, chosen by
// the keyword's first character: '%' and printer-description keywords go to the core driver, '#'
// to public DEVMODE fields, '$' to the plug-in's private values or printer data. A list item holds
// an index while the core and the private store hold option keywords, so the option list of
// KeywordInfo converts both ways. readItemValue and writeItemValue pick the store. The
// storeOption, storeNumber and storeText methods change the item first and then call
// writeItemValue, which takes the value from the item.
static const CHAR kDbgSource[] = "featurevalues";
static const CHAR kInvalidKeyword[] = "Invalid Feature Keyword [%s].\n";
static const CHAR kNoItem[] = "There is not corresponding OPTITEM.";
static const CHAR kMailNotify[] = "$MailNotify";
static const CHAR kMailAddress[] = "$MailAddress";
static const CHAR kStoredJobUserId[] = "$StoredJobUserId";
static const CHAR kStoredJobPassword[] = "$StoredJobPassword";
static const CHAR kHardDisk[] = "QVHardDisk";
// Limits one keyword and option pair with its terminators, for GetOptions requests and SetOptions
// calls alike; a longer pair is not sent.
#define SETOPTIONS_BYTES 512

// Public DEVMODE fields: index <-> field value.
struct PublicField {
  LPCSTR pszKeyword;
  const short* (*pfnField)(const DEVMODEW* pdm);
};

// The edit texts kept in printer data. "$MailNotify" lives there too, but as an on/off option, so
// the callers test for it separately.
static BOOL isPrinterDataText(LPCSTR pszKeyword) {
  return strcmp(pszKeyword, kMailAddress) == 0 || strcmp(pszKeyword, kStoredJobUserId) == 0 ||
         strcmp(pszKeyword, kStoredJobPassword) == 0;
}

// Decides which '$' keywords are read as LONG; the others are read as option keywords. The write
// side goes by ITEMKIND_UPDOWN instead, so a new up-down row has to be matched here as well, or
// its number would be looked up as an option. The comparison of 14 characters accepts whatever
// follows "$ColorDensity_".
static BOOL isPrivateNumber(LPCSTR pszKeyword) {
  static const LPCSTR kNumbers[] = {"$StartPrintTime", "$BindMarginFrontWidth", "$BindMarginBackWidth",
                                    "$SaddleMarginWidth"};
  if (strncmp(pszKeyword, "$ColorDensity_", 14) == 0) return TRUE;
  for (LPCSTR psz : kNumbers) {
    if (strcmp(psz, pszKeyword) == 0) return TRUE;
  }
  return FALSE;
}

// Gives the item's selection, not the raw field: the list keywords yield an index, "#Copies" and
// "#Scale" the number itself. A field outside the known values falls back to index 0, so
// dmICMMethod 3 gives 2, while 0 or 256 gives 0.
LONG Features::readPublicValue(LPCSTR pszKeyword) const {
  const DEVMODEW* pdm = m_pPublicDm;
  if (pdm == NULL) return 0;
  if (strcmp(pszKeyword, "#Color") == 0) return pdm->dmColor == 2 ? 1 : 0;
  if (strcmp(pszKeyword, "#TTOption") == 0) return pdm->dmTTOption == 2 ? 1 : 0;
  if (strcmp(pszKeyword, "#ICMMethod") == 0) {
    return pdm->dmICMMethod >= 1 && pdm->dmICMMethod <= 4 ? (LONG)pdm->dmICMMethod - 1 : 0;
  }
  if (strcmp(pszKeyword, "#ICMIntent") == 0) {
    return pdm->dmICMIntent >= 1 && pdm->dmICMIntent <= 4 ? (LONG)pdm->dmICMIntent - 1 : 0;
  }
  if (strcmp(pszKeyword, "#Copies") == 0) return pdm->dmCopies;
  if (strcmp(pszKeyword, "#Scale") == 0) return pdm->dmScale;
  return 0;
}

// The inverse of readPublicValue. A list index out of range leaves the field as it was, while
// copies and scale are stored without a range check, cut to a short.
void Features::writePublicValue(LPCSTR pszKeyword, LONG lValue) {
  DEVMODEW* pdm = m_pPublicDm;
  if (pdm == NULL) return;
  if (strcmp(pszKeyword, "#Color") == 0) {
    if (lValue == 0 || lValue == 1) pdm->dmColor = (short)(lValue + 1);
  } else if (strcmp(pszKeyword, "#TTOption") == 0) {
    // The order is reversed here: index 0 stores 3 (DMTT_SUBDEV) and index 1 stores 2
    // (DMTT_DOWNLOAD), matching the read, where only 2 gives index 1.
    if (lValue == 0 || lValue == 1) pdm->dmTTOption = (short)(lValue == 0 ? 3 : 2);
  } else if (strcmp(pszKeyword, "#ICMMethod") == 0) {
    if (lValue >= 0 && lValue <= 3) pdm->dmICMMethod = (DWORD)lValue + 1;
  } else if (strcmp(pszKeyword, "#ICMIntent") == 0) {
    if (lValue >= 0 && lValue <= 3) pdm->dmICMIntent = (DWORD)lValue + 1;
  } else if (strcmp(pszKeyword, "#Copies") == 0) {
    pdm->dmCopies = (short)lValue;
  } else if (strcmp(pszKeyword, "#Scale") == 0) {
    pdm->dmScale = (short)lValue;
  }
}

// Asks the core for one feature and copies out the option from the reply, which holds keyword,
// NUL, option, NUL. With pszBuf NULL or too small it returns FALSE but still reports the size
// through pcbNeeded, so a caller can measure first. On an earlier failure pcbNeeded is left
// untouched.
BOOL Features::readCoreOption(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf, DWORD* pcbNeeded) {
  if (m_pCore == NULL || pszKeyword == NULL) return FALSE;
  CHAR szRequest[SETOPTIONS_BYTES] = {};
  const size_t cch = strlen(pszKeyword);
  // The request is a list of strings closed by an extra NUL, hence two bytes beyond the text:
  // "PageSize" takes 8 + 2 = 10. The zeroed buffer supplies both terminators.
  if (cch + 2 > sizeof(szRequest)) return FALSE;
  memcpy(szRequest, pszKeyword, cch);
  CHAR szReply[CORE_REPLY_BYTES] = {};
  DWORD cbNeeded = 0;
  // Two bytes of the reply buffer are held back from the core, so the zeroed tail ends the text
  // even when the reply fills the rest.
  const HRESULT hr = m_pCore->GetOptions(m_poemuiobj, 0, szRequest, (DWORD)cch + 2, szReply, sizeof(szReply) - 2,
                                         &cbNeeded);
  if (FAILED(hr) || szReply[0] == '\0') return FALSE;
  LPCSTR pszOption = szReply + strnlen(szReply, sizeof(szReply) - 2) + 1;
  // The size counts the terminator, so a value below 2 means an empty option, which is treated as
  // no answer.
  const DWORD cbOption = (DWORD)strnlen(pszOption, sizeof(szReply) - (pszOption - szReply) - 1) + 1;
  if (cbOption < 2) return FALSE;
  if (pcbNeeded) *pcbNeeded = cbOption;
  if (pszBuf == NULL || cbOption > cbBuf) return FALSE;
  memcpy(pszBuf, pszOption, cbOption);
  return TRUE;
}

// An unreadable feature and an option missing from the list both give 0, which for a list is its
// first option. For the other kinds the core's text is a decimal number, so "25" becomes 25.
LONG Features::readCoreValue(const KeywordInfo* pInfo) {
  CHAR szOption[CORE_REPLY_BYTES] = {};
  if (!readCoreOption(pInfo->pszKeyword, szOption, sizeof(szOption))) return 0;
  if (pInfo->bKind != ITEMKIND_LIST) return atol(szOption);
  const LONG l = pInfo->pOptions->indexOf(szOption);
  return l < 0 ? 0 : l;
}

BOOL Features::isHardDiskPresent() { return isHardDiskInstalled(m_hPrinter, m_pOemDm); }

// The data source counts only once the values are loaded; before that the answer is FALSE even if
// the source is already the defaults.
BOOL Features::isReadingDefaults() const { return m_bValuesLoaded && m_dwDataSource == PDSOURCE_DEFAULT; }

// The finishing pairs show the device position, or the mixed-size option
// that stands for it while the pair's flag is on.
LONG Features::readUiFinishing(const KeywordInfo* pInfo) {
  CHAR szOption[CORE_REPLY_BYTES] = {};
  // Without rules the read counts as failed, and the item shows index 0.
  const BOOL bRead =
      m_pRules != NULL && m_pRules->mixSize()->readUiFinishing(pInfo->pszKeyword, szOption, sizeof(szOption));
  if (!bRead || szOption[0] == '\0') {
    DBGLOG(DBG_ERROR, "Failed in getting plugin value.\n");
    return 0;
  }
  const LONG l = pInfo->pOptions->indexOf(szOption);
  return l < 0 ? 0 : l;
}

// The order of the tests matters: a finishing pair is answered by the mixed-size rule and must not
// reach the plain lookup, and numbers must leave before the option search. Failures are logged and
// give 0.
LONG Features::readPrivateValue(const KeywordInfo* pInfo) {
  LPCSTR pszKeyword = pInfo->pszKeyword;
  if (findUiPair(pszKeyword) != NULL) return readUiFinishing(pInfo);
  if (isPrivateNumber(pszKeyword)) {
    LONG lValue = 0;
    if (!m_pDmValues->getValue(pszKeyword, OEMDM_TYPE_LONG, &lValue, sizeof(lValue), FALSE)) {
      DBGLOG(DBG_ERROR, kInvalidKeyword, pszKeyword);
      return 0;
    }
    return lValue;
  }
  CHAR szOption[DMVALUE_BUFFER_BYTES] = {};
  // The flag is turned into the option keywords "True" and "False", so that it goes through the
  // same index search as a stored option and does not depend on the order of the list.
  if (strcmp(pszKeyword, kMailNotify) == 0) {
    const BOOL bOn = m_pPdValue->isMailNotifyEnabled(m_dwDataSource);
    strcpy(szOption, bOn ? "True" : "False");
  } else if (!m_pDmValues->getValue(pszKeyword, OEMDM_TYPE_ANSI, szOption, sizeof(szOption), FALSE)) {
    DBGLOG(DBG_ERROR, kInvalidKeyword, pszKeyword);
    return 0;
  }
  if (szOption[0] == '\0') {
    DBGLOG(DBG_ERROR, "Failed in getting plugin value.\n");
    return 0;
  }
  const LONG l = pInfo->pOptions->indexOf(szOption);
  return l < 0 ? 0 : l;
}

// The PIN is unscrambled under the model's capability; it is never logged.
BOOL Features::readPrinterText(LPCSTR pszKeyword, LPWSTR pszBuf, DWORD cchBuf) {
  // The printer-data getters take their buffer size in bytes, while unscramblePassword below takes
  // characters; mixing the two would misstate the buffer by a factor of two.
  const DWORD cbBuf = cchBuf * (DWORD)sizeof(WCHAR);
  if (strcmp(pszKeyword, kMailAddress) == 0) return m_pPdValue->getMailAddress(pszBuf, cbBuf, m_dwDataSource);
  if (strcmp(pszKeyword, kStoredJobUserId) == 0) {
    return m_pPdValue->getSecurePrintUserName(pszBuf, cbBuf, m_dwDataSource);
  }
  if (!hasCapability(FEATCAP_SCRAMBLE)) return m_pPdValue->getSecurePrintPin(pszBuf, cbBuf, m_dwDataSource);
  // The scrambled form gets a buffer of its own and is wiped whether or not the unscrambling
  // succeeds; only the caller's buffer receives the plain PIN, and the caller has to wipe it.
  WCHAR szStored[SCRAMBLE_WIDE_CHARS + 1] = {};
  BOOL bOk = m_pPdValue->getSecurePrintPin(szStored, sizeof(szStored), m_dwDataSource);
  if (bOk) bOk = unscramblePassword(szStored, pszBuf, cchBuf);
  wipe(szStored, sizeof(szStored));
  return bOk;
}

void Features::readTextValue(POPTITEM pItem, const KeywordInfo* pInfo) {
  if (pItem->pSel == NULL || pItem->pOptType == NULL) return;
  // For an edit row the second parameter's IconID carries the text limit. lstrcpynW counts the
  // terminator in it, so a limit of 33 copies at most 32 characters.
  const DWORD cch = (DWORD)pItem->pOptType->pOptParam[1].IconID;
  if (isPrinterDataText(pInfo->pszKeyword)) {
    WCHAR szText[FEATURE_TEXT_CHARS] = {};
    // A failed read leaves the item's present text alone. The local copy is wiped on both paths
    // because it may hold the PIN.
    if (readPrinterText(pInfo->pszKeyword, szText, FEATURE_TEXT_CHARS)) lstrcpynW(pItem->pSel, szText, (int)cch);
    wipe(szText, sizeof(szText));
    return;
  }
  WCHAR szText[DMVALUE_BUFFER_BYTES / sizeof(WCHAR)] = {};
  if (!m_pDmValues->getValue(pInfo->pszKeyword, OEMDM_TYPE_WIDE, szText, sizeof(szText), FALSE)) {
    DBGLOG(DBG_ERROR, kInvalidKeyword, pInfo->pszKeyword);
    return;
  }
  lstrcpynW(pItem->pSel, szText, (int)cch);
}

// Called when an item is built; the printer-data keywords wait for initValues.
void Features::readItemValue(POPTITEM pItem, const KeywordInfo* pInfo) {
  LPCSTR pszKeyword = pInfo->pszKeyword;
  // Push buttons and headers have no value. The pOptType test also guards the range check at the
  // end, which reads Count through it.
  if (pItem->pOptType == NULL || pInfo->bKind == ITEMKIND_PUSH || pInfo->bKind == ITEMKIND_HEADER) return;
  // This test must come before the isRealFeature one, which the keyword would pass too: the value
  // follows from the disk being installed, not from the core's option.
  if (strcmp(pszKeyword, kHardDisk) == 0) {
    pItem->Sel = isHardDiskPresent() ? 1 : 0;
  } else if (*pszKeyword == '%' || isRealFeature(pszKeyword)) {
    pItem->Sel = readCoreValue(pInfo);
  } else if (*pszKeyword == '#') {
    pItem->Sel = readPublicValue(pszKeyword);
  } else if (*pszKeyword == '$') {
    if (pInfo->bKind == ITEMKIND_EDIT) {
      // Each edit text waits for the load, including those kept in the private DEVMODE; among the
      // other kinds only "$MailNotify" waits.
      if (m_bValuesLoaded) readTextValue(pItem, pInfo);
    } else if (strcmp(pszKeyword, kMailNotify) != 0 || m_bValuesLoaded) {
      pItem->Sel = readPrivateValue(pInfo);
    }
  }
  // Keeps a list selection usable as an index into its options. Up-down values are not indexes and
  // stay as read.
  if (pInfo->bKind == ITEMKIND_LIST && (pItem->Sel < 0 || pItem->Sel >= pItem->pOptType->Count)) pItem->Sel = 0;
}

// Sends one pair to the core. A NULL pszOption means that lNumber is the value, and it is sent as
// decimal text.
void Features::writeCoreValue(LPCSTR pszKeyword, LPCSTR pszOption, LONG lNumber) {
  CHAR szNumber[16] = {};
  if (pszOption == NULL) {
    _snprintf(szNumber, sizeof(szNumber) - 1, "%ld", (long)lNumber);
    pszOption = szNumber;
  }
  CHAR szPair[SETOPTIONS_BYTES] = {};
  const size_t cchKeyword = strlen(pszKeyword), cchOption = strlen(pszOption);
  // The three extra bytes are the keyword's NUL, the option's NUL and the one closing the list:
  // "Duplex" with "None" takes 6 + 4 + 3 = 13. A pair that does not fit is dropped whole rather
  // than cut.
  if (cchKeyword + cchOption + 3 > sizeof(szPair)) return;
  memcpy(szPair, pszKeyword, cchKeyword);
  memcpy(szPair + cchKeyword + 1, pszOption, cchOption);
  DWORD dwResult = 0;
  // With the keep-conflict flag the core stores the option even if it conflicts with others,
  // instead of changing features on its own to resolve it.
  m_pCore->SetOptions(m_poemuiobj, SETOPTIONS_FLAG_KEEP_CONFLICT, szPair, (DWORD)(cchKeyword + cchOption + 3),
                      &dwResult);
}

void Features::writePrivateOption(LPCSTR pszKeyword, LPCSTR pszOption) {
  if (!m_pDmValues->setValue(pszKeyword, OEMDM_TYPE_ANSI, pszOption)) DBGLOG(DBG_ERROR, kInvalidKeyword, pszKeyword);
}

void Features::writePrivateNumber(LPCSTR pszKeyword, LONG lNumber) {
  if (!m_pDmValues->setValue(pszKeyword, OEMDM_TYPE_LONG, &lNumber)) DBGLOG(DBG_ERROR, kInvalidKeyword, pszKeyword);
}

void Features::writePrivateText(LPCSTR pszKeyword, LPCWSTR pszText) {
  if (!m_pDmValues->setValue(pszKeyword, OEMDM_TYPE_WIDE, pszText)) DBGLOG(DBG_ERROR, kInvalidKeyword, pszKeyword);
}

// The item's value to where it lives; the printer-data keywords wait for the apply.
void Features::writeItemValue(POPTITEM pItem, const KeywordInfo* pInfo) {
  LPCSTR pszKeyword = pInfo->pszKeyword;
  // Only lists have an option keyword. For the other kinds NULL is passed on, which makes
  // writeCoreValue send the number.
  LPCSTR pszOption = pInfo->bKind == ITEMKIND_LIST ? pInfo->pOptions->at(pItem->Sel) : NULL;
  if (pInfo->bKind == ITEMKIND_LIST && pszOption == NULL) return;
  if (*pszKeyword == '%' || isRealFeature(pszKeyword)) {
    writeCoreValue(pszKeyword, pszOption, pItem->Sel);
  } else if (*pszKeyword == '#') {
    writePublicValue(pszKeyword, pItem->Sel);
  } else if (*pszKeyword != '$' || strcmp(pszKeyword, kMailNotify) == 0) {
    // Keywords starting with '!' end here too, having no store.
    return;
  } else if (findUiPair(pszKeyword) != NULL) {
    // Tested before the item kinds, so that a pair goes through the mixed-size rule just as
    // readUiFinishing reads it, and not straight into the private values.
    if (m_pRules != NULL) m_pRules->mixSize()->writeUiFinishing(pszKeyword, pszOption);
  } else if (pInfo->bKind == ITEMKIND_EDIT) {
    if (!isPrinterDataText(pszKeyword)) writePrivateText(pszKeyword, pItem->pSel);
  } else if (pInfo->bKind == ITEMKIND_UPDOWN) {
    writePrivateNumber(pszKeyword, pItem->Sel);
  } else {
    writePrivateOption(pszKeyword, pszOption);
  }
}

// Selects an option by its keyword. The index must lie within the item's own count as well as in
// the keyword's list; if any check fails, neither the item nor the store changes.
BOOL Features::storeOption(LPCSTR pszKeyword, LPCSTR pszOption) {
  POPTITEM pItem = findItem(pszKeyword);
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  if (pItem == NULL || pInfo == NULL) {
    DBGLOG(DBG_ERROR, "There is not corresponding OPTITEM or KeywordInfo.");
    return FALSE;
  }
  const LONG l = pInfo->pOptions->indexOf(pszOption);
  if (l < 0 || pItem->pOptType == NULL || l >= pItem->pOptType->Count) {
    DBGLOG(DBG_ERROR, "There is not corresponding option keyword.");
    return FALSE;
  }
  pItem->Sel = l;
  // OPTIF_CHANGED has the property sheet redraw the item, and OPTIF_CHANGEONCE records that it was
  // changed at least once.
  pItem->Flags |= OPTIF_CHANGED | OPTIF_CHANGEONCE;
  writeItemValue(pItem, pInfo);
  return TRUE;
}

// The number is taken as it is: the value of an up-down, or the option index of a list. No limit
// is applied, so the caller must keep to the item's range.
BOOL Features::storeNumber(LPCSTR pszKeyword, LONG lNumber) {
  POPTITEM pItem = findItem(pszKeyword);
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  if (pItem == NULL || pInfo == NULL) {
    DBGLOG(DBG_ERROR, kNoItem);
    return FALSE;
  }
  pItem->Sel = lNumber;
  pItem->Flags |= OPTIF_CHANGED | OPTIF_CHANGEONCE;
  writeItemValue(pItem, pInfo);
  return TRUE;
}

// A text longer than the item's buffer is cut to it.
BOOL Features::storeText(LPCSTR pszKeyword, LPCWSTR pszText) {
  POPTITEM pItem = findItem(pszKeyword);
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  // The kind test is needed before the limit is read below, since only edit rows keep a text
  // length in that parameter.
  if (pItem == NULL || pInfo == NULL || pInfo->bKind != ITEMKIND_EDIT || pItem->pSel == NULL || pszText == NULL) {
    DBGLOG(DBG_ERROR, kNoItem);
    return FALSE;
  }
  // The cut text in the item is what gets written, so item and store agree. For printer-data
  // keywords only the item changes now.
  lstrcpynW(pItem->pSel, pszText, (int)pItem->pOptType->pOptParam[1].IconID);
  pItem->Flags |= OPTIF_CHANGED | OPTIF_CHANGEONCE;
  writeItemValue(pItem, pInfo);
  return TRUE;
}

// The rules read options all the time: one search, the infos being in item order.
LPCSTR Features::getOptionKeyword(LPCSTR pszKeyword) const {
  const LONG l = pszKeyword == NULL || m_pInfos == NULL ? -1 : itemIndex(pszKeyword);
  // NULL covers a missing item as well as one that is not a list, so callers have to test the
  // result before comparing it.
  if (l < 0 || m_pInfos[l].bKind != ITEMKIND_LIST) return NULL;
  return m_pInfos[l].pOptions->at(m_pItems[l].Sel);
}

// A missing item gives 0, the same as a first option or a number of zero.
LONG Features::getSelection(LPCSTR pszKeyword) const {
  const POPTITEM pItem = findItem(pszKeyword);
  return pItem == NULL ? 0 : pItem->Sel;
}

// Returns the item's own buffer, not a copy: a later storeText for the same keyword changes the
// text behind the pointer.
LPCWSTR Features::getText(LPCSTR pszKeyword) const {
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  const POPTITEM pItem = findItem(pszKeyword);
  return pItem == NULL || pInfo == NULL || pInfo->bKind != ITEMKIND_EDIT ? NULL : pItem->pSel;
}

// Reads from the saved items, while the keyword info is shared with the current ones because it
// describes the kind, not the value.
LPCWSTR Features::getSavedText(LPCSTR pszKeyword) const {
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  const POPTITEM pItem = findSavedItem(pszKeyword);
  return pItem == NULL || pInfo == NULL || pInfo->bKind != ITEMKIND_EDIT ? NULL : pItem->pSel;
}

BOOL Features::isChangeable(LPCSTR pszKeyword) const {
  return isListed(pszKeyword) && (getState(pszKeyword) & ITEMSTATE_FIXED) == 0;
}
