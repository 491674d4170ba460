// The seventeen exports: each checks that it can report, then hands over to
// its validation or builder. Forms without "Ex" pass the default flags,
// forms without "WithIP" no address text.
#include <windows.h>
#include <restable.h>

#include "jobowner/jobowner.h"

KALP_EXPORT FN_VLIsValidJobOwnerStringCodeAndLengthA VLIsValidJobOwnerStringCodeAndLengthA;
KALP_EXPORT FN_VLIsValidJobOwnerStringCodeAndLengthExA VLIsValidJobOwnerStringCodeAndLengthExA;
KALP_EXPORT FN_VLIsValidJobOwnerStringCodeAndLengthW VLIsValidJobOwnerStringCodeAndLengthW;
KALP_EXPORT FN_VLIsValidJobOwnerStringCodeAndLengthExW VLIsValidJobOwnerStringCodeAndLengthExW;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerFromInputA VLGetHJCLStringOfJobOwnerFromInputA;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerFromInputExA VLGetHJCLStringOfJobOwnerFromInputExA;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerFromInputWithIPA VLGetHJCLStringOfJobOwnerFromInputWithIPA;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerFromInputWithIPExA VLGetHJCLStringOfJobOwnerFromInputWithIPExA;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerFromInputW VLGetHJCLStringOfJobOwnerFromInputW;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerFromInputExW VLGetHJCLStringOfJobOwnerFromInputExW;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerStringFromUserHostName VLGetHJCLStringOfJobOwnerStringFromUserHostName;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP
    VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP;
KALP_EXPORT FN_VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx
    VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx;
KALP_EXPORT FN_VLGetHJCLStringOfHostNameEx VLGetHJCLStringOfHostNameEx;
KALP_EXPORT FN_VLGetHJCLStringOfHostAddress VLGetHJCLStringOfHostAddress;
KALP_EXPORT FN_VLGetHJCLStringOfNup VLGetHJCLStringOfNup;

namespace {

const WORD kDefaultFlags = 0;

// err and len must be given; without err nothing can be reported at all.
BOOL canReport(WORD* pwErr, WORD* pcbOut) {
  if (!pwErr) return FALSE;
  if (pcbOut) return TRUE;
  *pwErr = VLERR_BAD_ARGUMENT;
  return FALSE;
}

}  // namespace

int WINAPI VLIsValidJobOwnerStringCodeAndLengthA(WORD wCode, LPCSTR pszText, WORD* pwErr) {
  return VLIsValidJobOwnerStringCodeAndLengthExA(wCode, pszText, kDefaultFlags, pwErr);
}

int WINAPI VLIsValidJobOwnerStringCodeAndLengthExA(WORD wCode, LPCSTR pszText, WORD wFlags, WORD* pwErr) {
  return pwErr ? validateText(wCode, pszText, wFlags, pwErr) : 0;
}

int WINAPI VLIsValidJobOwnerStringCodeAndLengthW(WORD wCode, LPCWSTR pwszText, WORD* pwErr) {
  return VLIsValidJobOwnerStringCodeAndLengthExW(wCode, pwszText, kDefaultFlags, pwErr);
}

int WINAPI VLIsValidJobOwnerStringCodeAndLengthExW(WORD wCode, LPCWSTR pwszText, WORD wFlags, WORD* pwErr) {
  return pwErr ? validateTextW(wCode, pwszText, wFlags, pwErr) : 0;
}

