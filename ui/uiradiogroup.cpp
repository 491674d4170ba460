/*
 * Treats several radio buttons as one control: the button whose option name equals the item's
 * selected option is checked, and a newly checked button selects its option and asks for a
 * refresh. The window, id and help lookups are overridden to search the buttons instead of the
 * single control of the base class.
 */
#include "ui/uiradiogroup.h"

#include <string.h>

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

UIRadioGroup::UIRadioGroup(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const RadioButtonDesc* pButtons)
    : UIControl(desc, hDlg, dwHelpId), m_buttons(), m_hwndButtons(), m_cButtons(0) {
  // The count is tested before the row is read, so a table with four buttons needs no end row.
  for (; pButtons != NULL && m_cButtons < RADIO_GROUP_BUTTONS && pButtons[m_cButtons].dwButtonId != 0; ++m_cButtons) {
    m_buttons[m_cButtons] = pButtons[m_cButtons];
    m_hwndButtons[m_cButtons] = GetDlgItem(hDlg, m_buttons[m_cButtons].dwButtonId);
  }
}

UIRadioGroup::~UIRadioGroup() {}

BOOL UIRadioGroup::initialize() { return update(); }

void UIRadioGroup::checkButton(DWORD dwButtonId) {
  if (m_cButtons == 0) return;
  // Clears the buttons with ids from the first to the last, so the table's ids must rise and leave
  // no foreign button between them.
  CheckRadioButton(m_hDlg, m_buttons[0].dwButtonId, m_buttons[m_cButtons - 1].dwButtonId, dwButtonId);
}

// NULL matches nothing, not even another NULL.
static BOOL sameOption(LPCSTR psz1, LPCSTR psz2) { return psz1 != NULL && psz2 != NULL && strcmp(psz1, psz2) == 0; }

BOOL UIRadioGroup::update() {
  LPCSTR pszCurrent = m_pItem->selectedOption();
  for (DWORD dw = 0; dw < m_cButtons; ++dw) {
    // When no button stands for the current option, the checks stay as they are.
    if (sameOption(m_buttons[dw].pszOption, pszCurrent)) {
      checkButton(m_buttons[dw].dwButtonId);
      break;
    }
  }
  return showControl();
}

// The notification code is not looked at. An auto radio button has already moved the check, so a
// checked button with another option than the item's is the new choice; a click on the current one
// finds none and gives FALSE.
BOOL UIRadioGroup::onCommand(DialogMessage* pMsg) {
  LPCSTR pszCurrent = m_pItem->selectedOption();
  for (DWORD dw = 0; dw < m_cButtons; ++dw) {
    if (IsDlgButtonChecked(m_hDlg, m_buttons[dw].dwButtonId) != BST_CHECKED) continue;
    if (sameOption(m_buttons[dw].pszOption, pszCurrent)) continue;
    m_pItem->selectOption(m_pItem->optionIndexOf(m_buttons[dw].pszOption));
    notifyPageChanged(pMsg);
    return TRUE;
  }
  return FALSE;
}

BOOL UIRadioGroup::showControl() {
  for (DWORD dw = 0; dw < m_cButtons; ++dw) applyItemState(m_hwndButtons[dw]);
  return TRUE;
}

BOOL UIRadioGroup::hasWindow(HWND hWnd) const {
  for (DWORD dw = 0; dw < m_cButtons; ++dw) {
    if (hWnd != NULL && hWnd == m_hwndButtons[dw]) return TRUE;
  }
  return FALSE;
}

BOOL UIRadioGroup::hasId(DWORD dwId) const {
  for (DWORD dw = 0; dw < m_cButtons; ++dw) {
    if (dwId == m_buttons[dw].dwButtonId) return TRUE;
  }
  return FALSE;
}

DWORD UIRadioGroup::helpId(DWORD dwControlId) const {
  for (DWORD dw = 0; dw < m_cButtons; ++dw) {
    if (dwControlId == m_buttons[dw].dwButtonId) return m_buttons[dw].dwHelpId;
  }
  return 0;
}
