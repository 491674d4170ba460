/*
 * Translates between a check box and two option keywords. A refresh reads the item's selected
 * option into the box; a click reads the box into an option and posts the change notice. The
 * helpers take the keywords as arguments, so a subclass can use another pair.
 */
#include "ui/uicheckbox.h"

#include <string.h>

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

static const CHAR kOptionTrue[] = "True";
static const CHAR kOptionFalse[] = "False";

UICheckBox::UICheckBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId) : UIControl(desc, hDlg, dwHelpId) {}

UICheckBox::~UICheckBox() {}

BOOL UICheckBox::initialize() { return update(); }

BOOL UICheckBox::update() { return showCheck(kOptionTrue); }

BOOL UICheckBox::onCommand(DialogMessage* pMsg) { return selectByCheck(pMsg, kOptionTrue, kOptionFalse); }

BOOL UICheckBox::showLabel() { return TRUE; }

BOOL UICheckBox::showCheck(LPCSTR pszCheckedOption) {
  LPCSTR pszOption = m_pItem->selectedOption();
  const BOOL bChecked = pszOption != NULL && strcmp(pszOption, pszCheckedOption) == 0;
  CheckDlgButton(m_hDlg, m_desc.dwControlId, bChecked ? BST_CHECKED : BST_UNCHECKED);
  return showControl();
}

BOOL UICheckBox::selectByCheck(DialogMessage* pMsg, LPCSTR pszCheckedOption, LPCSTR pszUncheckedOption) {
  // An auto check box has already flipped when its command arrives, so this reads the new state.
  const BOOL bChecked = IsDlgButtonChecked(m_hDlg, m_desc.dwControlId) == BST_CHECKED;
  // A refused change is shown again by the refresh the notice brings.
  m_pItem->selectOption(m_pItem->optionIndexOf(bChecked ? pszCheckedOption : pszUncheckedOption));
  notifyPageChanged(pMsg);
  return TRUE;
}
