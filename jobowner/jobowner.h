// Inside the job-owner attribute library: the owner codes, the text checks
// and the attribute builders behind the exports. Nothing here keeps state;
// every buffer is the caller's or on the stack, bounded by the sizes below.
#pragma once

#include <windows.h>

#include "jobowner/kalzown32.h"

#define NAME_BUFFER_SIZE 40       // user and computer names as read
#define ATTRIBUTE_BUFFER_SIZE 80  // one composed attribute
#define OWNER_MAX_ANY 32          // the longest owner of any code
#define OWNER_BUFFER_SIZE (OWNER_MAX_ANY + 1)
#define JOINED_OWNER_MAX 36       // user, "\" and computer name before the last cut
#define BASE85_INPUT_MAX 24
#define BASE85_BUFFER_SIZE 31     // 24 bytes encode to 30 characters
#define HOST_HEX_SIZE 9           // 8 digits and the NUL

// validate.cpp
BOOL ownerMaxLength(WORD wCode, UINT* pcbMax);
WORD effectiveFlags(WORD wFlags);
BOOL scanText(LPCSTR pszText, UINT cbMax, WORD wFlags, BOOL* pbTooLong);
// The bytes of the text before the first character that would pass cbLimit
// (lead bytes by the ANSI code page); cutToBytes ends the text there.
UINT cutLength(LPCSTR pszText, UINT cbLimit);
void cutToBytes(LPSTR pszText, UINT cbLimit);
// Into pszOut (OWNER_BUFFER_SIZE bytes): the text when valid, cut to the
// code's maximum with VLERR_TOO_LONG; FALSE with 9 or 1 otherwise.
BOOL validatedCopy(WORD wCode, LPCSTR pszText, WORD wFlags, LPSTR pszOut, WORD* pwErr);
int validateText(WORD wCode, LPCSTR pszText, WORD wFlags, WORD* pwErr);
int validateTextW(WORD wCode, LPCWSTR pwszText, WORD wFlags, WORD* pwErr);

// text.cpp: bounded byte text helpers
UINT textLength(LPCSTR pszText, UINT cbLimit);
BOOL textEquals(LPCSTR pszA, LPCSTR pszB);
// Appends when the result and its NUL fit in cbBuffer; else FALSE, nothing changed.
BOOL appendText(LPSTR pszBuffer, UINT cbBuffer, LPCSTR pszAdd);
// At most cbBuffer - 1 bytes and the NUL (cbBuffer > 0).
void copyText(LPSTR pszBuffer, UINT cbBuffer, LPCSTR pszText);
// The wide text in the ANSI code page on the process heap (HeapFree), or NULL.
LPSTR wideToAnsiAlloc(LPCWSTR pwszText);

// owner.cpp
int buildOwnerFromInput(WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                        LPCSTR pszAddress, WORD* pcbOut, WORD wFlags, WORD* pwErr);
int buildOwnerFromInputW(WORD wCode, LPCWSTR pwszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                         WORD* pcbOut, WORD wFlags, WORD* pwErr);
int buildOwnerFromUserHost(WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress,
                           WORD* pcbOut, WORD wFlags, WORD* pwErr);
int formatJobOwnerAttribute(WORD wCode, LPCSTR pszOwner, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                            LPCSTR pszAddress, WORD* pcbOut, WORD* pwErr);
CHAR ownerTypeCharacter(WORD wPagesPerSheet, WORD wPaperSource);
BOOL encodeBase85(LPCSTR pszText, LPSTR pszEncoded);

// attributes.cpp
int buildHostNameAttribute(WORD wCode, LPSTR pszOut, WORD* pcbOut, WORD wFlags, WORD* pwErr);
int buildHostAddressAttribute(LPSTR pszOut, WORD* pcbOut, WORD* pwErr);
int buildNupAttribute(WORD wNupCode, LPSTR pszOut, WORD* pcbOut, WORD* pwErr);
// The length protocol shared by every string export.
int deliverAttribute(LPCSTR pszAttribute, LPSTR pszOut, WORD* pcbOut, WORD* pwErr);

// hostinfo.cpp
// HOST_HEX_SIZE bytes: the host's last IPv4 address as 8 hex digits; else
// FALSE with VLERR_WINSOCK_STARTUP .. VLERR_WINSOCK_MISSING.
BOOL getHostAddressHex(LPSTR pszHex, WORD* pwErr);
// NAME_BUFFER_SIZE bytes: the logged-on user, else Winlogon's default user,
// else kUnknownUser.
void getLogonUserName(LPSTR pszUser);
// OWNER_BUFFER_SIZE bytes: the computer name's validated copy, or
// the unknown-host name with VLERR_NO_HOST_NAME or VLERR_INVALID_CHARACTER.
WORD readComputerName(WORD wCode, WORD wFlags, LPSTR pszName);

extern const CHAR kUnknownUser[];
