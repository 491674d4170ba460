// Owner-drawn combo boxes of the authentication dialogs and the Initial
// Settings page: filling, measuring and drawing with an optional icon.
#pragma once

#include <windows.h>

// One entry: a string id of the module below 0x10000, else the text; a row
// with pszText NULL ends the table.
struct OwnerDrawEntry {
  LPCWSTR pszText;
  LPARAM lItemData;
};

// What an icon callback fills in for one item.
struct OwnerDrawIcon {
  DWORD dwShow;
  DWORD dwReserved1;
  HICON hIcon;
  DWORD dwReserved2;
};

#define OWNERDRAW_TEXT_CHARS 256
#define OWNERDRAW_ICON_SIZE 11

typedef BOOL (*OwnerDrawSelectProc)(HWND hDlg, int nId, LPARAM lItemData);
typedef void (*OwnerDrawCloseUpProc)(HWND hDlg, int nId);
typedef BOOL (*OwnerDrawIconProc)(HWND hDlg, int nId, WORD wItemData, OwnerDrawIcon* pIcon);

BOOL fillOwnerDrawCombo(HWND hDlg, HMODULE hModule, int nId, int nSelection, const OwnerDrawEntry* pEntries);
// The answer of a message the combo operations handle in *pResult; FALSE
// when the message is none of theirs.
BOOL handleOwnerDrawCombo(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam, OwnerDrawSelectProc pfnSelect,
                          OwnerDrawCloseUpProc pfnCloseUp, OwnerDrawIconProc pfnIcon, INT_PTR* pResult);
