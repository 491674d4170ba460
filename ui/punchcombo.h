// PunchCombo: the punch list; an accepted mixed-size punch, picked or
// stepped to by its picture, opens the mixed-size dialog.
#pragma once

#include "ui/uicombobox.h"

class PunchCombo : public UIComboBox {
 public:
  PunchCombo(const ControlDesc& desc, HWND hDlg);
  ~PunchCombo() override;

  BOOL onSelect(DialogMessage* pMsg) override;
  BOOL onControlCommand(DialogMessage* pMsg) override;
};
