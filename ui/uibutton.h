// UIButton: a push button; what its click does is the subclass's.
#pragma once

#include "ui/uicontrol.h"

class UIButton : public UIControl {
 public:
  UIButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  ~UIButton() override;

  BOOL initialize() override;
  BOOL update() override;
  // Buttons stay usable without update permission, so sub-dialogs still open.
  BOOL disable() override;
  BOOL onCommand(DialogMessage* pMsg) override = 0;
};
