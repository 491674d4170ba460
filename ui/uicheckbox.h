// UICheckBox: an auto check box over a "True"/"False" option list.
#pragma once

#include "ui/uicontrol.h"

class UICheckBox : public UIControl {
 public:
  UICheckBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  ~UICheckBox() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;
  // A check box has no label.
  BOOL showLabel() override;

 protected:
  // The box is checked exactly when the current option is pszCheckedOption.
  BOOL showCheck(LPCSTR pszCheckedOption);
  // Selects the option the box's new state stands for, and posts the notice.
  BOOL selectByCheck(DialogMessage* pMsg, LPCSTR pszCheckedOption, LPCSTR pszUncheckedOption);
};
