// UIControl's base behaviour, reduced to what the framework's tests read:
// the windows by id, the descriptor, the help id, attach to an owner and
// the show-and-disable of disable.
#include "ui/uicontrol.h"

// Stands in for the real control base with fixed answers, while window lookup, attach and disable
// do real work. The windows are looked up once, here, so the dialog must already contain its items
// when a control is constructed; label id 0 means no label. Owner, item and features start out
// null, and attach later supplies the owner.
UIControl::UIControl(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : m_hwndControl(GetDlgItem(hDlg, (int)desc.dwControlId)),
      m_hDlg(hDlg),
      m_hwndLabel(desc.dwLabelId != 0 ? GetDlgItem(hDlg, (int)desc.dwLabelId) : NULL),
      m_pOwner(NULL),
      m_pItem(NULL),
      m_desc(desc),
      m_pFeatures(NULL),
      m_dwHelpId(dwHelpId) {}

UIControl::~UIControl() {}
BOOL UIControl::initialize() { return FALSE; }
BOOL UIControl::update() { return FALSE; }
// Reports TRUE when it changed something: a control already disabled, or one without a window,
// returns FALSE and its label is left untouched.
BOOL UIControl::disable() {
  if (!IsWindowEnabled(m_hwndControl)) return FALSE;
  ShowWindow(m_hwndControl, SW_SHOW);
  EnableWindow(m_hwndControl, FALSE);
  ShowWindow(m_hwndLabel, SW_SHOW);
  EnableWindow(m_hwndLabel, FALSE);
  return TRUE;
}
BOOL UIControl::onDrawItem(LPDRAWITEMSTRUCT) { return FALSE; }
BOOL UIControl::onCommand(DialogMessage*) { return FALSE; }
BOOL UIControl::onControlCommand(DialogMessage*) { return FALSE; }
BOOL UIControl::onNotify(DialogMessage*) { return FALSE; }
BOOL UIControl::validate() { return TRUE; }
BOOL UIControl::showControl() { return TRUE; }
BOOL UIControl::showLabel() { return TRUE; }
BOOL UIControl::hasWindow(HWND hWnd) const { return hWnd == m_hwndControl; }
BOOL UIControl::hasId(DWORD dwId) const { return dwId == m_desc.dwControlId; }
BOOL UIControl::hasLabelWindow(HWND hWnd) const { return hWnd == m_hwndLabel; }
DWORD UIControl::helpId(DWORD) const { return m_dwHelpId; }
BOOL UIControl::attach(POEMUIPSPARAM pOwner) {
  // A null owner is refused before the assignment, so an earlier owner stays in place.
  if (pOwner == NULL) return FALSE;
  m_pOwner = pOwner;
  return TRUE;
}
BOOL UIControl::applyItemState(HWND) const { return TRUE; }
