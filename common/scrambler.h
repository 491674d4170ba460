// Password scrambler: stored passwords and PINs are XORed with a fixed key
// that the device shares, then written in Base64.
#pragma once

#include <windows.h>

// The key shared with the device; byte i of a text is XORed with key byte i mod 4.
// A build setting (CMake KALP_SCRAMBLE_KEY), so that a device family with its
// own key needs no source change.
#ifdef KALP_SCRAMBLE_KEY
#define SCRAMBLE_KEY KALP_SCRAMBLE_KEY
#else
#define SCRAMBLE_KEY "kmzq"
#endif
#define SCRAMBLE_KEY_BYTES 4
static_assert(sizeof(SCRAMBLE_KEY) == SCRAMBLE_KEY_BYTES + 1, "the scramble key is 4 bytes");

// Results of the three steps.
#define SCRAMBLE_OK 0
#define SCRAMBLE_ERR_NULL (-1)
#define SCRAMBLE_ERR_LENGTH (-2)
#define SCRAMBLE_ERR_CAPACITY (-3)
// A character outside the Base64 alphabet, or a group cut short.
#define SCRAMBLE_ERR_TEXT (-4)

// Working buffer of the password forms; a plain text of at most 63 bytes,
// whose scrambled form (84 characters) can be unscrambled again.
#define SCRAMBLE_WORK_BYTES 64
#define SCRAMBLE_PLAIN_MAX 63
// Buffers of the wide forms, in characters (and bytes for the ANSI step).
#define SCRAMBLE_WIDE_CHARS 128

// The XOR step, both directions: *pcbOut = cbIn; fails unless cbCapacity holds cbIn.
int xorScramble(const BYTE* pIn, int cbIn, BYTE* pOut, int* pcbOut, int cbCapacity);
// 4 * ceil(cbIn / 3) characters with "=" padding; cchCapacity must also hold
// a terminator, which this step does not write.
int base64Encode(const BYTE* pIn, int cbIn, LPSTR pszOut, int* pcchOut, int cchCapacity);
// White space is skipped; the walk ends at the terminator, after cchText
// characters or at "="; cbCapacity must hold 3 * ceil(cchText / 4) bytes.
int base64Decode(LPCSTR pszText, int cchText, BYTE* pOut, int* pcbOut, int cbCapacity);
// The characters 9..13 and the space.
BOOL isBase64Space(CHAR ch);

// "" stays "". FALSE for a text over SCRAMBLE_PLAIN_MAX bytes or when the
// result and its terminator do not fit in cbOut; the output is then not to be used.
BOOL scramblePasswordA(LPCSTR pszText, LPSTR pszOut, DWORD cbOut);
BOOL unscramblePasswordA(LPCSTR pszText, LPSTR pszOut, DWORD cbOut);
// Wide forms through the runtime's conversion in the current locale; the
// result is at most SCRAMBLE_WIDE_CHARS characters and must fit in cchOut.
BOOL scramblePassword(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut);
BOOL unscramblePassword(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut);
