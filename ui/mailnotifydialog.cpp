/*
 * Sets up the dialog's single control, a mail address field of 1 to 128 characters that must be
 * filled in.
 */
#include "ui/mailnotifydialog.h"

#include "ui/mailaddressedit.h"

namespace {

const ControlDesc kMailAddress = {"$MailAddress", 10502, 10501, CONTROLDESC_KEEP_ENABLED};

// The model may replace the row.
TextRule g_aRules[] = {
    {10502, TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_REQUIRED, NULL, 1, 128},
    {0, 0, NULL, 0, 0},
};

}  // namespace

MailNotifyDialog::MailNotifyDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : SubDialog(pOwner, dwHelpContextId) {}

MailNotifyDialog::~MailNotifyDialog() {}

BOOL MailNotifyDialog::createControls() {
  // The rule refers to the file-wide table by address, so the table must outlive the control.
  const EditRule rule = {&g_aRules[0], FALSE};
  addControl(new MailAddressEdit(kMailAddress, window(), 0, rule));
  return TRUE;
}
