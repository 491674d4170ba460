// DEVMODE values by keyword: type conversions, the owned default record and
// the pre-configuration's enforced values.
#include "common/dmvalue.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/dmnames.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "common/preconfig.h"

// Reads and writes single settings of a private DEVMODE record by keyword, in whichever value type
// the caller asks for. getValue picks the source (a pre-configuration text, the owned default
// record or the bound record) and passes what it found through convertValue; setValue goes the
// other way, converting to the field's own type before storing. convertValue dispatches on the
// wanted type: numbers go through SourceNumber, while texts are cut to the buffer. The default
// record is built on first need, kept for the object's life and also bound when no record is
// given.
static const CHAR kDbgSource[] = "dmvalue";

static const CHAR kMsgUnsupportedType[] = "Unsupported dmTypeOut(%d).\n";
static const CHAR kTextTrue[] = "True";
static const CHAR kTextFalse[] = "False";
static const CHAR kFormatUnsigned[] = "%u";
static const CHAR kFormatSigned[] = "%d";

// A number as the conversion table reads it: zero-extended and sign-extended.
struct SourceNumber {
  // A byte of 0xFD gives 253 here and -3 in lSigned. toByte, toWord and toDword take this member,
  // toShort and toLong the signed one.
  DWORD dwZero;
  LONG lSigned;
};

// OEMDM_TYPE_RAW lies outside the range, so convertValue refuses raw values as a source.
static BOOL isSourceType(DWORD dwType) { return dwType >= OEMDM_TYPE_BOOL && dwType <= OEMDM_TYPE_WIDE; }

// The leading decimal number of a text (optional sign, digits); 0 when there is none.
template <typename CharT>
static DWORD leadingDecimal(const CharT* pText) {
  BOOL bNegative = FALSE;
  if (*pText == '-' || *pText == '+') bNegative = (*pText++ == '-');
  DWORD dwValue = 0;
  for (; *pText >= '0' && *pText <= '9'; ++pText) dwValue = dwValue * 10 + (DWORD)(*pText - '0');
  return bNegative ? 0u - dwValue : dwValue;
}

// Words and double words are copied out byte by byte, so pValue needs no alignment. FALSE comes
// back for a type outside the table, which convertValue has already ruled out.
static BOOL sourceNumber(DWORD dwTypeIn, const void* pValue, SourceNumber* pNumber) {
  const BYTE* pb = (const BYTE*)pValue;
  switch (dwTypeIn) {
    case OEMDM_TYPE_BYTE:
    case OEMDM_TYPE_CHAR:
      pNumber->dwZero = pb[0];
      pNumber->lSigned = (signed char)pb[0];
      return TRUE;
    case OEMDM_TYPE_WORD:
    case OEMDM_TYPE_SHORT: {
      WORD w;
      memcpy(&w, pb, sizeof(w));
      pNumber->dwZero = w;
      pNumber->lSigned = (SHORT)w;
      return TRUE;
    }
    case OEMDM_TYPE_BOOL: {
      DWORD dw;
      memcpy(&dw, pb, sizeof(dw));
      // Any set bit counts as 1, so a flag delivered as its mask, say 0x400, still gives 1.
      pNumber->dwZero = dw != 0 ? 1 : 0;
      pNumber->lSigned = (LONG)pNumber->dwZero;
      return TRUE;
    }
    case OEMDM_TYPE_DWORD:
    case OEMDM_TYPE_LONG: {
      DWORD dw;
      memcpy(&dw, pb, sizeof(dw));
      pNumber->dwZero = dw;
      pNumber->lSigned = (LONG)dw;
      return TRUE;
    }
    case OEMDM_TYPE_ANSI:
      pNumber->dwZero = leadingDecimal((const CHAR*)pValue);
      pNumber->lSigned = (LONG)pNumber->dwZero;
      return TRUE;
    case OEMDM_TYPE_WIDE:
      pNumber->dwZero = leadingDecimal((const WCHAR*)pValue);
      pNumber->lSigned = (LONG)pNumber->dwZero;
      return TRUE;
    default:
      return FALSE;
  }
}

// Writes exactly cbNumber bytes; a larger buffer keeps its remaining bytes as they were.
static BOOL storeNumber(void* pBuf, DWORD cbBuf, const void* pNumber, DWORD cbNumber) {
  if (cbBuf < cbNumber) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(pBuf, pNumber, cbNumber);
  return TRUE;
}

