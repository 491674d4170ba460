// The plug-in's part in the core driver's own trees: CommonUIProp's two passes
// per tree and the callbacks the core calls for its document and printer trees.
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <printoem.h>
#include <windows.h>

// Saved driver selections per document tree: a larger tree saves and restores
// only its first items.
#define OEM_TREE_SAVED_SELECTIONS 256
// OemTreeData.dwFlags: the user paper-size item is wanted.
#define OEM_TREE_USER_SIZE 0x1

// The core driver's tree item names the plug-in looks for.
#define IDS_DRIVER_CUSTOM_SIZE_ITEM 418
#define IDS_DRIVER_CUSTOM_SIZE_EDIT 417
#define IDS_DRIVER_FORM_TRAY_TABLE 0xFD1E

// One per tree, zeroed on the core's heap of the tree.
struct OemTreeData {
  IPrintCoreUI2* pCore;
  DWORD adwSavedSel[OEM_TREE_SAVED_SELECTIONS];
  DWORD dwFlags;
};

// The body of IPrintOemUI2::CommonUIProp; pCore: the core's helper interface.
BOOL commonUIProp(DWORD dwMode, POEMCUIPPARAM pParam, IPrintCoreUI2* pCore);

// Hides the first item named pszName and every following item of a greater
// Level. Names compare as resource ids when both are below 0x10000, as texts
// when both are pointers, never across the two kinds.
void hideDriverItems(LPCWSTR pszName, DWORD cItems, POPTITEM pItems);
BOOL isSameItemName(LPCWSTR pszA, LPCWSTR pszB);

LONG APIENTRY documentTreeCallback(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pParam);
LONG APIENTRY printerTreeCallback(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pParam);

// The printer's "FeatureKeyword" records hold one for the keyword (exact,
// case-sensitive); FALSE on any read failure or an empty value.
BOOL isFeatureKeywordStored(HANDLE hPrinter, LPCSTR pszKeyword);
