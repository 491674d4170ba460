// The common property-sheet UI's records: tree items, their option types and
// options, extended check boxes and push buttons, the sheet and page records
// and the callback's parameter. Layouts are the natural ones of this build;
// every cbSize is the record's sizeof.
#pragma once

#include <stddef.h>
#include <windows.h>

typedef INT_PTR(CALLBACK* DLGPROC)(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

struct _CPSUICBPARAM;
typedef LONG(APIENTRY* _CPSUICALLBACK)(struct _CPSUICBPARAM* pCPSUICBParam);

// OPTITEM.Flags
#define OPTIF_COLLAPSE 0x00000001
#define OPTIF_HIDE 0x00000002
#define OPTIF_CALLBACK 0x00000004
#define OPTIF_CHANGED 0x00000008
#define OPTIF_CHANGEONCE 0x00000010
#define OPTIF_DISABLED 0x00000020
#define OPTIF_ECB_CHECKED 0x00000040
#define OPTIF_EXT_HIDE 0x00000080
#define OPTIF_EXT_DISABLED 0x00000100
#define OPTIF_SEL_AS_HICON 0x00000200
#define OPTIF_EXT_IS_EXTPUSH 0x00000400
#define OPTIF_NO_GROUPBOX_NAME 0x00000800
#define OPTIF_OVERLAY_WARNING_ICON 0x00001000
#define OPTIF_OVERLAY_STOP_ICON 0x00002000
#define OPTIF_OVERLAY_NO_ICON 0x00004000
#define OPTIF_INITIAL_TVITEM 0x00008000
#define OPTIF_HAS_POIEXT 0x00010000

// OPTPARAM.Flags
#define OPTPF_HIDE 0x01
#define OPTPF_DISABLED 0x02
#define OPTPF_ICONID_AS_HICON 0x04
#define OPTPF_OVERLAY_WARNING_ICON 0x08
#define OPTPF_OVERLAY_STOP_ICON 0x10
#define OPTPF_OVERLAY_NO_ICON 0x20
#define OPTPF_USE_HDLGTEMPLATE 0x40

// OPTTYPE.Type
#define TVOT_2STATES 0
#define TVOT_3STATES 1
#define TVOT_UDARROW 2
#define TVOT_TRACKBAR 3
#define TVOT_SCROLLBAR 4
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8
#define TVOT_CHKBOX 9
#define TVOT_NSTATES_EX 10

// OPTTYPE.Style
#define OTS_LBCB_SORT 0x0001
#define OTS_PUSH_ENABLE_ALWAYS 0x0080

// OPTPARAM.Style of a push button
#define PUSHBUTTON_TYPE_DLGPROC 0
#define PUSHBUTTON_TYPE_CALLBACK 1

// EXTCHKBOX.Flags
#define ECBF_CHECKNAME_AT_FRONT 0x0001
#define ECBF_CHECKNAME_ONLY_ENABLED 0x0002

// OPTITEM.DMPubID
#define DMPUB_NONE 0
#define DMPUB_FORMNAME 9
#define DMPUB_USER 100

// COMPROPSHEETUI.Flags
#define CPSUIF_UPDATE_PERMISSION 0x0001
#define CPSUIF_ICONID_AS_HICON 0x0002
#define CPSUIF_ABOUT_CALLBACK 0x0004

// DLGPAGE.DlgTemplateID of the common UI's own tree page.
#define DP_STD_TREEVIEWPAGE 0xFFFF

// CPSUICBPARAM.Reason
#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_ECB_CHANGED 2
#define CPSUICB_REASON_DLGPROC 3
#define CPSUICB_REASON_UNDO_CHANGES 4
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_APPLYNOW 6
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_ITEMS_REVERTED 8
#define CPSUICB_REASON_ABOUT 9
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11

// Answers of the callback.
#define CPSUICB_ACTION_NONE 0
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2
#define CPSUICB_ACTION_NO_APPLY_EXIT 3
#define CPSUICB_ACTION_ITEMS_APPLIED 4

// Functions of pfnComPropSheet.
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
#define CPSFUNC_SET_HSTARTPAGE 7
#define CPSFUNC_SET_RESULT 9
#define CPSUI_OK 1

// PROPSHEETUI_INFO.Reason
#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3
#define PROPSHEETUI_REASON_GET_ICON 4
#define PROPSHEETUI_INFO_VERSION 0x0100
#define PSUIINFO_UNICODE 0x0001

// Results of a sheet.
#define CPSUI_CANCEL 0
#define CPSUI_RESTARTWINDOWS 2
#define CPSUI_REBOOTSYSTEM 3
// CommonPropertySheetUIW's answer when the sheet could not be shown.
#define ERR_CPSUI_GETLASTERROR (-1)

typedef LONG_PTR(CALLBACK* PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

struct _PROPSHEETUI_INFO;
typedef LONG(CALLBACK* PFNPROPSHEETUI)(struct _PROPSHEETUI_INFO* pPSUIInfo, LPARAM lParam);

typedef struct _PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
} PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;

// lParam of PROPSHEETUI_REASON_GET_INFO_HEADER: the sheet frame's title and owner.
typedef struct _PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
} PROPSHEETUI_INFO_HEADER, *PPROPSHEETUI_INFO_HEADER;

