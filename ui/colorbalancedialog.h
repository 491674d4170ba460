// ColorBalanceDialog: colour balance on or off, the target colour, its Low,
// Middle and High densities and the indicator that shows them.
#pragma once

#include "ui/subdialog.h"

#define IDD_COLOR_BALANCE 12400
#define HELP_COLOR_BALANCE 11600

class ColorBalanceDialog : public SubDialog {
 public:
  ColorBalanceDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~ColorBalanceDialog() override;

  BOOL createControls() override;
  // The Cyan, Magenta and Yellow densities, which no control names.
  void addOwnedKeywords(StringList* pKeywords) override;
};
