// AuthSettingsDialog: how jobs are authenticated on the device, the same
// values always or asked at every job, edited on a copy of the caller's state.
#pragma once

#include "ui/authdialogstate.h"

#define AUTH_SETTINGS_HELP 10400

// 1 with the edited state written back when the dialog ends with 1; else 0
// and the caller's state untouched.
INT_PTR AuthSettingsDialog(HWND hParent, AuthDialogState* pState);
INT_PTR CALLBACK authSettingsDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam);
