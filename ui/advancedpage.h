// The Advanced page: a tree of every setting that the common property-sheet
// UI draws from the feature manager's items, and its callback.
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <printoem.h>
#include <windows.h>

class SheetContext;

// Model strings of the page.
#define IDS_ADVANCED_ITEM_NAME 21405
#define IDS_ADVANCED_CALLER_NAME 21406
#define IDS_ADVANCED_BUTTON 21407
#define IDS_ADVANCED_TAB_NAME 24100
#define IDS_PUSH_VERSION 21101
#define IDS_PUSH_HELP 21200
#define IDS_PUSH_RESTORE 21300
#define ADVANCED_PAGE_ICON 64082
#define ADVANCED_HELP_CONTEXT 11100
#define ADVANCED_TEXT_CHARS 512
#define ADVANCED_HELP_FILE_CHARS 256

// Window properties of the page.
#define ADVANCED_OLD_PROC_PROP u"QvpsOldProc"
#define ADVANCED_BUTTON_INFO_PROP u"QvpsAdvancedButtonInfo"

// Builds the feature manager and adds the page; the page's handle becomes
// the sheet's first page handle.
BOOL addAdvancedPage(SheetContext* pContext, POEMUIPSPARAM pParam, IPrintCoreUI2* pHelper);

LONG APIENTRY advancedSheetCallback(PCPSUICBPARAM pCallbackParam);

// The item name with the nickname in place of the format's first "%s", cut
// to cchBuf - 1 characters.
void formatItemName(LPCWSTR pszFormat, LPCWSTR pszNickName, LPWSTR pszBuf, DWORD cchBuf);
