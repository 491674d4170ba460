#include "ui/ewsbutton.h"

EwsButton::EwsButton(const ControlDesc& desc, HWND hDlg) : UIButton(desc, hDlg, 0) {}

EwsButton::~EwsButton() {}

BOOL EwsButton::onCommand(DialogMessage*) { return FALSE; }
