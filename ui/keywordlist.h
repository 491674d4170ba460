// A multi-string of keywords in a block of the private heap sized at its
// creation, so that every row and feature has room (no stored format). A
// longer list is found through a hash of its texts, grown with the list.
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
  // -1 when absent; exact, case-sensitive; the first of equal texts.
  LONG indexOf(LPCSTR pszText) const;
  // NULL outside 0..count-1.
  LPCSTR at(LONG lIndex) const;
  LONG count() const { return m_lCount; }
  BOOL isReady() const { return m_pszBuffer != NULL; }
  // The hash the list's lookups use (FNV-1a over the text's bytes).
  static DWORD hash(LPCSTR pszText);

 private:
  BOOL growOffsets();
  LONG scan(LPCSTR pszText) const;
  LONG lookUp(LPCSTR pszText) const;
  // Rebuilt for twice the texts when it runs half full; FALSE without memory.
  BOOL growSlots();
  void insertSlot(LONG lIndex);

  LPSTR m_pszBuffer;
  DWORD m_cbCapacity;
  DWORD m_cbUsed;
  LONG m_lCount;
  // Start of every text, grown with the list.
  DWORD* m_pdwOffsets;
  LONG m_lOffsetRoom;
  // Text number + 1 per slot, 0 for an empty one; NULL while the list is
  // short enough to scan.
  DWORD* m_pdwSlots;
  DWORD m_cSlots;
};
