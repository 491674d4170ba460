// InvertedCheckBox: a check box whose check stands for the option "False"
// (a "disable" setting shown as turning the thing on).
#pragma once

#include "ui/uicheckbox.h"

class InvertedCheckBox : public UICheckBox {
 public:
  InvertedCheckBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  ~InvertedCheckBox() override;

  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;
};
