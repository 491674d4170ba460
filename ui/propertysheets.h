// The plug-in's property sheets: the document sheet (the Advanced tree page
// and the document pages) and the device sheet (the Initial Settings page),
// built at PROPSHEETUI_REASON_INIT and freed at PROPSHEETUI_REASON_DESTROY.
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <printoem.h>
#include <windows.h>

class Features;

#define PAPER_OUTPUT_TEMPLATE 10900
#define PAPER_OUTPUT_TEMPLATE_FINISHING 10937
#define PAPER_OUTPUT_TEMPLATE_PLAIN 10938
#define GRAPHICS_TEMPLATE 12223
#define LAYOUT_TEMPLATE 11300
#define PAPER_OUTPUT_HELP 11200
#define GRAPHICS_HELP 11400
#define LAYOUT_HELP 10800
#define CAPABILITY_LEADING_EDGE_PAGE 0x200000

// pHelper: the proxy on document sheets, the core's interface on device sheets.
BOOL documentPropertySheets(PPROPSHEETUI_INFO pInfo, LPARAM lParam, IPrintCoreUI2* pHelper);
BOOL devicePropertySheets(PPROPSHEETUI_INFO pInfo, LPARAM lParam, IPrintCoreUI2* pHelper);

// The system is 5.1 or later; asked once per process.
BOOL isXPOrLater();
// The feature manager's values for the sheet, the caller told from hDlg's windows.
void initFeatureValues(Features* pFeatures, HWND hDlg, POEMUIPSPARAM pParam, BOOL bXPOrLater);
