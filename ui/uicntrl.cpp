/*
 * Helpers for dialogs and controls: they take ids and handles out of messages, set the state of
 * items, show messages from the model library and check edit texts against rules. A rule table
 * starts as a copy of the defaults and takes over the model's rows; the limit, change and validate
 * functions then find a control's row by its id. Rule tables end with a row of id 0. Local buffers
 * that received an edit's text are wiped before the function returns.
 */
#include "ui/uicntrl.h"

#include <prsht.h>
#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/memory.h"
#include "common/modelquery.h"
#include "common/ppdlookup.h"
#include "ui/dialogmessage.h"

static const CHAR kDbgSource[] = "uicntrl";

static const CHAR kMsgNoPrinterType[] = "Not support QVPS_MDLQUERY_GETPRINTERTYPE. szProductName=[%s]";

// The authentication fields' rules before the model's overrides.
static const TextRule kDefaultEditRules[EDIT_RULE_ROWS] = {
    {10206, 0x4000F, NULL, 1, 32}, {10303, 0x4000F, NULL, 1, 32}, {10208, 0x3, NULL, 4, 12},
    {10210, 0x40003, NULL, 0, 32}, {10214, 0x4000F, NULL, 0, 24}, {10213, 0x1, NULL, 0, 12},
    {0, 0, NULL, 0, 0},
};

#define RULE_PART_CHARS 32
#define RULE_SUFFIX_CHARS 64
#define CAPTION_CHARS 256

namespace {

// Texts of edits may be secrets: no copy outlives its use.
void wipeText(WCHAR* psz, DWORD cch) {
  // Without volatile the compiler could drop these writes, as the buffer is not read again.
  volatile WCHAR* pwc = psz;
  for (DWORD dw = 0; dw < cch; ++dw) pwc[dw] = 0;
}

BOOL sameText(LPCWSTR pszA, LPCWSTR pszB) {
  while (*pszA != 0 && *pszA == *pszB) {
    ++pszA;
    ++pszB;
  }
  return *pszA == *pszB;
}

void copyText(LPWSTR pszDest, LPCWSTR pszSource, DWORD cchDest) {
  DWORD dw = 0;
  // One place is kept for the closing zero: a cchDest of 4 takes at most 3 characters. It must be
  // at least 1, because the zero is written in any case.
  for (; dw + 1 < cchDest && pszSource[dw] != 0; ++dw) pszDest[dw] = pszSource[dw];
  pszDest[dw] = 0;
}

}  // namespace

BOOL failWith(DWORD dwError) {
  SetLastError(dwError);
  return FALSE;
}

