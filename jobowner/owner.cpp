// The job-owner attribute: the owner from the caller's name or from
// the logged-on user and computer name, its form by owner code, the type
// character, the address mark and the Ascii85 encoding.
#include <windows.h>

#include "jobowner/jobowner.h"

const CHAR kUnknownUser[] = "UnknownUser";

namespace {

const CHAR kOwnerAttribute[] = "@JOAU=";
const CHAR kPlainMark[] = "@";
const CHAR kEncodedMark[] = "$";
const CHAR kTypedMark[] = "#";
const CHAR kAddressMark[] = "~";
const CHAR kUserHostSeparator[] = "\\";
const CHAR kNoAddressDigit = ' ';
const UINT kExtendedOwnerSize = BASE85_INPUT_MAX + 1;

const BYTE kTypeBase = 0x20;
const UINT kTypeColumns = 7;
const WORD kLastOwnPaperRow = 10;
const WORD kOtherPaperRow = 11;

UINT pagesColumn(WORD wPagesPerSheet) {
  if (wPagesPerSheet == 1) return 0;
  if (wPagesPerSheet == 2) return 1;
  if (wPagesPerSheet == 3 || wPagesPerSheet == 4) return 2;
  if (wPagesPerSheet >= 5 && wPagesPerSheet <= 8) return 3;
  if (wPagesPerSheet == 100) return 5;
  return 4;
}

// The Ascii85 alphabet ('!'..'u') and the type character (0x20..0x72) hold '"'
// and '\'. They are kept as they are, never escaped: the device decodes the
// attribute byte for byte. Neither range holds a control byte, so the encoded
// forms can never end the job-control line or hold a UEL.
BOOL appendEncoded(LPSTR pszAttribute, LPCSTR pszOwner) {
  CHAR szEncoded[BASE85_BUFFER_SIZE];
  return encodeBase85(pszOwner, szEncoded) && appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, szEncoded);
}

BOOL appendTyped(LPSTR pszAttribute, LPCSTR pszOwner, WORD wPagesPerSheet, WORD wPaperSource) {
  CHAR szType[2] = {ownerTypeCharacter(wPagesPerSheet, wPaperSource), 0};
  return appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, kTypedMark) &&
         appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, szType) && appendEncoded(pszAttribute, pszOwner);
}

// The address mark and the host's address digits; blanks in their place when the address
// is unavailable, unless the strict code makes that a failure.
BOOL appendAddressMark(WORD wCode, LPSTR pszExtended, WORD* pwErr) {
  CHAR szHex[HOST_HEX_SIZE];
  WORD wAddressErr = VLERR_NONE;
  if (!getHostAddressHex(szHex, &wAddressErr)) {
    if (wCode == OWNERCODE_TYPED_ADDRESS_STRICT) {
      *pwErr = wAddressErr;
      return FALSE;
    }
    for (UINT i = 0; i < HOST_HEX_SIZE - 1; ++i) szHex[i] = kNoAddressDigit;
    szHex[HOST_HEX_SIZE - 1] = 0;
  }
  if (appendText(pszExtended, kExtendedOwnerSize, kAddressMark) &&
      appendText(pszExtended, kExtendedOwnerSize, szHex))
    return TRUE;
  *pwErr = VLERR_BAD_ARGUMENT;
  return FALSE;
}

// The owner with the caller's address text or the address mark, within what
// the Ascii85 step takes.
BOOL extendOwner(WORD wCode, LPCSTR pszOwner, LPCSTR pszAddress, LPSTR pszExtended, WORD* pwErr) {
  pszExtended[0] = 0;
  if (!appendText(pszExtended, kExtendedOwnerSize, pszOwner) ||
      (pszAddress && !appendText(pszExtended, kExtendedOwnerSize, pszAddress))) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return FALSE;
  }
  return pszAddress || appendAddressMark(wCode, pszExtended, pwErr);
}

// The owner part of the attribute by code; FALSE with the error set.
BOOL appendOwnerForm(WORD wCode, LPCSTR pszOwner, WORD wPagesPerSheet, WORD wPaperSource, LPCSTR pszAddress,
                     LPSTR pszAttribute, WORD* pwErr) {
  BOOL bDone = FALSE;
  switch (wCode) {
    case OWNERCODE_PLAIN:
      bDone = appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, kPlainMark) &&
              appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, pszOwner);
      break;
    case OWNERCODE_ENCODED:
      bDone = appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, kEncodedMark) && appendEncoded(pszAttribute, pszOwner);
      break;
    case OWNERCODE_TYPED:
      bDone = appendTyped(pszAttribute, pszOwner, wPagesPerSheet, wPaperSource);
      break;
    case OWNERCODE_TYPED_ADDRESS:
    case OWNERCODE_TYPED_ADDRESS_STRICT: {
      CHAR szExtended[kExtendedOwnerSize];
      if (!extendOwner(wCode, pszOwner, pszAddress, szExtended, pwErr)) return FALSE;
      bDone = appendTyped(pszAttribute, szExtended, wPagesPerSheet, wPaperSource);
      break;
    }
    case OWNERCODE_BARE:
      bDone = appendText(pszAttribute, ATTRIBUTE_BUFFER_SIZE, pszOwner);
      break;
    default:
      break;
  }
  if (!bDone) *pwErr = VLERR_BAD_ARGUMENT;
  return bDone;
}

