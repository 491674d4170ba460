#include "ui/aboutdialog.h"

#include <winspool.h>
#include <winver.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/ppdlookup.h"
#include "ui/maskbitmap.h"
#include "ui/oumabout.h"
#include "ui/propertysheetcaller.h"
#include "ui/sheetcontext.h"
#include "ui/versiondetaildialog.h"

static const CHAR kDbgSource[] = "oumabout";

namespace {

constexpr DWORD kProductNameBytes = 65;
constexpr int kProductNameChars = 64;
constexpr int kStringChars = 128;
constexpr DWORD kVersionChars = 64;
constexpr DWORD kAboutTextChars = 1024;
constexpr DWORD kUrlChars = 260;

struct AboutState {
  POEMUIPSPARAM pParam;
  HFONT hBoldFont;
  HFONT hTextFont;
};

AboutState* stateOf(HWND hDlg) { return reinterpret_cast<AboutState*>(GetWindowLongPtrW(hDlg, DWLP_USER)); }

SheetContext* contextOf(const AboutState* pState) { return sheetContextOf(pState->pParam); }

HFONT createArialFont(HWND hDlg, int nPoints, LONG lWeight) {
  HDC hdc = GetDC(hDlg);
  LOGFONTW font = {};
  font.lfHeight = -MulDiv(nPoints, GetDeviceCaps(hdc, LOGPIXELSY), 72);
  font.lfWeight = lWeight;
  lstrcpyW(font.lfFaceName, u"Arial");
  ReleaseDC(hDlg, hdc);
  return CreateFontIndirectW(&font);
}

BOOL loadModelString(HMODULE hModelLibrary, UINT uId, LPWSTR pszBuf, int cchBuf) {
  pszBuf[0] = 0;
  return LoadStringW(hModelLibrary, uId, pszBuf, cchBuf) > 0;
}

void initHomePageButton(HWND hDlg, POEMUIPSPARAM pParam, HMODULE hModelLibrary) {
  WCHAR szText[130];
  if (!loadModelString(hModelLibrary, IDS_HOME_PAGE_BUTTON, szText, 130)) return;
  SetDlgItemTextW(hDlg, ABOUT_HOME_PAGE, szText);
  EnableWindow(GetDlgItem(hDlg, ABOUT_HOME_PAGE), (pParam->dwFlags & DM_NOPERMISSION) == 0);
}

BOOL initTexts(HWND hDlg, POEMUIPSPARAM pParam, HMODULE hModelLibrary) {
  CHAR szAnsi[kProductNameBytes] = {};
  DWORD cbName = kProductNameBytes;
  if (!getPpdProductName(pParam->hPrinter, szAnsi, &cbName)) return FALSE;
  WCHAR szName[kProductNameChars + 1] = {};
  MultiByteToWideChar(CP_ACP, 0, szAnsi, -1, szName, kProductNameChars);
  AboutState* pState = static_cast<AboutState*>(HeapAlloc(pParam->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(AboutState)));
  if (!pState) return FALSE;
  pState->pParam = pParam;
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pState));
  pState->hBoldFont = createArialFont(hDlg, 18, FW_BOLD);
  SendDlgItemMessageW(hDlg, ABOUT_PRODUCT_NAME, WM_SETFONT, (WPARAM)pState->hBoldFont, FALSE);
  SetDlgItemTextW(hDlg, ABOUT_PRODUCT_NAME, szName);
  WCHAR szText[kAboutTextChars];
  if (buildAboutText(hDlg, pParam, hModelLibrary, szText, kAboutTextChars))
    SetDlgItemTextW(hDlg, ABOUT_VERSION_TEXT, szText);
  pState->hTextFont = createArialFont(hDlg, 9, FW_NORMAL);
  SendDlgItemMessageW(hDlg, ABOUT_VERSION_TEXT, WM_SETFONT, (WPARAM)pState->hTextFont, FALSE);
  return TRUE;
}

