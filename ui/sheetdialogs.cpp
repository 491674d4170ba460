#include "ui/sheetdialogs.h"

#include "common/debuglog.h"
#include "ui/aboutdialog.h"
#include "ui/advancedpage.h"
#include "ui/sheetcontext.h"

static const CHAR kDbgSource[] = "oumplugi";
static const CHAR kLogNoDialog[] = "dialog %u is not built: nothing shown";

void runAboutBox(HWND hDlg, POEMUIPSPARAM pParam) {
  SheetContext* pContext = sheetContextOf(pParam);
  if (pContext == NULL) return;
  DialogBoxParamW(pContext->hModelLibrary, MAKEINTRESOURCEW(ABOUT_TEMPLATE), hDlg, aboutDialogProc, (LPARAM)pParam);
}

BOOL runMailNotifyDialog(HWND, POEMUIPSPARAM) {
  DBGLOG(3, kLogNoDialog, (unsigned)MAIL_NOTIFY_TEMPLATE);
  return FALSE;
}

void showAdvancedHelp(HWND hDlg, SheetContext* pContext) {
  WinHelpW(hDlg, pContext->szHelpFile, HELP_CONTEXT, ADVANCED_HELP_CONTEXT);
}
