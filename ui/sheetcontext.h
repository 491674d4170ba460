// SheetContext: what every page of one property sheet shares, kept in the
// OEMUIPSPARAM's pOEMUserData: the sheet's handles and function, the model
// library, the help file, the feature model and the permission to change
// settings. The sheet code fills it (zeroed, on the host's heap of the sheet).
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <printoem.h>
#include <windows.h>

class DocumentPage;
class Features;

// The common property-sheet UI's function for the sheet's pages.
typedef LONG_PTR(CALLBACK* PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

// SheetContext.dwMode
#define SHEET_MODE_DOCUMENT 1
#define SHEET_MODE_DEVICE 2

#define SHEET_HELP_FILE_CHARS 260

struct SheetContext {
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  // Document sheet: the Advanced page; device sheet: the Initial Settings page.
  HANDLE hFirstPage;
  HANDLE hPaperOutputPage;
  HANDLE hGraphicsPage;
  HANDLE hLayoutPage;
  HMODULE hModelLibrary;
  // The module directory, the model library's base name and ".hlp".
  WCHAR szHelpFile[SHEET_HELP_FILE_CHARS];
  // {control id, help id} DWORD pairs, -1 = no help, ended by {0, 0}.
  DWORD* pdwHelpMap;
  PVOID pInitialSettings;
  IPrintCoreUI2* pHelper;
  DWORD dwMode;
  POPTITEM pDriverItems;
  DWORD cDriverItems;
  PDEVMODEW pPublicDm;
  BOOL bUpdatePermission;
  Features* pFeatures;
  DocumentPage* pPaperOutputPage;
  DocumentPage* pGraphicsPage;
  DocumentPage* pLayoutPage;
  // The system is 5.1 or later.
  BOOL bXPOrLater;
};

// The sheet help map that every sheet takes a copy of.
extern const DWORD kSheetHelpMap[];
extern const DWORD kSheetHelpMapBytes;

// Zeroed on the OEMUIPSPARAM's heap and kept in its pOEMUserData; NULL on failure.
SheetContext* createSheetContext(POEMUIPSPARAM pParam);
SheetContext* sheetContextOf(POEMUIPSPARAM pParam);
// The feature model and the page objects deleted, the help map and the
// context freed, pOEMUserData cleared; FALSE without a context.
BOOL destroySheetContext(POEMUIPSPARAM pParam);
// The sheet help map copied onto the host's heap; FALSE when out of memory.
BOOL duplicateHelpMap(SheetContext* pContext, HANDLE hHeap);
// A text copied onto the host's heap, cut to cchMax - 1 characters; NULL when out of memory.
LPWSTR copySheetText(HANDLE hHeap, LPCWSTR pszText, DWORD cchMax);
