// AuthDialogState: what the authentication dialogs edit, and its way to and
// from the stored owner and accounting records.
#pragma once

#include <windows.h>

#include "common/pdvalue.h"
#include "common/textrule.h"

#define AUTH_PATH_CHARS 260
#define AUTH_ID_CHARS 33
#define AUTH_PASSWORD_CHARS 13
#define AUTH_PIN_CHARS 14

// The dialogs whose fields a record exchange concerns.
#define AUTH_DIALOG_SETTINGS 10200
#define AUTH_DIALOG_INPUT 10300

// Controls the caller forbids.
#define AUTH_LOCK_SAME_ALWAYS 0x01
#define AUTH_LOCK_ASK 0x02
#define AUTH_LOCK_SOURCE 0x04
#define AUTH_LOCK_USER_ID 0x08
#define AUTH_LOCK_PASSWORD 0x10
#define AUTH_LOCK_ACCOUNT_ID 0x20
#define AUTH_LOCK_STORAGE 0x40
#define AUTH_LOCK_DEFAULTS 0x80

// Flags of the accounting record.
#define AUTH_FLAG_SOURCE 0x1
#define AUTH_FLAG_ASK 0x2
#define AUTH_FLAG_SHOW_PREVIOUS 0x4
#define AUTH_FLAG_MASK_USER_ID 0x8
#define AUTH_FLAG_MASK_ACCOUNT_ID 0x10
#define AUTH_FLAG_STORAGE_MODE 0x20

// Owner kinds of the owner mode.
#define OWNER_KIND_LOGIN 0
#define OWNER_KIND_NAME 1
#define OWNER_KIND_LOGIN_HOST 2
#define OWNER_KIND_NAME_HOST 3
#define OWNER_KIND_NONE 4

#define CAP_SCRAMBLED_PASSWORDS 0x10000
#define CAP_NO_STORAGE_ID 0x80000

struct AuthDialogState {
  HMODULE hModule;
  PDValue* pValues;
  WCHAR szPrinterName[AUTH_PATH_CHARS];
  WCHAR szHelpFile[AUTH_PATH_CHARS];
  const DWORD* pHelpMap;  // {control id, help id} pairs ended by 0
  DWORD dwChanged;
  DWORD dwLockBits;
  WORD wAskEveryJob;
  WORD wStorageMode;
  WORD wUserIdSource;
  WCHAR szLoginName[AUTH_ID_CHARS];
  WCHAR szUserId[AUTH_ID_CHARS];
  WCHAR szPassword[AUTH_PASSWORD_CHARS];
  WCHAR szAccountId[AUTH_ID_CHARS];
  WCHAR szStorageUserId[AUTH_ID_CHARS];
  WCHAR szPin[AUTH_PIN_CHARS];
  DWORD dwShowPrevious;
  DWORD dwMaskUserId;
  DWORD dwMaskAccountId;
  const TextRule* pRules;
};

// Zeroes memory the compiler may not leave out (secrets).
void wipeMemory(void* pData, SIZE_T cbData);
// The texts of the state emptied and its secrets wiped.
void clearAuthTexts(AuthDialogState* pState);

BOOL isAccountModeUser(PDValue* pValues, DWORD dwDataSource);
BOOL setAccountModeUser(PDValue* pValues, BOOL bUser);
// The stored value's owner kind and whether each user sets the owner.
WORD decodeOwnerKind(WORD wStored);
BOOL decodeOwnerModeUser(WORD wStored);
WORD encodeOwnerMode(BOOL bUser, WORD wKind);
// bCurrent: the object's default source, else the built-in default.
BOOL isOwnerModeUser(PDValue* pValues, BOOL bCurrent);
BOOL encodeSpecifyJobOwner(PDValue* pValues, BOOL bUser, WORD wKind);

// FALSE when a stored password does not fit the state (logged, left empty).
BOOL readOwnerState(PDValue* pValues, DWORD dwDataSource, AuthDialogState* pState);
// FALSE (nothing written for the password) when its stored form would not fit.
BOOL writeOwnerState(PDValue* pValues, DWORD dwDataSource, const AuthDialogState* pState);
BOOL readAccountState(PDValue* pValues, DWORD dwDataSource, DWORD dwDialog, AuthDialogState* pState);
BOOL writeAccountState(PDValue* pValues, DWORD dwDataSource, DWORD dwDialog, const AuthDialogState* pState);
// The dialog's fields of pRecord from the state; FALSE (record unchanged)
// when a password's stored form would not fit its field.
BOOL copyAuthStateToAccount(DWORD dwDialog, const AuthDialogState* pState, BOOL bScramble, JobAccountInfo* pRecord);
