// SamplePrintDialog: one set printed, the rest held on the device's disk:
// user ID and the document name.
#pragma once

#include "ui/storedjobdialog.h"

#define IDD_SAMPLE_PRINT 11101
#define HELP_SAMPLE_PRINT 10701

class SamplePrintDialog : public StoredJobDialog {
 public:
  SamplePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~SamplePrintDialog() override;

  BOOL createControls() override;
};
