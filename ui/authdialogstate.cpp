/*
 * Moves owner and accounting data between the records of a PDValue and the AuthDialogState that
 * the dialogs edit. IDs are cut to the size of their target, whereas passwords and the PIN go
 * through loadSecret and storeSecret, which refuse a text that does not fit. The PDValue's
 * capability decides whether secrets are stored scrambled, for reading and writing alike. The
 * accounting record has separate text fields for the two dialogs, and dwDialog picks the set.
 * Buffers that held a secret are wiped before their function returns.
 */
#include "ui/authdialogstate.h"

#include "common/debuglog.h"
#include "common/scrambler.h"

static const CHAR kDbgSource[] = "oumplugi";
static const CHAR kLogNoFit[] = "%s does not fit its field: refused";
static const CHAR kLogNoUnscramble[] = "stored %s cannot be read back: left empty";

void wipeMemory(void* pData, SIZE_T cbData) {
  // Writes through a volatile pointer must be carried out, even for a local buffer that is never
  // read again.
  volatile BYTE* p = static_cast<volatile BYTE*>(pData);
  while (cbData-- > 0) *p++ = 0;
}

// Empties the five editable texts; the login name, modes and mask settings stay.
void clearAuthTexts(AuthDialogState* pState) {
  wipeMemory(pState->szUserId, sizeof(pState->szUserId));
  wipeMemory(pState->szPassword, sizeof(pState->szPassword));
  wipeMemory(pState->szAccountId, sizeof(pState->szAccountId));
  wipeMemory(pState->szStorageUserId, sizeof(pState->szStorageUserId));
  wipeMemory(pState->szPin, sizeof(pState->szPin));
}

// Copies a terminated text that fits; FALSE (pszOut untouched) otherwise.
static BOOL copyFitting(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut) {
  // The count stops at cchOut, so no more than cchOut characters of the source are examined. A
  // buffer of 13 takes 12 characters and the terminator; a text of 13 is refused.
  DWORD cch = 0;
  while (cch < cchOut && pszText[cch] != 0) ++cch;
  if (cch >= cchOut) return FALSE;
  for (DWORD i = 0; i <= cch; ++i) pszOut[i] = pszText[i];
  return TRUE;
}

// The stored form of a secret: scrambled in a buffer of the full scrambled
// length, then copied only when it fits; never cut.
static BOOL storeSecret(LPCWSTR pszText, BOOL bScramble, LPWSTR pszOut, DWORD cchOut, LPCSTR pszWhat) {
  // The scrambled form can need more room than the target has, so it is built here and measured
  // afterwards. The log line gets pszWhat, a description, and not the secret.
  WCHAR szWork[SCRAMBLE_WIDE_CHARS];
  BOOL bOk = bScramble ? scramblePassword(pszText, szWork, SCRAMBLE_WIDE_CHARS) : copyFitting(pszText, szWork, SCRAMBLE_WIDE_CHARS);
  if (bOk) bOk = copyFitting(szWork, pszOut, cchOut);
  wipeMemory(szWork, sizeof(szWork));
  if (!bOk) DBGLOG(DBG_ERROR, kLogNoFit, pszWhat);
  return bOk;
}

// The clear form of a stored secret; empty when it cannot be read back or does not fit.
static BOOL loadSecret(LPCWSTR pszStored, BOOL bScramble, LPWSTR pszOut, DWORD cchOut, LPCSTR pszWhat) {
  WCHAR szWork[SCRAMBLE_WIDE_CHARS];
  BOOL bOk = bScramble ? unscramblePassword(pszStored, szWork, SCRAMBLE_WIDE_CHARS)
                       : copyFitting(pszStored, szWork, SCRAMBLE_WIDE_CHARS);
  if (bOk) bOk = copyFitting(szWork, pszOut, cchOut);
  wipeMemory(szWork, sizeof(szWork));
  if (!bOk) {
    // Nothing of an earlier secret may stay in the target after a failure. The size is in bytes:
    // 13 characters make 26.
    wipeMemory(pszOut, cchOut * sizeof(WCHAR));
    DBGLOG(DBG_WARN, kLogNoUnscramble, pszWhat);
  }
  return bOk;
}

// The result is terminated even when cut, so cchOut must be at least 1. A target of 33 keeps the
// first 32 characters.
static void copyCut(LPCWSTR pszText, LPWSTR pszOut, DWORD cchOut) {
  DWORD i = 0;
  for (; i + 1 < cchOut && pszText[i] != 0; ++i) pszOut[i] = pszText[i];
  pszOut[i] = 0;
}

