/*
 * Supplies the behaviour that the concrete controls share and override. The constructor only looks
 * up the windows; attach then creates the FeatureItem, which the control owns and deletes, so it
 * has to succeed before code that reads the item runs. The message handlers here answer FALSE for
 * not handled, while validate answers TRUE because a plain control has nothing to check.
 */
#include "ui/uicontrol.h"

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/sheetcontext.h"
#include "ui/uicntrl.h"

UIControl::UIControl(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId)
    : m_hwndControl(GetDlgItem(hDlg, desc.dwControlId)),
      m_hDlg(hDlg),
      m_hwndLabel(desc.dwLabelId != 0 ? GetDlgItem(hDlg, desc.dwLabelId) : NULL),
      m_pOwner(NULL),
      m_pItem(NULL),
      m_desc(desc),
      m_pFeatures(NULL),
      m_dwHelpId(dwHelpId) {}

UIControl::~UIControl() { delete m_pItem; }

BOOL UIControl::initialize() { return FALSE; }

BOOL UIControl::update() { return FALSE; }

// Greys control and label without changing the item. A control that is already disabled, or has no
// window, gives FALSE and its label stays untouched.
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

BOOL UIControl::applyItemState(HWND hWnd) const {
  // Before attach there is no item, and the window is treated as hidden.
  return applyWindowState(hWnd, m_pItem != NULL ? m_pItem->itemState() : FEATURE_STATE_HIDDEN);
}

BOOL UIControl::showControl() { return applyItemState(m_hwndControl); }

BOOL UIControl::showLabel() { return applyItemState(m_hwndLabel); }

// A control missing from its template has no window, and no message names it by one.
BOOL UIControl::hasWindow(HWND hWnd) const { return hWnd != NULL && hWnd == m_hwndControl; }

BOOL UIControl::hasId(DWORD dwId) const { return dwId == m_desc.dwControlId; }

BOOL UIControl::hasLabelWindow(HWND hWnd) const { return hWnd != NULL && hWnd == m_hwndLabel; }

DWORD UIControl::helpId(DWORD) const { return m_dwHelpId; }

BOOL UIControl::attach(POEMUIPSPARAM pOwner) {
  if (pOwner == NULL) return FALSE;
  m_pOwner = pOwner;
  SheetContext* pSheet = static_cast<SheetContext*>(pOwner->pOEMUserData);
  m_pFeatures = pSheet != NULL ? pSheet->pFeatures : NULL;
  m_pItem = new FeatureItem();
  if (m_pItem == NULL || !m_pItem->bind(m_pFeatures, m_desc.pszKeyword)) return FALSE;
  // The keyword has no item here: the windows still take the state the FeatureItem reports, and
  // FALSE tells the caller not to go on with this control.
  if (m_pItem->item() == NULL) {
    showControl();
    showLabel();
    return FALSE;
  }
  // A help id given to the constructor takes precedence over the item's.
  if (m_dwHelpId == 0) m_dwHelpId = m_pItem->helpIndex();
  return TRUE;
}
