// The dialect primitives of the job-control text.
#include "renderer/jobheader/jcldialect.h"

#include <stdarg.h>
#include <string.h>

// Every table below has this many entries and is indexed by m_eKind without a further check, so a
// new kind needs an entry in each of them.
#define JCL_KIND_COUNT 4

// Per kind 0..3; NULL: the kind has no form.
static const LPCSTR kUel[JCL_KIND_COUNT] = {NULL, "\x1b%-12345X", "\x1b%-12345X", "\x1b%-12345X"};
static const LPCSTR kJobMode[JCL_KIND_COUNT] = {NULL, "@JOMO=PRINTER\r\n", "@PJL SET JOBMODE=PRINTER\r\n",
                                               "@PJL JOB MODE=PRINTER\r\n"};
static const CHAR kEnterPostScript[] = "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
static const LPCSTR kEnterLanguage[JCL_KIND_COUNT] = {NULL, "@PL>PostScript\r\n", kEnterPostScript,
                                                     kEnterPostScript};
static const CHAR kPjlEndOfJob[] = "@PJL EOJ\r\n";
static const LPCSTR kEndOfJob[JCL_KIND_COUNT] = {NULL, "@EOJO\r\n", kPjlEndOfJob, kPjlEndOfJob};

static const CHAR kFmtPjlSet[] = "@PJL SET %s=%s\r\n";
static const CHAR kFmtPjlSetQuoted[] = "@PJL SET %s=\"%s\"\r\n";
// %S takes the wide value inside a narrow format, so only the W writers may use these formats.
static const CHAR kFmtPjlSetW[] = "@PJL SET %s=%S\r\n";
static const CHAR kFmtPjlSetQuotedW[] = "@PJL SET %s=\"%S\"\r\n";
// Name A with value b becomes @A=b for kind 1 and @PJL SET JOBATTR="@A=b" for kind 3. Kind 2 has
// no attribute form, so the writers skip it and report success.
static const LPCSTR kFmtAttribute[JCL_KIND_COUNT] = {NULL, "@%s=%s\r\n", NULL, "@PJL SET JOBATTR=\"@%s=%s\"\r\n"};
static const LPCSTR kFmtAttributeW[JCL_KIND_COUNT] = {NULL, "@%s=%S\r\n", NULL, "@PJL SET JOBATTR=\"@%s=%S\"\r\n"};
// No '@' or '=' is added here, so the text must already carry its own.
static const LPCSTR kFmtRawAttribute[JCL_KIND_COUNT] = {NULL, "%s\r\n", NULL, "@PJL SET JOBATTR=\"%s\"\r\n"};
static const CHAR kFmtJobClientId[] = "@PJL JOBINFO JOBCLIENTID=%s\r\n";

// Kind 3 wraps every attribute in a quoted command.
#define ATTRIBUTE_QUOTED(kind) ((kind) == JCL_KIND_PJL_JOBATTR)
#define IS_PJL(kind) ((kind) == JCL_KIND_PJL || (kind) == JCL_KIND_PJL_JOBATTR)

// Values from 0x80 up pass, which keeps non-ASCII text intact.
static BOOL isControlByte(unsigned int uValue) { return uValue < 0x20 || uValue == 0x7F; }

BOOL jclHasControlByte(LPCSTR pszText) {
  if (pszText == NULL) return FALSE;
  for (const BYTE* pb = (const BYTE*)pszText; *pb != 0; ++pb) {
    if (isControlByte(*pb)) return TRUE;
  }
  return FALSE;
}

void jclCleanValue(LPCSTR pszValue, BOOL bQuoted, LPSTR pszOut, DWORD cbOut) {
  if (pszOut == NULL || cbOut == 0) return;
  DWORD cbAt = 0;
  // The +1 keeps room for the terminator. Dropped bytes take no room: with cbOut 4, "a", a tab and
  // "bcd" give "abc", and the loop stops at cbAt 3.
  for (const BYTE* pb = (const BYTE*)(pszValue != NULL ? pszValue : ""); *pb != 0 && cbAt + 1 < cbOut; ++pb) {
    if (isControlByte(*pb)) continue;
    // A double quote inside a quoted value would close it early. The swap is one byte for one, so
    // the length is unchanged.
    pszOut[cbAt++] = (bQuoted && *pb == '"') ? '\'' : (CHAR)*pb;
  }
  pszOut[cbAt] = '\0';
}

void jclCleanValueW(LPCWSTR pszValue, BOOL bQuoted, LPWSTR pszOut, DWORD cchOut) {
  if (pszOut == NULL || cchOut == 0) return;
  DWORD cchAt = 0;
  // The limit counts WCHARs, not bytes, so callers pass JCL_VALUE_CHARS and not sizeof.
  for (LPCWSTR pch = pszValue != NULL ? pszValue : u""; *pch != 0 && cchAt + 1 < cchOut; ++pch) {
    if (isControlByte(*pch)) continue;
    pszOut[cchAt++] = (bQuoted && *pch == u'"') ? u'\'' : *pch;
  }
  pszOut[cchAt] = 0;
}

