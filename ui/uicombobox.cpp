/*
 * Lists the names of the bound item's options that are not hidden, and paints the entries itself
 * so that a conflict can be marked. Because hidden options are left out, a list position is not an
 * option index: choices and painted entries are traced back to their option by text, and the item
 * supplies the position to select. An accepted choice goes through onSelect to the item and then
 * to a page refresh; closing the list runs update. onControlCommand changes the option without
 * using the list. The conflict icon is shared by the live boxes and goes with the last one.
 */
#include "ui/uicombobox.h"

#include "common/coremain.h"
#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

// Counts the live boxes; the one that brings it back to 0 frees the icon.
static volatile LONG s_cBoxes = 0;
static HICON s_hConflictIcon = NULL;

UIComboBox::UIComboBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, BYTE bRefill)
    : UIControl(desc, hDlg, dwHelpId), m_bRefill(bRefill) {
  InterlockedIncrement(&s_cBoxes);
  // After a failed load the handle stays NULL, so the next box built tries again; until then
  // conflicts are painted without an icon.
  if (s_hConflictIcon == NULL) {
    s_hConflictIcon = static_cast<HICON>(
        LoadImageW(getModelLibrary(), MAKEINTRESOURCEW(IDI_CONFLICT), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  }
}

UIComboBox::~UIComboBox() {
  // An icon loaded without LR_SHARED has to be destroyed by its owner. The handle is cleared so
  // that a later box loads a fresh one.
  if (InterlockedDecrement(&s_cBoxes) == 0 && s_hConflictIcon != NULL) {
    DestroyIcon(s_hConflictIcon);
    s_hConflictIcon = NULL;
  }
}

HICON UIComboBox::conflictIcon() { return s_hConflictIcon; }

BOOL UIComboBox::initialize() {
  HDC hdc = GetDC(m_hwndControl);
  TEXTMETRICW tm = {};
  if (hdc != NULL) {
    GetTextMetricsW(hdc, &tm);
    // Scales the text height less 3 to the screen's resolution: a height of 16 at 96 dpi gives 13,
    // a height of 20 at 120 dpi gives 21. Index -1 below sets the selection field, index 0 the
    // list entries.
    const int nHeight = MulDiv(tm.tmHeight - 3, GetDeviceCaps(hdc, LOGPIXELSY), 96);
    ReleaseDC(m_hwndControl, hdc);
    SendMessageW(m_hwndControl, CB_SETITEMHEIGHT, (WPARAM)-1, nHeight);
    SendMessageW(m_hwndControl, CB_SETITEMHEIGHT, 0, nHeight);
  }
  // Emptying the list makes update fill it even when m_bRefill is 0.
  SendMessageW(m_hwndControl, CB_RESETCONTENT, 0, 0);
  return update();
}

// Judges by the first entry alone: CB_ERR means there is none, and a first entry without text also
// counts as empty.
BOOL UIComboBox::isListEmpty() const {
  const LRESULT lLength = SendMessageW(m_hwndControl, CB_GETLBTEXTLEN, 0, 0);
  return lLength == CB_ERR || lLength == 0;
}

void UIComboBox::fillList() {
  SendMessageW(m_hwndControl, CB_RESETCONTENT, 0, 0);
  const LONG lCount = m_pItem->optionCount();
  for (LONG l = 0; l < lCount; ++l) {
    LPCWSTR pszName = m_pItem->optionName(l);
    // A skipped option shifts the later ones: with option 1 of 0 to 2 hidden, option 2 stands at
    // position 1 of an unsorted list.
    if (pszName == NULL || m_pItem->optionState(l) == FEATURE_STATE_HIDDEN) continue;
    SendMessageW(m_hwndControl, CB_ADDSTRING, 0, (LPARAM)pszName);
  }
}

BOOL UIComboBox::update() {
  if (isListEmpty() || m_bRefill) fillList();
  const LONG lPosition = m_pItem->visiblePosition();
  // At -1 the selection in the list is left as it is.
  if (lPosition != -1) SendMessageW(m_hwndControl, CB_SETCURSEL, lPosition, 0);
  showControl();
  showLabel();
  return TRUE;
}

void UIComboBox::drawConflictIcon(LPDRAWITEMSTRUCT pDis, LPCWSTR pszText) const {
  const LONG lOption = m_pItem->optionIndexByName(pszText);
  if (lOption < 0 || lOption >= m_pItem->optionCount() || m_pItem->optionState(lOption) != FEATURE_STATE_CONFLICT) {
    return;
  }
  if (s_hConflictIcon != NULL) {
    DrawIconEx(pDis->hDC, pDis->rcItem.left + 1, pDis->rcItem.top, s_hConflictIcon, 0, 0, 0, NULL, DI_NORMAL);
  }
}

BOOL UIComboBox::onDrawItem(LPDRAWITEMSTRUCT pDis) {
  // Windows passes an item id of -1 for a box with no entry to paint.
  if (pDis == NULL || (int)pDis->itemID < 0) return FALSE;
  // A change of focus alone paints nothing, so no focus rectangle appears.
  if ((pDis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return FALSE;
  int nBack = COLOR_WINDOW;
  int nText = COLOR_WINDOWTEXT;
  if (pDis->itemState & ODS_DISABLED) {
    nBack = COLOR_BTNFACE;
    nText = COLOR_GRAYTEXT;
  } else if (pDis->itemState & ODS_SELECTED) {
    nBack = COLOR_HIGHLIGHT;
    nText = COLOR_HIGHLIGHTTEXT;
  }
  // The device context belongs to the caller, so both old colours are put back before returning.
  const COLORREF rgbOldBack = SetBkColor(pDis->hDC, GetSysColor(nBack));
  const COLORREF rgbOldText = SetTextColor(pDis->hDC, GetSysColor(nText));
  FillRect(pDis->hDC, &pDis->rcItem, GetSysColorBrush(nBack));
  BOOL bDrawn = FALSE;
  WCHAR szText[COMBO_TEXT_CHARS] = {};
  const LRESULT lLength = SendMessageW(m_hwndControl, CB_GETLBTEXTLEN, pDis->itemID, 0);
  // CB_GETLBTEXT takes no buffer size, so the length is tested first: 127 characters still fit
  // with the terminator, 128 are not painted.
  if (lLength != CB_ERR && lLength < COMBO_TEXT_CHARS &&
      SendMessageW(m_hwndControl, CB_GETLBTEXT, pDis->itemID, (LPARAM)szText) != CB_ERR) {
    drawConflictIcon(pDis, szText);
    TEXTMETRICW tm = {};
    GetTextMetricsW(pDis->hDC, &tm);
    const LONG lItemHeight = (LONG)SendMessageW(m_hwndControl, CB_GETITEMHEIGHT, 0, 0);
    // The text starts to the right of the icon's place and is centred vertically: with left 3,
    // height 16 and no leading, x is 25; in a 20-pixel entry y is top + 2.
    const int x = pDis->rcItem.left + tm.tmExternalLeading + tm.tmHeight + 6;
    const int y = pDis->rcItem.top + (lItemHeight - tm.tmExternalLeading - tm.tmHeight) / 2;
    bDrawn = TextOutW(pDis->hDC, x, y, szText, (int)lLength);
  }
  SetTextColor(pDis->hDC, rgbOldText);
  SetBkColor(pDis->hDC, rgbOldBack);
  return bDrawn;
}

BOOL UIComboBox::onCommand(DialogMessage* pMsg) {
  switch (HIWORD(pMsg->wParam())) {
    // Puts the item's own option back in the field when the user moved through the list without
    // accepting an entry.
    case CBN_CLOSEUP: return update();
    case CBN_SELENDOK: return onSelect(pMsg);
    default: return FALSE;
  }
}

BOOL UIComboBox::onSelect(DialogMessage* pMsg) {
  const LRESULT lSel = SendMessageW(m_hwndControl, CB_GETCURSEL, 0, 0);
  if (lSel == CB_ERR) return FALSE;
  const LRESULT lLength = SendMessageW(m_hwndControl, CB_GETLBTEXTLEN, lSel, 0);
  if (lLength == CB_ERR || lLength >= COMBO_TEXT_CHARS) return FALSE;
  WCHAR szText[COMBO_TEXT_CHARS] = {};
  if (SendMessageW(m_hwndControl, CB_GETLBTEXT, lSel, (LPARAM)szText) == CB_ERR) return FALSE;
  const LONG lOption = m_pItem->optionIndexByName(szText);
  // Picking the option already set counts as handled but causes no refresh.
  if (lOption == m_pItem->selection()) return TRUE;
  if (m_pItem->selectOption(lOption)) {
    notifyPageChanged(pMsg);
  } else {
    // The item refused the option, so the box returns to the one still in force; a position of -1
    // clears the selection.
    SendMessageW(m_hwndControl, CB_SETCURSEL, m_pItem->visiblePosition(), 0);
  }
  return TRUE;
}

// Moves to the next option in state normal, wrapping at the end: with four options, the last one
// current and option 0 in conflict, it tries 0 and stops at 1.
BOOL UIComboBox::onControlCommand(DialogMessage* pMsg) {
  const LONG lCount = m_pItem->optionCount();
  if (lCount <= 0) return FALSE;
  const LONG lCurrent = m_pItem->selection();
  LONG l = lCurrent;
  for (LONG lTry = 0; lTry < lCount; ++lTry) {
    l = l + 1 >= lCount ? 0 : l + 1;
    if (m_pItem->optionState(l) == FEATURE_STATE_NORMAL) break;
  }
  // A full round without a selectable option ends where it began.
  if (l == lCurrent || !m_pItem->selectOption(l)) return FALSE;
  notifyPageChanged(pMsg);
  return TRUE;
}
