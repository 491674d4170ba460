// AuthInputDialog: the authentication or storage IDs typed for one job, on a
// copy of the caller's state.
#pragma once

#include "ui/authdialogstate.h"

#define AUTH_INPUT_HELP 10414

// 1 with the typed values written back when the dialog ends with 1; else 0
// and the caller's state untouched.
INT_PTR AuthInputDialog(HWND hParent, HMODULE hModule, AuthDialogState* pState);
INT_PTR CALLBACK authInputDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam);
