// One length held in micrometres and in 1/100000 inch at once, so that it can
// be typed and shown in millimetres, inches or points without drifting.
#pragma once

#include <windows.h>

// aUnit values. set takes µm, whole millimetres, inches x 100000 or points x
// 100000; reads give µm, millimetres x 1000, inches x 100000, points x 100000.
#define MULTIUNIT_MICROMETRE 0
#define MULTIUNIT_MILLIMETRE 1
#define MULTIUNIT_INCH 2
#define MULTIUNIT_POINT 3

// format writes into a buffer of this size.
#define MULTIUNIT_TEXT_BYTES 64
#define MULTIUNIT_MAX_DECIMALS 5
// parse reads at most this many characters; a number running past them is refused.
#define MULTIUNIT_PARSE_CHARS 64
// The longest length held, in 1/100000 inch (about 15 m): in points and
// rounded it still reads in 32 bits, and every "%d" stays positive.
#define MULTIUNIT_MAX_INCHES 59651628

class MultiUnitValue {
 public:
  explicit MultiUnitValue(BOOL bRounding = FALSE) : m_dwMicrometres(0), m_dwInches(0), m_bRounding(bRounding) {}

  // FALSE (nothing changed) for another unit (logged) or a length beyond MULTIUNIT_MAX_INCHES.
  BOOL set(DWORD dwValue, int aUnit);
  // The leading decimal number of the text, exact, rounded half up to the
  // unit's µm or 1/100000; a text without a number sets 0. FALSE (nothing
  // changed) for a NULL text, another unit (logged), a negative or too large
  // length, or a number longer than MULTIUNIT_PARSE_CHARS.
  BOOL parse(LPCWSTR pszText, int aUnit);

  // The value in the unit's scale; with rounding, half a unit of the first
  // dropped decimal added. 0 for another unit (logged).
  DWORD getRounded(int iDecimals, int aUnit) const;
  DWORD get(int iDecimals, int aUnit) const { return getRounded(iDecimals, aUnit); }

  static DWORD integerPart(DWORD dwScaled, int aUnit);
  // The requested decimals of the fraction; decimals past the unit's own digits are zeros.
  static DWORD fractionDigits(DWORD dwScaled, int iDecimals, int aUnit);
  // Digits of the scale's fraction below the decimals: 3 - decimals for 1000,
  // 5 - decimals for 100000, 0 for any other scale; negative past the scale's digits.
  static int countDropDigits(DWORD dwScale, int iDecimals);

  // "%d" or "%d.%0Nd" into MULTIUNIT_TEXT_BYTES bytes, cut and terminated.
  // FALSE with an empty text for decimals outside 0..5 or another unit.
  BOOL format(LPSTR pszBuf, int iDecimals, int aUnit) const;

  BOOL rounding() const { return m_bRounding; }
  void setRounding(BOOL bRounding) { m_bRounding = bRounding; }

 private:
  DWORD m_dwMicrometres;
  DWORD m_dwInches;  // 1/100000 inch
  BOOL m_bRounding;
};
static_assert(sizeof(MultiUnitValue) == 12, "three 32-bit fields");