// Readers and writers must ask the same capability, or a scrambled password would be taken for
// clear text.
static BOOL scrambles(PDValue* pValues) { return pValues->hasCapability(CAP_SCRAMBLED_PASSWORDS); }

BOOL isAccountModeUser(PDValue* pValues, DWORD dwDataSource) { return pValues->getJobAccountMode(dwDataSource) != 0; }

BOOL setAccountModeUser(PDValue* pValues, BOOL bUser) {
  return pValues->setJobAccountMode(bUser ? 1 : 0, PDSOURCE_PRINTER);
}

// Two stored values stand for one kind, the first for the administrator's mode and the second for
// the user's, as in the tables of encodeOwnerMode. The value 2, like an unknown one, has no kind.
WORD decodeOwnerKind(WORD wStored) {
  switch (wStored) {
    case 0:
    case 7:
      return OWNER_KIND_LOGIN;
    case 1:
    case 5:
      return OWNER_KIND_NAME;
    case 3:
    case 8:
      return OWNER_KIND_LOGIN_HOST;
    case 4:
    case 6:
      return OWNER_KIND_NAME_HOST;
    default:
      return OWNER_KIND_NONE;
  }
}

// Everything but the four administrator values counts as user mode, including 2 and unknown
// values.
BOOL decodeOwnerModeUser(WORD wStored) { return !(wStored == 0 || wStored == 1 || wStored == 3 || wStored == 4); }

// The tables are indexed by OWNER_KIND_LOGIN to OWNER_KIND_NAME_HOST, so their order must follow
// those constants. OWNER_KIND_LOGIN_HOST (2) becomes 8 for the user and 3 for the administrator,
// and both decode to 2 again. Without a kind the result is 2 whatever bUser says, which
// decodeOwnerModeUser reads as user mode.
WORD encodeOwnerMode(BOOL bUser, WORD wKind) {
  static const WORD kAdministrator[] = {0, 1, 3, 4};
  static const WORD kUser[] = {7, 5, 8, 6};
  if (wKind >= OWNER_KIND_NONE) return 2;
  return bUser ? kUser[wKind] : kAdministrator[wKind];
}

BOOL isOwnerModeUser(PDValue* pValues, BOOL bCurrent) {
  return decodeOwnerModeUser(pValues->getSpecifyJobOwner(bCurrent ? pValues->defaultSource() : PDSOURCE_DEFAULT));
}

BOOL encodeSpecifyJobOwner(PDValue* pValues, BOOL bUser, WORD wKind) {
  return pValues->setSpecifyJobOwner(encodeOwnerMode(bUser, wKind), PDSOURCE_PRINTER);
}

BOOL readOwnerState(PDValue* pValues, DWORD dwDataSource, AuthDialogState* pState) {
  // The kind comes from the object's default source unless the built-in default is asked for; name
  // and password below come from dwDataSource itself.
  const DWORD dwKindSource = dwDataSource == PDSOURCE_DEFAULT ? PDSOURCE_DEFAULT : pValues->defaultSource();
  pState->wUserIdSource = decodeOwnerKind(pValues->getSpecifyJobOwner(dwKindSource));
  WCHAR szName[AUTH_ID_CHARS] = {};
  // The getters take sizes in bytes. A failed read counts as an empty text, and the last character
  // is forced to 0 so the copies that follow find an end.
  if (!pValues->getJobOwnerName(szName, sizeof(szName), dwDataSource)) szName[0] = 0;
  szName[AUTH_ID_CHARS - 1] = 0;
  copyCut(szName, pState->szUserId, AUTH_ID_CHARS);
  WCHAR szStored[JOBACCOUNT_PASSWORD_CHARS] = {};
  if (!pValues->getJobOwnerPassword(szStored, sizeof(szStored), dwDataSource)) szStored[0] = 0;
  szStored[JOBACCOUNT_PASSWORD_CHARS - 1] = 0;
  const BOOL bOk = loadSecret(szStored, scrambles(pValues), pState->szPassword, AUTH_PASSWORD_CHARS, "owner password");
  wipeMemory(szStored, sizeof(szStored));
  return bOk;
}