// User, "\" and the computer name cut to fit JOINED_OWNER_MAX, then to the code's maximum.
void joinComputerName(WORD wCode, WORD wFlags, UINT cbMax, LPSTR pszOwner) {
  CHAR szHost[OWNER_BUFFER_SIZE];
  readComputerName(wCode, wFlags, szHost);
  UINT cbUser = textLength(pszOwner, JOINED_OWNER_MAX + 1);
  cutToBytes(szHost, JOINED_OWNER_MAX - 1 - cbUser);
  appendText(pszOwner, JOINED_OWNER_MAX + 1, kUserHostSeparator);
  appendText(pszOwner, JOINED_OWNER_MAX + 1, szHost);
  cutToBytes(pszOwner, cbMax);
}

}  // namespace

CHAR ownerTypeCharacter(WORD wPagesPerSheet, WORD wPaperSource) {
  UINT uRow = wPaperSource <= kLastOwnPaperRow ? wPaperSource : kOtherPaperRow;
  return static_cast<CHAR>(kTypeBase + kTypeColumns * uRow + pagesColumn(wPagesPerSheet));
}

BOOL encodeBase85(LPCSTR pszText, LPSTR pszEncoded) {
  pszEncoded[0] = 0;
  UINT cbText = textLength(pszText, BASE85_INPUT_MAX + 1);
  if (cbText == 0 || cbText > BASE85_INPUT_MAX) return FALSE;
  UINT cchOut = 0;
  for (UINT iGroup = 0; iGroup < cbText; iGroup += 4) {
    UINT cbGroup = cbText - iGroup < 4 ? cbText - iGroup : 4;
    DWORD dwValue = 0;
    for (UINT i = 0; i < 4; ++i)
      dwValue = (dwValue << 8) | (i < cbGroup ? static_cast<BYTE>(pszText[iGroup + i]) : 0);
    CHAR szDigits[5];
    for (int i = 4; i >= 0; --i) {
      szDigits[i] = static_cast<CHAR>('!' + dwValue % 85);
      dwValue /= 85;
    }
    for (UINT i = 0; i <= cbGroup; ++i) pszEncoded[cchOut++] = szDigits[i];
  }
  pszEncoded[cchOut] = 0;
  return TRUE;
}

int formatJobOwnerAttribute(WORD wCode, LPCSTR pszOwner, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                            LPCSTR pszAddress, WORD* pcbOut, WORD* pwErr) {
  *pwErr = VLERR_NONE;
  CHAR szAttribute[ATTRIBUTE_BUFFER_SIZE];
  copyText(szAttribute, ATTRIBUTE_BUFFER_SIZE, kOwnerAttribute);
  if (!appendOwnerForm(wCode, pszOwner, wPagesPerSheet, wPaperSource, pszAddress, szAttribute, pwErr)) return 0;
  return deliverAttribute(szAttribute, pszOut, pcbOut, pwErr);
}

int buildOwnerFromInput(WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                        LPCSTR pszAddress, WORD* pcbOut, WORD wFlags, WORD* pwErr) {
  if (!pszName) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  CHAR szOwner[OWNER_BUFFER_SIZE];
  if (!validatedCopy(wCode, pszName, wFlags, szOwner, pwErr)) copyText(szOwner, OWNER_BUFFER_SIZE, kUnknownUser);
  return formatJobOwnerAttribute(wCode, szOwner, wPagesPerSheet, wPaperSource, pszOut, pszAddress, pcbOut, pwErr);
}

int buildOwnerFromInputW(WORD wCode, LPCWSTR pwszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                         WORD* pcbOut, WORD wFlags, WORD* pwErr) {
  if (!pwszName) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  LPSTR pszName = wideToAnsiAlloc(pwszName);
  int nResult = buildOwnerFromInput(wCode, pszName ? pszName : kUnknownUser, wPagesPerSheet, wPaperSource, pszOut,
                                    NULL, pcbOut, wFlags, pwErr);
  if (pszName) HeapFree(GetProcessHeap(), 0, pszName);
  return nResult;
}

int buildOwnerFromUserHost(WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress,
                           WORD* pcbOut, WORD wFlags, WORD* pwErr) {
  UINT cbMax = 0;
  if (!ownerMaxLength(wCode, &cbMax)) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  CHAR szUser[NAME_BUFFER_SIZE];
  getLogonUserName(szUser);
  CHAR szOwner[JOINED_OWNER_MAX + 1];
  if (!validatedCopy(wCode, szUser, wFlags, szOwner, pwErr)) copyText(szOwner, sizeof szOwner, kUnknownUser);
  if (wCode != OWNERCODE_BARE && textLength(szOwner, sizeof szOwner) < cbMax)
    joinComputerName(wCode, wFlags, cbMax, szOwner);
  return formatJobOwnerAttribute(wCode, szOwner, wPagesPerSheet, wPaperSource, pszOut, pszAddress, pcbOut, pwErr);
}
