// Keyword prefix of the printer description.
#include "common/keywordprefix.h"

#include <ctype.h>
#include <string.h>
#include <winspool.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "common/stringlist.h"

static const CHAR kDbgSource[] = "keywordprefix";
static const CHAR kInternalPrefix[] = "QV";

#define DATAFILE_PATH_BYTES 256

BOOL isNotInternalPrefixed(LPCSTR pszKeyword) {
  return pszKeyword == NULL || strncmp(pszKeyword, kInternalPrefix, 2) != 0;
}

KeywordPrefix::KeywordPrefix() { m_chPrefix[0] = m_chPrefix[1] = '\0'; }

#ifdef KALP_KERNEL_MODE
KeywordPrefix::KeywordPrefix(HDEV hdev) {
  m_chPrefix[0] = m_chPrefix[1] = '\0';
  if (hdev == NULL) return;
  LPCWSTR pszDataFile = EngGetPrinterDataFileName(hdev);
  if (pszDataFile != NULL && pszDataFile[0] != 0) setFromDataFile(pszDataFile);
}
#else
KeywordPrefix::KeywordPrefix(HANDLE hPrinter) {
  m_chPrefix[0] = m_chPrefix[1] = '\0';
  if (hPrinter == NULL) return;
  DWORD cbNeeded = 0;
  GetPrinterDriverW(hPrinter, NULL, 2, NULL, 0, &cbNeeded);
  if (cbNeeded < sizeof(DRIVER_INFO_2W)) {
    DBGLOG(DBG_WARN, "no driver information (%d).\n", (int)GetLastError());
    return;
  }
  BYTE* pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return;
  if (GetPrinterDriverW(hPrinter, NULL, 2, pInfo, cbNeeded, &cbNeeded)) {
    const DRIVER_INFO_2W* pDriver = (const DRIVER_INFO_2W*)pInfo;
    if (pDriver->pDataFile && pDriver->pDataFile[0] != 0) setFromDataFile(pDriver->pDataFile);
  }
  memFree(pInfo);
}
#endif

BOOL KeywordPrefix::setFromDataFile(LPCWSTR pszDataFile) {
  if (pszDataFile == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CHAR szPath[DATAFILE_PATH_BYTES];
  if (wideToMulti(szPath, pszDataFile, sizeof(szPath), CP_ACP) == 0) {
    DBGLOG(DBG_WARN, "data file path does not convert.\n");
    return FALSE;
  }
  CHAR szName[DATAFILE_PATH_BYTES];
  _splitpath(szPath, NULL, NULL, szName, NULL);
  if (szName[0] == '\0' || szName[1] == '\0') {
    DBGLOG(DBG_WARN, "data file name too short for a prefix: %s\n", szName);
    return FALSE;
  }
  m_chPrefix[0] = (CHAR)toupper((unsigned char)szName[0]);
  m_chPrefix[1] = (CHAR)toupper((unsigned char)szName[1]);
  return TRUE;
}

BOOL KeywordPrefix::translates() const { return isKnown() && strncmp(m_chPrefix, kInternalPrefix, 2) != 0; }

BOOL KeywordPrefix::toPpdKeyword(LPCSTR pszKeyword, LPSTR pszDest, DWORD cbDest) const {
  if (pszKeyword == NULL || pszDest == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  size_t cb = strlen(pszKeyword) + 1;
  if (cb > cbDest) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memmove(pszDest, pszKeyword, cb);
  if (isKnown() && !isNotInternalPrefixed(pszDest)) {
    pszDest[0] = m_chPrefix[0];
    pszDest[1] = m_chPrefix[1];
  }
  return TRUE;
}

// The length of a list with its closing terminator, 0 when it does not end within cbList.
static DWORD keywordListLength(LPCSTR pmszList, DWORD cbList) {
  DWORD dwAt = 0;
  while (dwAt < cbList) {
    if (pmszList[dwAt] == '\0') return dwAt + 1;
    const void* pEnd = memchr(pmszList + dwAt, '\0', cbList - dwAt);
    if (pEnd == NULL) return 0;
    dwAt = (DWORD)((LPCSTR)pEnd - pmszList) + 1;
  }
  return 0;
}

BOOL KeywordPrefix::toPpdKeywordList(LPCSTR pmszList, DWORD cbList, LPSTR pszDest, DWORD cbDest,
                                     DWORD* pcbOut) const {
  if (pmszList == NULL || pszDest == NULL || cbDest == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD cbLength = keywordListLength(pmszList, cbList);
  if (cbLength == 0) {
    DBGLOG(DBG_WARN, "keyword list not ended within %u bytes.\n", (unsigned)cbList);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  StringList list;
  if (!list.append(pmszList)) {
    DBGLOG(DBG_WARN, "keyword list longer than %d bytes.\n", STRINGLIST_BYTES);
    return FALSE;
  }
  if (cbLength > cbDest) {
    DBGLOG(DBG_WARN, "keyword list longer than %u bytes.\n", (unsigned)cbDest);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  LPSTR pszOut = pszDest;
  for (LPCSTR psz = list.first(); psz; psz = list.next()) {
    DWORD cb = (DWORD)strlen(psz) + 1;
    toPpdKeyword(psz, pszOut, cb);
    pszOut += cb;
  }
  *pszOut = '\0';
  if (pcbOut != NULL) *pcbOut = cbLength;
  return TRUE;
}

int KeywordPrefix::toInternalKeyword(LPSTR pszKeyword) const {
  if (pszKeyword == NULL || !isKnown()) return 1;
  int iCompare = strncmp(pszKeyword, m_chPrefix, 2);
  if (iCompare == 0) {
    pszKeyword[0] = kInternalPrefix[0];
    pszKeyword[1] = kInternalPrefix[1];
  }
  return iCompare;
}

void KeywordPrefix::toInternalKeywordList(LPSTR pmszList, DWORD cbList) const {
  if (pmszList == NULL) return;
  DWORD dwAt = 0;
  while (dwAt < cbList && pmszList[dwAt] != '\0') {
    LPSTR pEnd = (LPSTR)memchr(pmszList + dwAt, '\0', cbList - dwAt);
    // A text cut by the buffer's end is not a whole keyword.
    if (pEnd == NULL) return;
    toInternalKeyword(pmszList + dwAt);
    dwAt = (DWORD)(pEnd - pmszList) + 1;
  }
}

BOOL KeywordPrefix::keywordOut(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf, LPCSTR* ppszSent) const {
  *ppszSent = pszKeyword;
  if (!translates() || pszKeyword == NULL) return TRUE;
  if (!toPpdKeyword(pszKeyword, pszBuf, cbBuf)) {
    DBGLOG(DBG_WARN, "keyword longer than %u bytes.\n", (unsigned)cbBuf);
    return FALSE;
  }
  *ppszSent = pszBuf;
  return TRUE;
}

BOOL KeywordPrefix::listOut(LPCSTR pmszList, DWORD cbIn, LPSTR pszBuf, DWORD cbBuf, LPCSTR* ppmszSent,
                            DWORD* pcbSent) const {
  *ppmszSent = pmszList;
  if (pcbSent != NULL) *pcbSent = cbIn;
  if (!translates() || pmszList == NULL) return TRUE;
  if (!toPpdKeywordList(pmszList, cbIn, pszBuf, cbBuf, pcbSent)) return FALSE;
  *ppmszSent = pszBuf;
  return TRUE;
}

void KeywordPrefix::listBack(HRESULT hr, LPSTR pmszList, DWORD cbList) const {
  if (FAILED(hr) || !translates()) return;
  toInternalKeywordList(pmszList, cbList);
}