BOOL writeOwnerState(PDValue* pValues, DWORD dwDataSource, const AuthDialogState* pState) {
  BOOL bOk = pValues->setJobOwnerName(pState->szUserId, dwDataSource);
  WCHAR szStored[JOBACCOUNT_PASSWORD_CHARS];
  if (storeSecret(pState->szPassword, scrambles(pValues), szStored, JOBACCOUNT_PASSWORD_CHARS, "owner password")) {
    // The setter stands before bOk so that the password is written even when the name was not; the
    // result still reports either failure.
    bOk = pValues->setJobOwnerPassword(szStored, dwDataSource) && bOk;
  } else {
    bOk = FALSE;
  }
  wipeMemory(szStored, sizeof(szStored));
  return bOk;
}

// Changes one flag and keeps the rest: 0x5 with 0x2 switched on gives 0x7, and with 0x4 switched
// off gives 0x1.
static void setFlag(DWORD* pdwFlags, DWORD dwFlag, BOOL bOn) { *pdwFlags = bOn ? (*pdwFlags | dwFlag) : (*pdwFlags & ~dwFlag); }

static BOOL loadSettingsFields(const JobAccountInfo& record, BOOL bScramble, AuthDialogState* pState) {
  // Flags become plain 0 or 1: a record with 0x0A yields wAskEveryJob and dwMaskUserId of 1 and 0
  // for the other three.
  pState->wUserIdSource = (record.dwFlags & AUTH_FLAG_SOURCE) ? 1 : 0;
  pState->wAskEveryJob = (record.dwFlags & AUTH_FLAG_ASK) ? 1 : 0;
  pState->dwShowPrevious = (record.dwFlags & AUTH_FLAG_SHOW_PREVIOUS) ? 1 : 0;
  pState->dwMaskUserId = (record.dwFlags & AUTH_FLAG_MASK_USER_ID) ? 1 : 0;
  pState->dwMaskAccountId = (record.dwFlags & AUTH_FLAG_MASK_ACCOUNT_ID) ? 1 : 0;
  copyCut(record.szUserId, pState->szUserId, AUTH_ID_CHARS);
  copyCut(record.szAccountId, pState->szAccountId, AUTH_ID_CHARS);
  copyCut(record.szChargeUserId, pState->szStorageUserId, AUTH_ID_CHARS);
  BOOL bOk = loadSecret(record.szPassword, bScramble, pState->szPassword, AUTH_PASSWORD_CHARS, "password");
  // Called before bOk is tested, so the PIN is loaded even if the password could not be.
  return loadSecret(record.szChargePassword, bScramble, pState->szPin, AUTH_PIN_CHARS, "PIN") && bOk;
}

// Takes the popup fields and the storage mode only. The masks and dwShowPrevious in pState are
// left as the caller set them.
static BOOL loadInputFields(const JobAccountInfo& record, BOOL bScramble, AuthDialogState* pState) {
  pState->wStorageMode = (record.dwFlags & AUTH_FLAG_STORAGE_MODE) ? 1 : 0;
  copyCut(record.szPopupUserId, pState->szUserId, AUTH_ID_CHARS);
  copyCut(record.szPopupAccountId, pState->szAccountId, AUTH_ID_CHARS);
  copyCut(record.szPopupChargeUserId, pState->szStorageUserId, AUTH_ID_CHARS);
  BOOL bOk = loadSecret(record.szPopupPassword, bScramble, pState->szPassword, AUTH_PASSWORD_CHARS, "password");
  return loadSecret(record.szPopupChargePassword, bScramble, pState->szPin, AUTH_PIN_CHARS, "PIN") && bOk;
}

BOOL readAccountState(PDValue* pValues, DWORD dwDataSource, DWORD dwDialog, AuthDialogState* pState) {
  JobAccountInfo record;
  resetJobAccountInfo(&record);
  // For the built-in default the freshly reset record is itself the source, so no stored one is
  // fetched.
  if (dwDataSource != PDSOURCE_DEFAULT) pValues->getJobAccountInfo(&record, dwDataSource);
  const BOOL bScramble = scrambles(pValues);
  const BOOL bOk = dwDialog == AUTH_DIALOG_INPUT ? loadInputFields(record, bScramble, pState)
                                                 : loadSettingsFields(record, bScramble, pState);
  wipeMemory(&record, sizeof(record));
  return bOk;
}

