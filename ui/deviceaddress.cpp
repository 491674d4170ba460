// Checks of device addresses and the URLs built from them.
#include "ui/deviceaddress.h"

#include <string.h>

// The three character limits count text without its terminator.
#define HOST_NAME_MAX_CHARS 253
#define HOST_LABEL_MAX_CHARS 63
#define IPV6_MAX_CHARS 45
#define IPV6_GROUPS 8

static const CHAR kHttp[] = "http://";
static const CHAR kHttps[] = "https://";

static BOOL isDigit(CHAR ch) { return ch >= '0' && ch <= '9'; }
static BOOL isAlnum(CHAR ch) { return isDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
static BOOL isHex(CHAR ch) { return isDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }

// Four decimal parts 0..255 of one to three digits in [pch, pchEnd).
static BOOL isIpv4Range(LPCSTR pch, LPCSTR pchEnd) {
  int iParts = 0;
  while (pch < pchEnd) {
    int iDigits = 0;
    int iValue = 0;
    // Stopping at four digits keeps iValue at 9999 or less, yet still shows that a part is too
    // long: "1234" leaves iDigits at 4 and is refused below.
    while (pch < pchEnd && isDigit(*pch) && iDigits < 4) {
      iValue = iValue * 10 + (*pch - '0');
      ++pch;
      ++iDigits;
    }
    if (iDigits == 0 || iDigits > 3 || iValue > 255) return FALSE;
    ++iParts;
    if (pch == pchEnd) break;
    if (*pch != '.' || iParts == 4) return FALSE;
    ++pch;
    if (pch == pchEnd) return FALSE;
  }
  return iParts == 4;
}

// Colon-separated groups in [pch, pchEnd); an IPv4 tail counts two when allowed.
static BOOL countIpv6Groups(LPCSTR pch, LPCSTR pchEnd, BOOL bTail, int* piGroups) {
  *piGroups = 0;
  // An empty range yields TRUE with no groups. isIpv6Address relies on this for "::" and "::1",
  // where nothing stands before the gap.
  while (pch < pchEnd) {
    LPCSTR pchGroup = pch;
    while (pch < pchEnd && *pch != ':') ++pch;
    size_t cch = (size_t)(pch - pchGroup);
    // Only the last group can be an IPv4 tail. With bTail FALSE, for the part before "::", a dot
    // falls through to the hex check and is refused.
    if (pch == pchEnd && bTail && memchr(pchGroup, '.', cch) != NULL) {
      *piGroups += 2;
      return isIpv4Range(pchGroup, pch);
    }
    if (cch == 0 || cch > 4) return FALSE;
    for (LPCSTR pchHex = pchGroup; pchHex < pch; ++pchHex) {
      if (!isHex(*pchHex)) return FALSE;
    }
    ++*piGroups;
    if (pch == pchEnd) break;
    ++pch;
    if (pch == pchEnd) return FALSE;
  }
  return TRUE;
}

BOOL isIpv6Address(LPCSTR pszAddress) {
  if (pszAddress == NULL) return FALSE;
  // Looking one character past the limit tells a text of 45 from a longer one, and strstr below
  // then meets the terminator within that length.
  size_t cch = strnlen(pszAddress, IPV6_MAX_CHARS + 1);
  if (cch < 2 || cch > IPV6_MAX_CHARS) return FALSE;
  LPCSTR pchEnd = pszAddress + cch;
  LPCSTR pchGap = strstr(pszAddress, "::");
  int iLeft = 0;
  int iRight = 0;
  if (pchGap == NULL) return countIpv6Groups(pszAddress, pchEnd, TRUE, &iLeft) && iLeft == IPV6_GROUPS;
  // The search starts one character into the gap, so ":::" is refused as well as a second "::"
  // further on.
  if (strstr(pchGap + 1, "::") != NULL) return FALSE;
  return countIpv6Groups(pszAddress, pchGap, FALSE, &iLeft) && countIpv6Groups(pchGap + 2, pchEnd, TRUE, &iRight) &&
         iLeft + iRight < IPV6_GROUPS;
}

static BOOL isHostName(LPCSTR pszName, size_t cch) {
  if (cch == 0 || cch > HOST_NAME_MAX_CHARS) return FALSE;
  LPCSTR pch = pszName;
  LPCSTR pchEnd = pszName + cch;
  while (pch < pchEnd) {
    LPCSTR pchLabel = pch;
    while (pch < pchEnd && *pch != '.') {
      if (!isAlnum(*pch) && *pch != '-') return FALSE;
      ++pch;
    }
    size_t cchLabel = (size_t)(pch - pchLabel);
    // The length is tested first, so the first and last characters are read only in a label that
    // has some. A leading dot or two dots in a row give a length of 0.
    if (cchLabel == 0 || cchLabel > HOST_LABEL_MAX_CHARS || pchLabel[0] == '-' || pch[-1] == '-') return FALSE;
    if (pch == pchEnd) break;
    ++pch;
    if (pch == pchEnd) return FALSE;
  }
  return TRUE;
}

static BOOL isDottedNumbers(LPCSTR pszText, size_t cch) {
  for (size_t i = 0; i < cch; ++i) {
    if (!isDigit(pszText[i]) && pszText[i] != '.') return FALSE;
  }
  return TRUE;
}

BOOL isValidDeviceAddress(LPCSTR pszAddress) {
  if (pszAddress == NULL) return FALSE;
  size_t cch = strnlen(pszAddress, HOST_NAME_MAX_CHARS + 1);
  if (cch == 0 || cch > HOST_NAME_MAX_CHARS) return FALSE;
  // Neither of the other two forms may hold a colon, so "host:80" ends here and fails as an IPv6
  // address.
  if (strchr(pszAddress, ':') != NULL) return isIpv6Address(pszAddress);
  if (isDottedNumbers(pszAddress, cch)) return isIpv4Range(pszAddress, pszAddress + cch);
  return isHostName(pszAddress, cch);
}

static BOOL isUrlText(LPCSTR pszText) {
  for (LPCSTR pch = pszText; *pch != '\0'; ++pch) {
    if ((BYTE)*pch <= ' ' || (BYTE)*pch >= 0x7F) return FALSE;
  }
  return TRUE;
}

static BOOL append(LPSTR pszUrl, DWORD cbUrl, size_t* pcch, LPCSTR pszText) {
  size_t cchText = strlen(pszText);
  // The >= keeps room for the terminator: 7 characters plus 8 more need a cbUrl of 16, and 15 is
  // refused.
  if (*pcch + cchText >= cbUrl) return FALSE;
  memcpy(pszUrl + *pcch, pszText, cchText + 1);
  *pcch += cchText;
  return TRUE;
}

BOOL buildDeviceUrl(LPCSTR pszAddress, LPCSTR pszWebPath, LPSTR pszUrl, DWORD cbUrl) {
  if (pszUrl == NULL || cbUrl == 0) return FALSE;
  pszUrl[0] = '\0';
  if (!isValidDeviceAddress(pszAddress)) return FALSE;
  LPCSTR pszPath = pszWebPath != NULL ? pszWebPath : "";
  if (pszPath[0] != '\0' && (pszPath[0] != '/' || !isUrlText(pszPath))) return FALSE;
  BOOL bBrackets = isIpv6Address(pszAddress);
  size_t cch = 0;
  // An IPv6 address needs the brackets because its colons would otherwise read as the start of a
  // port. The chain stops at the first piece that does not fit.
  BOOL bFits = append(pszUrl, cbUrl, &cch, kHttp) && (!bBrackets || append(pszUrl, cbUrl, &cch, "[")) &&
               append(pszUrl, cbUrl, &cch, pszAddress) && (!bBrackets || append(pszUrl, cbUrl, &cch, "]")) &&
               append(pszUrl, cbUrl, &cch, pszPath);
  // A cut URL could still look usable, so the pieces already written are dropped.
  if (!bFits) pszUrl[0] = '\0';
  return bFits;
}

static CHAR lowered(CHAR ch) { return ch >= 'A' && ch <= 'Z' ? (CHAR)(ch - 'A' + 'a') : ch; }

static BOOL startsWithScheme(LPCSTR pszUrl, LPCSTR pszScheme) {
  for (; *pszScheme != '\0'; ++pszUrl, ++pszScheme) {
    // Only the URL's side is lowered, so pszScheme must be in lower case. A URL shorter than the
    // scheme ends the loop at its terminator, which matches no scheme character.
    if (lowered(*pszUrl) != *pszScheme) return FALSE;
  }
  return TRUE;
}

BOOL isWebPageUrl(LPCSTR pszUrl) {
  if (pszUrl == NULL || !isUrlText(pszUrl)) return FALSE;
  return startsWithScheme(pszUrl, kHttp) || startsWithScheme(pszUrl, kHttps);
}
