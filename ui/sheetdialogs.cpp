/*
 * Opens the About box, the mail notification dialog and the help for the Advanced page. The two
 * dialogs are modal, so their calls return only after closing.
 */
#include "ui/sheetdialogs.h"

#include "common/coremain.h"
#include "common/debuglog.h"
#include "ui/aboutdialog.h"
#include "ui/advancedpage.h"
#include "ui/mailnotifydialog.h"
#include "ui/sheetcontext.h"

static const CHAR kDbgSource[] = "oumplugi";
static const CHAR kLogNoDialog[] = "dialog %u is not built: nothing shown";

void runAboutBox(HWND hDlg, POEMUIPSPARAM pParam) {
  SheetContext* pContext = sheetContextOf(pParam);
  // Without a context there is no library to load the template from, so nothing is shown.
  if (pContext == NULL) return;
  DialogBoxParamW(pContext->hModelLibrary, MAKEINTRESOURCEW(ABOUT_TEMPLATE), hDlg, aboutDialogProc, (LPARAM)pParam);
}

BOOL runMailNotifyDialog(HWND hDlg, POEMUIPSPARAM pParam) {
  // The dialog object can live on the stack because the modal call below ends before it does.
  MailNotifyDialog dialog(pParam, MAIL_NOTIFY_HELP);
  const INT_PTR nResult = IsolationAwareDialogBoxParamW(getModelLibrary(), MAKEINTRESOURCEW(MAIL_NOTIFY_TEMPLATE), hDlg,
                                                        subDialogProc, (LPARAM)&dialog);
  // Only a result of 2 gives TRUE; a dialog that could not be created gives FALSE.
  return nResult == 2;
}

void showAdvancedHelp(HWND hDlg, SheetContext* pContext) {
  WinHelpW(hDlg, pContext->szHelpFile, HELP_CONTEXT, ADVANCED_HELP_CONTEXT);
}
