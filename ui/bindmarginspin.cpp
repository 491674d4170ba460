/*
 * Specializes the spin only in how its labels follow the item's state.
 */
#include "ui/bindmarginspin.h"

#include "ui/featureitem.h"

// The "mm" beside the front and the back width.
#define IDC_BIND_FRONT_UNIT 11509
#define IDC_BIND_BACK_UNIT 11510

BindMarginSpin::BindMarginSpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range)
    : UISpin(desc, hDlg, dwHelpId, range) {}

BindMarginSpin::~BindMarginSpin() {}

// Disables labels instead of hiding them. A missing item counts as enabled, and each spin sets
// both unit labels from its own item.
BOOL BindMarginSpin::showLabel() {
  const BOOL bEnable = m_pItem == NULL || m_pItem->itemState() != FEATURE_STATE_DISABLED;
  EnableWindow(GetDlgItem(m_hDlg, IDC_BIND_FRONT_UNIT), bEnable);
  EnableWindow(GetDlgItem(m_hDlg, IDC_BIND_BACK_UNIT), bEnable);
  if (m_hwndLabel != NULL) EnableWindow(m_hwndLabel, bEnable);
  return TRUE;
}
