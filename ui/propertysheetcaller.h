// Who opened a document sheet, told from the titles of its windows: the
// user's printing preferences or the printer's default document settings.
#pragma once

#include <windows.h>

// Answers of getPropertySheetCaller.
#define PSCALLER_UNDECIDED 1        // no window, or not a sheet that can tell
#define PSCALLER_PRINTER_DEFAULTS 2  // no known title: the printer's default settings
#define PSCALLER_MODEL_TITLE 3      // the model library's title
#define PSCALLER_BUILTIN_TITLE 4    // one of the built-in titles
#define PSCALLER_SYSTEM_TITLE 5     // the system print dialog library's title

// The model library's printing-preferences title, and the system print
// dialog library's.
#define IDS_MODEL_SHEET_TITLE 24003
#define IDS_PRINTUI_SHEET_TITLE 15380
#define SHEET_TITLE_CHARS 260

// hWnd: a window of the sheet; pszPrinterName may be NULL; bXPOrLater: the
// system is 5.1 or later; dwSheetFlags: OEMUIPSPARAM.dwFlags.
WORD getPropertySheetCaller(HWND hWnd, LPCWSTR pszPrinterName, BOOL bXPOrLater, DWORD dwSheetFlags);
// TRUE when pszTitle holds the non-empty pattern more often than the printer
// name does (non-overlapping occurrences).
BOOL matchesSheetTitle(LPCWSTR pszPattern, LPCWSTR pszTitle, LPCWSTR pszPrinterName);
// The system print dialog library's title (the user's multilingual fallback
// file when the user has a valid language id), cut to cchBuf-1 characters;
// FALSE when the library cannot be loaded.
BOOL getPrintUiTitle(LPWSTR pszBuf, DWORD cchBuf);
