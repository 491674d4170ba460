// SheetContext: what every page of one property sheet shares, kept in the
// OEMUIPSPARAM's pOEMUserData: the sheet's handles and function, the model
// library, the help file, the feature model and the permission to change
// settings. The sheet code fills it (zeroed, on the host's heap of the sheet).
#pragma once

#include <compstui.h>
#include <prcomoem.h>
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
