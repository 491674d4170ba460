// Input validation against text rules.
#include "common/textrule.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/memory.h"

static const CHAR kDbgSource[] = "textrule";

#define SJIS_BLANK_LEAD 0x81
#define SJIS_BLANK_TRAIL 0x40

static BOOL isSjisLead(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

static BOOL isSjisTrail(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The class of one byte in the Shift-JIS table, or the single-byte table with TR_CLASS_SBCS_HIGH.
static DWORD byteClass(BYTE b, BOOL bSingleByte) {
  if (b < 0x20 || b == 0x7F || b == 0x80) return TR_CLASS_NONE;
  if (b >= 0x30 && b <= 0x39) return TR_CLASS_DIGIT;
  if (b < 0x7F) return TR_CLASS_ASCII;
  if (bSingleByte) return b >= 0xA0 ? TR_CLASS_SBCS_HIGH : TR_CLASS_NONE;
  if (b >= 0xA1 && b <= 0xDF) return TR_CLASS_KANA;
  if (isSjisLead(b)) return TR_CLASS_DBCS;
  return TR_CLASS_NONE;
}

const TextRule* findTextRule(const TextRule* pTable, WORD wId) {
  if (pTable == NULL || wId == 0) return NULL;
  for (const TextRule* pRule = pTable; pRule->wId != 0; ++pRule) {
    if (pRule->wId == wId) return pRule;
  }
  return NULL;
}

DWORD getCharClasses(LPCSTR pszText, DWORD dwFlags) {
  if (pszText == NULL || pszText[0] == '\0') return 0;
  const BOOL bSingleByte = (dwFlags & TR_CLASS_SBCS_HIGH) != 0;
  const BOOL bDecimal = dwFlags == TR_DECIMAL_NUMBER;
  DWORD dwClasses = 0;
  BOOL bAllBlanks = TRUE;
  const BYTE* pb = (const BYTE*)pszText;
  while (*pb != 0) {
    DWORD dwClass = byteClass(*pb, bSingleByte);
    if (dwClass == TR_CLASS_DBCS) {
      if (pb[1] == 0) {
        dwClasses |= TR_CLASS_NONE;
        bAllBlanks = FALSE;
        break;
      }
      dwClasses |= isSjisTrail(pb[1]) ? TR_CLASS_DBCS : TR_CLASS_NONE;
      if (pb[0] != SJIS_BLANK_LEAD || pb[1] != SJIS_BLANK_TRAIL) bAllBlanks = FALSE;
      pb += 2;
      continue;
    }
    if (bDecimal && *pb == '.') dwClass = TR_CLASS_DIGIT;
    if (*pb != ' ') bAllBlanks = FALSE;
    dwClasses |= dwClass;
    ++pb;
  }
  return (dwClasses & TR_CLASS_MASK) | (bAllBlanks ? TR_ALL_BLANKS : 0);
}

void truncateSjis(DWORD cbCount, BOOL bPairAware, LPSTR pszText) {
  if (pszText == NULL) return;
  // Only a text longer than the count is cut; nothing is written past its end.
  DWORD cb = 0;
  while (cb <= cbCount && pszText[cb] != '\0') ++cb;
  if (cb <= cbCount) return;
  DWORD cbEnd = cbCount;
  if (bPairAware) {
    DWORD i = 0;
    while (i < cbCount) i += isSjisLead((BYTE)pszText[i]) ? 2 : 1;
    if (i > cbCount) cbEnd = cbCount - 1;
  }
  pszText[cbEnd] = '\0';
}

static BOOL refuse(InputCheckCode* pCode, InputCheckCode code, size_t cchText) {
  if (pCode) *pCode = code;
  // The text itself may be a PIN or password: only its code and length are logged.
  DBGLOG(DBG_NOTICE, "input refused: code %d, length %d.\n", (int)code, (int)cchText);
  return FALSE;
}

BOOL checkInputString(LPSTR pszText, DWORD dwFlags, WORD wMinimum, WORD wMaximum, InputCheckCode* pCode) {
  if (pszText == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pCode) *pCode = INPUT_VALID;
  size_t cch = strlen(pszText);
  if ((dwFlags & TR_REQUIRED) && cch == 0) return refuse(pCode, INPUT_EMPTY_REQUIRED, cch);
  if (dwFlags & TR_MAX_LENGTH_ONLY) {
    // A maximum of 0 is no limit here as everywhere.
    if (wMaximum > 0 && cch > wMaximum) return refuse(pCode, INPUT_TOO_LONG, cch);
    return TRUE;
  }
  if ((dwFlags & TR_CUT_TO_MAXIMUM) && wMaximum > 0) {
    truncateSjis(wMaximum, (dwFlags & TR_CLASS_DBCS) != 0, pszText);
    cch = strlen(pszText);
  }
  if (wMaximum > 0 && cch > wMaximum) return refuse(pCode, INPUT_TOO_LONG, cch);
  if (dwFlags & TR_CLASS_MASK) {
    DWORD dwClasses = getCharClasses(pszText, dwFlags);
    if ((dwClasses & TR_CLASS_MASK & ~(dwFlags & TR_CLASS_MASK)) != 0) return refuse(pCode, INPUT_BAD_CHARACTER, cch);
    if ((dwFlags & TR_NO_BLANK_ONLY) && (dwClasses & TR_ALL_BLANKS)) return refuse(pCode, INPUT_BAD_CHARACTER, cch);
  }
  if (wMinimum > 0 && cch > 0 && cch < wMinimum) return refuse(pCode, INPUT_TOO_SHORT, cch);
  return TRUE;
}

BOOL validateInputString(LPCWSTR pszText, DWORD dwFlags, WORD wMinimum, WORD wMaximum, InputCheckCode* pCode,
                         LPSTR pszOut, DWORD cbOut) {
  if (pszText == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT uCodePage = CP_ACP;
  if (dwFlags & (TR_CLASS_KANA | TR_CLASS_DBCS)) {
    if (!IsValidCodePage(CP_SHIFT_JIS)) {
      DBGLOG(DBG_ERROR, "code page %d is not installed.\n", CP_SHIFT_JIS);
      return FALSE;
    }
    uCodePage = CP_SHIFT_JIS;
  }
  int cbText = WideCharToMultiByte(uCodePage, 0, pszText, -1, NULL, 0, NULL, NULL);
  if (cbText <= 0) {
    DBGLOG(DBG_WARN, "input does not convert (%d).\n", (int)GetLastError());
    return FALSE;
  }
  // Room for the whole converted text, and at least for a text cut to the maximum.
  DWORD cbBuffer = (DWORD)cbText > (DWORD)wMaximum + 1 ? (DWORD)cbText : (DWORD)wMaximum + 1;
  LPSTR pszAnsi = NULL;
  if (!memAllocZero((void**)&pszAnsi, cbBuffer)) return FALSE;
  BOOL bValid = FALSE;
  if (WideCharToMultiByte(uCodePage, 0, pszText, -1, pszAnsi, (int)cbBuffer, NULL, NULL) > 0) {
    bValid = checkInputString(pszAnsi, dwFlags, wMinimum, wMaximum, pCode);
    if (pszOut) {
      DWORD cbChecked = (DWORD)strlen(pszAnsi) + 1;
      if (cbChecked <= cbOut) {
        memcpy(pszOut, pszAnsi, cbChecked);
      } else {
        // A cut copy could split a pair or pass a text the rule never saw.
        if (cbOut > 0) pszOut[0] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        bValid = FALSE;
      }
    }
  } else {
    DBGLOG(DBG_WARN, "input does not convert (%d).\n", (int)GetLastError());
  }
  memFree(pszAnsi);
  return bValid;
}
