// Growable output buffer.
#include "common/growablebuffer.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/memory.h"

static const CHAR kDbgSource[] = "growablebuffer";
static const DWORD kMaxBytes = 0xFFFFFFFFu;

GrowableBuffer::GrowableBuffer(DWORD dwInitialCapacity)
    : m_pbData(NULL), m_dwCapacity(dwInitialCapacity), m_dwLength(0) {}

GrowableBuffer::~GrowableBuffer() {
  if (m_pbData) memFree(m_pbData);
}

BOOL GrowableBuffer::reserve(DWORD cbMore) {
  if (cbMore > kMaxBytes - m_dwLength) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  DWORD cbNeeded = m_dwLength + cbMore;
  if (m_pbData == NULL) {
    // A zero capacity could never double: it starts from what is asked.
    DWORD dwCapacity = m_dwCapacity != 0 ? m_dwCapacity : (cbNeeded != 0 ? cbNeeded : 1);
    BYTE* pb = NULL;
    if (!memAlloc(NULL, (void**)&pb, dwCapacity)) return FALSE;
    pb[0] = 0;
    m_pbData = pb;
    m_dwCapacity = dwCapacity;
  }
  DWORD dwCapacity = m_dwCapacity;
  while (dwCapacity < cbNeeded) {
    if (dwCapacity > kMaxBytes / 2) {
      DBGLOG(DBG_ERROR, "buffer cannot grow past %u bytes.\n", dwCapacity);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    dwCapacity *= 2;
  }
  if (dwCapacity != m_dwCapacity) {
    void* pv = m_pbData;
    if (!memRealloc(&pv, dwCapacity, TRUE)) return FALSE;
    m_pbData = (BYTE*)pv;
    m_dwCapacity = dwCapacity;
  }
  return TRUE;
}

BOOL GrowableBuffer::append(const void* pBytes, DWORD cbBytes) {
  if (pBytes == NULL || cbBytes == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!reserve(cbBytes)) return FALSE;
  memmove(m_pbData + m_dwLength, pBytes, cbBytes);
  m_dwLength += cbBytes;
  return TRUE;
}

void GrowableBuffer::clear() {
  m_dwLength = 0;
  if (m_pbData != NULL) m_pbData[0] = 0;
}

BOOL GrowableBuffer::appendString(LPCSTR pszText) {
  if (pszText == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  size_t cch = strlen(pszText);
  if (cch >= kMaxBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (!reserve((DWORD)cch + 1)) return FALSE;
  memmove(m_pbData + m_dwLength, pszText, cch + 1);
  m_dwLength += (DWORD)cch;
  return TRUE;
}

BOOL GrowableBuffer::appendFormat(LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  BOOL bOk = appendFormatV(pszFormat, args);
  va_end(args);
  return bOk;
}

BOOL GrowableBuffer::appendFormatV(LPCSTR pszFormat, va_list args) {
  if (pszFormat == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!reserve(GROWABLE_FORMAT_BYTES)) return FALSE;
  LPSTR pszAt = (LPSTR)m_pbData + m_dwLength;
  _vsnprintf(pszAt, GROWABLE_FORMAT_BYTES, pszFormat, args);
  pszAt[GROWABLE_FORMAT_BYTES - 1] = '\0';
  m_dwLength += (DWORD)strlen(pszAt);
  return TRUE;
}
