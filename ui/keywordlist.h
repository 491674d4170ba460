// A multi-string of keywords in a block of the private heap sized at its
// creation, so that every row and feature has room (no stored format).
#pragma once

#include <windows.h>

class KeywordList {
 public:
  KeywordList();
  ~KeywordList();
  KeywordList(const KeywordList&) = delete;
  KeywordList& operator=(const KeywordList&) = delete;

  // Room for cbCapacity bytes of texts with their terminators; FALSE without memory.
  BOOL reserve(DWORD cbCapacity);
  // FALSE for NULL, an empty text, or a text that does not fit (the caller logs).
  BOOL add(LPCSTR pszText);
  BOOL contains(LPCSTR pszText) const { return indexOf(pszText) >= 0; }
  // -1 when absent; exact, case-sensitive.
  LONG indexOf(LPCSTR pszText) const;
  // NULL outside 0..count-1.
  LPCSTR at(LONG lIndex) const;
  LONG count() const { return m_lCount; }
  BOOL isReady() const { return m_pszBuffer != NULL; }

 private:
  LPSTR m_pszBuffer;
  DWORD m_cbCapacity;
  DWORD m_cbUsed;
  LONG m_lCount;
  // Start of every text, grown with the list.
  DWORD* m_pdwOffsets;
  LONG m_lOffsetRoom;
};