BOOL queryPrinterType(HANDLE hPrinter, WORD* pwPrinterType) {
  if (pwPrinterType == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CHAR szProduct[PRODUCT_NAME_BYTES] = {};
  DWORD cbProduct = sizeof(szProduct);
  if (!getPpdProductName(hPrinter, szProduct, &cbProduct)) return FALSE;
  // The caller's value changes only when both the product name and the model's answer were
  // obtained.
  WORD wType = 0;
  if (!callModel(QVPS_MDLQUERY_GETPRINTERTYPE, 0, szProduct, &wType)) {
    DBGLOG(DBG_ERROR, kMsgNoPrinterType, szProduct);
    return FALSE;
  }
  *pwPrinterType = wType;
  return TRUE;
}

UINT commandIdOf(const DialogMessage* pMsg) {
  if (pMsg == NULL) return 0;
  switch (pMsg->message()) {
    case WM_COMMAND:
    case UIM_CONTROLCOMMAND:
      return LOWORD(pMsg->wParam());
    case WM_DRAWITEM:
      return (UINT)pMsg->wParam();
    case WM_NOTIFY: {
      const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(pMsg->lParam());
      return pHeader == NULL ? 0 : (UINT)pHeader->idFrom;
    }
    default:
      return 0;
  }
}

HWND controlWindowOf(const DialogMessage* pMsg) {
  if (pMsg == NULL) return NULL;
  const UINT uMessage = pMsg->message();
  // The result can be NULL for these messages too: menus, accelerators and a window's standard
  // scroll bars send no handle.
  if (uMessage != WM_COMMAND && uMessage != WM_HSCROLL && uMessage != WM_VSCROLL) return NULL;
  return reinterpret_cast<HWND>(pMsg->lParam());
}

WORD scrollCodeOf(const DialogMessage* pMsg) {
  if (pMsg == NULL) return 0;
  const UINT uMessage = pMsg->message();
  return uMessage == WM_HSCROLL || uMessage == WM_VSCROLL ? LOWORD(pMsg->wParam()) : 0;
}

void notifyPageChanged(DialogMessage* pMsg) {
  if (pMsg == NULL || pMsg->isChangePosted() || pMsg->window() == NULL) return;
  // Posted, so the refresh runs after the current handler; the mark keeps further calls for the
  // same message from posting another.
  PostMessageW(pMsg->window(), UIM_REFRESH, 0, 0);
  pMsg->markChangePosted();
}

// The result is the earlier state, not success: nonzero when the item was disabled before.
BOOL enableDlgItem(HWND hDlg, int nId, BOOL bEnable) { return EnableWindow(GetDlgItem(hDlg, nId), bEnable); }

BOOL showDlgItem(HWND hDlg, int nId, int nCmdShow) { return ShowWindow(GetDlgItem(hDlg, nId), nCmdShow); }

BOOL setCheckAndEnable(HWND hDlg, int nId, BOOL bChecked, BOOL bEnable) {
  CheckDlgButton(hDlg, nId, bChecked ? BST_CHECKED : BST_UNCHECKED);
  return enableDlgItem(hDlg, nId, bEnable);
}

BOOL updateCheckValue(HWND hDlg, int nId, BOOL* pbValue) {
  if (pbValue == NULL) return FALSE;
  const BOOL bChecked = IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
  // The stored value must be exactly TRUE or FALSE; another nonzero value would count as a change
  // against a checked box.
  if (bChecked == *pbValue) return FALSE;
  *pbValue = bChecked;
  return TRUE;
}

BOOL applyWindowState(HWND hWnd, WORD wState) {
  switch (wState) {
    case 2:
      ShowWindow(hWnd, SW_SHOW);
      EnableWindow(hWnd, FALSE);
      break;
    case 3:
      EnableWindow(hWnd, FALSE);
      ShowWindow(hWnd, SW_HIDE);
      break;
    default:
      ShowWindow(hWnd, SW_SHOW);
      EnableWindow(hWnd, TRUE);
      break;
  }
  return TRUE;
}

int showMessage(HWND hParent, LPCWSTR pszText, UINT uStyle) {
  HMODULE hModel = getModelLibrary();
  WCHAR szText[DLG_TEXT_CHARS];
  WCHAR szCaption[CAPTION_CHARS];
  if (pszText == NULL) return 0;
  // An id made by MAKEINTRESOURCEW is no readable address, so this test must come before the text
  // is copied.
  if (IS_INTRESOURCE(pszText)) {
    if (LoadStringW(hModel, LOWORD(pszText), szText, DLG_TEXT_CHARS) == 0) return 0;
  } else {
    copyText(szText, pszText, DLG_TEXT_CHARS);
  }
  if (LoadStringW(hModel, IDS_MESSAGE_CAPTION, szCaption, CAPTION_CHARS) == 0) return 0;
  return MessageBoxW(hParent, szText, szCaption, uStyle);
}

BOOL findTextRule(const TextRule* pTable, DWORD dwControlId, TextRule* pRule) {
  const TextRule* pFound = findTextRule(pTable, LOWORD(dwControlId));
  if (pFound == NULL) return FALSE;
  if (pRule != NULL) *pRule = *pFound;
  return TRUE;
}

BOOL limitTextByRule(HWND hDlg, const TextRule* pTable, int nId) {
  TextRule rule;
  if (!findTextRule(pTable, (DWORD)nId, &rule)) return FALSE;
  // This limits typing only; a text set by the program can be longer, so validation is still
  // needed.
  SendDlgItemMessageW(hDlg, nId, EM_LIMITTEXT, rule.wMaximum, 0);
  return TRUE;
}

BOOL validateDlgText(HWND hDlg, const TextRule* pTable, const TextRule* pRule, int nId, InputCheckCode* pCode) {
  TextRule rule;
  if (pRule == NULL) {
    // A control without a rule counts as not valid, and *pCode is then left unwritten.
    if (!findTextRule(pTable, (DWORD)nId, &rule)) return FALSE;
    pRule = &rule;
  }
  WCHAR szText[DLG_TEXT_CHARS] = {};
  GetDlgItemTextW(hDlg, nId, szText, DLG_TEXT_CHARS);
  // A text that does not convert is no text of the rule's classes.
  InputCheckCode code = INPUT_BAD_CHARACTER;
  const BOOL bValid =
      validateInputString(szText, pRule->dwFlags, pRule->wMinimum, pRule->wMaximum, &code, NULL, 0) &&
      code == INPUT_VALID;
  wipeText(szText, DLG_TEXT_CHARS);
  if (pCode != NULL) *pCode = bValid ? INPUT_VALID : code;
  return bValid;
}

namespace {

// The full-width part: string IDS_RULE_FULLWIDTH with half the maximum.
BOOL formatFullWidth(HMODULE hResource, const TextRule* pRule, LPWSTR pszOut) {
  WCHAR szFormat[RULE_PART_CHARS];
  if (LoadStringW(hResource, IDS_RULE_FULLWIDTH, szFormat, RULE_PART_CHARS) == 0) return FALSE;
  // A maximum of 32 gives 16 here; an odd one is rounded down.
  wsprintfW(pszOut, szFormat, (int)(pRule->wMaximum / 2));
  return TRUE;
}

// The whole suffix: string IDS_RULE_SUFFIX with the maximum and the full-width part.
BOOL formatSuffix(HMODULE hResource, const TextRule* pRule, LPCWSTR pszFullWidth, int cchFormat, LPWSTR pszOut) {
  // cchFormat must not exceed this buffer. showTextRuleError passes all 64 characters,
  // showEditRuleMessage only 32, so there a longer string is cut.
  WCHAR szFormat[RULE_SUFFIX_CHARS];
  if (LoadStringW(hResource, IDS_RULE_SUFFIX, szFormat, cchFormat) == 0) return FALSE;
  wsprintfW(pszOut, szFormat, (int)pRule->wMaximum, pszFullWidth);
  return TRUE;
}

}  // namespace

BOOL showTextRuleError(HWND hDlg, HMODULE hResource, const TextRule* pRule, UINT uMessageId) {
  if (pRule == NULL) return FALSE;
  WCHAR szMessage[DLG_TEXT_CHARS];
  if (LoadStringW(hResource, uMessageId, szMessage, DLG_TEXT_CHARS) == 0) return FALSE;
  WCHAR szFullWidth[DLG_TEXT_CHARS] = {};
  WCHAR szSuffix[DLG_TEXT_CHARS] = {};
  if ((pRule->dwFlags & TR_CLASS_DBCS) && !formatFullWidth(hResource, pRule, szFullWidth)) return FALSE;
  if ((pRule->dwFlags & TR_CLASS_KANA) &&
      !formatSuffix(hResource, pRule, szFullWidth, RULE_SUFFIX_CHARS, szSuffix)) {
    return FALSE;
  }
  WCHAR szText[DLG_TEXT_CHARS];
  // The string uMessageId must take the minimum, the maximum and the suffix in this order; the
  // suffix is empty without the kana class.
  wsprintfW(szText, szMessage, (int)pRule->wMinimum, (int)pRule->wMaximum, szSuffix);
  return showMessage(hDlg, szText, MB_ICONEXCLAMATION) != 0;
}

BOOL showEditRuleMessage(HWND hDlg, HMODULE hResource, const TextRule* pRule, LPCWSTR pszName, UINT uMessageId) {
  if (pRule == NULL) return FALSE;
  WCHAR szMessage[DLG_TEXT_CHARS];
  if (LoadStringW(hResource, uMessageId, szMessage, DLG_TEXT_CHARS) == 0) return FALSE;
  WCHAR szFullWidth[DLG_TEXT_CHARS] = {};
  WCHAR szSuffix[DLG_TEXT_CHARS] = {};
  if ((pRule->dwFlags & TR_CLASS_DBCS) && !formatFullWidth(hResource, pRule, szFullWidth)) return FALSE;
  if (pRule->dwFlags & TR_CLASS_KANA) {
    if (!formatSuffix(hResource, pRule, szFullWidth, RULE_PART_CHARS, szSuffix)) return FALSE;
  } else {
    // Without the kana class the full-width part is itself the suffix, and it is empty when the
    // rule has no DBCS class either.
    copyText(szSuffix, szFullWidth, DLG_TEXT_CHARS);
  }
  WCHAR szText[DLG_TEXT_CHARS];
  wsprintfW(szText, szMessage, pszName != NULL ? pszName : u"", (int)pRule->wMinimum, (int)pRule->wMaximum,
            szSuffix);
  return showMessage(hDlg, szText, MB_ICONEXCLAMATION) != 0;
}

BOOL onEditChange(HWND hDlg, WPARAM wParam, const TextRule* pTable, BOOL bStrict, LPWSTR pszLastAccepted) {
  if (HIWORD(wParam) != EN_CHANGE || pszLastAccepted == NULL) return FALSE;
  const int nId = LOWORD(wParam);
  WCHAR szText[DLG_TEXT_CHARS] = {};
  GetDlgItemTextW(hDlg, nId, szText, DLG_TEXT_CHARS);
  TextRule rule;
  BOOL bStands = FALSE;
  // Skipping an unchanged text also ends the EN_CHANGE that the undo below raises when it brings
  // the accepted text back. pszLastAccepted must have room for DLG_TEXT_CHARS characters.
  if (!sameText(szText, pszLastAccepted) && findTextRule(pTable, (DWORD)nId, &rule)) {
    InputCheckCode code = INPUT_VALID;
    validateDlgText(hDlg, pTable, &rule, nId, &code);
    // Too short is never undone, because typing has to pass through it: with a minimum of 4, "ab"
    // stays and is remembered. A bad character is undone only under bStrict; otherwise it stays in
    // the edit but is not remembered as accepted.
    const BOOL bUndo = code == INPUT_TOO_LONG || (bStrict && code != INPUT_VALID && code != INPUT_TOO_SHORT);
    if (code == INPUT_VALID || code == INPUT_TOO_SHORT) copyText(pszLastAccepted, szText, DLG_TEXT_CHARS);
    if (bUndo) SendDlgItemMessageW(hDlg, nId, EM_UNDO, 0, 0);
    // Emptied either way: after an undo, a second EM_UNDO would bring the refused text back, and
    // after an accepted change the next undo should take back only what follows.
    SendDlgItemMessageW(hDlg, nId, EM_EMPTYUNDOBUFFER, 0, 0);
    bStands = !bUndo;
  }
  wipeText(szText, DLG_TEXT_CHARS);
  return bStands;
}

BOOL validateEditField(HWND hDlg, HMODULE hResource, const TextRule* pTable, int nId, UINT uMessageId) {
  TextRule rule;
  // A control without a rule fails without a message; only a broken rule shows one.
  if (!findTextRule(pTable, (DWORD)nId, &rule)) return FALSE;
  if (validateDlgText(hDlg, pTable, &rule, nId, NULL)) return TRUE;
  showTextRuleError(hDlg, hResource, &rule, uMessageId);
  return FALSE;
}

void applyModelTextRules(WORD wPrinterType, TextRule* pTable) {
  if (pTable == NULL) return;
  const TextRule* pModel = NULL;
  if (!callModel(OUPF_FUNCID_GETEDITRULES, wPrinterType, NULL, &pModel) || pModel == NULL) return;
  // Model rows replace whole default rows with the same id. Ids that pTable lacks are ignored, so
  // the table never grows, and if the model repeats an id its last row wins.
  for (; pModel->wId != 0; ++pModel) {
    for (TextRule* pRow = pTable; pRow->wId != 0; ++pRow) {
      if (pRow->wId == pModel->wId) {
        *pRow = *pModel;
        break;
      }
    }
  }
}

// The defaults are copied because the model's rows are written into the table. The caller owns the
// block; *ppTable is NULL when the allocation fails, while a model without rules still gives the
// plain defaults.
BOOL createEditRuleTable(WORD wPrinterType, TextRule** ppTable) {
  if (ppTable == NULL) return FALSE;
  *ppTable = NULL;
  TextRule* pTable = NULL;
  if (!memAllocZero((void**)&pTable, sizeof(kDefaultEditRules))) return FALSE;
  memcpy(pTable, kDefaultEditRules, sizeof(kDefaultEditRules));
  applyModelTextRules(wPrinterType, pTable);
  *ppTable = pTable;
  return TRUE;
}
