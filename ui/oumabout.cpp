#include "ui/oumabout.h"

#include <string.h>
#include <winver.h>

namespace {

// A copy of the resource: VerQueryValueW works on a block the caller owns.
BOOL readFixedInfo(HMODULE hModule, VS_FIXEDFILEINFO* pInfo) {
  HRSRC hResource = FindResourceW(hModule, MAKEINTRESOURCEW(1), RT_VERSION);
  const void* pData = hResource ? LockResource(LoadResource(hModule, hResource)) : nullptr;
  DWORD cbData = pData ? SizeofResource(hModule, hResource) : 0;
  if (!pData || cbData == 0) return FALSE;
  HANDLE hHeap = GetProcessHeap();
  void* pCopy = HeapAlloc(hHeap, 0, cbData);
  if (!pCopy) return FALSE;
  memcpy(pCopy, pData, cbData);
  void* pValue = nullptr;
  UINT cbValue = 0;
  BOOL bFound = VerQueryValueW(pCopy, u"\\", &pValue, &cbValue) && cbValue >= sizeof(VS_FIXEDFILEINFO);
  if (bFound) memcpy(pInfo, pValue, sizeof(VS_FIXEDFILEINFO));
  HeapFree(hHeap, 0, pCopy);
  return bFound;
}

}  // namespace

BOOL getModuleVersionText(HMODULE hModule, LPWSTR pszText, DWORD cchText) {
  if (!pszText || cchText == 0) return FALSE;
  pszText[0] = 0;
  VS_FIXEDFILEINFO info;
  if (!readFixedInfo(hModule, &info)) return FALSE;
  WCHAR szText[64];
  int cch = wsprintfW(szText, u"Version %d.%d.%d (Build %d)", (int)HIWORD(info.dwProductVersionMS),
                      (int)LOWORD(info.dwProductVersionMS), (int)HIWORD(info.dwProductVersionLS),
                      (int)LOWORD(info.dwProductVersionLS));
  if (cch <= 0 || (DWORD)cch >= cchText) return FALSE;
  memcpy(pszText, szText, (cch + 1) * sizeof(WCHAR));
  return TRUE;
}

BOOL getCenterOfBitmapRect(SIZE sizeBitmap, const RECT* prcArea, POINT* pptOut) {
  pptOut->x = 0;
  pptOut->y = 0;
  LONG cxArea = prcArea->right - prcArea->left, cyArea = prcArea->bottom - prcArea->top;
  if (sizeBitmap.cx >= cxArea) return FALSE;
  pptOut->x = (cxArea - sizeBitmap.cx) >> 1;
  if (sizeBitmap.cy >= cyArea) return FALSE;
  pptOut->y = (cyArea - sizeBitmap.cy) >> 1;
  return TRUE;
}
