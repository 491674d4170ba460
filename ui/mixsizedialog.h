// MixSizeDialog: staple and punch of a document whose pages come in two sizes
// of one pair, with the fold, rotation, first page and mixed pages' settings.
#pragma once

#include "ui/subdialog.h"

#define IDD_MIX_SIZE 11200
#define HELP_MIX_SIZE 11300

class MixSizeDialog : public SubDialog {
 public:
  MixSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~MixSizeDialog() override;

  BOOL createControls() override;
};
