// The job-owner attribute library kalzown32.dll: its codes, error codes and
// the types of its seventeen exports, bound by name with GetProcAddress.
// Every export answers 1 or 0 and writes a VLERR_ code through pwErr. The
// string exports follow one length protocol: *pcbOut holds the capacity of
// pszOut; a short buffer gives VLERR_BUFFER_TOO_SMALL with the size needed
// (length + 1) in *pcbOut; success copies the attribute with its NUL and
// leaves its length in *pcbOut.
#pragma once

#include <windows.h>

// JobOwnerStringCode: the owner's maximum length and attribute form.
#define OWNERCODE_PLAIN 1
#define OWNERCODE_ENCODED 2
#define OWNERCODE_TYPED 3
#define OWNERCODE_TYPED_ADDRESS 4
#define OWNERCODE_BARE 5
#define OWNERCODE_TEXT32 32
#define OWNERCODE_TYPED_ADDRESS_STRICT 255

// VlErrorCode
#define VLERR_NONE 0
#define VLERR_INVALID_CHARACTER 1
#define VLERR_TOO_LONG 2
#define VLERR_BUFFER_TOO_SMALL 3
#define VLERR_UNKNOWN_NUP 4
#define VLERR_WINSOCK_STARTUP 5
#define VLERR_NO_HOST_NAME 6
#define VLERR_HOST_LOOKUP 7
#define VLERR_WINSOCK_MISSING 8
#define VLERR_BAD_ARGUMENT 9

// Character classes of the Ex exports' flags; 0 is the default.
#define VLCHAR_ASCII 0x0001
#define VLCHAR_LATIN 0x0002
#define VLCHAR_ANY_SINGLE 0x0004
#define VLCHAR_KATAKANA 0x0008
#define VLCHAR_SJIS_PAIR 0x0010
#define VLCHAR_DEFAULT (VLCHAR_ASCII | VLCHAR_KATAKANA | VLCHAR_SJIS_PAIR)
#define VLCHAR_UNCHECKED 0xFFFF

extern "C" {

typedef int(WINAPI FN_VLIsValidJobOwnerStringCodeAndLengthA)(WORD wCode, LPCSTR pszText, WORD* pwErr);
typedef int(WINAPI FN_VLIsValidJobOwnerStringCodeAndLengthExA)(
    WORD wCode, LPCSTR pszText, WORD wFlags, WORD* pwErr);
typedef int(WINAPI FN_VLIsValidJobOwnerStringCodeAndLengthW)(WORD wCode, LPCWSTR pwszText, WORD* pwErr);
typedef int(WINAPI FN_VLIsValidJobOwnerStringCodeAndLengthExW)(
    WORD wCode, LPCWSTR pwszText, WORD wFlags, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerFromInputA)(
    WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerFromInputExA)(
    WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD wFlags,
    WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerFromInputWithIPA)(
    WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress,
    WORD* pcbOut, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerFromInputWithIPExA)(
    WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress,
    WORD* pcbOut, WORD wFlags, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerFromInputW)(
    WORD wCode, LPCWSTR pwszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerFromInputExW)(
    WORD wCode, LPCWSTR pwszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD wFlags,
    WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerStringFromUserHostName)(
    WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx)(
    WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD wFlags, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP)(
    WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress, WORD* pcbOut,
    WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx)(
    WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress, WORD* pcbOut, WORD wFlags,
    WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfHostNameEx)(
    WORD wCode, LPSTR pszOut, WORD* pcbOut, WORD wFlags, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfHostAddress)(LPSTR pszOut, WORD* pcbOut, WORD* pwErr);
typedef int(WINAPI FN_VLGetHJCLStringOfNup)(WORD wNupCode, LPSTR pszOut, WORD* pcbOut, WORD* pwErr);

}  // extern "C"

typedef FN_VLIsValidJobOwnerStringCodeAndLengthA* PFN_VLIsValidJobOwnerStringCodeAndLengthA;
typedef FN_VLIsValidJobOwnerStringCodeAndLengthExA* PFN_VLIsValidJobOwnerStringCodeAndLengthExA;
typedef FN_VLIsValidJobOwnerStringCodeAndLengthW* PFN_VLIsValidJobOwnerStringCodeAndLengthW;
typedef FN_VLIsValidJobOwnerStringCodeAndLengthExW* PFN_VLIsValidJobOwnerStringCodeAndLengthExW;
typedef FN_VLGetHJCLStringOfJobOwnerFromInputA* PFN_VLGetHJCLStringOfJobOwnerFromInputA;
typedef FN_VLGetHJCLStringOfJobOwnerFromInputExA* PFN_VLGetHJCLStringOfJobOwnerFromInputExA;
typedef FN_VLGetHJCLStringOfJobOwnerFromInputWithIPA* PFN_VLGetHJCLStringOfJobOwnerFromInputWithIPA;
typedef FN_VLGetHJCLStringOfJobOwnerFromInputWithIPExA* PFN_VLGetHJCLStringOfJobOwnerFromInputWithIPExA;
typedef FN_VLGetHJCLStringOfJobOwnerFromInputW* PFN_VLGetHJCLStringOfJobOwnerFromInputW;
typedef FN_VLGetHJCLStringOfJobOwnerFromInputExW* PFN_VLGetHJCLStringOfJobOwnerFromInputExW;
typedef FN_VLGetHJCLStringOfJobOwnerStringFromUserHostName* PFN_VLGetHJCLStringOfJobOwnerStringFromUserHostName;
typedef FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx* PFN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx;
typedef FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP*
    PFN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP;
typedef FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx*
    PFN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx;
typedef FN_VLGetHJCLStringOfHostNameEx* PFN_VLGetHJCLStringOfHostNameEx;
typedef FN_VLGetHJCLStringOfHostAddress* PFN_VLGetHJCLStringOfHostAddress;
typedef FN_VLGetHJCLStringOfNup* PFN_VLGetHJCLStringOfNup;
