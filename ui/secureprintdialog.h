// SecurePrintDialog: a job held on the device's disk until its PIN is typed
// there: user ID, PIN and the document name.
#pragma once

#include "ui/storedjobdialog.h"

#define IDD_SECURE_PRINT 11100
#define HELP_SECURE_PRINT 10700

class SecurePrintDialog : public StoredJobDialog {
 public:
  SecurePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~SecurePrintDialog() override;

  BOOL createControls() override;
};
