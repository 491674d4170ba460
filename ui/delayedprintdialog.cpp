/*
 * Builds a dialog from a start time picker, a combo box and a document name edit, handing each new
 * control to addControl().
 */
#include "ui/delayedprintdialog.h"

#include "ui/documentnameedit.h"
#include "ui/uicombobox.h"
#include "ui/uidatetime.h"

namespace {

const CHAR kSpecifyDocNameKeyword[] = "$SpecifyDocName";

const ControlDesc kStartTime = {"$StartPrintTime", 11112, 11111, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kSpecifyDocName = {kSpecifyDocNameKeyword, 11108, 11107, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kDocumentName = {"$DocumentName", 11110, 11109, CONTROLDESC_KEEP_ENABLED};

// The model may replace rows of this table.
TextRule g_aRules[] = {
    {11110, TR_CLASS_DIGIT | TR_CLASS_ASCII, NULL, 0, 12},
    {0, 0, NULL, 0, 0},
};

}  // namespace

DelayedPrintDialog::DelayedPrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : SubDialog(pOwner, dwHelpContextId) {}

DelayedPrintDialog::~DelayedPrintDialog() {}

BOOL DelayedPrintDialog::createControls() {
  const HWND hDlg = window();
  // The rule holds the address of row 0, not a copy. That row's id, 11110, is the id of the
  // document name edit, so it has to stay first in g_aRules.
  const EditRule nameRule = {&g_aRules[0], FALSE};
  addControl(new UIDateTime(kStartTime, hDlg, 0));
  addControl(new UIComboBox(kSpecifyDocName, hDlg, 0, FALSE));
  addControl(new DocumentNameEdit(kDocumentName, hDlg, 0, nameRule, kSpecifyDocNameKeyword));
  return TRUE;
}
