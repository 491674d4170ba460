// Wide text helpers, code pages and conversions (kernel32), wsprintf (user32).
#pragma once

#include <stdarg.h>
#include <win/types.h>

extern "C" {

// NULL counts as empty for lstrlen and sorts before any text in lstrcmp(i),
// which compare like the system's word sort (punctuation, digits, letters; case
// only breaks ties, lower before upper). lstrcpyn copies at most n-1 characters
// and always terminates.
int WINAPI lstrlenW(LPCWSTR lpString);
int WINAPI lstrlenA(LPCSTR lpString);
LPWSTR WINAPI lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
LPWSTR WINAPI lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPWSTR WINAPI lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);
LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2);
int WINAPI lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
int WINAPI lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// Code pages: 932 (when installed on the machine), 1252, 65001, 20127 and 437,
// over iconv. Conversions follow the Windows buffer rules (0 asks the size,
// -1 counts the terminator, too small fails with ERROR_INSUFFICIENT_BUFFER).
// Bytes without a mapping become U+30FB on 932 (a lead byte takes a valid
// trail byte with it), U+FFFD on 65001, '?' elsewhere; with
// MB_ERR_INVALID_CHARS they fail with ERROR_NO_UNICODE_TRANSLATION.
// Characters without a mapping become the default character ('?' or the
// first character of lpDefaultChar) and set *lpUsedDefaultChar.
// CP932 round trip: 0x8160 <-> U+FF5E, 0x8161 <-> U+2225, 0x815C <-> U+2015,
// 0x817C <-> U+FF0D, 0x81CA <-> U+FFE2, NEC row 13 (0x8740 <-> U+2460) and the
// IBM extensions (0xFA40 <-> U+2170) both ways; best fit (not round trip,
// off with WC_NO_BEST_FIT_CHARS): U+301C -> 0x8160, U+2016 -> 0x8161,
// U+2014 -> 0x815C, U+2212 -> 0x817C, U+00AC -> 0x81CA, U+00A5 -> 0x5C,
// U+203E -> 0x7E, U+00A2 -> 0x8191. 0x80, 0xA0, 0xFD..0xFF map to U+0080,
// U+F8F0..U+F8F3 as on Windows.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

UINT WINAPI GetACP(void);
UINT WINAPI GetOEMCP(void);
BOOL WINAPI IsValidCodePage(UINT CodePage);
BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

// wsprintf: flags - # 0, width, precision (numbers: at least 1 digit),
// sizes h l I I32 I64; no floating point and no '*': a type without meaning
// is copied as it stands (%f gives "f"). %hc/%lc of 0 print nothing. Output
// is cut at 1024 characters including the terminator; answers the
// characters written without it.
int WINAPIV wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
int WINAPI wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);
int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);

}  // extern "C"

#ifdef UNICODE
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW
#endif
