// The Advanced page's windows: the tree laid out over the page, the push
// button whose caption follows the focused item, and the dialogs its items open.
#pragma once

#include <compstui.h>
#include <printoem.h>
#include <windows.h>

class SheetContext;

#define ADVANCED_TREE_MARGIN 5
#define ADVANCED_CAPTION_CHARS 64
#define TREE_VIEW_CLASS u"SysTreeView32"
#define BUTTON_CLASS u"Button"

// Moves the tree over the page and subclasses the item button once.
void layOutAdvancedPage(HWND hDlg, SheetContext* pContext);
// The focused item's user data on the sheet's root window, for the button.
void rememberFocusedItem(HWND hDlg, const OPTITEM* pItem);

LRESULT CALLBACK advancedButtonSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
