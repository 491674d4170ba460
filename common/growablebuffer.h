// A byte buffer on the private heap that grows by doubling; text appends keep
// the content NUL-terminated.
#pragma once

#include <stdarg.h>
#include <windows.h>

// Room that appendFormat takes for one formatted text, terminator included.
#define GROWABLE_FORMAT_BYTES 1024

class GrowableBuffer {
 public:
  // Nothing is allocated before the first append.
  explicit GrowableBuffer(DWORD dwInitialCapacity);
  virtual ~GrowableBuffer();
  GrowableBuffer(const GrowableBuffer&) = delete;
  GrowableBuffer& operator=(const GrowableBuffer&) = delete;

  // Room for cbMore bytes behind the content; FALSE leaves the buffer as it was.
  BOOL reserve(DWORD cbMore);
  BOOL append(const void* pBytes, DWORD cbBytes);
  BOOL appendString(LPCSTR pszText);
  // At most GROWABLE_FORMAT_BYTES - 1 characters; longer output is cut.
  BOOL appendFormat(LPCSTR pszFormat, ...);
  BOOL appendFormatV(LPCSTR pszFormat, va_list args);
  // Length 0; the data and its capacity stay for the next appends.
  void clear();

  BYTE* data() const { return m_pbData; }
  DWORD length() const { return m_dwLength; }
  DWORD capacity() const { return m_dwCapacity; }

 private:
  BYTE* m_pbData;
  DWORD m_dwCapacity;
  DWORD m_dwLength;
};
