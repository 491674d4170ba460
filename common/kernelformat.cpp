// The kernel-mode build's own _snprintf/_vsnprintf: a driver links its runtime
// statically, so the formatter lives in the module. Windows' rules for the
// narrow formatter: %s is char text and %S WCHAR text (into the ANSI code page
// through the engine), %ld is 32 bits, %I64d/%I32d/%Id and %lld as on Windows,
// %p in 16 upper-case hex digits, NULL texts as "(null)", %n writes nothing.
// Nothing is allocated; a driver has no floating point, so %e %f %g %a take
// their argument and print nothing.
#ifdef KALP_KERNEL_MODE
#include <stdarg.h>
#include <stdint.h>
#include <windows.h>
#include <winddi.h>

namespace {

// Bytes go to the buffer while they fit; the length counts all of them.
struct FormatSink {
  char* pchOut;
  size_t cbRoom;
  size_t cbLength;
};

void putChar(FormatSink* pSink, char ch) {
  if (pSink->pchOut != NULL && pSink->cbLength < pSink->cbRoom) pSink->pchOut[pSink->cbLength] = ch;
  ++pSink->cbLength;
}

void putRepeated(FormatSink* pSink, char ch, int iCount) {
  for (; iCount > 0; --iCount) putChar(pSink, ch);
}

enum ArgSize { SIZE_INT, SIZE_CHAR, SIZE_SHORT, SIZE_64, SIZE_PTR, SIZE_LONGDOUBLE };

struct FormatSpec {
  BOOL bLeft, bPlus, bSpace, bAlt, bZero;
  int iWidth;
  int iPrecision;  // -1: none
  ArgSize eSize;
  BOOL bWide;      // l, w: the other width for %c and %s
  BOOL bNarrow;    // h: char text for %c and %s
  char chType;
};

// One WCHAR in the ANSI code page; its byte count.
ULONG wideCharBytes(WCHAR wch, char* pchOut) {
  ULONG cbDone = 0;
  if (RtlUnicodeToMultiByteN(pchOut, 2, &cbDone, &wch, sizeof(WCHAR)) < 0 || cbDone == 0) {
    pchOut[0] = '?';
    cbDone = 1;
  }
  return cbDone;
}

// The bytes of a WCHAR text that a precision lets through, never half a character.
size_t wideTextBytes(const WCHAR* pszText, int iPrecision) {
  size_t cb = 0;
  for (; *pszText != 0; ++pszText) {
    char ach[2];
    ULONG cbChar = wideCharBytes(*pszText, ach);
    if (iPrecision >= 0 && cb + cbChar > (size_t)iPrecision) break;
    cb += cbChar;
  }
  return cb;
}

void putPadded(FormatSink* pSink, const FormatSpec& spec, size_t cbText) {
  if (!spec.bLeft && spec.iWidth > (int)cbText) putRepeated(pSink, spec.bZero ? '0' : ' ', spec.iWidth - (int)cbText);
}

void putTrailing(FormatSink* pSink, const FormatSpec& spec, size_t cbText) {
  if (spec.bLeft && spec.iWidth > (int)cbText) putRepeated(pSink, ' ', spec.iWidth - (int)cbText);
}

void putNarrowText(FormatSink* pSink, const FormatSpec& spec, const char* pszText, size_t cbMax) {
  size_t cb = 0;
  while (cb < cbMax && pszText[cb] != 0) ++cb;
  putPadded(pSink, spec, cb);
  for (size_t i = 0; i < cb; ++i) putChar(pSink, pszText[i]);
  putTrailing(pSink, spec, cb);
}

void putWideText(FormatSink* pSink, const FormatSpec& spec, const WCHAR* pszText) {
  size_t cb = wideTextBytes(pszText, spec.iPrecision);
  putPadded(pSink, spec, cb);
  size_t cbDone = 0;
  for (; *pszText != 0; ++pszText) {
    char ach[2];
    ULONG cbChar = wideCharBytes(*pszText, ach);
    if (cbDone + cbChar > cb) break;
    for (ULONG i = 0; i < cbChar; ++i) putChar(pSink, ach[i]);
    cbDone += cbChar;
  }
  putTrailing(pSink, spec, cb);
}

void putText(FormatSink* pSink, FormatSpec spec, va_list* pArgs) {
  spec.bZero = FALSE;
  BOOL bWide = spec.chType == 'S' ? !spec.bNarrow : spec.bWide;
  static const char kNull[] = "(null)";
  if (bWide) {
    const WCHAR* pszText = va_arg(*pArgs, const WCHAR*);
    if (pszText == NULL) {
      putNarrowText(pSink, spec, kNull, spec.iPrecision >= 0 ? (size_t)spec.iPrecision : sizeof(kNull));
    } else {
      putWideText(pSink, spec, pszText);
    }
    return;
  }
  const char* pszText = va_arg(*pArgs, const char*);
  if (pszText == NULL) pszText = kNull;
  putNarrowText(pSink, spec, pszText, spec.iPrecision >= 0 ? (size_t)spec.iPrecision : (size_t)-1);
}

void putCharacter(FormatSink* pSink, FormatSpec spec, va_list* pArgs) {
  spec.bZero = FALSE;
  BOOL bWide = spec.chType == 'C' ? !spec.bNarrow : spec.bWide;
  int iValue = va_arg(*pArgs, int);
  char ach[2] = {(char)iValue, 0};
  ULONG cb = bWide ? wideCharBytes((WCHAR)iValue, ach) : 1;
  putPadded(pSink, spec, cb);
  for (ULONG i = 0; i < cb; ++i) putChar(pSink, ach[i]);
  putTrailing(pSink, spec, cb);
}

void putNumber(FormatSink* pSink, FormatSpec spec, va_list* pArgs) {
  BOOL bSigned = spec.chType == 'd' || spec.chType == 'i';
  uint64_t ullValue = 0;
  BOOL bNegative = FALSE;
  if (spec.chType == 'p') {
    ullValue = (uint64_t)(uintptr_t)va_arg(*pArgs, void*);
    spec.iPrecision = 2 * (int)sizeof(void*);
  } else if (spec.eSize == SIZE_64 || (spec.eSize == SIZE_PTR && sizeof(void*) == 8)) {
    long long llValue = va_arg(*pArgs, long long);
    bNegative = bSigned && llValue < 0;
    ullValue = bNegative ? 0 - (uint64_t)llValue : (uint64_t)llValue;
  } else {
    int iValue = va_arg(*pArgs, int);
    if (spec.eSize == SIZE_SHORT) iValue = bSigned ? (int)(short)iValue : (int)(unsigned short)iValue;
    if (spec.eSize == SIZE_CHAR) iValue = bSigned ? (int)(signed char)iValue : (int)(unsigned char)iValue;
    bNegative = bSigned && iValue < 0;
    ullValue = bSigned ? (bNegative ? 0 - (uint64_t)(int64_t)iValue : (uint64_t)iValue) : (uint64_t)(unsigned)iValue;
  }
  unsigned uBase = (spec.chType == 'o') ? 8 : (spec.chType == 'x' || spec.chType == 'X' || spec.chType == 'p') ? 16 : 10;
  const char* pszDigits = (spec.chType == 'x') ? "0123456789abcdef" : "0123456789ABCDEF";
  char achDigits[24];
  int cDigits = 0;
  for (uint64_t ull = ullValue; ull != 0; ull /= uBase) achDigits[cDigits++] = pszDigits[ull % uBase];
  if (cDigits == 0 && spec.iPrecision != 0) achDigits[cDigits++] = '0';
  int cZeros = spec.iPrecision > cDigits ? spec.iPrecision - cDigits : 0;
  if (spec.bAlt && uBase == 8 && cZeros == 0 && (cDigits == 0 || achDigits[cDigits - 1] != '0')) cZeros = 1;
  char achPrefix[2];
  int cPrefix = 0;
  if (bSigned) {
    if (bNegative) {
      achPrefix[cPrefix++] = '-';
    } else if (spec.bPlus) {
      achPrefix[cPrefix++] = '+';
    } else if (spec.bSpace) {
      achPrefix[cPrefix++] = ' ';
    }
  } else if (spec.bAlt && uBase == 16 && spec.chType != 'p' && ullValue != 0) {
    achPrefix[cPrefix++] = '0';
    achPrefix[cPrefix++] = spec.chType;
  }
  int cbText = cPrefix + cZeros + cDigits;
  // A precision turns the 0 flag off.
  if (spec.bZero && !spec.bLeft && spec.iPrecision < 0 && spec.iWidth > cbText) {
    cZeros += spec.iWidth - cbText;
    cbText = spec.iWidth;
  }
  spec.bZero = FALSE;
  putPadded(pSink, spec, (size_t)cbText);
  for (int i = 0; i < cPrefix; ++i) putChar(pSink, achPrefix[i]);
  putRepeated(pSink, '0', cZeros);
  while (cDigits > 0) putChar(pSink, achDigits[--cDigits]);
  putTrailing(pSink, spec, (size_t)cbText);
}

// The spec after a '%'; the text behind it.
const char* parseSpec(const char* psz, FormatSpec* pSpec, va_list* pArgs) {
  *pSpec = FormatSpec{FALSE, FALSE, FALSE, FALSE, FALSE, 0, -1, SIZE_INT, FALSE, FALSE, 0};
  for (;; ++psz) {
    if (*psz == '-') {
      pSpec->bLeft = TRUE;
    } else if (*psz == '+') {
      pSpec->bPlus = TRUE;
    } else if (*psz == ' ') {
      pSpec->bSpace = TRUE;
    } else if (*psz == '#') {
      pSpec->bAlt = TRUE;
    } else if (*psz == '0') {
      pSpec->bZero = TRUE;
    } else {
      break;
    }
  }
  if (*psz == '*') {
    int iWidth = va_arg(*pArgs, int);
    if (iWidth < 0) {
      pSpec->bLeft = TRUE;
      iWidth = -iWidth;
    }
    pSpec->iWidth = iWidth;
    ++psz;
  } else {
    for (; *psz >= '0' && *psz <= '9'; ++psz) pSpec->iWidth = pSpec->iWidth * 10 + (*psz - '0');
  }
  if (*psz == '.') {
    ++psz;
    pSpec->iPrecision = 0;
    if (*psz == '*') {
      int iPrecision = va_arg(*pArgs, int);
      pSpec->iPrecision = iPrecision < 0 ? -1 : iPrecision;
      ++psz;
    } else {
      for (; *psz >= '0' && *psz <= '9'; ++psz) pSpec->iPrecision = pSpec->iPrecision * 10 + (*psz - '0');
    }
  }
  if (psz[0] == 'I' && psz[1] == '6' && psz[2] == '4') {
    pSpec->eSize = SIZE_64;
    psz += 3;
  } else if (psz[0] == 'I' && psz[1] == '3' && psz[2] == '2') {
    psz += 3;
  } else if (psz[0] == 'I' || psz[0] == 'z' || psz[0] == 't' || psz[0] == 'j') {
    pSpec->eSize = psz[0] == 'j' ? SIZE_64 : SIZE_PTR;
    ++psz;
  } else if (psz[0] == 'l' && psz[1] == 'l') {
    pSpec->eSize = SIZE_64;
    psz += 2;
  } else if (psz[0] == 'l' || psz[0] == 'w') {
    pSpec->bWide = TRUE;
    ++psz;
  } else if (psz[0] == 'h' && psz[1] == 'h') {
    pSpec->eSize = SIZE_CHAR;
    pSpec->bNarrow = TRUE;
    psz += 2;
  } else if (psz[0] == 'h') {
    pSpec->eSize = SIZE_SHORT;
    pSpec->bNarrow = TRUE;
    ++psz;
  } else if (psz[0] == 'L') {
    pSpec->eSize = SIZE_LONGDOUBLE;
    ++psz;
  }
  pSpec->chType = *psz;
  return *psz != 0 ? psz + 1 : psz;
}

void formatInto(FormatSink* pSink, const char* pszFormat, va_list* pArgs) {
  for (const char* psz = pszFormat; *psz != 0;) {
    if (*psz != '%') {
      putChar(pSink, *psz++);
      continue;
    }
    FormatSpec spec;
    psz = parseSpec(psz + 1, &spec, pArgs);
    switch (spec.chType) {
      case 0:
        return;
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
      case 'p':
        putNumber(pSink, spec, pArgs);
        break;
      case 's':
      case 'S':
        putText(pSink, spec, pArgs);
        break;
      case 'c':
      case 'C':
        putCharacter(pSink, spec, pArgs);
        break;
      case 'n':
        (void)va_arg(*pArgs, void*);
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (spec.eSize == SIZE_LONGDOUBLE) {
          (void)va_arg(*pArgs, long double);
        } else {
          (void)va_arg(*pArgs, double);
        }
        break;
      default:
        // '%%' and a type without meaning: the character itself.
        putChar(pSink, spec.chType);
        break;
    }
  }
}

}  // namespace

extern "C" {

// The characters written when the text and its terminator fit, else -1 with
// the buffer cut and terminated; a NULL buffer with count 0 measures.
int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr) {
  if (format == NULL) return -1;
  if (buffer == NULL && count != 0) return -1;
  if (buffer != NULL && count == 0) return -1;
  FormatSink sink = {buffer, count != 0 ? count - 1 : 0, 0};
  va_list args;
  va_copy(args, argptr);
  formatInto(&sink, format, &args);
  va_end(args);
  if (buffer == NULL) return sink.cbLength > 0x7FFFFFFF ? -1 : (int)sink.cbLength;
  if (sink.cbLength < count) {
    buffer[sink.cbLength] = 0;
    return (int)sink.cbLength;
  }
  buffer[count - 1] = 0;
  return -1;
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int iResult = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return iResult;
}

}  // extern "C"
#endif
