// Keyword multi-strings on the private heap.
#include "ui/keywordlist.h"

#include <string.h>

#include "common/memory.h"

KeywordList::KeywordList()
    : m_pszBuffer(NULL), m_cbCapacity(0), m_cbUsed(0), m_lCount(0), m_pdwOffsets(NULL), m_lOffsetRoom(0) {}

KeywordList::~KeywordList() {
  if (m_pszBuffer) memFree(m_pszBuffer);
  if (m_pdwOffsets) memFree(m_pdwOffsets);
}

BOOL KeywordList::reserve(DWORD cbCapacity) {
  if (m_pszBuffer != NULL || cbCapacity == 0) return FALSE;
  void* pv = NULL;
  if (!memAllocZero(&pv, cbCapacity + 1)) return FALSE;
  m_pszBuffer = static_cast<LPSTR>(pv);
  m_cbCapacity = cbCapacity;
  return TRUE;
}

BOOL KeywordList::add(LPCSTR pszText) {
  if (m_pszBuffer == NULL || pszText == NULL || *pszText == '\0') return FALSE;
  const DWORD cb = (DWORD)strlen(pszText) + 1;
  if (cb > m_cbCapacity - m_cbUsed) return FALSE;
  if (m_lCount == m_lOffsetRoom) {
    const LONG lRoom = m_lOffsetRoom ? m_lOffsetRoom * 2 : 32;
    void* pv = m_pdwOffsets;
    if (pv == NULL ? !memAlloc(NULL, &pv, lRoom * sizeof(DWORD))
                   : !memRealloc(&pv, lRoom * sizeof(DWORD), TRUE)) {
      return FALSE;
    }
    m_pdwOffsets = static_cast<DWORD*>(pv);
    m_lOffsetRoom = lRoom;
  }
  memcpy(m_pszBuffer + m_cbUsed, pszText, cb);
  m_pdwOffsets[m_lCount++] = m_cbUsed;
  m_cbUsed += cb;
  return TRUE;
}

LONG KeywordList::indexOf(LPCSTR pszText) const {
  if (pszText == NULL) return -1;
  for (LONG l = 0; l < m_lCount; ++l) {
    if (strcmp(m_pszBuffer + m_pdwOffsets[l], pszText) == 0) return l;
  }
  return -1;
}

LPCSTR KeywordList::at(LONG lIndex) const {
  if (lIndex < 0 || lIndex >= m_lCount) return NULL;
  return m_pszBuffer + m_pdwOffsets[lIndex];
}
