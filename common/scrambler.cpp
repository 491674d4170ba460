// Password scrambler: XOR with the shared key, then Base64.
#include "common/scrambler.h"

#include <string.h>

static const BYTE kKey[SCRAMBLE_KEY_BYTES + 1] = SCRAMBLE_KEY;
static const CHAR kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static const CHAR kPad = '=';

// The working copies hold a password; they are cleared before they go out of scope.
static void wipe(void* pv, size_t cb) {
  volatile BYTE* pb = (volatile BYTE*)pv;
  while (cb-- != 0) *pb++ = 0;
}

int xorScramble(const BYTE* pIn, int cbIn, BYTE* pOut, int* pcbOut, int cbCapacity) {
  if (pIn == NULL || pOut == NULL || pcbOut == NULL) return SCRAMBLE_ERR_NULL;
  if (cbIn <= 0 || cbCapacity <= 0) return SCRAMBLE_ERR_LENGTH;
  if (cbCapacity < cbIn) return SCRAMBLE_ERR_CAPACITY;
  for (int i = 0; i < cbIn; ++i) pOut[i] = (BYTE)(pIn[i] ^ kKey[i % SCRAMBLE_KEY_BYTES]);
  *pcbOut = cbIn;
  return SCRAMBLE_OK;
}

// One group of 1 to 3 bytes as four characters, padded with "=".
static void encodeGroup(const BYTE* pIn, int cbGroup, LPSTR pszOut) {
  DWORD dwBits = (DWORD)pIn[0] << 16;
  if (cbGroup > 1) dwBits |= (DWORD)pIn[1] << 8;
  if (cbGroup > 2) dwBits |= pIn[2];
  pszOut[0] = kAlphabet[(dwBits >> 18) & 0x3F];
  pszOut[1] = kAlphabet[(dwBits >> 12) & 0x3F];
  pszOut[2] = cbGroup > 1 ? kAlphabet[(dwBits >> 6) & 0x3F] : kPad;
  pszOut[3] = cbGroup > 2 ? kAlphabet[dwBits & 0x3F] : kPad;
}

int base64Encode(const BYTE* pIn, int cbIn, LPSTR pszOut, int* pcchOut, int cchCapacity) {
  if (pIn == NULL || pszOut == NULL || pcchOut == NULL) return SCRAMBLE_ERR_NULL;
  if (cbIn <= 0 || cchCapacity <= 0) return SCRAMBLE_ERR_LENGTH;
  LONGLONG cchNeeded = 4 * (((LONGLONG)cbIn + 2) / 3);
  if (cchNeeded + 1 > cchCapacity) return SCRAMBLE_ERR_CAPACITY;
  int cchOut = 0;
  for (int i = 0; i < cbIn; i += 3) {
    int cbGroup = cbIn - i < 3 ? cbIn - i : 3;
    encodeGroup(pIn + i, cbGroup, pszOut + cchOut);
    cchOut += 4;
  }
  *pcchOut = cchOut;
  return SCRAMBLE_OK;
}

