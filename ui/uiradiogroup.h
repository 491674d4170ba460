// UIRadioGroup: up to four auto radio buttons, each standing for one option.
#pragma once

#include "ui/uicontrol.h"

struct RadioButtonDesc {
  DWORD dwButtonId;  // 0 ends the table
  DWORD dwHelpId;
  LPCSTR pszOption;
};

#define RADIO_GROUP_BUTTONS 4

class UIRadioGroup : public UIControl {
 public:
  UIRadioGroup(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const RadioButtonDesc* pButtons);
  ~UIRadioGroup() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;
  // Every button follows the item's state.
  BOOL showControl() override;
  BOOL hasWindow(HWND hWnd) const override;
  BOOL hasId(DWORD dwId) const override;
  // The help id of that button; 0 for none.
  DWORD helpId(DWORD dwControlId) const override;

 protected:
  // CheckRadioButton over the range from the first to the last button.
  void checkButton(DWORD dwButtonId);

  RadioButtonDesc m_buttons[RADIO_GROUP_BUTTONS];
  HWND m_hwndButtons[RADIO_GROUP_BUTTONS];
  DWORD m_cButtons;
};