INT_PTR onInitDialog(HWND hDlg, POEMUIPSPARAM pParam) {
  SheetContext* pContext = sheetContextOf(pParam);
  HMODULE hModelLibrary = pContext ? pContext->hModelLibrary : getModelLibrary();
  initHomePageButton(hDlg, pParam, hModelLibrary);
  HWND hUnused = GetDlgItem(hDlg, ABOUT_UNUSED);
  EnableWindow(hUnused, FALSE);
  ShowWindow(hUnused, SW_HIDE);
  initTexts(hDlg, pParam, hModelLibrary);
  return TRUE;
}

void onHelp(AboutState* pState, HWND hWnd, UINT uCommand) {
  SheetContext* pContext = contextOf(pState);
  if (pContext) WinHelpW(hWnd, pContext->szHelpFile, uCommand, (ULONG_PTR)pContext->pdwHelpMap);
}

HMODULE modelLibraryOf(const AboutState* pState) {
  SheetContext* pContext = contextOf(pState);
  return pContext ? pContext->hModelLibrary : getModelLibrary();
}

void onDestroy(HWND hDlg, AboutState* pState) {
  if (pState->hBoldFont) DeleteObject(pState->hBoldFont);
  if (pState->hTextFont) DeleteObject(pState->hTextFont);
  SetWindowLongPtrW(hDlg, DWLP_USER, 0);
  HeapFree(pState->pParam->hOEMHeap, 0, pState);
}

INT_PTR onCommand(HWND hDlg, WPARAM wParam) {
  AboutState* pState = stateOf(hDlg);
  switch (LOWORD(wParam)) {
    case IDCANCEL:
    case ABOUT_OK: EndDialog(hDlg, (INT_PTR)wParam); return 0;
    case ABOUT_HOME_PAGE:
      if (pState) openHomePage(modelLibraryOf(pState));
      return TRUE;
    case ABOUT_DETAILS:
      if (pState)
        DialogBoxParamW(modelLibraryOf(pState), MAKEINTRESOURCEW(VERSION_DETAIL_TEMPLATE), hDlg,
                        versionDetailDialogProc, (LPARAM)pState->pParam);
      return TRUE;
    default: return FALSE;
  }
}

BOOL startsWithNoCase(LPCWSTR pszText, LPCWSTR pszPrefix) {
  for (; *pszPrefix; ++pszText, ++pszPrefix) {
    WCHAR ch = *pszText >= u'A' && *pszText <= u'Z' ? (WCHAR)(*pszText + 32) : *pszText;
    if (ch != *pszPrefix) return FALSE;
  }
  return TRUE;
}

// A scheme of the web, with a host, and no blank, quote or control character
// that a shell could read as the start of another argument.
BOOL isWebUrl(LPCWSTR pszUrl) {
  static const WCHAR kHttp[] = u"http://", kHttps[] = u"https://";
  int cch = lstrlenW(pszUrl);
  for (int i = 0; i < cch; ++i)
    if (pszUrl[i] <= u' ' || pszUrl[i] == u'"' || pszUrl[i] == 0x7f) return FALSE;
  if (cch < 8 || (pszUrl[cch - 1] == u'/' && cch <= 8)) return FALSE;
  return startsWithNoCase(pszUrl, kHttp) || startsWithNoCase(pszUrl, kHttps);
}

}  // namespace

BOOL openHomePage(HMODULE hModelLibrary) {
  WCHAR szUrl[kUrlChars];
  if (!loadModelString(hModelLibrary, IDS_HOME_PAGE_URL, szUrl, kUrlChars)) return FALSE;
  if (!isWebUrl(szUrl)) {
    DBGLOG(2, "the home page is not an http or https URL: nothing opened");
    return FALSE;
  }
  ShellExecuteW(NULL, u"open", szUrl, NULL, NULL, SW_SHOW);
  return TRUE;
}

