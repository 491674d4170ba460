// kernel32: reading initialization (INI) files.
//
// The file is read through the machine's drives; a name without a folder is
// looked up in the Windows directory. The A forms take the file's bytes as
// ANSI text unchanged; the W forms convert them from the ANSI code page. A
// file starting with the UTF-16LE byte order mark is read as UTF-16 (and
// converted to ANSI for the A forms). Other bytes, a UTF-8 mark included, are
// kept as they are. Lines end with CR LF or LF; the last one may have no end.
//
// Lines are trimmed of blanks (spaces, tabs); blank lines and lines starting
// with ';' are skipped. "[name]" starts a section, which ends at the next line
// starting with '['. Section and key names compare without case; the first
// section and key of a name count. A missing file sets ERROR_FILE_NOT_FOUND.
// Lists ("a\0b\0\0") that do not fit are cut where the buffer ends and closed
// with two NULs; the answer is then nSize - 2.
#pragma once

#include <win/types.h>

extern "C" {

// Copies each line of the section ("key=value", or a line without '=' as it
// stands) into a list; answers its length without the final NUL. A missing
// file or section, or an empty one, answers 0 with "\0\0".
DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);

// The value of a key (blanks around it trimmed, one pair of enclosing quotes
// dropped), else lpDefault without trailing blanks (NULL: empty). A value that
// does not fit is cut and NUL-ended; the answer is then nSize - 1. A NULL key
// lists the section's key names; a NULL section lists the section names. A
// line without '=' is a key with an empty value. Answers the length copied without the NUL.
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                      LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName);

// The leading number of the key's value: optional sign, then decimal digits
// or "0x" and hex digits (no digits: 0). A missing key or an empty value answers nDefault.
UINT WINAPI GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);
UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);

}  // extern "C"

#ifdef UNICODE
#define GetPrivateProfileSection GetPrivateProfileSectionW
#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#endif
