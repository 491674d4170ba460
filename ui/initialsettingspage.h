// The device sheet's Initial Settings page: how jobs are attributed to
// people, print-speed priority over the plug-in's PostScript features, and
// the printer's network address and options read from the printer itself.
#pragma once

#include <windows.h>

#include "common/pdvalue.h"
#include "ui/devicequery.h"
#include "ui/sheetcontext.h"

#define IDD_INITIAL_SETTINGS_ACCOUNT 10100
#define IDD_INITIAL_SETTINGS_OWNER 10101
#define CAPABILITY_JOB_ACCOUNT 0x00020000
#define CAPABILITY_JOB_OWNER 0x00000004

#define IDC_INITIAL_DEFAULTS 10002
#define IDC_INITIAL_MODE_LABEL 10102
#define IDC_INITIAL_MODE 10103
#define IDC_INITIAL_AUTH_SETTINGS 10104
#define IDC_INITIAL_SPEED_FIRST 10107
#define IDC_INITIAL_QUERY 10113
#define IDC_INITIAL_AUTH_TOOL 10114
#define IDC_INITIAL_ADDRESS_TEXT 10117

// Style of the print-speed confirmation and its strings.
#define INITIAL_SPEED_CONFIRM_STYLE (MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2)
#define IDS_SPEED_CONFIRM_CAPTION 20109

// The window property that holds the page's state.
#define INITIAL_SETTINGS_PROP u"KalpInitialSettings"

struct InitialSettingsState {
  BOOL bCanUpdate;
  BOOL bInitialising;
  DWORD dwTemplate;
  BOOL bFeaturesOn;
  PDValue *pValue;
  DWORD dwMode;
  WORD wOwnerKind;
  BOOL bAuthToolInstalled;
  BOOL bAuthToolInUse;
  DeviceQueryState query;
  SheetContext *pContext;
  POEMUIPSPARAM pParam;
};

// The template by the printer's capabilities (account mode wins over job
// owner); FALSE for a NULL argument or a printer with neither.
BOOL getInitialSettingsTemplate(PDDefaultValue *pValue, WORD *pwTemplate);
INT_PTR CALLBACK initialSettingsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The page's state, found by the page's own property; NULL on any other window.
InitialSettingsState *initialSettingsStateOf(HWND hDlg);
// The confirmation's text for the capabilities, built from the model's strings.
BOOL buildSpeedConfirmText(PDDefaultValue *pValue, LPWSTR pszText, DWORD cchText);
// The address forgotten and its controls hidden, reported as a change.
void clearInitialSettingsAddress(HWND hDlg, InitialSettingsState *pState);