BOOL isBase64Space(CHAR ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

// The 6-bit value of a character, or -1 outside the alphabet.
static int base64Value(CHAR ch) {
  if (ch == 0) return -1;
  const CHAR* pFound = strchr(kAlphabet, ch);
  return pFound != NULL ? (int)(pFound - kAlphabet) : -1;
}

// Emits the bytes of cQuad (2 to 4) collected values.
static int emitGroup(const int* piQuad, int cQuad, BYTE* pOut) {
  DWORD dwBits = 0;
  for (int i = 0; i < 4; ++i) dwBits = (dwBits << 6) | (DWORD)(i < cQuad ? piQuad[i] : 0);
  pOut[0] = (BYTE)(dwBits >> 16);
  if (cQuad > 2) pOut[1] = (BYTE)(dwBits >> 8);
  if (cQuad > 3) pOut[2] = (BYTE)dwBits;
  return cQuad - 1;
}

int base64Decode(LPCSTR pszText, int cchText, BYTE* pOut, int* pcbOut, int cbCapacity) {
  if (pszText == NULL || pOut == NULL || pcbOut == NULL) return SCRAMBLE_ERR_NULL;
  if (cchText <= 0 || cbCapacity <= 0) return SCRAMBLE_ERR_LENGTH;
  LONGLONG cbNeeded = 3 * (((LONGLONG)cchText + 3) / 4);
  if (cbNeeded > cbCapacity) return SCRAMBLE_ERR_CAPACITY;
  int aiQuad[4];
  int cQuad = 0;
  int cbOut = 0;
  for (int i = 0; i < cchText && pszText[i] != 0 && pszText[i] != kPad; ++i) {
    if (isBase64Space(pszText[i])) continue;
    int iValue = base64Value(pszText[i]);
    if (iValue < 0) return SCRAMBLE_ERR_TEXT;
    aiQuad[cQuad++] = iValue;
    if (cQuad == 4) {
      cbOut += emitGroup(aiQuad, 4, pOut + cbOut);
      cQuad = 0;
    }
  }
  // One character alone carries no whole byte.
  if (cQuad == 1) return SCRAMBLE_ERR_TEXT;
  if (cQuad > 1) cbOut += emitGroup(aiQuad, cQuad, pOut + cbOut);
  *pcbOut = cbOut;
  return SCRAMBLE_OK;
}

// Arguments every password form refuses; writes "" for an empty text.
static BOOL checkPasswordArgs(LPCSTR pszText, LPSTR pszOut, DWORD cbOut, size_t* pcbText) {
  if (pszText == NULL || pszOut == NULL || cbOut == 0) return FALSE;
  *pcbText = strlen(pszText);
  if (*pcbText == 0) pszOut[0] = 0;
  return TRUE;
}

static int capacityOf(DWORD cb) { return cb > 0x7FFFFFFF ? 0x7FFFFFFF : (int)cb; }

BOOL scramblePasswordA(LPCSTR pszText, LPSTR pszOut, DWORD cbOut) {
  size_t cbText = 0;
  if (!checkPasswordArgs(pszText, pszOut, cbOut, &cbText)) return FALSE;
  if (cbText == 0) return TRUE;
  if (cbText > SCRAMBLE_PLAIN_MAX) return FALSE;
  BYTE abWork[SCRAMBLE_WORK_BYTES];
  int cbWork = 0;
  int cchOut = 0;
  BOOL bDone = xorScramble((const BYTE*)pszText, (int)cbText, abWork, &cbWork, sizeof(abWork)) == SCRAMBLE_OK &&
               base64Encode(abWork, cbWork, pszOut, &cchOut, capacityOf(cbOut)) == SCRAMBLE_OK;
  wipe(abWork, sizeof(abWork));
  if (!bDone) return FALSE;
  pszOut[cchOut] = 0;
  return TRUE;
}

BOOL unscramblePasswordA(LPCSTR pszText, LPSTR pszOut, DWORD cbOut) {
  size_t cchText = 0;
  if (!checkPasswordArgs(pszText, pszOut, cbOut, &cchText)) return FALSE;
  if (cchText == 0) return TRUE;
  if (cchText > 0x7FFFFFFF || cbOut < 2) return FALSE;
  BYTE abWork[SCRAMBLE_WORK_BYTES];
  int cbWork = 0;
  int cbPlain = 0;
  // One byte of the output stays for the terminator.
  BOOL bDone = base64Decode(pszText, (int)cchText, abWork, &cbWork, sizeof(abWork)) == SCRAMBLE_OK &&
               xorScramble(abWork, cbWork, (BYTE*)pszOut, &cbPlain, capacityOf(cbOut - 1)) == SCRAMBLE_OK;
  wipe(abWork, sizeof(abWork));
  if (!bDone) return FALSE;
  pszOut[cbPlain] = 0;
  return TRUE;
}

typedef BOOL (*PFN_PASSWORD_STEP)(LPCSTR pszText, LPSTR pszOut, DWORD cbOut);

// Wide text to ANSI and back around one ANSI form; texts that do not fit are refused.
static BOOL runWide(PFN_PASSWORD_STEP pfnStep, LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut) {
  if (pszText == NULL || pszOut == NULL || cchOut == 0) return FALSE;
  size_t cbAnsi = wcstombs(NULL, pszText, 0);
  if (cbAnsi == (size_t)-1 || cbAnsi >= SCRAMBLE_WIDE_CHARS) return FALSE;
  CHAR szIn[SCRAMBLE_WIDE_CHARS];
  CHAR szOut[SCRAMBLE_WIDE_CHARS];
  wcstombs(szIn, pszText, sizeof(szIn));
  BOOL bDone = pfnStep(szIn, szOut, sizeof(szOut));
  if (bDone) {
    DWORD cchRoom = cchOut < SCRAMBLE_WIDE_CHARS ? cchOut : SCRAMBLE_WIDE_CHARS;
    size_t cchWide = mbstowcs(nullptr, szOut, 0);
    bDone = cchWide != (size_t)-1 && cchWide < cchRoom;
    if (bDone) mbstowcs(pszOut, szOut, cchRoom);
  }
  wipe(szIn, sizeof(szIn));
  wipe(szOut, sizeof(szOut));
  return bDone;
}

BOOL scramblePassword(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut) {
  return runWide(scramblePasswordA, pszText, pszOut, cchOut);
}

BOOL unscramblePassword(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut) {
  return runWide(unscramblePasswordA, pszText, pszOut, cchOut);
}
