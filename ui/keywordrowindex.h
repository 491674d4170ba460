// A rule table's rows by keyword, built once: the rows of one keyword in the
// table's own order, found without comparing every row.
#pragma once

#include <windows.h>

#define KEYWORD_INDEX_BUCKETS 256
#define KEYWORD_INDEX_ROWS 128
#define KEYWORD_NO_ROW 0xFFFFFFFF

class KeywordRowIndex {
 public:
  // The keyword of a row; NULL leaves the row out of the index.
  typedef LPCSTR (*RowKeyword)(DWORD dwRow);

  KeywordRowIndex(DWORD cRows, RowKeyword pfnKeyword);

  // The keyword's first row, or KEYWORD_NO_ROW.
  DWORD first(LPCSTR pszKeyword) const;
  // The keyword's next row after dwRow, or KEYWORD_NO_ROW.
  DWORD next(DWORD dwRow) const;

 private:
  static DWORD hashOf(LPCSTR pszKeyword);
  BOOL sameKeyword(DWORD dwRow, LPCSTR pszKeyword) const;
  void insert(DWORD dwRow, DWORD* pdwLast);
  DWORD scanFrom(DWORD dwRow, LPCSTR pszKeyword) const;

  RowKeyword m_pfnKeyword;
  DWORD m_cRows;
  // A table too large for the index is scanned row by row.
  BOOL m_fIndexed;
  // First row + 1 of each keyword; 0 is an empty bucket.
  WORD m_awBucket[KEYWORD_INDEX_BUCKETS];
  WORD m_awNext[KEYWORD_INDEX_ROWS];
};
