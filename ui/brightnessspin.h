// BrightnessSpin: the brightness options (+5 first) as a -5..+5 number.
#pragma once

#include "ui/uispin.h"

class BrightnessSpin : public UISpin {
 public:
  BrightnessSpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range);
  ~BrightnessSpin() override;

  // The option index of a shown value, and back.
  LONG toStored(LONG lDisplay) override;
  LONG toDisplay(LONG lStored) override;
  // Selects the option of that index.
  BOOL commitNumber(LONG lStored) override;
};
