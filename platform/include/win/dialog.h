// user32: the dialog manager. Dialogs are built from DLGTEMPLATEEX or
// DLGTEMPLATE data; geometry uses fixed dialog base units (6 x 12 pixels per
// 4 x 8 dialog units), so MapDialogRect is exact. Headless: a modal dialog's
// loop dispatches the posted messages and then runs the test's script for it
// (<sim/ui.h>); a loop whose script leaves the dialog open ends with -1.
#pragma once

#include <win/window.h>

typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef LPCDLGTEMPLATEW LPCDLGTEMPLATE;

typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5

// Dialog messages and the default-button answer
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// Check states of buttons
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002

// Dialog styles beyond those of templates
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_NOFAILCREATE 0x10L
#define DS_CONTEXTHELP 0x2000L

// Keys the dialog manager acts on
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F1 0x70

// WM_GETDLGCODE answers
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The system's dialog class.
#define WC_DIALOG MAKEINTATOM(0x8002)

#ifdef __cplusplus
extern "C" {
#endif

// Creates the dialog from the template: the dialog window (the template's
// class, or WC_DIALOG) hidden, with DLGPROC in DWLP_DLGPROC; then each item in
// template order as a child with its id (an item that cannot be made fails
// the dialog unless DS_NOFAILCREATE); WM_MEASUREITEM to the dialog for each
// owner-drawn combo box; WM_INITDIALOG with dwInitParam (TRUE: the focus goes
// to the first enabled, visible WS_TABSTOP item); shown when the template has
// WS_VISIBLE. NULL on failure (ERROR_RESOURCE_NAME_NOT_FOUND for a missing
// template, ERROR_INVALID_DATA for a damaged one).
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam);
// Modal: the dialog is made as above with the owner (the root of hWndParent)
// disabled, shown, and run until EndDialog; the owner is enabled again before
// the dialog is destroyed. Answers EndDialog's result; -1 when the dialog
// cannot be made or its loop ends without EndDialog (a line on standard error).
INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam);
INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Marks the dialog's end with nResult; a modal dialog's owner is enabled and
// the dialog hidden at once, and destroyed when its loop sees the mark.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);

// The dialog class's procedure: the DLGPROC first. For WM_INITDIALOG,
// WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and
// WM_QUERYDRAGICON the DLGPROC's answer is the result; for every other
// message a non-zero answer gives DWLP_MSGRESULT (set to 0 before each call)
// and FALSE gives the default processing's result (0 for WM_COMMAND and
// WM_NOTIFY). Default processing: DM_GETDEFID/DM_SETDEFID, WM_CLOSE (posts
// WM_COMMAND IDCANCEL unless the IDCANCEL item is disabled), then
// DefWindowProcW.
LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// The first child with the id, else NULL (ERROR_CONTROL_ID_NOT_FOUND).
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
// A child's id; 0 for a top-level window.
int WINAPI GetDlgCtrlID(HWND hWnd);
LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
// Decimal text with an optional '-' when bSigned; lpTranslated FALSE (and 0)
// for anything else or an overflow.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// BM_SETCHECK / BM_GETCHECK to the item; no notification.
BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
// BST_CHECKED to nIDCheckButton, BST_UNCHECKED to every other item whose id
// lies in [nIDFirstButton, nIDLastButton].
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
// Keyboard messages for the dialog or its items. WM_KEYDOWN of VK_ESCAPE
// sends WM_COMMAND IDCANCEL (lParam the IDCANCEL item or NULL); of VK_RETURN
// WM_COMMAND with the focused push button's id, else DM_GETDEFID's, else
// IDOK (nothing when that item is disabled); of VK_TAB moves the focus to
// the next tab item; each unless the focus's WM_GETDLGCODE wants the key
// (DLGC_WANTMESSAGE, DLGC_WANTTAB). Every other message of the dialog is
// dispatched. FALSE for a message of another window.
BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg);
// The next (bPrevious: the previous) enabled, visible WS_TABSTOP item after
// hCtl, wrapping; hCtl NULL: the first (last).
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// Dialog units to pixels: x * 6 / 4, y * 12 / 8.
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
// MAKELONG(6, 12).
LONG WINAPI GetDialogBaseUnits(void);

// The isolation-aware forms: the same calls (activation contexts change
// nothing here).
INT_PTR WINAPI IsolationAwareDialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                             DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR WINAPI IsolationAwareDialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                                     HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND WINAPI IsolationAwareCreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                             DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND WINAPI IsolationAwareCreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate,
                                                     HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
int WINAPI IsolationAwareMessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

#ifdef __cplusplus
}
#endif

#define ERROR_CONTROL_ID_NOT_FOUND 1421L

#define CreateDialogParam CreateDialogParamW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DialogBoxParam DialogBoxParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define DefDlgProc DefDlgProcW
#define IsDialogMessage IsDialogMessageW
#define SendDlgItemMessage SendDlgItemMessageW
#define SetDlgItemText SetDlgItemTextW
#define GetDlgItemText GetDlgItemTextW
#define CreateDialogW(h, n, p, f) CreateDialogParamW(h, n, p, f, 0)
#define CreateDialog CreateDialogW
#define DialogBoxW(h, n, p, f) DialogBoxParamW(h, n, p, f, 0)
#define DialogBox DialogBoxW