static BOOL copySettingsFields(const AuthDialogState* pState, BOOL bScramble, JobAccountInfo* pRecord) {
  WCHAR szPassword[JOBACCOUNT_PASSWORD_CHARS];
  WCHAR szPin[JOBACCOUNT_PASSWORD_CHARS];
  // Both secrets are converted before the record is touched, which is what leaves it unchanged on
  // failure. If the password fails, szPin is never filled, and it is read only under bOk.
  BOOL bOk = storeSecret(pState->szPassword, bScramble, szPassword, JOBACCOUNT_PASSWORD_CHARS, "password") &&
             storeSecret(pState->szPin, bScramble, szPin, JOBACCOUNT_PASSWORD_CHARS, "PIN");
  if (bOk) {
    copyCut(pState->szUserId, pRecord->szUserId, JOBACCOUNT_ID_CHARS);
    copyCut(pState->szAccountId, pRecord->szAccountId, JOBACCOUNT_ID_CHARS);
    copyCut(pState->szStorageUserId, pRecord->szChargeUserId, JOBACCOUNT_ID_CHARS);
    // This cannot shorten the password: storeSecret has already fitted it to the same
    // JOBACCOUNT_PASSWORD_CHARS.
    copyCut(szPassword, pRecord->szPassword, JOBACCOUNT_PASSWORD_CHARS);
    copyCut(szPin, pRecord->szChargePassword, JOBACCOUNT_PASSWORD_CHARS);
    setFlag(&pRecord->dwFlags, AUTH_FLAG_SOURCE, pState->wUserIdSource != 0);
    setFlag(&pRecord->dwFlags, AUTH_FLAG_ASK, pState->wAskEveryJob != 0);
    setFlag(&pRecord->dwFlags, AUTH_FLAG_SHOW_PREVIOUS, pState->dwShowPrevious != 0);
    setFlag(&pRecord->dwFlags, AUTH_FLAG_MASK_USER_ID, pState->dwMaskUserId != 0);
    setFlag(&pRecord->dwFlags, AUTH_FLAG_MASK_ACCOUNT_ID, pState->dwMaskAccountId != 0);
  }
  wipeMemory(szPassword, sizeof(szPassword));
  wipeMemory(szPin, sizeof(szPin));
  return bOk;
}

// Works like copySettingsFields on the popup fields, and of the flags it alters just
// AUTH_FLAG_STORAGE_MODE, so the settings dialog's flags survive.
static BOOL copyInputFields(const AuthDialogState* pState, BOOL bScramble, JobAccountInfo* pRecord) {
  WCHAR szPassword[JOBACCOUNT_PASSWORD_CHARS];
  WCHAR szPin[JOBACCOUNT_PASSWORD_CHARS];
  BOOL bOk = storeSecret(pState->szPassword, bScramble, szPassword, JOBACCOUNT_PASSWORD_CHARS, "password") &&
             storeSecret(pState->szPin, bScramble, szPin, JOBACCOUNT_PASSWORD_CHARS, "PIN");
  if (bOk) {
    copyCut(pState->szUserId, pRecord->szPopupUserId, JOBACCOUNT_ID_CHARS);
    copyCut(pState->szAccountId, pRecord->szPopupAccountId, JOBACCOUNT_ID_CHARS);
    copyCut(pState->szStorageUserId, pRecord->szPopupChargeUserId, JOBACCOUNT_ID_CHARS);
    copyCut(szPassword, pRecord->szPopupPassword, JOBACCOUNT_PASSWORD_CHARS);
    copyCut(szPin, pRecord->szPopupChargePassword, JOBACCOUNT_PASSWORD_CHARS);
    setFlag(&pRecord->dwFlags, AUTH_FLAG_STORAGE_MODE, pState->wStorageMode != 0);
  }
  wipeMemory(szPassword, sizeof(szPassword));
  wipeMemory(szPin, sizeof(szPin));
  return bOk;
}

BOOL copyAuthStateToAccount(DWORD dwDialog, const AuthDialogState* pState, BOOL bScramble, JobAccountInfo* pRecord) {
  return dwDialog == AUTH_DIALOG_INPUT ? copyInputFields(pState, bScramble, pRecord)
                                       : copySettingsFields(pState, bScramble, pRecord);
}

BOOL writeAccountState(PDValue* pValues, DWORD dwDataSource, DWORD dwDialog, const AuthDialogState* pState) {
  JobAccountInfo record;
  // The record is read, changed in part and written back whole, so that one dialog's fields do not
  // overwrite the other's. When a secret does not fit, the setter is not called.
  pValues->getJobAccountInfo(&record, dwDataSource);
  BOOL bOk = copyAuthStateToAccount(dwDialog, pState, scrambles(pValues), &record);
  if (bOk) bOk = pValues->setJobAccountInfo(&record, dwDataSource);
  wipeMemory(&record, sizeof(record));
  return bOk;
}
