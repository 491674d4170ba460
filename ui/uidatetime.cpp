/*
 * Shows the item's number in a time picker and writes a picked time back to it without a refresh.
 */
#include "ui/uidatetime.h"

#include <commctrl.h>

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

static const WCHAR kTimeFormat[] = u"' 'HH' : 'mm";

UIDateTime::UIDateTime(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId) : UIControl(desc, hDlg, dwHelpId) {}

UIDateTime::~UIDateTime() {}

BOOL UIDateTime::initialize() {
  SendMessageW(m_hwndControl, DTM_SETFORMATW, 0, (LPARAM)kTimeFormat);
  return update();
}

BOOL UIDateTime::update() {
  SYSTEMTIME st = {};
  // Reading the picker first keeps its date valid for the set below; only hour and minute are
  // replaced.
  SendMessageW(m_hwndControl, DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
  const LONG lTime = m_pItem->selection();
  // 3358 is 13 x 256 + 30 and shows 13:30; -1 shows midnight.
  st.wHour = lTime == -1 ? 0 : (WORD)((lTime >> 8) & 0xFF);
  st.wMinute = lTime == -1 ? 0 : (WORD)(lTime & 0xFF);
  SendMessageW(m_hwndControl, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
  showControl();
  showLabel();
  return TRUE;
}

BOOL UIDateTime::onNotify(DialogMessage*) {
  SYSTEMTIME st = {};
  if (SendMessageW(m_hwndControl, DTM_GETSYSTEMTIME, 0, (LPARAM)&st) != GDT_VALID) return FALSE;
  m_pItem->setNumber(st.wHour * 256 + st.wMinute);
  return TRUE;
}