int WINAPI VLGetHJCLStringOfJobOwnerFromInputA(WORD wCode, LPCSTR pszName, WORD wPagesPerSheet, WORD wPaperSource,
                                               LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerFromInputExA(wCode, pszName, wPagesPerSheet, wPaperSource, pszOut, pcbOut,
                                               kDefaultFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerFromInputExA(WORD wCode, LPCSTR pszName, WORD wPagesPerSheet,
                                                 WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD wFlags,
                                                 WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerFromInputWithIPExA(wCode, pszName, wPagesPerSheet, wPaperSource, pszOut, NULL,
                                                     pcbOut, wFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerFromInputWithIPA(WORD wCode, LPCSTR pszName, WORD wPagesPerSheet,
                                                     WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress,
                                                     WORD* pcbOut, WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerFromInputWithIPExA(wCode, pszName, wPagesPerSheet, wPaperSource, pszOut,
                                                     pszAddress, pcbOut, kDefaultFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerFromInputWithIPExA(WORD wCode, LPCSTR pszName, WORD wPagesPerSheet,
                                                       WORD wPaperSource, LPSTR pszOut, LPCSTR pszAddress,
                                                       WORD* pcbOut, WORD wFlags, WORD* pwErr) {
  if (!canReport(pwErr, pcbOut)) return 0;
  return buildOwnerFromInput(wCode, pszName, wPagesPerSheet, wPaperSource, pszOut, pszAddress, pcbOut, wFlags,
                             pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerFromInputW(WORD wCode, LPCWSTR pwszName, WORD wPagesPerSheet, WORD wPaperSource,
                                               LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerFromInputExW(wCode, pwszName, wPagesPerSheet, wPaperSource, pszOut, pcbOut,
                                               kDefaultFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerFromInputExW(WORD wCode, LPCWSTR pwszName, WORD wPagesPerSheet,
                                                 WORD wPaperSource, LPSTR pszOut, WORD* pcbOut, WORD wFlags,
                                                 WORD* pwErr) {
  if (!canReport(pwErr, pcbOut)) return 0;
  return buildOwnerFromInputW(wCode, pwszName, wPagesPerSheet, wPaperSource, pszOut, pcbOut, wFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerStringFromUserHostName(WORD wCode, WORD wPagesPerSheet, WORD wPaperSource,
                                                           LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx(wCode, wPagesPerSheet, wPaperSource, pszOut, NULL,
                                                                 pcbOut, kDefaultFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx(WORD wCode, WORD wPagesPerSheet, WORD wPaperSource,
                                                             LPSTR pszOut, WORD* pcbOut, WORD wFlags,
                                                             WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx(wCode, wPagesPerSheet, wPaperSource, pszOut, NULL,
                                                                 pcbOut, wFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP(WORD wCode, WORD wPagesPerSheet,
                                                                 WORD wPaperSource, LPSTR pszOut,
                                                                 LPCSTR pszAddress, WORD* pcbOut, WORD* pwErr) {
  return VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx(wCode, wPagesPerSheet, wPaperSource, pszOut,
                                                                 pszAddress, pcbOut, kDefaultFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx(WORD wCode, WORD wPagesPerSheet,
                                                                   WORD wPaperSource, LPSTR pszOut,
                                                                   LPCSTR pszAddress, WORD* pcbOut, WORD wFlags,
                                                                   WORD* pwErr) {
  if (!canReport(pwErr, pcbOut)) return 0;
  return buildOwnerFromUserHost(wCode, wPagesPerSheet, wPaperSource, pszOut, pszAddress, pcbOut, wFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfHostNameEx(WORD wCode, LPSTR pszOut, WORD* pcbOut, WORD wFlags, WORD* pwErr) {
  if (!canReport(pwErr, pcbOut)) return 0;
  return buildHostNameAttribute(wCode, pszOut, pcbOut, wFlags, pwErr);
}

int WINAPI VLGetHJCLStringOfHostAddress(LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  if (!canReport(pwErr, pcbOut)) return 0;
  return buildHostAddressAttribute(pszOut, pcbOut, pwErr);
}

int WINAPI VLGetHJCLStringOfNup(WORD wNupCode, LPSTR pszOut, WORD* pcbOut, WORD* pwErr) {
  if (!canReport(pwErr, pcbOut)) return 0;
  return buildNupAttribute(wNupCode, pszOut, pcbOut, pwErr);
}
