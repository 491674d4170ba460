// Dialogs and help that the Advanced page's items open. The mail-notice
// dialog is a page of its own to come: until it is built it counts as cancelled.
#pragma once

#include <printoem.h>
#include <windows.h>

class SheetContext;

#define ABOUT_TEMPLATE 10600
#define MAIL_NOTIFY_TEMPLATE 10500

// The about box runs modally over hDlg; pParam is the sheet's.
void runAboutBox(HWND hDlg, POEMUIPSPARAM pParam);
// TRUE when the user confirmed the dialog (it ended with 2).
BOOL runMailNotifyDialog(HWND hDlg, POEMUIPSPARAM pParam);
void showAdvancedHelp(HWND hDlg, SheetContext* pContext);
