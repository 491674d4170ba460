// BindMarginSpin: a binding margin width in millimetres; its label and both
// unit labels are enabled exactly while the item is not disabled, and are
// never hidden.
#pragma once

#include "ui/uispin.h"

class BindMarginSpin : public UISpin {
 public:
  BindMarginSpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range);
  ~BindMarginSpin() override;

  BOOL showLabel() override;
};
