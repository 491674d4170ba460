// Features: the default value of any keyword.
#include <stdlib.h>
#include <string.h>

#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "ui/features.h"
#include "ui/featuretable.h"
#include "ui/keywordlist.h"

static const CHAR kDbgSource[] = "featuredefaults";
static const CHAR kDefaultOption[] = "DefaultOption";
#define DEFAULT_OPTION_BYTES 64

// Copies the whole text or nothing: a text that does not fit leaves the buffer as it was. The
// terminator counts, so "None" needs 5 bytes.
static BOOL copyAnsi(LPSTR pszBuf, DWORD cbBuf, LPCSTR pszText) {
  const DWORD cb = (DWORD)strlen(pszText) + 1;
  if (pszBuf == NULL || cb > cbBuf) return FALSE;
  memcpy(pszBuf, pszText, cb);
  return TRUE;
}

// In expert mode "None" of the RGB correction is hidden: its default is "Perceptual".
void Features::applyExpertRule(LPSTR pszBuf, DWORD cbBuf) {
  LPCSTR pszMode = getOptionKeyword("$GraphicsMode");
  if (strcmp(pszBuf, "None") == 0 && pszMode != NULL && strcmp(pszMode, "Expert") == 0) {
    copyAnsi(pszBuf, cbBuf, "Perceptual");
  }
}

// The part is reset to its defaults for the read and put back after it.
BOOL Features::readPrivateDefault(LPCSTR pszKeyword, LPSTR pszOption, DWORD cbOption, LONG* plNumber,
                                  LPWSTR pszText, DWORD cbText) {
  const POPTITEM pItem = findItem(pszKeyword);
  const KeywordInfo* pInfo = findKeywordInfo(pszKeyword);
  // Nothing has been changed up to here, so this return has nothing to put back.
  if (pItem == NULL || pInfo == NULL || m_pOemDm == NULL) return FALSE;
  OemDevmode saved;
  // From this copy to the memcpy that restores it there must be no return, or the user's settings
  // would stay at their defaults.
  memcpy(&saved, m_pOemDm, sizeof(saved));
  initOemDevmode(m_pOemDm);
  LPCSTR pszDocName = m_pHolder ? m_pHolder->getSpecifyDocNameDefault() : NULL;
  // Set after the reset, which would otherwise overwrite the holder's document name.
  if (pszDocName != NULL) m_pDmValues->setValue("$SpecifyDocName", OEMDM_TYPE_ANSI, pszDocName);
  const DWORD dwSource = m_dwDataSource;
  // The read helpers take no source argument, so the member is switched for the read and put back
  // below.
  m_dwDataSource = PDSOURCE_DEFAULT;
  BOOL bOk = TRUE;
  if (pInfo->bKind == ITEMKIND_EDIT) {
    WCHAR szText[FEATURE_TEXT_CHARS] = {};
    // The copy shares the item's other pointers; with pSel redirected, the default text lands in
    // szText and the text shown in the item is left alone.
    OPTITEM scratch = *pItem;
    scratch.pSel = szText;
    readTextValue(&scratch, pInfo);
    // cbText counts bytes while lstrcpynW counts characters with the terminator: 64 bytes take at
    // most 31 characters and the terminator. A longer text is cut, not refused.
    bOk = pszText != NULL && cbText >= sizeof(WCHAR) && lstrcpynW(pszText, szText, (int)(cbText / sizeof(WCHAR)));
    wipe(szText, sizeof(szText));
  } else {
    const LONG lValue = readPrivateValue(pInfo);
    if (plNumber != NULL) *plNumber = lValue;
    // Just list items have option keywords; asking for an option of another kind ends in FALSE,
    // while its number is still delivered.
    LPCSTR psz = pInfo->bKind == ITEMKIND_LIST ? pInfo->pOptions->at(lValue) : NULL;
    if (pszOption != NULL) bOk = psz != NULL && copyAnsi(pszOption, cbOption, psz);
  }
  m_dwDataSource = dwSource;
  memcpy(m_pOemDm, &saved, sizeof(saved));
  return bOk;
}

BOOL Features::getDefaultOption(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf) {
  if (pszKeyword == NULL || *pszKeyword == '!' || pszBuf == NULL) return FALSE;
  // The first character picks the source: '$' is read from the private devmode, other keywords
  // from the table of core defaults and, without a row there, from the core driver.
  if (*pszKeyword == '$') return readPrivateDefault(pszKeyword, pszBuf, cbBuf, NULL, NULL, 0);
  const CoreFeatureDefault* pRow = findCoreDefault(pszKeyword);
  if (pRow != NULL) {
    // A row without an option is an answer in itself: the call fails and the core is not asked.
    if (pRow->pszOption == NULL || !copyAnsi(pszBuf, cbBuf, pRow->pszOption)) return FALSE;
  } else if (!isRealFeature(pszKeyword)) {
    return FALSE;
  } else {
    // The core is told of 64 bytes, so the zeroed 65th ends the text even when all 64 are filled.
    CHAR szDefault[DEFAULT_OPTION_BYTES + 1] = {};
    DWORD dwType = 0, cbNeeded = 0;
    if (FAILED(m_pCore->GetFeatureAttribute(m_poemuiobj, 0, pszKeyword, kDefaultOption, &dwType,
                                            reinterpret_cast<PBYTE>(szDefault), DEFAULT_OPTION_BYTES, &cbNeeded)) ||
        !copyAnsi(pszBuf, cbBuf, szDefault)) {
      return FALSE;
    }
  }
  if (strcmp(pszKeyword, "QVRGBCorrection") == 0) applyExpertRule(pszBuf, cbBuf);
  return TRUE;
}

BOOL Features::getDefaultNumber(LPCSTR pszKeyword, LONG* plNumber) {
  if (pszKeyword == NULL || *pszKeyword == '!' || plNumber == NULL) return FALSE;
  if (*pszKeyword == '$') return readPrivateDefault(pszKeyword, NULL, 0, plNumber, NULL, 0);
  if (*pszKeyword == '%' || *pszKeyword == '#') {
    const CoreFeatureDefault* pRow = findCoreDefault(pszKeyword);
    if (pRow != NULL) *plNumber = pRow->lNumber;
    return TRUE;
  }
  CHAR szDefault[DEFAULT_OPTION_BYTES + 1] = {};
  DWORD dwType = 0, cbNeeded = 0;
  // The core delivers the default as text, which atol converts below; a text that does not begin
  // with a number becomes 0.
  if (FAILED(m_pCore->GetFeatureAttribute(m_poemuiobj, 0, pszKeyword, kDefaultOption, &dwType,
                                          reinterpret_cast<PBYTE>(szDefault), DEFAULT_OPTION_BYTES, &cbNeeded))) {
    return FALSE;
  }
  *plNumber = atol(szDefault);
  return TRUE;
}

BOOL Features::getDefaultText(LPCSTR pszKeyword, LPWSTR pszBuf, DWORD cbBuf) {
  if (isRealFeature(pszKeyword)) return TRUE;
  if (pszKeyword == NULL || *pszKeyword != '$') return FALSE;
  return readPrivateDefault(pszKeyword, NULL, 0, NULL, pszBuf, cbBuf);
}
