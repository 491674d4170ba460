/*
 * Runs the modal dialog that asks for either a user ID, password and account ID or a storage user
 * ID and PIN. AuthInputDialog hands a copy of the caller's state to the window, and the handlers
 * work on that copy: typing updates it through AuthDialogFields, and the radio buttons switch
 * wStorageMode. OK closes the dialog once the shown fields pass their rules, and the copy then
 * replaces the caller's state; otherwise it is dropped.
 */
#include "ui/authinputdialog.h"

#include "ui/authdialogfields.h"
#include "ui/uicntrl.h"

namespace {

const int kAuthMode = 10301, kStorageMode = 10302, kSeparator = 10004;
const int kOk = 10000, kCancel = 10001, kHelp = 10003;

const AuthField kUserId = {10303, 10205, 23102, FALSE};
const AuthField kPassword = {10208, 10207, 23133, TRUE};
const AuthField kAccountId = {10210, 10209, 23134, FALSE};
const AuthField kStorageUserId = {10214, 10212, 23138, FALSE};
const AuthField kPin = {10213, 10211, 23139, TRUE};
const AuthField kAuthFields[] = {kUserId, kPassword, kAccountId};
const AuthField kStorageFields[] = {kStorageUserId, kPin};
const AuthField kAllFields[] = {kUserId, kPassword, kAccountId, kStorageUserId, kPin};

// The mode's fields: the user ID of the mode comes first.
const AuthField* modeFields(WORD wMode, int* pnCount) {
  *pnCount = wMode ? 2 : 3;
  // The counts 2 and 3 must match the lengths of these arrays, as callers loop by them.
  return wMode ? kStorageFields : kAuthFields;
}

void setMask(HWND hDlg, int nId, DWORD dwMask) {
  SendDlgItemMessageW(hDlg, nId, EM_SETPASSWORDCHAR, dwMask ? (WPARAM)u'*' : 0, 0);
}

// A field filled from the state with the masks of the user IDs and the account ID.
void fillMasked(HWND hDlg, AuthDialogState* pState, int nId) {
  // The mask is set before the text, so the text goes in already masked. Both user IDs share
  // dwMaskUserId.
  if (nId == kUserId.nId || nId == kStorageUserId.nId) setMask(hDlg, nId, pState->dwMaskUserId);
  if (nId == kAccountId.nId) setMask(hDlg, nId, pState->dwMaskAccountId);
  AuthDialogFields::fill(hDlg, pState, nId);
}

// Looks at the edit and not at the state, so OK is enabled as soon as something is typed;
// validateShown still decides when it is pressed.
void updateOk(HWND hDlg, int nUserIdField) {
  HWND hEdit = GetDlgItem(hDlg, nUserIdField);
  enableDlgItem(hDlg, kOk, hEdit != NULL && GetWindowTextLengthW(hEdit) > 0);
}

void showMode(HWND hDlg, AuthDialogState* pState) {
  int nCount = 0;
  const AuthField* pShown = modeFields(pState->wStorageMode, &nCount);
  int nHiddenCount = 0;
  const AuthField* pHidden = modeFields(pState->wStorageMode ? 0 : 1, &nHiddenCount);
  for (int i = 0; i < nHiddenCount; ++i) AuthDialogFields::showField(hDlg, pHidden[i], FALSE);
  for (int i = 0; i < nCount; ++i) {
    AuthDialogFields::showField(hDlg, pShown[i], TRUE);
    fillMasked(hDlg, pState, pShown[i].nId);
  }
  // The first field of either mode is its user ID, the one OK depends on.
  updateOk(hDlg, pShown[0].nId);
}

// Only the shown mode's fields: the hidden ones are neither filled nor typed.
BOOL validateShown(HWND hDlg, AuthDialogState* pState) {
  int nCount = 0;
  const AuthField* pFields = modeFields(pState->wStorageMode, &nCount);
  for (int i = 0; i < nCount; ++i) {
    // Repeats the loop of AuthDialogFields::validate because a failed field must be refilled with
    // its mask.
    if (!validateEditField(hDlg, pState->hModule, pState->pRules, pFields[i].nId, pFields[i].uMessageId)) {
      fillMasked(hDlg, pState, pFields[i].nId);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL noModeChoice(const AuthDialogState* pState) {
  return pState->pValues != NULL && pState->pValues->hasCapability(CAP_NO_STORAGE_ID);
}

BOOL onInit(HWND hDlg, LPARAM lParam) {
  AuthDialogState* pState = (AuthDialogState*)lParam;
  // Must come before the fields are filled: the EN_CHANGE this raises reaches onCommand, which
  // finds the state through the window.
  SetWindowLongPtrW(hDlg, GWLP_USERDATA, (LONG_PTR)pState);
  pState->dwChanged = 0;
  for (const AuthField& field : kAllFields) limitTextByRule(hDlg, pState->pRules, field.nId);
  if (noModeChoice(pState)) {
    const int kHiddenIds[] = {kSeparator, kAuthMode, kStorageMode};
    for (int nId : kHiddenIds) {
      showDlgItem(hDlg, nId, SW_HIDE);
      enableDlgItem(hDlg, nId, FALSE);
    }
  } else {
    CheckRadioButton(hDlg, kAuthMode, kStorageMode, pState->wStorageMode ? kStorageMode : kAuthMode);
  }
  showMode(hDlg, pState);
  return TRUE;
}

void onModeClicked(HWND hDlg, AuthDialogState* pState, int nId) {
  if (IsDlgButtonChecked(hDlg, nId) != BST_CHECKED) return;
  const WORD wMode = nId == kStorageMode ? 1 : 0;
  if (wMode == pState->wStorageMode) return;
  // The fields about to be hidden are checked now, since OK looks at the shown mode only. On
  // failure the radio buttons go back to the mode still in force, as the click has already moved
  // the mark.
  if (!validateShown(hDlg, pState)) {
    CheckRadioButton(hDlg, kAuthMode, kStorageMode, pState->wStorageMode ? kStorageMode : kAuthMode);
    return;
  }
  // Set before showMode, which reads the mode from the state.
  pState->wStorageMode = wMode;
  pState->dwChanged = 1;
  showMode(hDlg, pState);
}

BOOL onEditChanged(HWND hDlg, AuthDialogState* pState, WPARAM wParam) {
  const int nId = LOWORD(wParam);
  const BOOL bUserId = nId == kUserId.nId || nId == kStorageUserId.nId;
  if (!bUserId && nId != kPassword.nId && nId != kAccountId.nId && nId != kPin.nId) return FALSE;
  const BOOL bStrict = nId == kPassword.nId || nId == kPin.nId;
  if (AuthDialogFields::onEdit(hDlg, pState, wParam, bStrict)) pState->dwChanged = 1;
  // Done even if the text was not stored, because an emptied user ID must disable OK.
  if (bUserId) updateOk(hDlg, nId);
  return TRUE;
}

BOOL onCommand(HWND hDlg, WPARAM wParam) {
  AuthDialogState* pState = AuthDialogFields::stateOf(hDlg);
  // Controls can send notifications before WM_INITDIALOG has attached the state.
  if (pState == NULL) return FALSE;
  if (HIWORD(wParam) == EN_CHANGE) return onEditChanged(hDlg, pState, wParam);
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  switch (LOWORD(wParam)) {
    case kOk:
      if (validateShown(hDlg, pState)) EndDialog(hDlg, 1);
      return TRUE;
    case kCancel:
    case IDCANCEL: EndDialog(hDlg, 0); return TRUE;
    case kHelp: WinHelpW(hDlg, pState->szHelpFile, HELP_CONTEXT, AUTH_INPUT_HELP); return TRUE;
    case kAuthMode:
    case kStorageMode: onModeClicked(hDlg, pState, LOWORD(wParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK authInputDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  switch (uMessage) {
    case WM_INITDIALOG: return onInit(hDlg, lParam);
    case WM_COMMAND: return onCommand(hDlg, wParam);
    case WM_HELP:
    case WM_CONTEXTMENU: AuthDialogFields::help(hDlg, uMessage, wParam, lParam); return TRUE;
    default: return FALSE;
  }
}

INT_PTR AuthInputDialog(HWND hParent, HMODULE hModule, AuthDialogState* pState) {
  if (pState == NULL) return 0;
  AuthDialogState copy = *pState;
  // Clears the copy, so cancelling keeps the caller's texts. After OK the emptied texts of the
  // mode not used are copied back too.
  if (!copy.dwShowPrevious) clearAuthTexts(&copy);
  const INT_PTR nResult =
      DialogBoxParamW(hModule, MAKEINTRESOURCEW(AUTH_DIALOG_INPUT), hParent, authInputDialogProc, (LPARAM)&copy);
  // Only OK ends with 1; Cancel gives 0 and a dialog that could not be created -1, and both are
  // returned as 0.
  if (nResult == 1) *pState = copy;
  wipeMemory(&copy, sizeof(copy));
  return nResult == 1 ? 1 : 0;
}
