// Dialogs and help that the Advanced page's items open. The about box and the
// mail-notice dialog are pages of their own to come: until they are built the
// about box shows nothing and the mail dialog counts as cancelled.
#pragma once

#include <printoem.h>
#include <windows.h>

class SheetContext;

#define ABOUT_TEMPLATE 10600
#define MAIL_NOTIFY_TEMPLATE 10500

void runAboutBox(HWND hDlg, SheetContext* pContext);
// TRUE when the user confirmed the dialog (it ended with 2).
BOOL runMailNotifyDialog(HWND hDlg, POEMUIPSPARAM pParam);
void showAdvancedHelp(HWND hDlg, SheetContext* pContext);
