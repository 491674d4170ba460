/*
 * Supplies the controls of a stored-job dialog that asks for a user ID and a document name.
 * createControls joins each control description with the dialog window and, for the two edits,
 * with a row of the module's rule table. The name edit also receives the keyword of the list added
 * before it.
 */
#include "ui/sampleprintdialog.h"

#include "ui/documentnameedit.h"
#include "ui/uicombobox.h"
#include "ui/useridedit.h"

namespace {

const CHAR kSpecifyDocNameKeyword[] = "$SpecifyDocName";

const ControlDesc kUserId = {"$StoredJobUserId", 11104, 11103, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kSpecifyDocName = {kSpecifyDocNameKeyword, 11108, 11107, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kDocumentName = {"$DocumentName", 11110, 11109, CONTROLDESC_KEEP_ENABLED};

// The model may replace rows of this table.
TextRule g_aRules[] = {
    {11104, TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_NO_BLANK_ONLY | TR_REQUIRED, NULL, 1, 8},
    {11110, TR_CLASS_DIGIT | TR_CLASS_ASCII, NULL, 0, 12},
    {0, 0, NULL, 0, 0},
};

}  // namespace

SamplePrintDialog::SamplePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : StoredJobDialog(pOwner, dwHelpContextId) {}

SamplePrintDialog::~SamplePrintDialog() {}

BOOL SamplePrintDialog::createControls() {
  const HWND hDlg = window();
  // Rows are picked by position but also carry a control id: row 0 has 11104 as kUserId does, and
  // row 1 has 11110 as kDocumentName does. Reordering the table means changing these indexes.
  const EditRule userIdRule = {&g_aRules[0], FALSE};
  const EditRule nameRule = {&g_aRules[1], FALSE};
  addControl(new UserIdEdit(kUserId, hDlg, 0, userIdRule));
  addControl(new UIComboBox(kSpecifyDocName, hDlg, 0, FALSE));
  addControl(new DocumentNameEdit(kDocumentName, hDlg, 0, nameRule, kSpecifyDocNameKeyword));
  return TRUE;
}
