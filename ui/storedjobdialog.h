// StoredJobDialog: what the secure and sample print dialogs share: Cancel
// that would leave a stored job without a user ID says so first.
#pragma once

#include "ui/subdialog.h"

class StoredJobDialog : public SubDialog {
 public:
  StoredJobDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~StoredJobDialog() override;

  INT_PTR onCancel(DialogMessage* pMsg) override;

 private:
  // The user ID of the snapshot exists and is empty, on a printer that needs one.
  BOOL leavesNoUserId() const;
};