// lParam of PROPSHEETUI_REASON_SET_RESULT: CPSFUNC_SET_RESULT's two parameters.
typedef struct _SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
} SETRESULT_INFO, *PSETRESULT_INFO;

// Runs a sheet whose pages pfnPropSheetUI adds at PROPSHEETUI_REASON_INIT,
// modally over hWndOwner; *pResult: the last Result the function stored.
LONG WINAPI CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult);

typedef struct _OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;  // display text, a resource id below 0x10000, or a push button's callback
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
} OPTPARAM, *POPTPARAM;

typedef struct _OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
} OPTTYPE, *POPTTYPE;

typedef struct _EXTCHKBOX {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  LPWSTR pSeparator;
  LPWSTR pCheckedName;
  ULONG_PTR IconID;
  WORD wReserved[4];
  ULONG_PTR dwReserved[2];
} EXTCHKBOX, *PEXTCHKBOX;

typedef struct _EXTPUSH {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  union {
    DLGPROC DlgProc;
    FARPROC pfnCallBack;
  };
  ULONG_PTR IconID;
  union {
    WORD DlgTemplateID;
    HANDLE hDlgTemplate;
  };
  ULONG_PTR dwReserved[3];
} EXTPUSH, *PEXTPUSH;

typedef struct _OIEXT* POIEXT;

typedef struct _OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  union {
    LONG Sel;
    LPWSTR pSel;
  };
  union {
    PEXTCHKBOX pExtChkBox;
    PEXTPUSH pExtPush;
  };
  POPTTYPE pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  BYTE UserItemID;
  WORD wReserved;
  POIEXT pOIExt;
  ULONG_PTR dwReserved[3];
} OPTITEM, *POPTITEM;

typedef struct _DLGPAGE {
  WORD cbSize;
  WORD Flags;
  DLGPROC DlgProc;
  LPWSTR pTabName;
  ULONG_PTR IconID;
  union {
    WORD DlgTemplateID;
    HANDLE hDlgTemplate;
  };
} DLGPAGE, *PDLGPAGE;

typedef struct _COMPROPSHEETUI {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pCallerName;
  ULONG_PTR UserData;
  LPWSTR pHelpFile;
  _CPSUICALLBACK pfnCallBack;
  POPTITEM pOptItem;
  PDLGPAGE pDlgPage;
  WORD cOptItem;
  WORD cDlgPage;
  ULONG_PTR IconID;
  LPWSTR pOptItemName;
  WORD CallerVersion;
  WORD OptItemVersion;
  ULONG_PTR dwReserved[4];
} COMPROPSHEETUI, *PCOMPROPSHEETUI;

