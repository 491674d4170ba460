/*
 * Shows a stored number as a thumb position and stores the position back when a drag ends. Both
 * directions pass through the virtual positionOf, valueOf and commitNumber, so a subclass can
 * change the scale without touching the message handling.
 */
#include "ui/uitrackbar.h"

#include <commctrl.h>

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

UITrackBar::UITrackBar(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const TrackRange& range)
    : UIControl(desc, hDlg, dwHelpId), m_range(range) {}

UITrackBar::~UITrackBar() {}

BOOL UITrackBar::reserved() { return TRUE; }

LONG UITrackBar::positionOf(LONG lValue) {
  // Only the thumb is clamped: with a range of 10 to 50 a stored 70 shows at 50, and update writes
  // nothing back.
  if (lValue < m_range.lMinimum) return m_range.lMinimum;
  return lValue > m_range.lMaximum ? m_range.lMaximum : lValue;
}

LONG UITrackBar::valueOf(LONG lPosition) { return lPosition; }

BOOL UITrackBar::commitNumber(LONG lValue) { return m_pItem->setNumber(lValue); }

BOOL UITrackBar::initialize() {
  SendMessageW(m_hwndControl, TBM_SETRANGEMAX, TRUE, m_range.lMaximum);
  SendMessageW(m_hwndControl, TBM_SETRANGEMIN, TRUE, m_range.lMinimum);
  SendMessageW(m_hwndControl, TBM_SETPAGESIZE, 0, m_range.lPageSize);
  return update();
}

BOOL UITrackBar::update() {
  SendMessageW(m_hwndControl, TBM_SETPOS, TRUE, positionOf(m_pItem->selection()));
  showControl();
  showLabel();
  return TRUE;
}

BOOL UITrackBar::onCommand(DialogMessage* pMsg) {
  if (pMsg->message() != WM_HSCROLL || scrollCodeOf(pMsg) != TB_ENDTRACK) return FALSE;
  // TB_ENDTRACK carries no position in its wParam, so the control is asked.
  const LONG lPosition = (LONG)SendMessageW(m_hwndControl, TBM_GETPOS, 0, 0);
  commitNumber(valueOf(lPosition));
  notifyPageChanged(pMsg);
  return TRUE;
}

BOOL UITrackBar::showControl() {
  applyItemState(m_hwndControl);
  for (LONG l = 0; l < m_range.cExtraWindows && m_range.plExtraIds != NULL; ++l) {
    applyItemState(GetDlgItem(m_hDlg, m_range.plExtraIds[l]));
  }
  return TRUE;
}
