// The details box (template 10700): every file of the printer driver with its
// version and size.
#pragma once

#include <printoem.h>
#include <windows.h>

#define DETAIL_FILE_LIST 10701
#define DETAIL_CAPTION 10702
#define DETAIL_OK 10000
#define DETAIL_TEXT_CHARS 4096

// DLGPROC of template 10700; init parameter the sheet's OEMUIPSPARAM.
INT_PTR CALLBACK versionDetailDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// One line per driver file into pszText (DETAIL_TEXT_CHARS characters, zeroed).
void listDriverFiles(HANDLE hPrinter, LPWSTR pszText);