// Copies whole characters that fit before the buffer's last byte, then terminates.
static BOOL storeAnsiCut(void* pBuf, DWORD cbBuf, LPCSTR pszText) {
  if (cbBuf == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  DWORD cb = 0;
  while (pszText[cb] != '\0') {
    // A double-byte character is taken whole or not at all. A lead byte directly before the
    // terminator counts as one byte, so the loop cannot step over the end of the text.
    DWORD cbChar = (IsDBCSLeadByte((BYTE)pszText[cb]) && pszText[cb + 1] != '\0') ? 2 : 1;
    if (cb + cbChar > cbBuf - 1) break;
    cb += cbChar;
  }
  memcpy(pBuf, pszText, cb);
  ((CHAR*)pBuf)[cb] = '\0';
  ((CHAR*)pBuf)[cbBuf - 1] = '\0';
  return TRUE;
}

// As storeAnsiCut in UTF-16 characters; a surrogate pair is never split.
static BOOL storeWideCut(void* pBuf, DWORD cbBuf, const WCHAR* pszText) {
  // Rounds down, so an odd last byte is ignored: 7 bytes hold 3 characters, terminator included.
  DWORD cchBuf = cbBuf / sizeof(WCHAR);
  if (cchBuf == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  DWORD cch = 0;
  while (pszText[cch] != 0 && cch < cchBuf - 1) ++cch;
  // A non-zero character at cch means the text was cut. With room for 4 and "ab" followed by a
  // surrogate pair, cch stops at 3 behind the high half and goes back to 2.
  if (cch > 0 && pszText[cch] != 0 && pszText[cch - 1] >= 0xD800 && pszText[cch - 1] <= 0xDBFF) --cch;
  WCHAR* pszOut = (WCHAR*)pBuf;
  memcpy(pszOut, pszText, cch * sizeof(WCHAR));
  pszOut[cch] = 0;
  pszOut[cchBuf - 1] = 0;
  return TRUE;
}

// The number or flag of a non-text source as ANSI text.
static void numberText(DWORD dwTypeIn, const SourceNumber& number, CHAR* pszText) {
  if (dwTypeIn == OEMDM_TYPE_BOOL) {
    strcpy(pszText, number.dwZero != 0 ? kTextTrue : kTextFalse);
  } else if (dwTypeIn == OEMDM_TYPE_CHAR || dwTypeIn == OEMDM_TYPE_SHORT || dwTypeIn == OEMDM_TYPE_LONG) {
    wsprintfA(pszText, kFormatSigned, number.lSigned);
  } else {
    wsprintfA(pszText, kFormatUnsigned, number.dwZero);
  }
}

// The record is not copied, so it must outlive this object. The holder and pre-configuration are
// set before setDevmode runs, because building the default record already uses the holder.
DevmodeValues::DevmodeValues(OemDevmode* pDevmode, const PreConfig* pPreConfig, PDValueHolder* pHolder)
    : m_pDevmode(NULL), m_pDefault(NULL), m_pPreConfig(pPreConfig), m_pHolder(pHolder) {
  setDevmode(pDevmode);
}

DevmodeValues::DevmodeValues(const DEVMODEW* pdm, const PreConfig* pPreConfig, PDValueHolder* pHolder)
    : m_pDevmode(NULL), m_pDefault(NULL), m_pPreConfig(pPreConfig), m_pHolder(pHolder) {
  // Without a current record in the DEVMODE this passes NULL, and the default record is bound
  // instead.
  setDevmode(findOemDevmode(pdm));
}

// m_pDevmode is not freed: it belongs to the caller or is the same block as m_pDefault.
DevmodeValues::~DevmodeValues() {
  if (m_pDefault != NULL) memFree(m_pDefault);
}

// NULL binds the default record itself, so setValue then changes what later reads with bUseDefault
// see. If the default cannot be allocated, m_pDevmode stays NULL, and setValue and reads of the
// bound record are refused.
void DevmodeValues::setDevmode(OemDevmode* pDevmode) {
  if (pDevmode == NULL && ensureDefault()) pDevmode = m_pDefault;
  m_pDevmode = pDevmode;
}

BOOL DevmodeValues::ensureDefault() {
  if (m_pDefault != NULL) return TRUE;
  void* pv = NULL;
  if (!memAlloc(NULL, &pv, sizeof(OemDevmode))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  m_pDefault = (OemDevmode*)pv;
  // Also zeroes the block, so nothing may be stored in it before this call.
  initOemDevmode(m_pDefault);
  // The printer's secure-print support decides whether names are asked for.
  if (m_pHolder != NULL) {
    // Stores straight into the default: setValue would write to m_pDevmode, which may be NULL or
    // another record at this point.
    setDevmodeField(m_pDefault, kDmSpecifyDocName, OEMDM_TYPE_ANSI, m_pHolder->getSpecifyDocNameDefault());
  }
  return TRUE;
}

// An enforced pre-configuration value wins over both records. One that is not enforced serves as a
// default and is used just with bUseDefault; otherwise the bound record answers.
BOOL DevmodeValues::getValue(LPCSTR pszKeyword, DWORD dmTypeOut, void* pBuf, DWORD cbBuf, BOOL bUseDefault) {
  if (pszKeyword == NULL || pBuf == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
#ifdef KALP_KERNEL_MODE
  // The kernel-mode build reads no pre-configuration file.
  const PreConfigRecord* pRecord = NULL;
#else
  const PreConfigRecord* pRecord = m_pPreConfig != NULL ? m_pPreConfig->find(pszKeyword) : NULL;
#endif
  // A record without a value (only a display) says nothing about the value.
  if (pRecord != NULL && pRecord->szValue[0] != '\0' && (bUseDefault || pRecord->bEnforced)) {
    // The copy gets a forced terminator, since the conversions read up to one and szValue might
    // fill its whole array.
    CHAR szValue[PRECONFIG_TOKEN_BYTES];
    memcpy(szValue, pRecord->szValue, sizeof(szValue));
    szValue[sizeof(szValue) - 1] = '\0';
    return convertValue(pszKeyword, OEMDM_TYPE_ANSI, szValue, dmTypeOut, pBuf, cbBuf);
  }
  OemDevmode* pSource = m_pDevmode;
  // The default is built here if no earlier call needed it, even when a caller's record is bound.
  if (bUseDefault) {
    if (!ensureDefault()) return FALSE;
    pSource = m_pDefault;
  }
  if (pSource == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Zeroed, and its last character never written: every text read is terminated.
  BYTE abField[DMVALUE_BUFFER_BYTES];
  memset(abField, 0, sizeof(abField));
  DWORD dwType = 0;
  if (!getDevmodeField(pSource, pszKeyword, &dwType, abField, sizeof(abField) - sizeof(WCHAR))) return FALSE;
  return convertValue(pszKeyword, dwType, abField, dmTypeOut, pBuf, cbBuf);
}

// Does not look at the pre-configuration: the record is changed even where getValue goes on
// answering an enforced value.
BOOL DevmodeValues::setValue(LPCSTR pszKeyword, DWORD dwType, const void* pValue) {
  if (pszKeyword == NULL || pValue == NULL || m_pDevmode == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwFieldType = 0;
  // Without a buffer this yields just the field's type. The conversion below needs it, because
  // setDevmodeField expects a value already in that type.
  if (!getDevmodeField(m_pDevmode, pszKeyword, &dwFieldType, NULL, 0)) return FALSE;
  BYTE abField[DMVALUE_BUFFER_BYTES];
  memset(abField, 0, sizeof(abField));
  // Converts into a local buffer first, so a failed conversion leaves the record unchanged.
  if (!convertValue(pszKeyword, dwType, pValue, dwFieldType, abField, sizeof(abField))) return FALSE;
  return setDevmodeField(m_pDevmode, pszKeyword, dwFieldType, abField);
}

BOOL DevmodeValues::convertValue(LPCSTR pszKeyword, DWORD dwTypeIn, const void* pValue, DWORD dmTypeOut, void* pBuf,
                                 DWORD cbBuf) {
  (void)pszKeyword;
  if (dmTypeOut < OEMDM_TYPE_BOOL || dmTypeOut > OEMDM_TYPE_WIDE) {
    DBGLOG(DBG_ERROR, kMsgUnsupportedType, (int)dmTypeOut);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pValue == NULL || pBuf == NULL || !isSourceType(dwTypeIn)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (dmTypeOut) {
    case OEMDM_TYPE_BOOL:
      return toBool(dwTypeIn, pValue, pBuf, cbBuf);
    case OEMDM_TYPE_BYTE:
    // Signed and unsigned bytes share one conversion, as both keep the same low 8 bits.
    case OEMDM_TYPE_CHAR:
      return toByte(dwTypeIn, pValue, pBuf, cbBuf);
    case OEMDM_TYPE_WORD:
      return toWord(dwTypeIn, pValue, pBuf, cbBuf);
    case OEMDM_TYPE_DWORD:
      return toDword(dwTypeIn, pValue, pBuf, cbBuf);
    case OEMDM_TYPE_SHORT:
      return toShort(dwTypeIn, pValue, pBuf, cbBuf);
    case OEMDM_TYPE_LONG:
      return toLong(dwTypeIn, pValue, pBuf, cbBuf);
    case OEMDM_TYPE_ANSI:
      return toAnsiText(dwTypeIn, pValue, pBuf, cbBuf);
    // The range check above leaves OEMDM_TYPE_WIDE as the one type that gets here.
    default:
      return toWideText(dwTypeIn, pValue, pBuf, cbBuf);
  }
}

// For texts just the exact spelling "False" gives 0; "false", "0" and an empty text give 1. Texts
// are compared here instead of going through sourceNumber, where "True" would read as 0.
BOOL DevmodeValues::toBool(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  DWORD dwValue;
  if (dwTypeIn == OEMDM_TYPE_BOOL) {
    memcpy(&dwValue, pValue, sizeof(dwValue));  // as read: the masked word
  } else if (dwTypeIn == OEMDM_TYPE_ANSI) {
    dwValue = strcmp((LPCSTR)pValue, kTextFalse) != 0 ? 1 : 0;
  } else if (dwTypeIn == OEMDM_TYPE_WIDE) {
    const WCHAR* psz = (const WCHAR*)pValue;
    DWORD i = 0;
    while (kTextFalse[i] != '\0' && psz[i] == (WCHAR)kTextFalse[i]) ++i;
    // Both texts must end together: "Fals" stops before the end of the pattern and "Falsey" goes
    // on behind it, so both give 1.
    dwValue = (kTextFalse[i] == '\0' && psz[i] == 0) ? 0 : 1;
  } else {
    SourceNumber number;
    sourceNumber(dwTypeIn, pValue, &number);
    dwValue = number.dwZero != 0 ? 1 : 0;
  }
  return storeNumber(pBuf, cbBuf, &dwValue, sizeof(dwValue));
}

// Keeps the low 8 bits without a range check: 300 becomes 44, and a LONG of -3 becomes 0xFD, which
// a CHAR field reads as -3 again.
BOOL DevmodeValues::toByte(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  SourceNumber number;
  if (!sourceNumber(dwTypeIn, pValue, &number)) return FALSE;
  BYTE bValue = (BYTE)number.dwZero;
  return storeNumber(pBuf, cbBuf, &bValue, sizeof(bValue));
}

// Keeps the low 16 bits, so 70000 becomes 4464. A CHAR of -3 arrives zero-extended as 253.
BOOL DevmodeValues::toWord(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  SourceNumber number;
  if (!sourceNumber(dwTypeIn, pValue, &number)) return FALSE;
  WORD wValue = (WORD)number.dwZero;
  return storeNumber(pBuf, cbBuf, &wValue, sizeof(wValue));
}

// Narrow sources are zero-extended: a SHORT of -1 gives 65535, whereas the text "-1" gives
// 0xFFFFFFFF.
BOOL DevmodeValues::toDword(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  SourceNumber number;
  if (!sourceNumber(dwTypeIn, pValue, &number)) return FALSE;
  return storeNumber(pBuf, cbBuf, &number.dwZero, sizeof(number.dwZero));
}

// The sign comes from the source's width, not its type: a CHAR of -3 and a BYTE of 253 both give
// -3.
BOOL DevmodeValues::toShort(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  SourceNumber number;
  if (!sourceNumber(dwTypeIn, pValue, &number)) return FALSE;
  SHORT sValue = (SHORT)number.lSigned;
  return storeNumber(pBuf, cbBuf, &sValue, sizeof(sValue));
}

// Sign-extends as toShort does but cuts nothing off, so a DWORD passes through with its bits
// unchanged.
BOOL DevmodeValues::toLong(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  SourceNumber number;
  if (!sourceNumber(dwTypeIn, pValue, &number)) return FALSE;
  return storeNumber(pBuf, cbBuf, &number.lSigned, sizeof(number.lSigned));
}

BOOL DevmodeValues::toAnsiText(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  if (dwTypeIn == OEMDM_TYPE_ANSI) return storeAnsiCut(pBuf, cbBuf, (LPCSTR)pValue);
  CHAR szText[DMVALUE_BUFFER_BYTES * 2];
  if (dwTypeIn == OEMDM_TYPE_WIDE) {
    // The length -1 converts the terminator too, so szText is a finished string. An answer of 0 is
    // a failure, such as a text too long for szText, and pBuf is then untouched.
    if (WideCharToMultiByte(CP_ACP, 0, (const WCHAR*)pValue, -1, szText, sizeof(szText), NULL, NULL) == 0) {
      return FALSE;
    }
  } else {
    SourceNumber number;
    sourceNumber(dwTypeIn, pValue, &number);
    numberText(dwTypeIn, number, szText);
  }
  return storeAnsiCut(pBuf, cbBuf, szText);
}

// Text in the same encoding goes straight to the cutting copy; other sources are first built as
// UTF-16 in szText, so the cut falls between characters there too.
BOOL DevmodeValues::toWideText(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf) {
  if (dwTypeIn == OEMDM_TYPE_WIDE) return storeWideCut(pBuf, cbBuf, (const WCHAR*)pValue);
  WCHAR szText[DMVALUE_BUFFER_BYTES];
  if (dwTypeIn == OEMDM_TYPE_ANSI) {
    if (MultiByteToWideChar(CP_ACP, 0, (LPCSTR)pValue, -1, szText, DMVALUE_BUFFER_BYTES) == 0) return FALSE;
  } else {
    CHAR szNumber[16];
    SourceNumber number;
    sourceNumber(dwTypeIn, pValue, &number);
    numberText(dwTypeIn, number, szNumber);
    DWORD i = 0;
    for (; szNumber[i] != '\0'; ++i) szText[i] = (WCHAR)szNumber[i];  // digits, sign and letters are ASCII
    szText[i] = 0;
  }
  return storeWideCut(pBuf, cbBuf, szText);
}

// toBool may hand back a masked word such as 0x400, whose low byte is 0; the value is therefore
// reduced to 0 or 1 before it is stored as a BYTE. On failure *pbValue is unchanged.
BOOL DevmodeValues::getBool(LPCSTR pszKeyword, BYTE* pbValue, BOOL bUseDefault) {
  if (pbValue == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwValue = 0;
  if (!getValue(pszKeyword, OEMDM_TYPE_BOOL, &dwValue, sizeof(dwValue), bUseDefault)) return FALSE;
  *pbValue = dwValue != 0 ? 1 : 0;
  return TRUE;
}

// Reduces any non-zero argument to 1 before the conversion to the field's type.
BOOL DevmodeValues::setBool(LPCSTR pszKeyword, BOOL bValue) {
  DWORD dwValue = bValue ? 1 : 0;
  return setValue(pszKeyword, OEMDM_TYPE_BOOL, &dwValue);
}

// Asks for a LONG, so a negative field keeps its sign: a density of -3 comes back as 0xFFFFFFFD. A
// NULL pdwValue is refused by getValue.
BOOL DevmodeValues::getDword(LPCSTR pszKeyword, DWORD* pdwValue, BOOL bUseDefault) {
  return getValue(pszKeyword, OEMDM_TYPE_LONG, pdwValue, sizeof(*pdwValue), bUseDefault);
}

// The counterpart of getDword: 0xFFFFFFFD goes in as the LONG -3, so a CHAR field stores 0xFD and
// a text field would get "-3".
BOOL DevmodeValues::setDword(LPCSTR pszKeyword, DWORD dwValue) {
  return setValue(pszKeyword, OEMDM_TYPE_LONG, &dwValue);
}
