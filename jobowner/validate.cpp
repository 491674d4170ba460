// Owner codes and the character scan of job-owner texts (Shift-JIS pairs,
// half-width katakana, single-byte ranges), the validated copy the builders
// use and the validation exports.
#include <windows.h>

#include "jobowner/jobowner.h"

namespace {

struct OwnerCodeRow {
  WORD wCode;
  UINT cbMax;
};

const OwnerCodeRow kOwnerCodes[] = {
    {OWNERCODE_PLAIN, 31},         {OWNERCODE_ENCODED, 24}, {OWNERCODE_TYPED, 24},
    {OWNERCODE_TYPED_ADDRESS, 15}, {OWNERCODE_BARE, 32},    {OWNERCODE_TEXT32, 32},
    {OWNERCODE_TYPED_ADDRESS_STRICT, 15},
};

const UINT kScanCodePageDbcs = 932;
const UINT kScanCodePageSingle = 1252;
const BYTE kBlank = 0x20;
const BYTE kWideBlankLead = 0x81;
const BYTE kWideBlankTrail = 0x40;

BOOL inRange(BYTE b, BYTE bLow, BYTE bHigh) { return b >= bLow && b <= bHigh; }

BOOL singleByteAllowed(BYTE b, WORD wFlags) {
  return ((wFlags & VLCHAR_ASCII) && inRange(b, 0x20, 0x7E)) ||
         ((wFlags & VLCHAR_LATIN) && (inRange(b, 0x20, 0x7E) || inRange(b, 0xA0, 0xFF))) ||
         ((wFlags & VLCHAR_ANY_SINGLE) && inRange(b, 0x20, 0xFF)) ||
         ((wFlags & VLCHAR_KATAKANA) && inRange(b, 0xA1, 0xDF));
}

BOOL pairAllowed(BYTE bLead, BYTE bTrail, WORD wFlags) {
  if (!(wFlags & VLCHAR_SJIS_PAIR)) return FALSE;
  return (inRange(bLead, 0x81, 0x9F) || inRange(bLead, 0xE0, 0xFC)) && inRange(bTrail, 0x40, 0xFC);
}

// One character at pb: FALSE when not allowed; else its size and whether it is a blank.
BOOL scanCharacter(const BYTE* pb, UINT uCodePage, WORD wFlags, UINT* pcbChar, BOOL* pbBlank) {
  if (IsDBCSLeadByteEx(uCodePage, pb[0])) {
    *pcbChar = 2;
    *pbBlank = pb[0] == kWideBlankLead && pb[1] == kWideBlankTrail;
    return pb[1] != 0 && pairAllowed(pb[0], pb[1], wFlags);
  }
  *pcbChar = 1;
  *pbBlank = pb[0] == kBlank;
  return singleByteAllowed(pb[0], wFlags);
}

}  // namespace

BOOL ownerMaxLength(WORD wCode, UINT* pcbMax) {
  for (const OwnerCodeRow& row : kOwnerCodes) {
    if (row.wCode == wCode) {
      *pcbMax = row.cbMax;
      return TRUE;
    }
  }
  return FALSE;
}

WORD effectiveFlags(WORD wFlags) { return wFlags == 0 ? VLCHAR_DEFAULT : wFlags; }

BOOL scanText(LPCSTR pszText, UINT cbMax, WORD wFlags, BOOL* pbTooLong) {
  *pbTooLong = FALSE;
  if (wFlags == VLCHAR_UNCHECKED) return TRUE;
  UINT uCodePage = (wFlags & (VLCHAR_KATAKANA | VLCHAR_SJIS_PAIR)) ? kScanCodePageDbcs : kScanCodePageSingle;
  const BYTE* pb = reinterpret_cast<const BYTE*>(pszText);
  UINT cbSeen = 0;
  BOOL bAllBlank = TRUE;
  while (*pb && cbSeen <= cbMax) {
    UINT cbChar = 0;
    BOOL bBlank = FALSE;
    if (!scanCharacter(pb, uCodePage, wFlags, &cbChar, &bBlank)) return FALSE;
    bAllBlank = bAllBlank && bBlank;
    pb += cbChar;
    cbSeen += cbChar;
  }
  *pbTooLong = cbSeen > cbMax;
  return !bAllBlank;
}

UINT cutLength(LPCSTR pszText, UINT cbLimit) {
  UINT cb = 0;
  while (pszText[cb]) {
    UINT cbChar = (IsDBCSLeadByte(static_cast<BYTE>(pszText[cb])) && pszText[cb + 1]) ? 2 : 1;
    if (cb + cbChar > cbLimit) break;
    cb += cbChar;
  }
  return cb;
}

void cutToBytes(LPSTR pszText, UINT cbLimit) { pszText[cutLength(pszText, cbLimit)] = 0; }

BOOL validatedCopy(WORD wCode, LPCSTR pszText, WORD wFlags, LPSTR pszOut, WORD* pwErr) {
  UINT cbMax = 0;
  if (!ownerMaxLength(wCode, &cbMax) || !pszText || !pszOut) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return FALSE;
  }
  BOOL bTooLong = FALSE;
  if (!scanText(pszText, cbMax, effectiveFlags(wFlags), &bTooLong)) {
    *pwErr = VLERR_INVALID_CHARACTER;
    return FALSE;
  }
  copyText(pszOut, cutLength(pszText, cbMax) + 1, pszText);
  if (bTooLong) *pwErr = VLERR_TOO_LONG;
  return TRUE;
}

int validateText(WORD wCode, LPCSTR pszText, WORD wFlags, WORD* pwErr) {
  UINT cbMax = 0;
  if (!pszText || !ownerMaxLength(wCode, &cbMax)) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  if (textLength(pszText, cbMax + 1) > cbMax) {
    *pwErr = VLERR_TOO_LONG;
    return 0;
  }
  *pwErr = VLERR_NONE;
  BOOL bTooLong = FALSE;
  if (!scanText(pszText, cbMax, effectiveFlags(wFlags), &bTooLong)) {
    *pwErr = VLERR_INVALID_CHARACTER;
    return 0;
  }
  return 1;
}

int validateTextW(WORD wCode, LPCWSTR pwszText, WORD wFlags, WORD* pwErr) {
  if (!pwszText) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  LPSTR pszText = wideToAnsiAlloc(pwszText);
  if (!pszText) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  int nResult = validateText(wCode, pszText, wFlags, pwErr);
  HeapFree(GetProcessHeap(), 0, pszText);
  return nResult;
}
