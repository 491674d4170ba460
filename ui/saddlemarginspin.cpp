/*
 * Applies the item's state to the unit label as well as to the spin's own label, and returns the
 * result for the latter only.
 */
#include "ui/saddlemarginspin.h"

// The "mm" beside the saddle margin.
#define IDC_SADDLE_UNIT 11316

SaddleMarginSpin::SaddleMarginSpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range)
    : UISpin(desc, hDlg, dwHelpId, range) {}

SaddleMarginSpin::~SaddleMarginSpin() {}

BOOL SaddleMarginSpin::showLabel() {
  applyItemState(GetDlgItem(m_hDlg, IDC_SADDLE_UNIT));
  return applyItemState(m_hwndLabel);
}
