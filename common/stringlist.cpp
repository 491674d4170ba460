// Multi-strings in a fixed buffer.
#include "common/stringlist.h"

#include <string.h>

// Bytes of a multi-string with its final terminator and its number of texts,
// read no further than cbLimit bytes; 0 when it does not end within them.
static DWORD measureMultiSz(LPCSTR pMultiSz, DWORD cbLimit, DWORD* pdwTexts) {
  DWORD cb = 0;
  DWORD dwTexts = 0;
  while (cb < cbLimit) {
    if (pMultiSz[cb] == '\0') {
      if (pdwTexts) *pdwTexts = dwTexts;
      return cb + 1;
    }
    while (cb < cbLimit && pMultiSz[cb] != '\0') ++cb;
    if (cb == cbLimit) return 0;
    ++cb;
    ++dwTexts;
  }
  return 0;
}

StringList::StringList() { clear(); }

StringList::StringList(LPCSTR pszMultiSz) {
  clear();
  assign(pszMultiSz);
}

StringList::StringList(const DWORD* pRecord) {
  clear();
  if (pRecord) assign((LPCSTR)(pRecord + 1));
}

StringList::StringList(const StringList& other) {
  clear();
  *this = other;
}

StringList& StringList::operator=(const StringList& other) {
  if (this != &other) {
    memcpy(m_szBuffer, other.m_szBuffer, sizeof(m_szBuffer));
    m_lCount = other.m_lCount;
    m_pszCursor = m_szBuffer + (other.m_pszCursor - other.m_szBuffer);
    m_pszEnd = m_szBuffer + (other.m_pszEnd - other.m_szBuffer);
  }
  return *this;
}

StringList::~StringList() {}

void StringList::clear() {
  memset(m_szBuffer, 0, sizeof(m_szBuffer));
  m_lCount = 0;
  m_pszCursor = m_szBuffer;
  m_pszEnd = m_szBuffer;
}

void StringList::assign(LPCSTR pszMultiSz) {
  clear();
  if (pszMultiSz && pszMultiSz[0] != '\0') append(pszMultiSz);
}

LPCSTR StringList::first() {
  m_pszCursor = m_szBuffer;
  return m_lCount > 0 ? m_szBuffer : NULL;
}

LPCSTR StringList::next() {
  if (m_pszCursor >= m_pszEnd || *m_pszCursor == '\0') return NULL;
  LPSTR pszNext = m_pszCursor + strlen(m_pszCursor) + 1;
  if (pszNext >= m_pszEnd) return NULL;
  m_pszCursor = pszNext;
  return pszNext;
}

LPCSTR StringList::at(LONG lIndex) const {
  if (lIndex < 0 || lIndex >= m_lCount) return NULL;
  LPCSTR psz = m_szBuffer;
  for (LONG l = 0; l < lIndex; ++l) psz += strlen(psz) + 1;
  return psz;
}

