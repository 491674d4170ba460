// The device sheet's one page, Initial Settings, chosen by the printer's
// capabilities.
#include "ui/devicepage.h"

#include "common/pdvalue.h"
#include "ui/initialsettingspage.h"

BOOL getInitialSettingsPage(HANDLE hPrinter, WORD *pwTemplate, DLGPROC *ppfnProc, const DWORD *) {
  if (hPrinter == NULL || pwTemplate == NULL || ppfnProc == NULL) return FALSE;
  PDValue value(hPrinter);
  if (!getInitialSettingsTemplate(&value, pwTemplate)) return FALSE;
  *ppfnProc = initialSettingsDialogProc;
  return TRUE;
}

static BOOL CALLBACK forgetOnPage(HWND hWnd, LPARAM) {
  InitialSettingsState *pState = initialSettingsStateOf(hWnd);
  if (pState == NULL) return TRUE;
  clearInitialSettingsAddress(hWnd, pState);
  return FALSE;
}

// The sheet's pages are the tree page's siblings; only the window that holds
// the Initial Settings page's own property is that page.
void forgetDeviceAddress(HWND hTreePage) {
  HWND hSheet = hTreePage ? GetParent(hTreePage) : NULL;
  if (hSheet != NULL) EnumChildWindows(hSheet, forgetOnPage, 0);
}
