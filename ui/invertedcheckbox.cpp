/*
 * Names "False" as the first option both when showing the check and when selecting by it, so
 * display and choice are mirrored alike.
 */
#include "ui/invertedcheckbox.h"

static const CHAR kOptionTrue[] = "True";
static const CHAR kOptionFalse[] = "False";

InvertedCheckBox::InvertedCheckBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : UICheckBox(desc, hDlg, dwHelpId) {}

InvertedCheckBox::~InvertedCheckBox() {}

BOOL InvertedCheckBox::update() { return showCheck(kOptionFalse); }

BOOL InvertedCheckBox::onCommand(DialogMessage* pMsg) { return selectByCheck(pMsg, kOptionFalse, kOptionTrue); }
