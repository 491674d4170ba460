/*
 * Puts a warning in front of Cancel when the saved user ID is empty, then leaves restoring and
 * closing to SubDialog.
 */
#include "ui/storedjobdialog.h"

#include "ui/features.h"
#include "ui/uicntrl.h"

namespace {
const CHAR kUserIdKeyword[] = "$StoredJobUserId";
const CHAR kJobTypeKeyword[] = "$JobType";
const DWORD kCapNoUserIdNeeded = 0x200000;
// The job type becomes Normal / the job type is fixed: no user ID, no stored print.
const UINT kMsgBackToNormal = 23145;
const UINT kMsgNoUserId = 23151;
}  // namespace

StoredJobDialog::StoredJobDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : SubDialog(pOwner, dwHelpContextId) {}

StoredJobDialog::~StoredJobDialog() {}

BOOL StoredJobDialog::leavesNoUserId() const {
  Features* pFeatures = features();
  if (pFeatures == NULL || pFeatures->hasCapability(kCapNoUserIdNeeded)) return FALSE;
  // The saved text counts, not the one now in the edit, because Cancel brings the saved one back.
  LPCWSTR pszSaved = pFeatures->getSavedText(kUserIdKeyword);
  return pszSaved != NULL && pszSaved[0] == 0;
}

INT_PTR StoredJobDialog::onCancel(DialogMessage* pMsg) {
  if (leavesNoUserId()) {
    if (features()->hasPreConfigRecord(kJobTypeKeyword)) {
      // Returning without the base call keeps the dialog open, since a fixed job type cannot fall
      // back to Normal.
      showMessage(window(), MAKEINTRESOURCEW(kMsgNoUserId), MB_ICONEXCLAMATION);
      return 1;
    }
    showMessage(window(), MAKEINTRESOURCEW(kMsgBackToNormal), MB_ICONEXCLAMATION);
  }
  return SubDialog::onCancel(pMsg);
}
