// The device sheet's one page, Initial Settings.
#pragma once

#include <compstui.h>
#include <windows.h>

// The page's template and dialog procedure for the printer; FALSE when the
// printer gets no such page.
BOOL getInitialSettingsPage(HANDLE hPrinter, WORD* pwTemplate, DLGPROC* ppfnProc, const DWORD* pdwHelpMap);
// An installable option of the printer tree changed that the device is asked
// about: the Initial Settings page among the sheet's windows forgets the
// network address it found.
void forgetDeviceAddress(HWND hTreePage);
