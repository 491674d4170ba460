/*
 * A push button has no value to show, so initialising and refreshing both come down to
 * showControl.
 */
#include "ui/uibutton.h"

UIButton::UIButton(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId) : UIControl(desc, hDlg, dwHelpId) {}

UIButton::~UIButton() {}

BOOL UIButton::initialize() { return update(); }

BOOL UIButton::update() { return showControl(); }

BOOL UIButton::disable() { return TRUE; }