// The DWORD cast turns a negative kind into a large number, so one comparison catches both ends
// and the table index stays within 0..3.
JclDialect::JclDialect(JclKind eKind, JclOutputBuffer* pBuffer)
    : m_eKind((DWORD)eKind < JCL_KIND_COUNT ? eKind : JCL_KIND_NONE), m_pBuffer(pBuffer), m_bFailed(0) {}

// The flag is set but not cleared again, so an early failure still shows in anyFailed after later
// appends succeed.
BOOL JclDialect::note(BOOL bOk) {
  if (!bOk) m_bFailed = 1;
  return bOk;
}

BOOL JclDialect::appendText(LPCSTR pszText) {
  // NULL is how the tables mark a kind without a form. It counts as success even when there is no
  // buffer.
  if (pszText == NULL) return TRUE;
  return note(m_pBuffer != NULL && m_pBuffer->appendString(pszText));
}

BOOL JclDialect::appendFormat(LPCSTR pszFormat, ...) {
  if (pszFormat == NULL) return TRUE;
  if (m_pBuffer == NULL) return note(FALSE);
  va_list args;
  va_start(args, pszFormat);
  BOOL bOk = m_pBuffer->appendFormatV(pszFormat, args);
  va_end(args);
  return note(bOk);
}

BOOL JclDialect::writeUel() { return appendText(kUel[m_eKind]); }

BOOL JclDialect::writeJobMode() { return appendText(kJobMode[m_eKind]); }

BOOL JclDialect::writeEnterLanguage() { return appendText(kEnterLanguage[m_eKind]); }

BOOL JclDialect::writeEndOfJob() { return appendText(kEndOfJob[m_eKind]); }

BOOL JclDialect::writePjlSet(LPCSTR pszName, LPCSTR pszValue, BOOL bQuoted) {
  // Kind 3 also takes plain SET commands; the JOBATTR wrapping applies to attributes only.
  if (!IS_PJL(m_eKind)) return TRUE;
  CHAR szValue[JCL_VALUE_BYTES];
  // Only the value is cleaned and cut to the buffer. pszName goes into the command as it is, so
  // callers must pass a well-formed name.
  jclCleanValue(pszValue, bQuoted, szValue, sizeof(szValue));
  return appendFormat(bQuoted ? kFmtPjlSetQuoted : kFmtPjlSet, pszName, szValue);
}

BOOL JclDialect::writePjlSetW(LPCSTR pszName, LPCWSTR pszValue, BOOL bQuoted) {
  if (!IS_PJL(m_eKind)) return TRUE;
  WCHAR szValue[JCL_VALUE_CHARS];
  jclCleanValueW(pszValue, bQuoted, szValue, JCL_VALUE_CHARS);
  return appendFormat(bQuoted ? kFmtPjlSetQuotedW : kFmtPjlSetW, pszName, szValue);
}

BOOL JclDialect::writeAttribute(LPCSTR pszName, LPCSTR pszValue) {
  if (kFmtAttribute[m_eKind] == NULL) return TRUE;
  CHAR szValue[JCL_VALUE_BYTES];
  // Kind 1 puts no quotes around the value, so double quotes in it are kept there and replaced
  // only for kind 3.
  jclCleanValue(pszValue, ATTRIBUTE_QUOTED(m_eKind), szValue, sizeof(szValue));
  return appendFormat(kFmtAttribute[m_eKind], pszName, szValue);
}

BOOL JclDialect::writeAttributeW(LPCSTR pszName, LPCWSTR pszValue) {
  if (kFmtAttributeW[m_eKind] == NULL) return TRUE;
  WCHAR szValue[JCL_VALUE_CHARS];
  jclCleanValueW(pszValue, ATTRIBUTE_QUOTED(m_eKind), szValue, JCL_VALUE_CHARS);
  return appendFormat(kFmtAttributeW[m_eKind], pszName, szValue);
}

BOOL JclDialect::writeRawAttribute(LPCSTR pszText) {
  // This comes before the control byte test, so a kind without a form answers TRUE whatever the
  // text holds.
  if (kFmtRawAttribute[m_eKind] == NULL || pszText == NULL || pszText[0] == '\0') return TRUE;
  // A control byte would end the attribute and start a command of its own.
  if (jclHasControlByte(pszText)) return FALSE;
  return appendFormat(kFmtRawAttribute[m_eKind], pszText);
}

BOOL JclDialect::writeJobClientId(LPCSTR pszId) {
  // Kind 3 is left out although it is PJL too, so IS_PJL would be the wrong test here.
  if (m_eKind != JCL_KIND_PJL) return TRUE;
  CHAR szValue[JCL_VALUE_BYTES];
  jclCleanValue(pszId, FALSE, szValue, sizeof(szValue));
  return appendFormat(kFmtJobClientId, szValue);
}
