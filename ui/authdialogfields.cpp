/*
 * Links the edits of a dialog to the texts of the AuthDialogState kept in the window's user data.
 * textOf maps a control id to its text and capacity, and both directions use it: fill writes the
 * state to the edit, onEdit brings typed text back once the rule check has accepted it. The state
 * therefore holds the last accepted text, which validate puts back when an edit fails its rule.
 */
#include "ui/authdialogfields.h"

#include "ui/uicntrl.h"

AuthDialogState* AuthDialogFields::stateOf(HWND hDlg) {
  return (AuthDialogState*)GetWindowLongPtrW(hDlg, GWLP_USERDATA);
}

LPWSTR AuthDialogFields::textOf(AuthDialogState* pState, int nId, DWORD* pcchText) {
  switch (nId) {
    case 10206:
    case 10303: *pcchText = AUTH_ID_CHARS; return pState->szUserId;
    case 10208: *pcchText = AUTH_PASSWORD_CHARS; return pState->szPassword;
    case 10210: *pcchText = AUTH_ID_CHARS; return pState->szAccountId;
    case 10214: *pcchText = AUTH_ID_CHARS; return pState->szStorageUserId;
    case 10213: *pcchText = AUTH_PIN_CHARS; return pState->szPin;
    default: *pcchText = 0; return NULL;
  }
}

// SetDlgItemTextW raises EN_CHANGE, which can lead back to onEdit. The edit then equals the state,
// so onEdit stores nothing and returns FALSE. An id without a text is ignored.
void AuthDialogFields::fill(HWND hDlg, AuthDialogState* pState, int nId) {
  DWORD cch = 0;
  LPCWSTR pszText = textOf(pState, nId, &cch);
  if (pszText != NULL) SetDlgItemTextW(hDlg, nId, pszText);
}

static BOOL sameText(LPCWSTR a, LPCWSTR b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// The edit's text, read through its length; FALSE when it does not fit.
static BOOL readEdit(HWND hDlg, int nId, LPWSTR pszOut, DWORD cchOut) {
  HWND hEdit = GetDlgItem(hDlg, nId);
  const int cch = hEdit != NULL ? GetWindowTextLengthW(hEdit) : -1;
  // A missing control counts as -1 and fails; a length equal to cchOut fails too, as the
  // terminator needs a place.
  if (cch < 0 || (DWORD)cch >= cchOut) return FALSE;
  pszOut[0] = 0;
  if (cch > 0 && GetWindowTextW(hEdit, pszOut, cch + 1) != cch) return FALSE;
  pszOut[cch] = 0;
  return TRUE;
}

// Copies a text that fits with its terminator; FALSE (nothing copied) otherwise.
static BOOL storeFitting(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut) {
  // With a capacity of 13, 12 characters pass and the 13th makes the count reach 13 and fail.
  // Counting ends before copying starts, so a refused text leaves pszOut as it was.
  DWORD cch = 0;
  while (pszText[cch] != 0) {
    if (++cch >= cchOut) return FALSE;
  }
  for (DWORD i = 0; i <= cch; ++i) pszOut[i] = pszText[i];
  return TRUE;
}

BOOL AuthDialogFields::onEdit(HWND hDlg, AuthDialogState* pState, WPARAM wParam, BOOL bStrict) {
  const int nId = LOWORD(wParam);
  DWORD cchState = 0;
  LPWSTR pszState = textOf(pState, nId, &cchState);
  if (pszState == NULL) return FALSE;
  WCHAR szText[DLG_TEXT_CHARS];
  WCHAR szAccepted[DLG_TEXT_CHARS];
  BOOL bStored = FALSE;
  // szAccepted starts as the state's text and is what onEditChange may replace. The state changes
  // only if the result differs and fits its own, smaller or larger, capacity.
  if (readEdit(hDlg, nId, szText, DLG_TEXT_CHARS) && !sameText(szText, pszState) &&
      storeFitting(pszState, szAccepted, DLG_TEXT_CHARS)) {
    // The check keeps a valid or still too short text as the last accepted one.
    onEditChange(hDlg, wParam, pState->pRules, bStrict, szAccepted);
    if (!sameText(szAccepted, pszState)) bStored = storeFitting(szAccepted, pszState, cchState);
  }
  // Either buffer may hold a password or PIN, so both are wiped whether or not anything was
  // stored.
  wipeMemory(szText, sizeof(szText));
  wipeMemory(szAccepted, sizeof(szAccepted));
  return bStored;
}

BOOL AuthDialogFields::validate(HWND hDlg, AuthDialogState* pState, const AuthField* pFields, int nFields) {
  for (int i = 0; i < nFields; ++i) {
    if (!validateEditField(hDlg, pState->hModule, pState->pRules, pFields[i].nId, pFields[i].uMessageId)) {
      fill(hDlg, pState, pFields[i].nId);
      return FALSE;
    }
  }
  return TRUE;
}

void AuthDialogFields::showField(HWND hDlg, const AuthField& field, BOOL bShow) {
  showDlgItem(hDlg, field.nId, bShow ? SW_SHOW : SW_HIDE);
  showDlgItem(hDlg, field.nLabelId, bShow ? SW_SHOW : SW_HIDE);
  // A hidden field is disabled as well, so that its label's mnemonic cannot move the focus to it.
  enableField(hDlg, field, bShow);
}

void AuthDialogFields::enableField(HWND hDlg, const AuthField& field, BOOL bEnable) {
  enableDlgItem(hDlg, field.nId, bEnable);
  enableDlgItem(hDlg, field.nLabelId, bEnable);
}

void AuthDialogFields::help(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  AuthDialogState* pState = stateOf(hDlg);
  if (pState == NULL) return;
  if (uMessage == WM_HELP) {
    // WM_HELP names the control in its HELPINFO, while WM_CONTEXTMENU passes the clicked window in
    // wParam.
    const HELPINFO* pInfo = (const HELPINFO*)lParam;
    WinHelpW((HWND)pInfo->hItemHandle, pState->szHelpFile, HELP_WM_HELP, (ULONG_PTR)pState->pHelpMap);
  } else {
    WinHelpW((HWND)wParam, pState->szHelpFile, HELP_CONTEXTMENU, (ULONG_PTR)pState->pHelpMap);
  }
}