BOOL getHostDriverVersion(HANDLE hPrinter, LPWSTR pszText, DWORD cchText) {
  pszText[0] = 0;
  BYTE buffer[4096];
  DWORD cbNeeded = 0;
  if (!GetPrinterDriverW(hPrinter, NULL, 2, buffer, sizeof(buffer), &cbNeeded)) return FALSE;
  const DRIVER_INFO_2W* pInfo = reinterpret_cast<const DRIVER_INFO_2W*>(buffer);
  if (!pInfo->pConfigFile) return FALSE;
  DWORD cbVersion = GetFileVersionInfoSizeW(pInfo->pConfigFile, NULL);
  if (cbVersion == 0) return FALSE;
  HANDLE hHeap = GetProcessHeap();
  void* pBlock = HeapAlloc(hHeap, 0, cbVersion);
  if (!pBlock) return FALSE;
  BOOL bFound = FALSE;
  void* pValue = NULL;
  UINT cbValue = 0;
  if (GetFileVersionInfoW(pInfo->pConfigFile, 0, cbVersion, pBlock) &&
      VerQueryValueW(pBlock, u"\\VarFileInfo\\Translation", &pValue, &cbValue) && cbValue >= 4) {
    const WORD* pwPair = static_cast<const WORD*>(pValue);
    WCHAR szPath[64];
    wsprintfW(szPath, u"\\StringFileInfo\\%04x%04x\\ProductVersion", pwPair[0], pwPair[1]);
    if (VerQueryValueW(pBlock, szPath, &pValue, &cbValue) && cbValue > 0) {
      lstrcpynW(pszText, static_cast<LPCWSTR>(pValue), (int)cchText);
      bFound = pszText[0] != 0;
    }
  }
  HeapFree(hHeap, 0, pBlock);
  return bFound;
}

BOOL buildAboutText(HWND hDlg, POEMUIPSPARAM pParam, HMODULE hModelLibrary, LPWSTR pszText, DWORD cchText) {
  pszText[0] = 0;
  WCHAR szDescription[kStringChars], szPlatform[kStringChars], szHostFormat[kStringChars];
  WCHAR szVersion[kVersionChars + 1] = {}, szHost[kVersionChars], szHostLine[kStringChars + kVersionChars];
  if (!loadModelString(hModelLibrary, IDS_PLUGIN_DESCRIPTION, szDescription, kStringChars) ||
      !loadModelString(hModelLibrary, IDS_PLATFORM_LINE, szPlatform, kStringChars) ||
      !loadModelString(hModelLibrary, IDS_HOST_VERSION_LINE, szHostFormat, kStringChars) ||
      !getHostDriverVersion(pParam->hPrinter, szHost, kVersionChars))
    return FALSE;
  getModuleVersionText(getModuleInstance(), szVersion, kVersionChars);
  SheetContext* pContext = sheetContextOf(pParam);
  BOOL bXP = pContext ? pContext->bXPOrLater : TRUE;
  if (getPropertySheetCaller(hDlg, pParam->pPrinterName, bXP, pParam->dwFlags) == PSCALLER_PRINTER_DEFAULTS)
    lstrcatW(szVersion, u".");
  wsprintfW(szHostLine, szHostFormat, szHost);
  int cch = lstrlenW(szDescription) + lstrlenW(szVersion) + lstrlenW(szPlatform) + lstrlenW(szHostLine) + 5;
  if ((DWORD)cch >= cchText) return FALSE;
  wsprintfW(pszText, u"%s\n%s\n%s\n\n%s", szDescription, szVersion, szPlatform, szHostLine);
  return TRUE;
}

INT_PTR CALLBACK aboutDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) return onInitDialog(hDlg, reinterpret_cast<POEMUIPSPARAM>(lParam));
  if (uMsg == WM_COMMAND) return onCommand(hDlg, wParam);
  AboutState* pState = stateOf(hDlg);
  if (!pState) return FALSE;
  switch (uMsg) {
    case WM_PAINT:
      UpdateWindow(GetDlgItem(hDlg, ABOUT_LOGO));
      OumuDrawMaskBitmap(hDlg, modelLibraryOf(pState), ABOUT_LOGO, ABOUT_LOGO_BITMAP);
      return 0;
    case WM_HELP: onHelp(pState, (HWND)reinterpret_cast<LPHELPINFO>(lParam)->hItemHandle, HELP_WM_HELP); return TRUE;
    case WM_CONTEXTMENU: onHelp(pState, (HWND)wParam, HELP_CONTEXTMENU); return TRUE;
    case WM_DESTROY: onDestroy(hDlg, pState); return 0;
    default: return FALSE;
  }
}