typedef struct _CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  POPTITEM pCurItem;
  union {
    LONG OldSel;
    LPWSTR pOldSel;
  };
  ULONG_PTR UserData;
  ULONG_PTR Result;
} CPSUICBPARAM, *PCPSUICBPARAM;

#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(OPTPARAM) == 48 && offsetof(OPTPARAM, pData) == 8 && offsetof(OPTPARAM, IconID) == 16 &&
                  offsetof(OPTPARAM, lParam) == 24,
              "OPTPARAM layout on 64-bit");
static_assert(sizeof(OPTTYPE) == 48 && offsetof(OPTTYPE, Count) == 4 && offsetof(OPTTYPE, pOptParam) == 8 &&
                  offsetof(OPTTYPE, Style) == 16,
              "OPTTYPE layout on 64-bit");
static_assert(sizeof(EXTCHKBOX) == 64 && offsetof(EXTCHKBOX, pTitle) == 8 && offsetof(EXTCHKBOX, IconID) == 32,
              "EXTCHKBOX layout on 64-bit");
static_assert(sizeof(EXTPUSH) == 64 && offsetof(EXTPUSH, pfnCallBack) == 16 && offsetof(EXTPUSH, IconID) == 24 &&
                  offsetof(EXTPUSH, DlgTemplateID) == 32,
              "EXTPUSH layout on 64-bit");
static_assert(sizeof(OPTITEM) == 88 && offsetof(OPTITEM, Flags) == 4 && offsetof(OPTITEM, UserData) == 8 &&
                  offsetof(OPTITEM, pName) == 16 && offsetof(OPTITEM, Sel) == 24 &&
                  offsetof(OPTITEM, pExtChkBox) == 32 && offsetof(OPTITEM, pOptType) == 40 &&
                  offsetof(OPTITEM, HelpIndex) == 48 && offsetof(OPTITEM, DMPubID) == 52 &&
                  offsetof(OPTITEM, pOIExt) == 56,
              "OPTITEM layout on 64-bit");
static_assert(sizeof(DLGPAGE) == 40 && offsetof(DLGPAGE, DlgProc) == 8 && offsetof(DLGPAGE, DlgTemplateID) == 32,
              "DLGPAGE layout on 64-bit");
static_assert(sizeof(COMPROPSHEETUI) == 128 && offsetof(COMPROPSHEETUI, pOptItem) == 48 &&
                  offsetof(COMPROPSHEETUI, cOptItem) == 64 && offsetof(COMPROPSHEETUI, IconID) == 72 &&
                  offsetof(COMPROPSHEETUI, pOptItemName) == 80 && offsetof(COMPROPSHEETUI, dwReserved) == 96,
              "COMPROPSHEETUI layout on 64-bit");
static_assert(sizeof(CPSUICBPARAM) == 64 && offsetof(CPSUICBPARAM, cOptItem) == 24 &&
                  offsetof(CPSUICBPARAM, pCurItem) == 32 && offsetof(CPSUICBPARAM, OldSel) == 40 &&
                  offsetof(CPSUICBPARAM, Result) == 56,
              "CPSUICBPARAM layout on 64-bit");
static_assert(sizeof(PROPSHEETUI_INFO) == 48 && offsetof(PROPSHEETUI_INFO, hComPropSheet) == 8 &&
                  offsetof(PROPSHEETUI_INFO, lParamInit) == 24 && offsetof(PROPSHEETUI_INFO, Result) == 40,
              "PROPSHEETUI_INFO layout on 64-bit");
static_assert(sizeof(SETRESULT_INFO) == 24 && offsetof(SETRESULT_INFO, Result) == 16, "SETRESULT_INFO layout on 64-bit");
#else
static_assert(sizeof(OPTPARAM) == 24 && sizeof(OPTTYPE) == 32 && sizeof(EXTCHKBOX) == 36 && sizeof(EXTPUSH) == 32 &&
                  sizeof(OPTITEM) == 52 && sizeof(DLGPAGE) == 20 && sizeof(COMPROPSHEETUI) == 64 &&
                  sizeof(CPSUICBPARAM) == 32,
              "common UI records on 32-bit");
#endif
