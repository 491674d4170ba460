// Keyword multi-strings on the private heap.
#include "ui/keywordlist.h"

#include <string.h>

#include "common/memory.h"

// Below this many texts a scan is as quick as the hash.
#define KEYWORD_SCAN_COUNT 8

DWORD KeywordList::hash(LPCSTR pszText) {
  DWORD dwHash = 2166136261u;
  // Bytes are read unsigned, so characters above 0x7F hash alike whether char is signed or not;
  // the product wraps at 32 bits.
  for (const BYTE* pb = reinterpret_cast<const BYTE*>(pszText); *pb != 0; ++pb) dwHash = (dwHash ^ *pb) * 16777619u;
  return dwHash;
}

KeywordList::KeywordList()
    : m_pszBuffer(NULL),
      m_cbCapacity(0),
      m_cbUsed(0),
      m_lCount(0),
      m_pdwOffsets(NULL),
      m_lOffsetRoom(0),
      m_pdwSlots(NULL),
      m_cSlots(0) {}

KeywordList::~KeywordList() {
  if (m_pszBuffer) memFree(m_pszBuffer);
  if (m_pdwOffsets) memFree(m_pdwOffsets);
  if (m_pdwSlots) memFree(m_pdwSlots);
}

BOOL KeywordList::reserve(DWORD cbCapacity) {
  // The block is reserved once; a second call would lose the first block and is refused.
  if (m_pszBuffer != NULL || cbCapacity == 0) return FALSE;
  void* pv = NULL;
  // The extra zero byte leaves an empty text behind the last one, which ends a multi-string even
  // when the block is full.
  if (!memAllocZero(&pv, cbCapacity + 1)) return FALSE;
  m_pszBuffer = static_cast<LPSTR>(pv);
  m_cbCapacity = cbCapacity;
  return TRUE;
}

BOOL KeywordList::growOffsets() {
  const LONG lRoom = m_lOffsetRoom ? m_lOffsetRoom * 2 : 32;
  void* pv = m_pdwOffsets;
  if (pv == NULL ? !memAlloc(NULL, &pv, lRoom * sizeof(DWORD)) : !memRealloc(&pv, lRoom * sizeof(DWORD), TRUE)) {
    return FALSE;
  }
  m_pdwOffsets = static_cast<DWORD*>(pv);
  m_lOffsetRoom = lRoom;
  return TRUE;
}

// Probes slot by slot from the hash position. The mask needs a power-of-two slot count, and the
// loop ends because the table is kept at most half full. Text 0 is stored as 1, since 0 marks an
// empty slot.
void KeywordList::insertSlot(LONG lIndex) {
  LPCSTR pszText = m_pszBuffer + m_pdwOffsets[lIndex];
  const DWORD dwMask = m_cSlots - 1;
  for (DWORD dw = hash(pszText) & dwMask;; dw = (dw + 1) & dwMask) {
    const DWORD dwHeld = m_pdwSlots[dw];
    if (dwHeld == 0) {
      m_pdwSlots[dw] = (DWORD)lIndex + 1;
      return;
    }
    if (strcmp(m_pszBuffer + m_pdwOffsets[dwHeld - 1], pszText) == 0) return;  // the first stays
  }
}

BOOL KeywordList::growSlots() {
  // Example: the eighth text builds 32 slots, and the seventeenth needs 2 * 17 = 34, so the table
  // grows to 64.
  DWORD cSlots = m_cSlots ? m_cSlots * 2 : 32;
  while (cSlots < 2 * (DWORD)(m_lCount + 1)) cSlots *= 2;
  void* pv = NULL;
  if (!memAllocZero(&pv, cSlots * (DWORD)sizeof(DWORD))) return FALSE;
  if (m_pdwSlots) memFree(m_pdwSlots);
  m_pdwSlots = static_cast<DWORD*>(pv);
  m_cSlots = cSlots;
  // A new mask moves the positions, so each text is inserted again; rising order keeps the first
  // of equal texts.
  for (LONG l = 0; l < m_lCount; ++l) insertSlot(l);
  return TRUE;
}

BOOL KeywordList::add(LPCSTR pszText) {
  if (m_pszBuffer == NULL || pszText == NULL || *pszText == '\0') return FALSE;
  const DWORD cb = (DWORD)strlen(pszText) + 1;
  // Comparing with the remaining room avoids a sum that could overflow. With capacity 10 and 6
  // used, "abc" needs 4 and fits.
  if (cb > m_cbCapacity - m_cbUsed) return FALSE;
  if (m_lCount == m_lOffsetRoom && !growOffsets()) return FALSE;
  const BOOL bHashed = m_lCount + 1 >= KEYWORD_SCAN_COUNT;
  // Both arrays grow before anything is copied, so a failure leaves the texts and their count
  // unchanged.
  if (bHashed && 2 * (DWORD)(m_lCount + 1) > m_cSlots && !growSlots()) return FALSE;
  memcpy(m_pszBuffer + m_cbUsed, pszText, cb);
  m_pdwOffsets[m_lCount] = m_cbUsed;
  m_cbUsed += cb;
  // Needs the text and its offset in place, and the count not yet raised, as it is the new text's
  // index.
  if (m_pdwSlots != NULL) insertSlot(m_lCount);
  ++m_lCount;
  return TRUE;
}

LONG KeywordList::scan(LPCSTR pszText) const {
  for (LONG l = 0; l < m_lCount; ++l) {
    if (strcmp(m_pszBuffer + m_pdwOffsets[l], pszText) == 0) return l;
  }
  return -1;
}

LONG KeywordList::lookUp(LPCSTR pszText) const {
  const DWORD dwMask = m_cSlots - 1;
  for (DWORD dw = hash(pszText) & dwMask;; dw = (dw + 1) & dwMask) {
    const DWORD dwHeld = m_pdwSlots[dw];
    // Texts are never removed, so an empty slot proves that the text is absent.
    if (dwHeld == 0) return -1;
    if (strcmp(m_pszBuffer + m_pdwOffsets[dwHeld - 1], pszText) == 0) return (LONG)dwHeld - 1;
  }
}

LONG KeywordList::indexOf(LPCSTR pszText) const {
  if (pszText == NULL) return -1;
  return m_pdwSlots != NULL ? lookUp(pszText) : scan(pszText);
}

LPCSTR KeywordList::at(LONG lIndex) const {
  if (lIndex < 0 || lIndex >= m_lCount) return NULL;
  return m_pszBuffer + m_pdwOffsets[lIndex];
}
