// Multi-unit length values: conversions on set, exact decimal parsing, and
// reads and texts at a fixed number of decimals.
#include "common/multiunitvalue.h"

#include "common/debuglog.h"

static const CHAR kDbgSource[] = "multiunitvalue";
static const CHAR kUnknownUnit[] = "Unknown aUnit(%d).\n";
static const CHAR* const kFormats[MULTIUNIT_MAX_DECIMALS + 1] = {
    "%d", "%d.%01d", "%d.%02d", "%d.%03d", "%d.%04d", "%d.%05d",
};

#define MICROMETRES_PER_MILLIMETRE 1000
#define POINTS_PER_INCH 72
// 1 inch = 25400 µm: µm x 1000000 / 254000 gives 1/100000 inch.
#define INCH_FACTOR 1000000
#define MICROMETRE_FACTOR 254000
#define SCALE_MILLIMETRE 1000
#define SCALE_INCH 100000
#define DIGITS_MILLIMETRE 3
#define DIGITS_INCH 5
// Ten to this power no longer fits 32 bits.
#define DWORD_DIGITS 10
// Exponents beyond this have the same effect as this.
#define EXPONENT_CAP 100000

static const DWORD kPowersOfTen[DWORD_DIGITS] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                                 1000000000};

static void logUnknownUnit(int aUnit) { DBGLOG(DBG_ERROR, kUnknownUnit, aUnit); }

static BOOL isKnownUnit(int aUnit) { return aUnit >= MULTIUNIT_MICROMETRE && aUnit <= MULTIUNIT_POINT; }

// The unit's fixed-point scale: 1 for micrometres and unknown units.
static DWORD scaleOf(int aUnit) {
  if (aUnit == MULTIUNIT_MILLIMETRE) return SCALE_MILLIMETRE;
  if (aUnit == MULTIUNIT_INCH || aUnit == MULTIUNIT_POINT) return SCALE_INCH;
  return 1;
}

static DWORD scaleDigitsOf(DWORD dwScale) {
  if (dwScale == SCALE_MILLIMETRE) return DIGITS_MILLIMETRE;
  if (dwScale == SCALE_INCH) return DIGITS_INCH;
  return 0;
}

BOOL MultiUnitValue::set(DWORD dwValue, int aUnit) {
  ULONGLONG ullMicrometres = 0;
  ULONGLONG ullInches = 0;
  switch (aUnit) {
    case MULTIUNIT_MICROMETRE:
    case MULTIUNIT_MILLIMETRE:
      ullMicrometres = aUnit == MULTIUNIT_MILLIMETRE ? (ULONGLONG)dwValue * MICROMETRES_PER_MILLIMETRE : dwValue;
      ullInches = ullMicrometres * INCH_FACTOR / MICROMETRE_FACTOR;
      break;
    case MULTIUNIT_INCH:
    case MULTIUNIT_POINT:
      ullInches = aUnit == MULTIUNIT_POINT ? dwValue / POINTS_PER_INCH : dwValue;
      ullMicrometres = ullInches * MICROMETRE_FACTOR / INCH_FACTOR;
      break;
    default:
      logUnknownUnit(aUnit);
      return FALSE;
  }
  if (ullInches > MULTIUNIT_MAX_INCHES) return FALSE;
  m_dwMicrometres = (DWORD)ullMicrometres;
  m_dwInches = (DWORD)ullInches;
  return TRUE;
}

enum ScanResult { SCAN_NONE, SCAN_NUMBER, SCAN_REFUSED };

// Where the number's parts lie in the text.
struct NumberExtent {
  int iStart;  // first mantissa digit
  int cInteger;
  int cFraction;
  int iExponent;
  BOOL bNegative;
};

static BOOL isDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }

