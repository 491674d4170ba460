// Open addressing over the rows' keywords, each bucket heading a chain of rows.
#include "ui/keywordrowindex.h"

// Ends a chain. Indexed rows stay below KEYWORD_INDEX_ROWS (128), so 0xFFFF can't be mistaken for
// a row.
#define NO_NEXT 0xFFFF

static BOOL sameBytes(LPCSTR pszA, LPCSTR pszB) {
  while (*pszA != '\0' && *pszA == *pszB) ++pszA, ++pszB;
  return *pszA == *pszB;
}

KeywordRowIndex::KeywordRowIndex(DWORD cRows, RowKeyword pfnKeyword)
    : m_pfnKeyword(pfnKeyword), m_cRows(cRows), m_fIndexed(cRows <= KEYWORD_INDEX_ROWS), m_awBucket(), m_awNext() {
  if (!m_fIndexed) return;
  // The last row so far of each bucket's keyword, so chains keep table order.
  DWORD adwLast[KEYWORD_INDEX_BUCKETS];
  for (DWORD i = 0; i < m_cRows; ++i) m_awNext[i] = NO_NEXT;
  // Rows go in ascending, because insert hangs each one behind the last of its keyword. If rows 0
  // and 3 share a keyword, its bucket holds 1, m_awNext[0] is 3 and m_awNext[3] stays NO_NEXT.
  for (DWORD i = 0; i < m_cRows; ++i) {
    if (m_pfnKeyword(i) != NULL) insert(i, adwLast);
  }
}

DWORD KeywordRowIndex::hashOf(LPCSTR pszKeyword) {
  DWORD dwHash = 2166136261u;
  // FNV-1a; the BYTE cast keeps characters above 0x7F from being sign-extended into the upper
  // bits.
  for (; *pszKeyword != '\0'; ++pszKeyword) dwHash = (dwHash ^ (BYTE)*pszKeyword) * 16777619u;
  return dwHash;
}

BOOL KeywordRowIndex::sameKeyword(DWORD dwRow, LPCSTR pszKeyword) const {
  LPCSTR pszRow = m_pfnKeyword(dwRow);
  return pszRow != NULL && sameBytes(pszRow, pszKeyword);
}

void KeywordRowIndex::insert(DWORD dwRow, DWORD* pdwLast) {
  LPCSTR pszKeyword = m_pfnKeyword(dwRow);
  // Linear probing ends because at most 128 rows share 256 buckets, so an empty one is left. The
  // same holds for the loop in first, which must probe in the same order.
  for (DWORD b = hashOf(pszKeyword);; ++b) {
    WORD& wBucket = m_awBucket[b % KEYWORD_INDEX_BUCKETS];
    if (wBucket == 0) {
      wBucket = (WORD)(dwRow + 1);
      // pdwLast starts uninitialised; an entry is written here, when its bucket is claimed, before
      // any later row reads it.
      pdwLast[b % KEYWORD_INDEX_BUCKETS] = dwRow;
      return;
    }
    if (sameKeyword(wBucket - 1u, pszKeyword)) {
      m_awNext[pdwLast[b % KEYWORD_INDEX_BUCKETS]] = (WORD)dwRow;
      pdwLast[b % KEYWORD_INDEX_BUCKETS] = dwRow;
      return;
    }
  }
}

DWORD KeywordRowIndex::scanFrom(DWORD dwRow, LPCSTR pszKeyword) const {
  for (; dwRow < m_cRows; ++dwRow) {
    if (sameKeyword(dwRow, pszKeyword)) return dwRow;
  }
  return KEYWORD_NO_ROW;
}

DWORD KeywordRowIndex::first(LPCSTR pszKeyword) const {
  if (pszKeyword == NULL) return KEYWORD_NO_ROW;
  if (!m_fIndexed) return scanFrom(0, pszKeyword);
  for (DWORD b = hashOf(pszKeyword);; ++b) {
    const WORD wBucket = m_awBucket[b % KEYWORD_INDEX_BUCKETS];
    if (wBucket == 0) return KEYWORD_NO_ROW;
    if (sameKeyword(wBucket - 1u, pszKeyword)) return wBucket - 1u;
  }
}

DWORD KeywordRowIndex::next(DWORD dwRow) const {
  if (dwRow >= m_cRows) return KEYWORD_NO_ROW;
  if (!m_fIndexed) return scanFrom(dwRow + 1, m_pfnKeyword(dwRow));
  return m_awNext[dwRow] == NO_NEXT ? KEYWORD_NO_ROW : m_awNext[dwRow];
}
