/*
 * Posts a button click to the dialog after an accepted change, either unconditionally or only for
 * certain options. The click is queued with PostMessageW, so it is handled later and not inside
 * the current call.
 */
#include "ui/followupcommand.h"

#include <string.h>

#include "ui/dialogmessage.h"
#include "ui/featureitem.h"

BOOL postCommandOnChange(HWND hDlg, const DialogMessage* pMsg, WORD wCommandId) {
  if (pMsg == NULL || !pMsg->isChangePosted()) return FALSE;
  return PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(wCommandId, BN_CLICKED), 0);
}

BOOL postCommandOnOption(HWND hDlg, const DialogMessage* pMsg, const FeatureItem* pItem, const LPCSTR* ppszOptions,
                         UINT cOptions, WORD wCommandId) {
  if (pItem == NULL) return FALSE;
  LPCSTR pszOption = pItem->selectedOption();
  if (pszOption == NULL) return FALSE;
  for (UINT u = 0; u < cOptions; ++u) {
    if (strcmp(pszOption, ppszOptions[u]) == 0) return postCommandOnChange(hDlg, pMsg, wCommandId);
  }
  return FALSE;
}
