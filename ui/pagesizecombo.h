// PageSizeCombo: the paper-size list; an accepted "CustomPageSize" opens the
// custom size dialog through its button.
#pragma once

#include "ui/uicombobox.h"

class PageSizeCombo : public UIComboBox {
 public:
  PageSizeCombo(const ControlDesc& desc, HWND hDlg);
  ~PageSizeCombo() override;

  BOOL onSelect(DialogMessage* pMsg) override;
};
