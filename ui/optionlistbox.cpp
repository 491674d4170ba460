#include "ui/optionlistbox.h"

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

OptionListBox::OptionListBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, BYTE bRefill)
    : UIControl(desc, hDlg, dwHelpId), m_bRefill(bRefill) {}

OptionListBox::~OptionListBox() {}

BOOL OptionListBox::initialize() { return update(); }

BOOL OptionListBox::isListEmpty() const {
  const LRESULT lLength = SendMessageW(m_hwndControl, LB_GETTEXTLEN, 0, 0);
  return lLength == LB_ERR || lLength == 0;
}

BOOL OptionListBox::fillList() {
  const LONG cOptions = m_pItem->optionCount();
  if (cOptions < 0) return FALSE;
  SendMessageW(m_hwndControl, LB_RESETCONTENT, 0, 0);
  for (LONG l = 0; l < cOptions; ++l) {
    LPCWSTR pszName = m_pItem->optionName(l);
    if (m_pItem->optionState(l) == FEATURE_STATE_HIDDEN || pszName == NULL) continue;
    SendMessageW(m_hwndControl, LB_ADDSTRING, 0, (LPARAM)pszName);
  }
  return TRUE;
}

BOOL OptionListBox::update() {
  if ((isListEmpty() || m_bRefill) && !fillList()) return FALSE;
  const LONG lPosition = m_pItem->selection() < 0 ? -1 : m_pItem->visiblePosition();
  SendMessageW(m_hwndControl, LB_SETCURSEL, (WPARAM)lPosition, 0);
  showControl();
  showLabel();
  return TRUE;
}

BOOL OptionListBox::onCommand(DialogMessage* pMsg) {
  return HIWORD(pMsg->wParam()) == LBN_SELCHANGE ? onSelect(pMsg) : FALSE;
}

BOOL OptionListBox::onSelect(DialogMessage* pMsg) {
  const LONG lBefore = m_pItem->visiblePosition();
  const LRESULT lEntry = SendMessageW(m_hwndControl, LB_GETCURSEL, 0, 0);
  WCHAR szText[LISTBOX_TEXT_CHARS] = {};
  if (lEntry == LB_ERR || SendMessageW(m_hwndControl, LB_GETTEXTLEN, lEntry, 0) >= LISTBOX_TEXT_CHARS) return FALSE;
  SendMessageW(m_hwndControl, LB_GETTEXT, lEntry, (LPARAM)szText);
  const LONG lIndex = m_pItem->optionIndexByName(szText);
  if (lIndex < 0 || lIndex >= m_pItem->optionCount() || !m_pItem->selectOption(lIndex)) {
    SendMessageW(m_hwndControl, LB_SETCURSEL, (WPARAM)lBefore, 0);
    return TRUE;
  }
  if (m_pItem->visiblePosition() != lBefore) notifyPageChanged(pMsg);
  return TRUE;
}