static BOOL isSpace(WCHAR ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

static int countDigits(LPCWSTR pszText, int i) {
  int iStart = i;
  while (i < MULTIUNIT_PARSE_CHARS && isDigit(pszText[i])) ++i;
  return i - iStart;
}

// An exponent is taken only with at least one digit; *pi moves past it.
static int scanExponent(LPCWSTR pszText, int* pi) {
  int i = *pi;
  if (i >= MULTIUNIT_PARSE_CHARS || (pszText[i] != u'e' && pszText[i] != u'E')) return 0;
  ++i;
  BOOL bNegative = FALSE;
  if (i < MULTIUNIT_PARSE_CHARS && (pszText[i] == u'+' || pszText[i] == u'-')) bNegative = pszText[i++] == u'-';
  int cDigits = countDigits(pszText, i);
  if (cDigits == 0) return 0;
  int iExponent = 0;
  for (int k = 0; k < cDigits; ++k) {
    if (iExponent < EXPONENT_CAP) iExponent = iExponent * 10 + (pszText[i + k] - u'0');
  }
  *pi = i + cDigits;
  return bNegative ? -iExponent : iExponent;
}

// The leading number as %f reads it, within MULTIUNIT_PARSE_CHARS characters.
static ScanResult scanNumber(LPCWSTR pszText, NumberExtent* pExtent) {
  int i = 0;
  while (i < MULTIUNIT_PARSE_CHARS && isSpace(pszText[i])) ++i;
  pExtent->bNegative = FALSE;
  if (i < MULTIUNIT_PARSE_CHARS && (pszText[i] == u'+' || pszText[i] == u'-')) {
    pExtent->bNegative = pszText[i++] == u'-';
  }
  pExtent->iStart = i;
  pExtent->cInteger = countDigits(pszText, i);
  i += pExtent->cInteger;
  pExtent->cFraction = 0;
  if (i < MULTIUNIT_PARSE_CHARS && pszText[i] == u'.') {
    pExtent->cFraction = countDigits(pszText, i + 1);
    i += 1 + pExtent->cFraction;
  }
  if (i >= MULTIUNIT_PARSE_CHARS) return SCAN_REFUSED;
  if (pExtent->cInteger + pExtent->cFraction == 0) return SCAN_NONE;
  pExtent->iExponent = scanExponent(pszText, &i);
  return i >= MULTIUNIT_PARSE_CHARS ? SCAN_REFUSED : SCAN_NUMBER;
}

// The number x 10^cScaleDigits rounded half up, digit by digit so that no
// binary fraction ever enters; FALSE when it is negative or beyond 32 bits.
static BOOL scaleNumber(LPCWSTR pszText, const NumberExtent* pExtent, int cScaleDigits, DWORD* pdwValue) {
  ULONGLONG ullValue = 0;
  BOOL bRoundUp = FALSE;
  int cDigits = pExtent->cInteger + pExtent->cFraction;
  for (int k = 0; k < cDigits; ++k) {
    // The fraction's digits sit one place further on, behind the point.
    int iAt = pExtent->iStart + k + (k < pExtent->cInteger ? 0 : 1);
    DWORD dwDigit = (DWORD)(pszText[iAt] - u'0');
    if (dwDigit == 0) continue;
    int iPlace = pExtent->cInteger - 1 - k + pExtent->iExponent + cScaleDigits;
    if (iPlace >= DWORD_DIGITS) return FALSE;
    if (iPlace >= 0) {
      ullValue += (ULONGLONG)dwDigit * kPowersOfTen[iPlace];
      if (ullValue > 0xFFFFFFFFULL) return FALSE;
    } else if (iPlace == -1) {
      bRoundUp = dwDigit >= 5;
    }
  }
  if (bRoundUp) ++ullValue;
  if (ullValue > 0xFFFFFFFFULL) return FALSE;
  if (pExtent->bNegative && ullValue != 0) return FALSE;
  *pdwValue = (DWORD)ullValue;
  return TRUE;
}

BOOL MultiUnitValue::parse(LPCWSTR pszText, int aUnit) {
  if (aUnit != MULTIUNIT_MILLIMETRE && aUnit != MULTIUNIT_INCH && aUnit != MULTIUNIT_POINT) {
    logUnknownUnit(aUnit);
    // An unknown unit is logged once more by the set, which changes nothing.
    if (!isKnownUnit(aUnit)) set(0, aUnit);
    return FALSE;
  }
  if (pszText == NULL) return FALSE;
  NumberExtent extent;
  ScanResult result = scanNumber(pszText, &extent);
  if (result == SCAN_REFUSED) return FALSE;
  DWORD dwValue = 0;
  if (result == SCAN_NUMBER) {
    int cScaleDigits = aUnit == MULTIUNIT_MILLIMETRE ? DIGITS_MILLIMETRE : DIGITS_INCH;
    if (!scaleNumber(pszText, &extent, cScaleDigits, &dwValue)) return FALSE;
  }
  return set(dwValue, aUnit == MULTIUNIT_MILLIMETRE ? MULTIUNIT_MICROMETRE : aUnit);
}

DWORD MultiUnitValue::getRounded(int iDecimals, int aUnit) const {
  ULONGLONG ullRaw = 0;
  switch (aUnit) {
    case MULTIUNIT_MICROMETRE:
    case MULTIUNIT_MILLIMETRE:
      ullRaw = m_dwMicrometres;
      break;
    case MULTIUNIT_INCH:
      ullRaw = m_dwInches;
      break;
    case MULTIUNIT_POINT:
      ullRaw = (ULONGLONG)m_dwInches * POINTS_PER_INCH;
      break;
    default:
      logUnknownUnit(aUnit);
      return 0;
  }
  if (m_bRounding) {
    int cDrop = countDropDigits(scaleOf(aUnit), iDecimals);
    if (cDrop > 0 && cDrop < DWORD_DIGITS) ullRaw += kPowersOfTen[cDrop] / 2;
  }
  // MULTIUNIT_MAX_INCHES keeps this within 32 bits.
  return (DWORD)ullRaw;
}

DWORD MultiUnitValue::integerPart(DWORD dwScaled, int aUnit) { return dwScaled / scaleOf(aUnit); }

DWORD MultiUnitValue::fractionDigits(DWORD dwScaled, int iDecimals, int aUnit) {
  DWORD dwScale = scaleOf(aUnit);
  if (dwScale == 1 || !isKnownUnit(aUnit)) return 0;
  DWORD dwFraction = dwScaled % dwScale;
  int cDrop = countDropDigits(dwScale, iDecimals);
  if (cDrop >= DWORD_DIGITS || -cDrop >= DWORD_DIGITS) return 0;
  return cDrop >= 0 ? dwFraction / kPowersOfTen[cDrop] : dwFraction * kPowersOfTen[-cDrop];
}

int MultiUnitValue::countDropDigits(DWORD dwScale, int iDecimals) {
  DWORD cDigits = scaleDigitsOf(dwScale);
  return cDigits == 0 ? 0 : (int)cDigits - iDecimals;
}

BOOL MultiUnitValue::format(LPSTR pszBuf, int iDecimals, int aUnit) const {
  if (pszBuf == NULL) return FALSE;
  pszBuf[0] = '\0';
  if (iDecimals < 0 || iDecimals > MULTIUNIT_MAX_DECIMALS) return FALSE;
  DWORD dwValue = getRounded(iDecimals, aUnit);
  if (!isKnownUnit(aUnit)) return FALSE;
  int iInteger = (int)integerPart(dwValue, aUnit);
  int iFraction = (int)fractionDigits(dwValue, iDecimals, aUnit);
  _snprintf(pszBuf, MULTIUNIT_TEXT_BYTES, kFormats[iDecimals], iInteger, iFraction);
  return TRUE;
}
