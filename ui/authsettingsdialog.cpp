/*
 * Runs the modal dialog that edits how jobs are authenticated, on a copy of the caller's state.
 * The dialog procedure offers messages to the owner-draw combo first, then sends commands to
 * onCommand, which updates the copy and sets dwChanged. The refresh functions go the other way,
 * from state to controls, and derive what is enabled from the ask mode and the lock bits. OK
 * validates the fields and ends with 1 only if dwChanged is set; only then is the copy written
 * back.
 */
#include "ui/authsettingsdialog.h"

#include "ui/authdialogfields.h"
#include "ui/ownerdrawcombo.h"
#include "ui/uicntrl.h"

namespace {

const int kSameAlways = 10201, kAskEveryJob = 10202, kSourceLabel = 10203, kSource = 10204;
const int kSeparator = 10004, kShowPrevious = 10215, kMaskUserId = 10217, kMaskAccountId = 10216;
const int kOk = 10000, kCancel = 10001, kDefaults = 10002, kHelp = 10003;

const AuthField kUserId = {10206, 10205, 23102, FALSE};
const AuthField kPassword = {10208, 10207, 23133, TRUE};
const AuthField kAccountId = {10210, 10209, 23134, FALSE};
const AuthField kStorageUserId = {10214, 10212, 23138, FALSE};
const AuthField kPin = {10213, 10211, 23139, TRUE};
// Drives both the text limits in onInit and the check in validateAll, so a new edit field must be
// listed here to get either.
const AuthField kFields[] = {kUserId, kPassword, kAccountId, kStorageUserId, kPin};
const int kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

// An entry's position must equal its value, because onSourceClosed uses wUserIdSource directly as
// the combo index. 0 takes the login name, 1 the typed user ID; the NULL entry ends the list.
const OwnerDrawEntry kSources[] = {
    {MAKEINTRESOURCEW(20200), 0},
    {MAKEINTRESOURCEW(20201), 1},
    {NULL, 0},
};

BOOL locked(const AuthDialogState* pState, DWORD dwBit) { return (pState->dwLockBits & dwBit) != 0; }

// The value fields are usable only while the same values are used for every job and their own lock
// bit is clear.
BOOL fieldsUsable(const AuthDialogState* pState, DWORD dwLock) {
  return !pState->wAskEveryJob && !locked(pState, dwLock);
}

// Without pValues the capability is unknown and the storage fields stay visible.
BOOL noStorageId(const AuthDialogState* pState) {
  return pState->pValues != NULL && pState->pValues->hasCapability(CAP_NO_STORAGE_ID);
}

void refreshRadios(HWND hDlg, const AuthDialogState* pState) {
  // CheckRadioButton clears the whole ID range between the two, so their IDs must stay adjacent.
  CheckRadioButton(hDlg, kSameAlways, kAskEveryJob, pState->wAskEveryJob ? kAskEveryJob : kSameAlways);
  enableDlgItem(hDlg, kSameAlways, !locked(pState, AUTH_LOCK_SAME_ALWAYS));
  enableDlgItem(hDlg, kAskEveryJob, !locked(pState, AUTH_LOCK_ASK));
}

void refreshSource(HWND hDlg, const AuthDialogState* pState) {
  fillOwnerDrawCombo(hDlg, pState->hModule, kSource, pState->wUserIdSource, kSources);
  enableDlgItem(hDlg, kSource, fieldsUsable(pState, AUTH_LOCK_SOURCE));
  enableDlgItem(hDlg, kSourceLabel, fieldsUsable(pState, AUTH_LOCK_SOURCE));
}

// With source 0 the edit shows the login name read-only, and the user ID kept in the state is not
// touched. Any other source makes it editable and fills it from the state.
void refreshUserId(HWND hDlg, AuthDialogState* pState) {
  const BOOL bLogin = pState->wUserIdSource == 0;
  SendDlgItemMessageW(hDlg, kUserId.nId, EM_SETREADONLY, bLogin, 0);
  if (bLogin) {
    SetDlgItemTextW(hDlg, kUserId.nId, pState->szLoginName);
  } else {
    AuthDialogFields::fill(hDlg, pState, kUserId.nId);
  }
  AuthDialogFields::enableField(hDlg, kUserId, fieldsUsable(pState, AUTH_LOCK_USER_ID));
}

void refreshField(HWND hDlg, AuthDialogState* pState, const AuthField& field, DWORD dwLock) {
  AuthDialogFields::fill(hDlg, pState, field.nId);
  AuthDialogFields::enableField(hDlg, field, fieldsUsable(pState, dwLock));
}

void refreshStorage(HWND hDlg, AuthDialogState* pState) {
  // The hidden fields are not filled, so they stay empty for validateAll.
  if (noStorageId(pState)) {
    showDlgItem(hDlg, kSeparator, SW_HIDE);
    enableDlgItem(hDlg, kSeparator, FALSE);
    AuthDialogFields::showField(hDlg, kStorageUserId, FALSE);
    AuthDialogFields::showField(hDlg, kPin, FALSE);
    return;
  }
  refreshField(hDlg, pState, kStorageUserId, AUTH_LOCK_STORAGE);
  refreshField(hDlg, pState, kPin, AUTH_LOCK_STORAGE);
}

void refreshChecks(HWND hDlg, const AuthDialogState* pState) {
  // The reverse of fieldsUsable: these boxes matter only while the values are asked at every job.
  const BOOL bUsable = pState->wAskEveryJob && !locked(pState, AUTH_LOCK_ASK);
  setCheckAndEnable(hDlg, kShowPrevious, pState->dwShowPrevious != 0, bUsable);
  setCheckAndEnable(hDlg, kMaskUserId, pState->dwMaskUserId != 0, bUsable);
  setCheckAndEnable(hDlg, kMaskAccountId, pState->dwMaskAccountId != 0, bUsable);
}

void refreshAll(HWND hDlg, AuthDialogState* pState) {
  refreshRadios(hDlg, pState);
  refreshSource(hDlg, pState);
  refreshUserId(hDlg, pState);
  refreshField(hDlg, pState, kPassword, AUTH_LOCK_PASSWORD);
  refreshField(hDlg, pState, kAccountId, AUTH_LOCK_ACCOUNT_ID);
  refreshStorage(hDlg, pState);
  refreshChecks(hDlg, pState);
  enableDlgItem(hDlg, kDefaults, !locked(pState, AUTH_LOCK_DEFAULTS));
}

// The user ID of the login name is no field of the state: its rule is checked
// on what the edit shows, and hidden storage fields are empty and pass.
BOOL validateAll(HWND hDlg, AuthDialogState* pState) {
  return AuthDialogFields::validate(hDlg, pState, kFields, kFieldCount);
}

BOOL onInit(HWND hDlg, LPARAM lParam) {
  AuthDialogState* pState = (AuthDialogState*)lParam;
  // Stored before refreshAll, because setting an edit's text sends EN_CHANGE back to this dialog,
  // and onCommand looks the state up.
  SetWindowLongPtrW(hDlg, GWLP_USERDATA, (LONG_PTR)pState);
  pState->dwChanged = 0;
  for (const AuthField& field : kFields) limitTextByRule(hDlg, pState->pRules, field.nId);
  refreshAll(hDlg, pState);
  return TRUE;
}

BOOL onSourceSelected(HWND hDlg, int, LPARAM lItemData) {
  AuthDialogState* pState = AuthDialogFields::stateOf(hDlg);
  // Choosing the current source again changes nothing and so keeps the password.
  if (pState == NULL || (WORD)lItemData == pState->wUserIdSource) return FALSE;
  pState->wUserIdSource = (WORD)lItemData;
  // A password entered under one source is not carried over to the other; the field is refilled
  // empty below.
  wipeMemory(pState->szPassword, sizeof(pState->szPassword));
  refreshUserId(hDlg, pState);
  refreshField(hDlg, pState, kPassword, AUTH_LOCK_PASSWORD);
  pState->dwChanged = 1;
  return TRUE;
}

// Puts the selection back to the source held in the state, so an entry highlighted but not
// accepted does not stay shown.
void onSourceClosed(HWND hDlg, int nId) {
  AuthDialogState* pState = AuthDialogFields::stateOf(hDlg);
  if (pState != NULL) SendDlgItemMessageW(hDlg, nId, CB_SETCURSEL, pState->wUserIdSource, 0);
}

// The button is already checked when this runs, while the state still holds the old mode. If a
// field fails validation, refreshRadios moves the mark back to that mode; otherwise the new mode
// is stored and everything is refreshed, since it decides which controls are enabled.
void onRadio(HWND hDlg, AuthDialogState* pState, int nId) {
  if (IsDlgButtonChecked(hDlg, nId) != BST_CHECKED) return;
  if (!validateAll(hDlg, pState)) {
    refreshRadios(hDlg, pState);
    return;
  }
  const WORD wAsk = nId == kAskEveryJob ? 1 : 0;
  if (wAsk != pState->wAskEveryJob) pState->dwChanged = 1;
  pState->wAskEveryJob = wAsk;
  refreshAll(hDlg, pState);
}

void toggle(HWND hDlg, AuthDialogState* pState, int nId, DWORD* pdwFlag) {
  *pdwFlag = IsDlgButtonChecked(hDlg, nId) == BST_CHECKED ? 1 : 0;
  pState->dwChanged = 1;
}

void onDefaults(HWND hDlg, AuthDialogState* pState) {
  // Takes the focus out of the edits before refreshAll refills them and may disable them.
  SetFocus(GetDlgItem(hDlg, kDefaults));
  if (pState->pValues != NULL) readAccountState(pState->pValues, PDSOURCE_DEFAULT, AUTH_DIALOG_SETTINGS, pState);
  refreshAll(hDlg, pState);
  // Set even if the defaults equal the former values, so OK then writes the state back.
  pState->dwChanged = 1;
}

BOOL isEditField(const AuthDialogState* pState, int nId) {
  // With source 0 the edit holds the login name, whose EN_CHANGE must not overwrite the typed user
  // ID in the state.
  if (nId == kUserId.nId) return pState->wUserIdSource != 0;
  return nId == kPassword.nId || nId == kAccountId.nId || nId == kStorageUserId.nId || nId == kPin.nId;
}

BOOL onButton(HWND hDlg, AuthDialogState* pState, int nId) {
  switch (nId) {
    case kOk:
      // Without a change OK ends with 0, like Cancel, and the caller's state is left alone.
      if (validateAll(hDlg, pState)) EndDialog(hDlg, pState->dwChanged ? 1 : 0);
      return TRUE;
    case kCancel:
    // Esc arrives as IDCANCEL, not as the Cancel button's own ID.
    case IDCANCEL: EndDialog(hDlg, 0); return TRUE;
    case kDefaults: onDefaults(hDlg, pState); return TRUE;
    case kHelp: WinHelpW(hDlg, pState->szHelpFile, HELP_CONTEXT, AUTH_SETTINGS_HELP); return TRUE;
    case kSameAlways:
    case kAskEveryJob: onRadio(hDlg, pState, nId); return TRUE;
    case kShowPrevious: toggle(hDlg, pState, nId, &pState->dwShowPrevious); return TRUE;
    case kMaskUserId: toggle(hDlg, pState, nId, &pState->dwMaskUserId); return TRUE;
    case kMaskAccountId: toggle(hDlg, pState, nId, &pState->dwMaskAccountId); return TRUE;
    default: return FALSE;
  }
}

BOOL onCommand(HWND hDlg, WPARAM wParam) {
  AuthDialogState* pState = AuthDialogFields::stateOf(hDlg);
  if (pState == NULL) return FALSE;
  const int nId = LOWORD(wParam);
  if (HIWORD(wParam) == EN_CHANGE) {
    if (!isEditField(pState, nId)) return FALSE;
    const BOOL bStrict = nId == kPassword.nId || nId == kPin.nId;
    if (AuthDialogFields::onEdit(hDlg, pState, wParam, bStrict)) pState->dwChanged = 1;
    return TRUE;
  }
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  return onButton(hDlg, pState, nId);
}

}  // namespace

