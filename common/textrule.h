// Text rules: which Shift-JIS or single-byte character classes a field
// allows, its length limits, and the check that answers an InputCheckCode.
#pragma once

#include <stddef.h>
#include <windows.h>

// Allowed classes (low 16 bits) and behaviour of a rule.
#define TR_CLASS_DIGIT 0x1
#define TR_CLASS_ASCII 0x2
#define TR_CLASS_KANA 0x4
#define TR_CLASS_DBCS 0x8
#define TR_CLASS_SBCS_HIGH 0x10
#define TR_CLASS_NONE 0x8000
#define TR_CLASS_MASK 0xFFFF
#define TR_MAX_LENGTH_ONLY 0x10000
#define TR_CUT_TO_MAXIMUM 0x20000
#define TR_NO_BLANK_ONLY 0x40000
#define TR_REQUIRED 0x80000
// Only as the whole flags value TR_DECIMAL_NUMBER: digits and ".".
#define TR_DECIMAL_POINT 0x100000
#define TR_DECIMAL_NUMBER (TR_DECIMAL_POINT | TR_CLASS_DIGIT)
// getCharClasses: every character of the text was a blank.
#define TR_ALL_BLANKS 0x10000

#define CP_SHIFT_JIS 932

typedef WORD InputCheckCode;
#define INPUT_VALID 0
#define INPUT_BAD_CHARACTER 1
#define INPUT_TOO_SHORT 2
#define INPUT_TOO_LONG 3
#define INPUT_EMPTY_REQUIRED 4

// One row of a rule table; tables end with a row whose id is 0. The model
// library hands these rows over, so the layout is fixed per build.
struct TextRule {
  WORD wId;
  DWORD dwFlags;
  PVOID pReserved;
  WORD wMinimum;  // bytes; 0 = none
  WORD wMaximum;  // bytes; 0 = none
};
#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(TextRule) == 24, "TextRule rows are 24 bytes on 64-bit");
static_assert(offsetof(TextRule, wMinimum) == 16 && offsetof(TextRule, wMaximum) == 18, "TextRule lengths on 64-bit");
#else
static_assert(sizeof(TextRule) == 16, "TextRule rows are 16 bytes on 32-bit");
static_assert(offsetof(TextRule, wMinimum) == 12 && offsetof(TextRule, wMaximum) == 14, "TextRule lengths on 32-bit");
#endif
static_assert(offsetof(TextRule, wId) == 0 && offsetof(TextRule, dwFlags) == 4 && offsetof(TextRule, pReserved) == 8,
              "TextRule leading fields");

// The row for wId in a table ended by id 0, or NULL.
const TextRule* findTextRule(const TextRule* pTable, WORD wId);

// Converts (code page 932 for the classes 0x4 and 0x8, else the ANSI code
// page) and checks; the checked, possibly cut, text goes to pszOut when given.
// FALSE without a code when the text does not convert or 932 is missing.
BOOL validateInputString(LPCWSTR pszText, DWORD dwFlags, WORD wMinimum, WORD wMaximum, InputCheckCode* pCode,
                         LPSTR pszOut, DWORD cbOut);
// The check of an ANSI text, which TR_CUT_TO_MAXIMUM may shorten in place.
BOOL checkInputString(LPSTR pszText, DWORD dwFlags, WORD wMinimum, WORD wMaximum, InputCheckCode* pCode);
// The OR of the text's classes, plus TR_ALL_BLANKS when it is blanks only; 0 for "".
DWORD getCharClasses(LPCSTR pszText, DWORD dwFlags);
// Ends a text longer than cbCount bytes at cbCount, one byte earlier when
// pair-aware and that would split a Shift-JIS pair.
void truncateSjis(DWORD cbCount, BOOL bPairAware, LPSTR pszText);
