// SaddleMarginSpin: the saddle margin's millimetres; its label and unit
// label follow the item's state as the edit does.
#pragma once

#include "ui/uispin.h"

class SaddleMarginSpin : public UISpin {
 public:
  SaddleMarginSpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range);
  ~SaddleMarginSpin() override;

  BOOL showLabel() override;
};