INT_PTR CALLBACK authSettingsDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  INT_PTR nResult = 0;
  // WM_INITDIALOG bypasses the combo handler because the state pointer is not attached until
  // onInit.
  if (uMessage != WM_INITDIALOG &&
      handleOwnerDrawCombo(hDlg, uMessage, wParam, lParam, onSourceSelected, onSourceClosed, NULL, &nResult)) {
    return nResult;
  }
  switch (uMessage) {
    case WM_INITDIALOG: return onInit(hDlg, lParam);
    case WM_COMMAND: return onCommand(hDlg, wParam);
    case WM_HELP:
    case WM_CONTEXTMENU: AuthDialogFields::help(hDlg, uMessage, wParam, lParam); return TRUE;
    default: return FALSE;
  }
}

INT_PTR AuthSettingsDialog(HWND hParent, AuthDialogState* pState) {
  if (pState == NULL) return 0;
  // Edits reach only this copy, so Cancel has nothing to undo. It must outlive the modal call,
  // which holds its address.
  AuthDialogState copy = *pState;
  const INT_PTR nResult = DialogBoxParamW(pState->hModule, MAKEINTRESOURCEW(AUTH_DIALOG_SETTINGS), hParent,
                                          authSettingsDialogProc, (LPARAM)&copy);
  // DialogBoxParamW returns -1 on failure, which counts as no change here.
  if (nResult == 1) *pState = copy;
  // The copy holds the password and the PIN, so it is cleared on every result before the stack is
  // released.
  wipeMemory(&copy, sizeof(copy));
  return nResult == 1 ? 1 : 0;
}
