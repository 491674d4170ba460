// DelayedPrintDialog: a job that starts at a time of day: the start time and
// the document name.
#pragma once

#include "ui/subdialog.h"

#define IDD_DELAYED_PRINT 11102
#define HELP_DELAYED_PRINT 10702

class DelayedPrintDialog : public SubDialog {
 public:
  DelayedPrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~DelayedPrintDialog() override;

  BOOL createControls() override;
};
