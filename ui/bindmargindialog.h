// BindMarginDialog: where the binding margin goes and its front and back
// widths in millimetres.
#pragma once

#include "ui/subdialog.h"

// The dialog's template and help context.
#define IDD_BIND_MARGIN 11500
#define HELP_BIND_MARGIN 10900

class BindMarginDialog : public SubDialog {
 public:
  BindMarginDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~BindMarginDialog() override;

  BOOL createControls() override;
};