BOOL StringList::add(LPCSTR pszText) {
  if (pszText == NULL || pszText[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  size_t cch = strlen(pszText);
  if (used() + cch + 2 > STRINGLIST_BYTES) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(m_pszEnd, pszText, cch + 1);
  m_pszEnd += cch + 1;
  *m_pszEnd = '\0';
  ++m_lCount;
  return TRUE;
}

BOOL StringList::append(LPCSTR pszMultiSz) {
  if (pszMultiSz == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwTexts = 0;
  DWORD cb = measureMultiSz(pszMultiSz, STRINGLIST_BYTES - used(), &dwTexts);
  if (cb == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(m_pszEnd, pszMultiSz, cb);
  m_pszEnd += cb - 1;
  m_lCount += (LONG)dwTexts;
  return TRUE;
}

LPSTR StringList::locate(LPCSTR pszText) const {
  for (LPCSTR psz = m_szBuffer; psz < m_pszEnd; psz += strlen(psz) + 1) {
    if (strcmp(psz, pszText) == 0) return (LPSTR)psz;
  }
  return NULL;
}

LPCSTR StringList::find(LPCSTR pszText) const { return pszText ? locate(pszText) : NULL; }

BOOL StringList::contains(LPCSTR pszText) const { return pszText != NULL && find(pszText) != NULL; }

LONG StringList::indexOf(LPCSTR pszText) const {
  if (pszText == NULL) return -1;
  LONG lIndex = 0;
  for (LPCSTR psz = m_szBuffer; psz < m_pszEnd; psz += strlen(psz) + 1, ++lIndex) {
    if (strcmp(psz, pszText) == 0) return lIndex;
  }
  return -1;
}

LPSTR StringList::textAt(LPCSTR pszAt) const {
  if (pszAt < m_szBuffer || pszAt >= m_pszEnd) return NULL;
  for (LPCSTR psz = m_szBuffer; psz < m_pszEnd; psz += strlen(psz) + 1) {
    if (pszAt < psz + strlen(psz) + 1) return (LPSTR)psz;
  }
  return NULL;
}

void StringList::splice(LPSTR pszAt, DWORD cbOld, DWORD cbNew) {
  LPSTR pszTail = pszAt + cbOld;
  DWORD cbTail = (DWORD)(m_pszEnd - pszTail) + 1;
  memmove(pszAt + cbNew, pszTail, cbTail);
  LPSTR pszOldEnd = m_pszEnd;
  m_pszEnd = m_pszEnd - cbOld + cbNew;
  // Bytes given back stay zero, so the buffer behind the list holds no old texts.
  if (m_pszEnd < pszOldEnd) memset(m_pszEnd + 1, 0, (size_t)(pszOldEnd - m_pszEnd));
  if (m_pszCursor > pszAt) {
    m_pszCursor = m_pszCursor - cbOld + cbNew;
    if (m_pszCursor < pszAt) m_pszCursor = pszAt;
  }
  if (m_pszCursor > m_pszEnd) m_pszCursor = m_pszEnd;
}

BOOL StringList::remove(LPCSTR pszText) {
  if (pszText == NULL || pszText[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LPSTR pszAt = textAt(pszText);
  if (pszAt == NULL) pszAt = locate(pszText);
  if (pszAt == NULL) return FALSE;
  splice(pszAt, (DWORD)strlen(pszAt) + 1, 0);
  --m_lCount;
  return TRUE;
}

BOOL StringList::replace(LPCSTR pszOld, LPCSTR pszNew) {
  if (pszOld == NULL || pszNew == NULL || pszOld[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD cbNew = (DWORD)strlen(pszNew) + 1;
  // An empty text would end the list early.
  if (cbNew == 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LPSTR pszAt = textAt(pszOld);
  if (pszAt == NULL) pszAt = locate(pszOld);
  if (pszAt == NULL) return FALSE;
  DWORD cbOld = (DWORD)strlen(pszAt) + 1;
  if (cbNew > cbOld && used() - cbOld + cbNew + 1 > STRINGLIST_BYTES) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // The new text may lie in the list itself; keep a copy before moving the tail.
  CHAR szNew[STRINGLIST_BYTES];
  memcpy(szNew, pszNew, cbNew);
  splice(pszAt, cbOld, cbNew);
  memcpy(pszAt, szNew, cbNew);
  return TRUE;
}

BOOL StringList::copyTo(LPSTR pDest, DWORD* pcbSize) const {
  if (pcbSize == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD cbGiven = *pcbSize;
  DWORD cbNeeded = used() + 1;
  *pcbSize = cbNeeded;
  if (pDest == NULL || cbGiven < cbNeeded) {
    SetLastError(pDest == NULL ? ERROR_INVALID_PARAMETER : ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(pDest, m_szBuffer, cbNeeded);
  return TRUE;
}

KeyValueList::KeyValueList(LPCSTR pszMultiSz, CHAR chSeparator) : m_chSeparator(chSeparator) { assign(pszMultiSz); }

void KeyValueList::assign(LPCSTR pszMultiSz) {
  clear();
  if (pszMultiSz && pszMultiSz[0] != '\0') load(pszMultiSz);
}

BOOL KeyValueList::load(LPCSTR pszMultiSz) {
  clear();
  if (pszMultiSz == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwTexts = 0;
  DWORD cb = measureMultiSz(pszMultiSz, STRINGLIST_BYTES, &dwTexts);
  if (cb == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(m_szBuffer, pszMultiSz, cb);
  m_pszEnd = m_szBuffer + cb - 1;
  m_lCount = (LONG)(m_chSeparator != '\0' ? dwTexts * 2 : dwTexts);
  return TRUE;
}

BOOL KeyValueList::add(LPCSTR) { return FALSE; }

BOOL KeyValueList::append(LPCSTR) { return FALSE; }

LPCSTR KeyValueList::next() {
  if (m_chSeparator != '\0') return StringList::next();
  LPSTR pszSaved = m_pszCursor;
  if (StringList::next() == NULL) return NULL;
  if (StringList::next() == NULL) {
    m_pszCursor = pszSaved;
    return NULL;
  }
  return m_pszCursor;
}

LPCSTR KeyValueList::at(LONG lIndex) const {
  LONG lEntries = m_lCount / 2;
  if (lIndex >= lEntries) return NULL;
  if (lIndex < 0) lIndex = 0;
  return StringList::at(m_chSeparator != '\0' ? lIndex : lIndex * 2);
}

// The key at pszAt, followed by the separator or by the end of the text.
static BOOL keyMatchesAt(LPCSTR pszAt, LPCSTR pszKey, size_t cchKey, CHAR chSeparator) {
  return strncmp(pszAt, pszKey, cchKey) == 0 && (pszAt[cchKey] == chSeparator || pszAt[cchKey] == '\0');
}

LPCSTR KeyValueList::findKey(LPCSTR pszKey) const {
  if (pszKey == NULL) return NULL;
  size_t cchKey = strlen(pszKey);
  for (LPCSTR psz = m_szBuffer; psz < m_pszEnd; psz += strlen(psz) + 1) {
    if (m_chSeparator == '\0') {
      if (strcmp(psz, pszKey) == 0) return psz;
      continue;
    }
    if (keyMatchesAt(psz, pszKey, cchKey, m_chSeparator)) return psz;
    for (LPCSTR pszSep = strchr(psz, m_chSeparator); pszSep; pszSep = strchr(pszSep + 1, m_chSeparator)) {
      if (keyMatchesAt(pszSep + 1, pszKey, cchKey, m_chSeparator)) return pszSep + 1;
    }
  }
  return NULL;
}

BOOL KeyValueList::contains(LPCSTR pszKey) const { return pszKey != NULL && findKey(pszKey) != NULL; }

LPCSTR KeyValueList::valueOf(LPCSTR pszKey) const {
  LPCSTR pszMatch = findKey(pszKey);
  if (pszMatch == NULL) return NULL;
  size_t cchKey = strlen(pszKey);
  if (m_chSeparator != '\0') return pszMatch[cchKey] == m_chSeparator ? pszMatch + cchKey + 1 : NULL;
  LONG lIndex = 0;
  for (LPCSTR psz = m_szBuffer; psz < pszMatch; psz += strlen(psz) + 1) ++lIndex;
  if (lIndex % 2 != 0) return NULL;
  LPCSTR pszValue = pszMatch + cchKey + 1;
  // A last key without its value text has no value.
  return pszValue < m_pszEnd ? pszValue : NULL;
}

LPSTR copyMultiSz(LPSTR pDest, LPCSTR pSource, DWORD cbDest, DWORD* pdwCount) {
  if (pDest == NULL || pSource == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  DWORD dwTexts = 0;
  DWORD cb = measureMultiSz(pSource, cbDest, &dwTexts);
  if (cb == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return NULL;
  }
  memmove(pDest, pSource, cb);
  if (pdwCount) *pdwCount = dwTexts;
  return pDest + cb - 1;
}

LPCSTR findInMultiSz(LPCSTR pMultiSz, LPCSTR pszText, LONG* plIndex) {
  if (pMultiSz == NULL || pszText == NULL) return NULL;
  LONG lIndex = 0;
  for (LPCSTR psz = pMultiSz; *psz != '\0'; psz += strlen(psz) + 1, ++lIndex) {
    if (strcmp(psz, pszText) == 0) {
      if (plIndex) *plIndex = lIndex;
      return psz;
    }
  }
  return NULL;
}
