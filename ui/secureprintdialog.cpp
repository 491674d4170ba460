/*
 * Supplies the controls of a stored-job dialog that asks for a user ID, a PIN and a document name.
 * createControls joins the descriptions with the dialog window and gives each of the three edits
 * its row of the rule table. Two edits are also handed the keyword of another control: the PIN
 * edit that of the user ID, the name edit that of the list.
 */
#include "ui/secureprintdialog.h"

#include "ui/documentnameedit.h"
#include "ui/passwordedit.h"
#include "ui/uicombobox.h"
#include "ui/useridedit.h"

namespace {

const CHAR kUserIdKeyword[] = "$StoredJobUserId";
const CHAR kSpecifyDocNameKeyword[] = "$SpecifyDocName";

const ControlDesc kUserId = {kUserIdKeyword, 11104, 11103, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kPin = {"$StoredJobPassword", 11106, 11105, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kSpecifyDocName = {kSpecifyDocNameKeyword, 11108, 11107, CONTROLDESC_KEEP_ENABLED};
const ControlDesc kDocumentName = {"$DocumentName", 11110, 11109, CONTROLDESC_KEEP_ENABLED};

// The model may replace rows of this table.
TextRule g_aRules[] = {
    {11104, TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_NO_BLANK_ONLY | TR_REQUIRED, NULL, 1, 8},
    {11106, TR_CLASS_DIGIT, NULL, 0, 12},
    {11110, TR_CLASS_DIGIT | TR_CLASS_ASCII, NULL, 0, 12},
    {0, 0, NULL, 0, 0},
};

}  // namespace

SecurePrintDialog::SecurePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId)
    : StoredJobDialog(pOwner, dwHelpContextId) {}

SecurePrintDialog::~SecurePrintDialog() {}

BOOL SecurePrintDialog::createControls() {
  const HWND hDlg = window();
  // The indexes follow the table's order, user ID, PIN, name, and the ids in the rows match the
  // descriptions: 11104, 11106 and 11110. A row inserted in between shifts them.
  const EditRule userIdRule = {&g_aRules[0], FALSE};
  // The PIN is the only one of the three rules with TRUE as its second member.
  const EditRule pinRule = {&g_aRules[1], TRUE};
  const EditRule nameRule = {&g_aRules[2], FALSE};
  addControl(new UserIdEdit(kUserId, hDlg, 0, userIdRule));
  addControl(new PasswordEdit(kPin, hDlg, 0, pinRule, kUserIdKeyword));
  addControl(new UIComboBox(kSpecifyDocName, hDlg, 0, FALSE));
  addControl(new DocumentNameEdit(kDocumentName, hDlg, 0, nameRule, kSpecifyDocNameKeyword));
  return TRUE;
}
