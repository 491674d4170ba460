// The device sheet's one page, Initial Settings.
#pragma once

#include <compstui.h>
#include <windows.h>

// The page's template and dialog procedure for the printer; FALSE when the
// printer gets no such page.
BOOL getInitialSettingsPage(HANDLE hPrinter, WORD* pwTemplate, DLGPROC* ppfnProc, const DWORD* pdwHelpMap);
