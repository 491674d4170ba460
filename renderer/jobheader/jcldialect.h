// The job-control text of one dialect: the buffer a header or trailer is
// built in, and the primitives that append one command or attribute each.
#pragma once

#include <windows.h>

#include "common/growablebuffer.h"
#include "common/jclcontext.h"

#define JCL_OUTPUT_INITIAL_BYTES 32768
// One formatted value at most, terminator included.
#define JCL_VALUE_BYTES GROWABLE_FORMAT_BYTES
#define JCL_VALUE_CHARS GROWABLE_FORMAT_BYTES

// A header or a trailer, handed to the writer in one call.
class JclOutputBuffer : public GrowableBuffer {
 public:
  JclOutputBuffer() : GrowableBuffer(JCL_OUTPUT_INITIAL_BYTES) {}
};

// Each primitive answers whether its append succeeded; a dialect without a
// form for it writes nothing and answers TRUE. Values lose their control
// bytes so that no text can start a command of its own; in a quoted context a
// double quote becomes a single one.
class JclDialect {
 public:
  JclDialect(JclKind eKind, JclOutputBuffer* pBuffer);

  BOOL writeUel();
  BOOL writeJobMode();
  BOOL writeEnterLanguage();
  BOOL writeEndOfJob();
  BOOL writePjlSet(LPCSTR pszName, LPCSTR pszValue, BOOL bQuoted);
  BOOL writePjlSetW(LPCSTR pszName, LPCWSTR pszValue, BOOL bQuoted);
  BOOL writeAttribute(LPCSTR pszName, LPCSTR pszValue);
  BOOL writeAttributeW(LPCSTR pszName, LPCWSTR pszValue);
  // A whole attribute built elsewhere: kept byte for byte, but refused (FALSE,
  // nothing written) when it holds a control byte; "" writes nothing.
  BOOL writeRawAttribute(LPCSTR pszText);
  // The kind-2 client id command.
  BOOL writeJobClientId(LPCSTR pszId);

  JclKind kind() const { return m_eKind; }
  // Some append of this dialect failed or was refused.
  BOOL anyFailed() const { return m_bFailed != 0; }

 private:
  BOOL appendText(LPCSTR pszText);
  BOOL appendFormat(LPCSTR pszFormat, ...);
  BOOL note(BOOL bOk);

  JclKind m_eKind;
  JclOutputBuffer* m_pBuffer;
  BYTE m_bFailed;
};

// Whether any byte is 0x00-0x1F or 0x7F, within its terminator.
BOOL jclHasControlByte(LPCSTR pszText);
// The value without control bytes (quoted: '"' as '\''), cut to cbOut - 1.
void jclCleanValue(LPCSTR pszValue, BOOL bQuoted, LPSTR pszOut, DWORD cbOut);
void jclCleanValueW(LPCWSTR pszValue, BOOL bQuoted, LPWSTR pszOut, DWORD cchOut);
