// Bounded byte-text helpers of the job-owner library, and the one wide
// conversion it makes.
#include <windows.h>

#include "jobowner/jobowner.h"

UINT textLength(LPCSTR pszText, UINT cbLimit) {
  UINT cb = 0;
  while (cb < cbLimit && pszText[cb]) ++cb;
  return cb;
}

BOOL textEquals(LPCSTR pszA, LPCSTR pszB) {
  while (*pszA && *pszA == *pszB) {
    ++pszA;
    ++pszB;
  }
  return *pszA == *pszB;
}

void copyText(LPSTR pszBuffer, UINT cbBuffer, LPCSTR pszText) {
  UINT cb = textLength(pszText, cbBuffer - 1);
  for (UINT i = 0; i < cb; ++i) pszBuffer[i] = pszText[i];
  pszBuffer[cb] = 0;
}

BOOL appendText(LPSTR pszBuffer, UINT cbBuffer, LPCSTR pszAdd) {
  UINT cbHave = textLength(pszBuffer, cbBuffer);
  UINT cbAdd = textLength(pszAdd, cbBuffer);
  if (cbHave + cbAdd >= cbBuffer) return FALSE;
  copyText(pszBuffer + cbHave, cbAdd + 1, pszAdd);
  return TRUE;
}

LPSTR wideToAnsiAlloc(LPCWSTR pwszText) {
  UINT uCodePage = GetACP();
  int cbNeeded = WideCharToMultiByte(uCodePage, 0, pwszText, -1, NULL, 0, NULL, NULL);
  if (cbNeeded <= 0) return NULL;
  LPSTR pszText = static_cast<LPSTR>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(cbNeeded) + 1));
  if (!pszText) return NULL;
  int cbDone = WideCharToMultiByte(uCodePage, 0, pwszText, -1, pszText, cbNeeded, NULL, NULL);
  pszText[cbDone > 0 ? cbDone : 0] = 0;
  return pszText;
}
