// comctl32: property sheets. The records have this 64-bit build's natural
// layouts; a caller gives the size of the version it fills (the *_V*_SIZE
// values, or sizeof for the newest). An HPROPSHEETPAGE is opaque: made by
// CreatePropertySheetPageW (or by a component that does the same) and owned
// by the sheet once handed to PropertySheetW.
#pragma once

#include <stddef.h>
#include <windows.h>

DECLARE_HANDLE(HPROPSHEETPAGE);

struct _PROPSHEETPAGEW;
typedef UINT(CALLBACK* LPFNPSPCALLBACKW)(HWND hwnd, UINT uMsg, struct _PROPSHEETPAGEW* ppsp);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam);
typedef BOOL(CALLBACK* LPFNADDPROPSHEETPAGE)(HPROPSHEETPAGE hPage, LPARAM lParam);

// The header of every WM_NOTIFY (also in <commctrl.h>, which includes this).
#ifndef KALP_NMHDR_DEFINED
#define KALP_NMHDR_DEFINED
typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;
#endif

// PROPSHEETPAGEW.dwFlags
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000
#define PSP_USEFUSIONCONTEXT 0x00004000

// pfnCallback of a page
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

typedef struct _PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;  // a resource name or MAKEINTRESOURCEW id
    const void* pResource;  // PSP_DLGINDIRECT: the template in memory
  };
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;  // PSP_USETITLE: the tab's text (or a string id)
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKW pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;  // PSP_USEFUSIONCONTEXT
  union {
    HBITMAP hbmHeader;
    LPCWSTR pszbmHeader;
  };
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;

// On this 64-bit platform: 72, 88, 96 and 104 bytes (a 32-bit build's V3 is 52).
#define PROPSHEETPAGEW_V1_SIZE offsetof(PROPSHEETPAGEW, pszHeaderTitle)
#define PROPSHEETPAGEW_V2_SIZE offsetof(PROPSHEETPAGEW, hActCtx)
#define PROPSHEETPAGEW_V3_SIZE offsetof(PROPSHEETPAGEW, hbmHeader)
#define PROPSHEETPAGEW_V4_SIZE sizeof(PROPSHEETPAGEW)
static_assert(offsetof(PROPSHEETPAGEW, hInstance) == 8 && offsetof(PROPSHEETPAGEW, pszTitle) == 32 &&
                  offsetof(PROPSHEETPAGEW, pfnDlgProc) == 40 && offsetof(PROPSHEETPAGEW, lParam) == 48 &&
                  PROPSHEETPAGEW_V1_SIZE == 72 && PROPSHEETPAGEW_V3_SIZE == 96 && sizeof(PROPSHEETPAGEW) == 104,
              "PROPSHEETPAGEW has the 64-bit layout");

// PROPSHEETHEADERW.dwFlags
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000
#define PSH_NOCONTEXTHELP 0x02000000

// pfnCallback of a sheet
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

typedef struct _PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;  // the owner of the sheet's frame, disabled while a modal sheet runs
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption;  // the frame's title (or a string id of hInstance)
  UINT nPages;
  union {
    UINT nStartPage;
    LPCWSTR pStartPage;  // PSH_USEPSTARTPAGE: the title of the start page
  };
  union {
    LPCPROPSHEETPAGEW ppsp;  // PSH_PROPSHEETPAGE: nPages records
    HPROPSHEETPAGE* phpage;  // else nPages handles
  };
  PFNPROPSHEETCALLBACK pfnCallback;
  union {
    HBITMAP hbmWatermark;
    LPCWSTR pszbmWatermark;
  };
  HANDLE hplWatermark;  // an HPALETTE
  union {
    HBITMAP hbmHeader;
    LPCWSTR pszbmHeader;
  };
} PROPSHEETHEADERW, *LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;

#define PROPSHEETHEADERW_V1_SIZE offsetof(PROPSHEETHEADERW, hbmWatermark)
#define PROPSHEETHEADERW_V2_SIZE sizeof(PROPSHEETHEADERW)
static_assert(offsetof(PROPSHEETHEADERW, nPages) == 40 && offsetof(PROPSHEETHEADERW, nStartPage) == 48 &&
                  offsetof(PROPSHEETHEADERW, ppsp) == 56 && PROPSHEETHEADERW_V1_SIZE == 72 &&
                  sizeof(PROPSHEETHEADERW) == 96,
              "PROPSHEETHEADERW has the 64-bit layout");

// Notifications to pages (WM_NOTIFY, a PSHNOTIFY)
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

// DWLP_MSGRESULT of a page after PSN_APPLY
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;  // PSN_APPLY: TRUE for OK, FALSE for Apply; PSN_RESET: FALSE
} PSHNOTIFY, *LPPSHNOTIFY;

// Messages to the sheet (the frame window, GetParent of a page)
#define PSM_SETCURSEL (WM_USER + 101)  // wParam index, lParam HPROPSHEETPAGE (wins)
#define PSM_CHANGED (WM_USER + 104)  // wParam: the page window
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_GETRESULT (WM_USER + 135)

// PSM_PRESSBUTTON
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// Results of a modal sheet beyond 1 (changes saved) and 0 (none)
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The frame's buttons (WM_COMMAND ids)
#ifndef IDHELP
#define IDHELP 9
#endif
#define ID_APPLY_NOW 0x3021

#ifdef __cplusplus
extern "C" {
#endif

// A page handle from a copy of the record's dwSize bytes (V1 or more, else
// NULL with ERROR_INVALID_PARAMETER); PSP_USEREFPARENT counts *pcRefParent up
// (down at release); PSP_USECALLBACK calls PSPCB_ADDREF now, PSPCB_CREATE
// before the page's dialog is made (0: no page) and PSPCB_RELEASE at the end.
// The page's dialog is a child of the frame: a resource template loses its
// frame styles (WS_POPUP, WS_CAPTION, ...) and gets WS_CHILD | DS_CONTROL.
HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer);
// A page not handed to a sheet: PSPCB_RELEASE and the handle freed. A page
// handed to PropertySheetW belongs to the sheet, which destroys it (window,
// PSPCB_RELEASE, handle) when it ends: FALSE then, as for NULL or an unknown handle.
BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPage);
// Modal: the frame is a popup owned by hwndParent (disabled meanwhile), the
// pages' parent; the start page (nStartPage, or the page titled pStartPage
// with PSH_USEPSTARTPAGE; else the first) is created (CreateDialogIndirectParamW,
// WM_INITDIALOG lParam = the page's record copy) and gets PSN_SETACTIVE;
// other pages are created at their first activation, never twice. The
// frame takes WM_COMMAND IDOK, IDCANCEL, ID_APPLY_NOW and IDHELP as its
// buttons, and the PSM_* messages above. Answers 1 when OK or Apply applied changes (or
// ID_PSREBOOTSYSTEM / ID_PSRESTARTWINDOWS when a page asked), 0 when none,
// -1 on bad input (ERROR_INVALID_PARAMETER) or a start page that cannot be
// created. Headless, what the user does comes from the sheet scripts of
// <sim/commctrl.h>; a sheet left open by its script is cancelled and -1.
INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph);

#ifdef __cplusplus
}
#endif

#define PropertySheet PropertySheetW
#define CreatePropertySheetPage CreatePropertySheetPageW
#define PROPSHEETPAGE PROPSHEETPAGEW
#define PROPSHEETHEADER PROPSHEETHEADERW
