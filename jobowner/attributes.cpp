// The host name, host address and N-up attributes,
// and the length protocol every string export ends with.
#include <windows.h>

#include "jobowner/jobowner.h"

namespace {

const CHAR kHostNameAttribute[] = "@CNAM=";
const CHAR kHostAddressAttribute[] = "@HOAD=";
const CHAR kHostAddressForm[] = "I";
const CHAR kNupAttribute[] = "@NLPP=";

// By NupLayoutCode.
const LPCSTR kNupTexts[] = {"1", "N2", "N4", "N6", "N8", "N9", "N16", "P2", "P4", "P8", "P9", "P16", "N32"};
const WORD kNupCodes = sizeof kNupTexts / sizeof kNupTexts[0];

// The attribute composed of a name and up to two values.
int deliverJoined(LPCSTR pszName, LPCSTR pszValue1, LPCSTR pszValue2, LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  CHAR szAttribute[ATTRIBUTE_BUFFER_SIZE];
  copyText(szAttribute, ATTRIBUTE_BUFFER_SIZE, pszName);
  if (!appendText(szAttribute, ATTRIBUTE_BUFFER_SIZE, pszValue1) ||
      !appendText(szAttribute, ATTRIBUTE_BUFFER_SIZE, pszValue2)) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  return deliverAttribute(szAttribute, pszOut, pcbOut, pwErr);
}

}  // namespace

int deliverAttribute(LPCSTR pszAttribute, LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  UINT cbAttribute = textLength(pszAttribute, ATTRIBUTE_BUFFER_SIZE);
  if (cbAttribute + 1 > *pcbOut) {
    *pwErr = VLERR_BUFFER_TOO_SMALL;
    *pcbOut = static_cast<WORD>(cbAttribute + 1);
    return 0;
  }
  if (!pszOut) {
    *pwErr = VLERR_BAD_ARGUMENT;
    return 0;
  }
  copyText(pszOut, cbAttribute + 1, pszAttribute);
  *pcbOut = static_cast<WORD>(cbAttribute);
  return 1;
}

int buildHostNameAttribute(WORD wCode, LPSTR pszOut, WORD* pcbOut, WORD wFlags, WORD* pwErr) {
  CHAR szName[OWNER_BUFFER_SIZE];
  WORD wErr = readComputerName(wCode, wFlags, szName);
  if (wErr != VLERR_NONE) *pwErr = wErr;
  return deliverJoined(kHostNameAttribute, szName, "", pszOut, pcbOut, pwErr);
}

int buildHostAddressAttribute(LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  CHAR szHex[HOST_HEX_SIZE];
  if (!getHostAddressHex(szHex, pwErr)) return 0;
  return deliverJoined(kHostAddressAttribute, kHostAddressForm, szHex, pszOut, pcbOut, pwErr);
}

int buildNupAttribute(WORD wNupCode, LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  *pwErr = VLERR_NONE;
  if (wNupCode >= kNupCodes) {
    *pwErr = VLERR_UNKNOWN_NUP;
    return 0;
  }
  return deliverJoined(kNupAttribute, kNupTexts[wNupCode], "", pszOut, pcbOut, pwErr);
}
