// StapleCombo: the staple list; an accepted mixed-size staple, picked or
// stepped to by its picture, opens the mixed-size dialog.
#pragma once

#include "ui/uicombobox.h"

class StapleCombo : public UIComboBox {
 public:
  StapleCombo(const ControlDesc& desc, HWND hDlg);
  ~StapleCombo() override;

  BOOL onSelect(DialogMessage* pMsg) override;
  BOOL onControlCommand(DialogMessage* pMsg) override;
};
