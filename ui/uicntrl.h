// Helpers that the pages, sub-dialogs, controls and the plug-in object share:
// reading a dialog message, the dialog items' state, text rules and their
// messages, message boxes and the printer type.
#pragma once

#include <windows.h>

#include "common/textrule.h"

class DialogMessage;

// Bytes of the product name that the printer-type query reads.
#define PRODUCT_NAME_BYTES 65
// Characters of a dialog item's text, of a message text and of the typing
// check's last accepted text (with the terminator).
#define DLG_TEXT_CHARS 1024
// The caption of every message box of the plug-in.
#define IDS_MESSAGE_CAPTION 23100
// The width suffix of a rule message: the full-width part, then the whole.
#define IDS_RULE_FULLWIDTH 23024
#define IDS_RULE_SUFFIX 23025
// Default authentication rules: six rules and the end row.
#define EDIT_RULE_ROWS 7

// The printer type of the printer description's product name (model question 1
// with printer type 0); FALSE when the name cannot be read or the question
// fails.
BOOL queryPrinterType(HANDLE hPrinter, WORD* pwPrinterType);

// Sets the thread's last error and answers FALSE.
BOOL failWith(DWORD dwError);

// WM_COMMAND and the picture click: LOWORD(wParam); WM_DRAWITEM: wParam;
// WM_NOTIFY: the header's idFrom; else 0.
UINT commandIdOf(const DialogMessage* pMsg);
// lParam of WM_COMMAND, WM_HSCROLL and WM_VSCROLL; else NULL.
HWND controlWindowOf(const DialogMessage* pMsg);
// LOWORD(wParam) of WM_HSCROLL and WM_VSCROLL; else 0.
WORD scrollCodeOf(const DialogMessage* pMsg);
// Posts the refresh request to the message's window once per message.
void notifyPageChanged(DialogMessage* pMsg);

BOOL enableDlgItem(HWND hDlg, int nId, BOOL bEnable);
BOOL showDlgItem(HWND hDlg, int nId, int nCmdShow);
BOOL setCheckAndEnable(HWND hDlg, int nId, BOOL bChecked, BOOL bEnable);
// TRUE when the button's check differs from *pbValue, which then takes it.
BOOL updateCheckValue(HWND hDlg, int nId, BOOL* pbValue);
// 2: shown and disabled; 3: disabled and hidden; else shown and enabled.
BOOL applyWindowState(HWND hWnd, WORD wState);
// pszText: a string id of the model library below 0x10000, else a text. The
// box's answer; 0 and no box when the text or the caption cannot be loaded.
int showMessage(HWND hParent, LPCWSTR pszText, UINT uStyle);

// The rule of the low 16 bits of the control id, copied to *pRule; FALSE
// without a table or a rule.
BOOL findTextRule(const TextRule* pTable, DWORD dwControlId, TextRule* pRule);
// The rule's maximum as the item's text limit; FALSE without a rule.
BOOL limitTextByRule(HWND hDlg, const TextRule* pTable, int nId);
// The item's text checked by the rule (pRule NULL: the table's rule of the
// item); FALSE with the check code in *pCode when it does not pass.
BOOL validateDlgText(HWND hDlg, const TextRule* pTable, const TextRule* pRule, int nId, InputCheckCode* pCode);
// The rule message (minimum, maximum, width suffix) of string uMessageId of
// hResource; FALSE when a needed string cannot be loaded.
BOOL showTextRuleError(HWND hDlg, HMODULE hResource, const TextRule* pRule, UINT uMessageId);
// The edit controls' form: (item name, minimum, maximum, suffix).
BOOL showEditRuleMessage(HWND hDlg, HMODULE hResource, const TextRule* pRule, LPCWSTR pszName, UINT uMessageId);
// The typing check of EN_CHANGE in a dialog's edit: a refused keystroke is
// undone; pszLastAccepted holds DLG_TEXT_CHARS. TRUE when the change stands.
BOOL onEditChange(HWND hDlg, WPARAM wParam, const TextRule* pTable, BOOL bStrict, LPWSTR pszLastAccepted);
// No rule: FALSE, no message; valid: TRUE; else the rule message and FALSE.
BOOL validateEditField(HWND hDlg, HMODULE hResource, const TextRule* pTable, int nId, UINT uMessageId);
// The model's rules of the printer type replace the table's rows of the same id.
void applyModelTextRules(WORD wPrinterType, TextRule* pTable);
// The default authentication rules with the model's; the caller frees the
// table with memFree. FALSE and NULL without memory.
BOOL createEditRuleTable(WORD wPrinterType, TextRule** ppTable);
