// The about box (template 10600 of the model library): product name, version
// line, logo, the maker's home page and the driver files' details.
#pragma once

#include <printoem.h>
#include <windows.h>

#define ABOUT_PRODUCT_NAME 10601
#define ABOUT_VERSION_TEXT 10602
#define ABOUT_LOGO 10603
#define ABOUT_HOME_PAGE 10604
#define ABOUT_UNUSED 10605
#define ABOUT_DETAILS 10606
#define ABOUT_OK 10000
#define ABOUT_LOGO_BITMAP 12000
#define VERSION_DETAIL_TEMPLATE 10700

#define IDS_HOME_PAGE_URL 10
#define IDS_HOME_PAGE_BUTTON 11
#define IDS_PLATFORM_LINE 21602
#define IDS_PLUGIN_DESCRIPTION 21604
#define IDS_HOST_VERSION_LINE 21605

// DLGPROC of template 10600; init parameter the sheet's OEMUIPSPARAM.
INT_PTR CALLBACK aboutDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The four-part version text; FALSE (and pszText empty) when a part is missing.
BOOL buildAboutText(HWND hDlg, POEMUIPSPARAM pParam, HMODULE hModelLibrary, LPWSTR pszText, DWORD cchText);
// The product version text of the printer driver's configuration file.
BOOL getHostDriverVersion(HANDLE hPrinter, LPWSTR pszText, DWORD cchText);
// Opens the model library's home-page URL; only an http:// or https:// URL opens anything.
BOOL openHomePage(HMODULE hModelLibrary);
