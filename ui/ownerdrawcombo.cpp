#include "ui/ownerdrawcombo.h"

static BOOL dialogTextMetrics(HWND hDlg, TEXTMETRICW* pTm) {
  HDC hdc = GetDC(hDlg);
  if (hdc == NULL) return FALSE;
  const BOOL bOk = GetTextMetricsW(hdc, pTm);
  ReleaseDC(hDlg, hdc);
  return bOk;
}

static void setItemHeights(HWND hDlg, HWND hCombo) {
  TEXTMETRICW tm = {};
  if (!dialogTextMetrics(hDlg, &tm)) return;
  HDC hdc = GetDC(hDlg);
  const int nDpi = hdc != NULL ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  if (hdc != NULL) ReleaseDC(hDlg, hdc);
  const LONG lHeight = MulDiv(tm.tmHeight - 3, nDpi, 96);
  SendMessageW(hCombo, CB_SETITEMHEIGHT, (WPARAM)-1, lHeight);
  SendMessageW(hCombo, CB_SETITEMHEIGHT, 0, lHeight);
}

static BOOL addEntry(HWND hCombo, HMODULE hModule, const OwnerDrawEntry& entry) {
  WCHAR szText[OWNERDRAW_TEXT_CHARS] = {};
  LPCWSTR pszText = entry.pszText;
  if (((ULONG_PTR)pszText >> 16) == 0) {
    if (LoadStringW(hModule, LOWORD((ULONG_PTR)pszText), szText, OWNERDRAW_TEXT_CHARS) <= 0) return FALSE;
    pszText = szText;
  }
  const LRESULT lIndex = SendMessageW(hCombo, CB_ADDSTRING, 0, (LPARAM)pszText);
  if (lIndex == CB_ERR || lIndex == CB_ERRSPACE) return FALSE;
  return SendMessageW(hCombo, CB_SETITEMDATA, (WPARAM)lIndex, entry.lItemData) != CB_ERR;
}

BOOL fillOwnerDrawCombo(HWND hDlg, HMODULE hModule, int nId, int nSelection, const OwnerDrawEntry* pEntries) {
  HWND hCombo = GetDlgItem(hDlg, nId);
  if (hCombo == NULL || pEntries == NULL) return FALSE;
  SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
  setItemHeights(hDlg, hCombo);
  BOOL bOk = TRUE;
  for (; pEntries->pszText != NULL; ++pEntries) bOk = addEntry(hCombo, hModule, *pEntries) && bOk;
  SendMessageW(hCombo, CB_SETCURSEL, (WPARAM)nSelection, 0);
  return bOk;
}

static void drawIcon(HWND hDlg, const DRAWITEMSTRUCT* pDis, OwnerDrawIconProc pfnIcon, BOOL bSelected) {
  if (pfnIcon == NULL) return;
  OwnerDrawIcon icon = {};
  if (!pfnIcon(hDlg, (int)pDis->CtlID, (WORD)pDis->itemData, &icon) || !icon.dwShow) return;
  HBRUSH hBrush = GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  DrawIconEx(pDis->hDC, pDis->rcItem.left + 3, pDis->rcItem.top + 3, icon.hIcon, OWNERDRAW_ICON_SIZE,
             OWNERDRAW_ICON_SIZE, 0, hBrush, DI_NORMAL);
}

static void drawItem(HWND hDlg, const DRAWITEMSTRUCT* pDis, OwnerDrawIconProc pfnIcon) {
  if ((int)pDis->itemID < 0 || (pDis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return;
  const BOOL bSelected = (pDis->itemState & ODS_SELECTED) != 0;
  const int nBack = bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const COLORREF rgbOldBack = SetBkColor(pDis->hDC, GetSysColor(nBack));
  const COLORREF rgbOldText = SetTextColor(pDis->hDC, GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  FillRect(pDis->hDC, &pDis->rcItem, GetSysColorBrush(nBack));
  WCHAR szText[OWNERDRAW_TEXT_CHARS] = {};
  const LRESULT lLength = SendMessageW(pDis->hwndItem, CB_GETLBTEXTLEN, pDis->itemID, 0);
  if (lLength != CB_ERR && lLength < OWNERDRAW_TEXT_CHARS &&
      SendMessageW(pDis->hwndItem, CB_GETLBTEXT, pDis->itemID, (LPARAM)szText) != CB_ERR) {
    TEXTMETRICW tm = {};
    GetTextMetricsW(pDis->hDC, &tm);
    RECT rcText = pDis->rcItem;
    rcText.left += tm.tmHeight + tm.tmExternalLeading + 6;
    DrawTextW(pDis->hDC, szText, (int)lLength, &rcText, DT_SINGLELINE | DT_VCENTER);
  }
  drawIcon(hDlg, pDis, pfnIcon, bSelected);
  SetTextColor(pDis->hDC, rgbOldText);
  SetBkColor(pDis->hDC, rgbOldBack);
}

// The dialog's own font stands in for the system message font.
static void measureItem(HWND hDlg, MEASUREITEMSTRUCT* pMis) {
  if (pMis->CtlType != ODT_COMBOBOX) return;
  TEXTMETRICW tm = {};
  if (dialogTextMetrics(hDlg, &tm)) pMis->itemHeight = (UINT)(tm.tmHeight + tm.tmExternalLeading);
}

static BOOL handleCommand(HWND hDlg, WPARAM wParam, LPARAM lParam, OwnerDrawSelectProc pfnSelect,
                          OwnerDrawCloseUpProc pfnCloseUp, INT_PTR* pResult) {
  const int nId = LOWORD(wParam);
  if (HIWORD(wParam) == CBN_SELENDOK && pfnSelect != NULL) {
    const LRESULT lSel = SendMessageW((HWND)lParam, CB_GETCURSEL, 0, 0);
    const LRESULT lData = lSel == CB_ERR ? 0 : SendMessageW((HWND)lParam, CB_GETITEMDATA, (WPARAM)lSel, 0);
    *pResult = pfnSelect(hDlg, nId, lData);
    return TRUE;
  }
  if (HIWORD(wParam) == CBN_CLOSEUP && pfnCloseUp != NULL) {
    pfnCloseUp(hDlg, nId);
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL handleOwnerDrawCombo(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam, OwnerDrawSelectProc pfnSelect,
                          OwnerDrawCloseUpProc pfnCloseUp, OwnerDrawIconProc pfnIcon, INT_PTR* pResult) {
  *pResult = 0;
  switch (uMessage) {
    case WM_DRAWITEM:
      drawItem(hDlg, (const DRAWITEMSTRUCT*)lParam, pfnIcon);
      *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      measureItem(hDlg, (MEASUREITEMSTRUCT*)lParam);
      *pResult = TRUE;
      return TRUE;
    case WM_COMMAND:
      return handleCommand(hDlg, wParam, lParam, pfnSelect, pfnCloseUp, pResult);
    default:
      return FALSE;
  }
}
