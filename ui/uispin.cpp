/*
 * Edits a number whose stored form is the shown one times a factor. update brings the stored value
 * into range and shows it; typing goes through onEditUpdate, where correctTyped decides whether to
 * store the number, rewrite the text or leave it unfinished. m_bShowing marks the text that update
 * writes, so that its echo is not taken for input.
 */
#include "ui/uispin.h"

#include <commctrl.h>

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

static const WCHAR kNumberFormat[] = u"%d";
static const WCHAR kMinusZero[] = u"-0";
static const WCHAR kMinus[] = u"-";

UISpin::UISpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range)
    : UIControl(desc, hDlg, dwHelpId), m_hwndUpDown(GetDlgItem(hDlg, range.lUpDownId)), m_range(range), m_bShowing(0) {}

UISpin::~UISpin() {}

LONG UISpin::toStored(LONG lDisplay) { return lDisplay * m_range.lFactor; }

// With factor 10, stored 250 and 255 both show 25, as the division drops the rest. A factor of 0
// shows the stored value unchanged.
LONG UISpin::toDisplay(LONG lStored) { return m_range.lFactor != 0 ? lStored / m_range.lFactor : lStored; }

BOOL UISpin::commitNumber(LONG lStored) { return m_pItem->setNumber(lStored); }

BOOL UISpin::initialize() {
  // The message packs the maximum in the low and the minimum in the high word, so both have to fit
  // in 16 signed bits.
  SendMessageW(m_hwndUpDown, UDM_SETRANGE, 0, MAKELONG((WORD)m_range.lMaximum, (WORD)m_range.lMinimum));
  return update();
}

void UISpin::showNumber(LONG lValue) {
  WCHAR szText[16] = {};
  const int cch = wsprintfW(szText, kNumberFormat, lValue);
  SetWindowTextW(m_hwndControl, szText);
  // Setting the text moves the caret to the start; this puts it behind the last digit.
  SendMessageW(m_hwndControl, EM_SETSEL, cch, cch);
}

BOOL UISpin::update() {
  LONG lDisplay = toDisplay(m_pItem->selection());
  if (lDisplay > m_range.lMaximum) {
    commitNumber(toStored(m_range.lMaximum));
    lDisplay = m_range.lMaximum;
  } else if (lDisplay < m_range.lMinimum) {
    commitNumber(toStored(m_range.lMinimum));
    lDisplay = m_range.lMinimum;
  }
  // A stored value between two shown ones must not be stored rounded by its own echo.
  m_bShowing = 1;
  showNumber(lDisplay);
  m_bShowing = 0;
  showControl();
  showLabel();
  return TRUE;
}

BOOL UISpin::onCommand(DialogMessage* pMsg) {
  switch (HIWORD(pMsg->wParam())) {
    // Replaces an unfinished entry, such as an empty text or a lone minus, by the stored number.
    case EN_KILLFOCUS: return update();
    case EN_UPDATE: return onEditUpdate(pMsg);
    default: return FALSE;
  }
}

// TRUE asks the caller to show *plShow. With a range of 1 to 99, "100" becomes 10 and is not
// stored at once; the echo of the rewritten text brings 10 back here, now in range, to be stored.
BOOL UISpin::correctTyped(LPCWSTR pszText, LONG lValue, BOOL* pbStore, LONG* plShow) {
  WCHAR szNormal[16] = {};
  wsprintfW(szNormal, kNumberFormat, lValue);
  const BOOL bChanged = lstrcmpW(pszText, szNormal) != 0;
  *pbStore = FALSE;
  *plShow = lValue;
  if (!bChanged && m_pItem->selection() == toStored(lValue)) return FALSE;
  if (lValue > m_range.lMaximum) {
    // A positive number past the maximum loses its last typed digit.
    if (lValue >= 0) *plShow = lValue / 10;
    return lValue >= 0 || bChanged;
  }
  if (lValue >= m_range.lMinimum) {
    *pbStore = TRUE;
    return FALSE;
  }
  // Below the minimum: a negative number loses its last digit, a positive one is normalised.
  if (lValue < 0) *plShow = lValue / 10;
  // With a minimum of 10, "5" stays in the edit unstored so that it can grow to "50", while "05"
  // becomes "5".
  return lValue < 0 || bChanged;
}

BOOL UISpin::onEditUpdate(DialogMessage* pMsg) {
  if (m_bShowing) return TRUE;
  WCHAR szText[SPIN_TEXT_CHARS] = {};
  GetWindowTextW(m_hwndControl, szText, SPIN_TEXT_CHARS);
  // Both are beginnings of a number, so they are neither stored nor corrected.
  if (szText[0] == 0 || lstrcmpW(szText, kMinus) == 0) return TRUE;
  if (lstrcmpW(szText, kMinusZero) == 0) {
    // Keeps the minus so that a digit can follow; converted, "-0" would be plain 0.
    SetWindowTextW(m_hwndControl, kMinus);
    SendMessageW(m_hwndControl, EM_SETSEL, 1, 1);
    return TRUE;
  }
  const LONG lValue = _wtoi(szText);
  BOOL bStore = FALSE;
  LONG lShow = lValue;
  // m_bShowing is not set here, so the echo is checked and stored like typing.
  if (correctTyped(szText, lValue, &bStore, &lShow)) showNumber(lShow);
  if (bStore) {
    commitNumber(toStored(lValue));
    notifyPageChanged(pMsg);
  }
  return TRUE;
}

BOOL UISpin::showControl() {
  // The arrows take the same state as the edit; the label is handled by showLabel.
  applyItemState(m_hwndControl);
  return applyItemState(m_hwndUpDown);
}
