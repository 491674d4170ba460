// comctl32: the common controls the modules use (up-down, trackbar,
// date-time picker, tree view), their messages and notifications, and the
// property sheets of <prsht.h>. The controls' styles and class names stand
// in <win/user32.h> beside the other controls' styles of dialog templates.
#pragma once

#include <windows.h>
#include <prsht.h>

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_STANDARD_CLASSES 0x00004000

// Keys the controls take (WM_KEYDOWN wParam) and the up-down's scroll codes,
// unless the window headers have them.
#ifndef VK_PRIOR
#define VK_PRIOR 0x21
#endif
#ifndef VK_NEXT
#define VK_NEXT 0x22
#endif
#ifndef VK_END
#define VK_END 0x23
#endif
#ifndef VK_HOME
#define VK_HOME 0x24
#endif
#ifndef VK_LEFT
#define VK_LEFT 0x25
#endif
#ifndef VK_UP
#define VK_UP 0x26
#endif
#ifndef VK_RIGHT
#define VK_RIGHT 0x27
#endif
#ifndef VK_DOWN
#define VK_DOWN 0x28
#endif
#ifndef WM_KEYDOWN
#define WM_KEYDOWN 0x0100
#endif
#ifndef WM_KEYUP
#define WM_KEYUP 0x0101
#endif
#ifndef SB_LINEUP
#define SB_LINEUP 0
#endif
#ifndef SB_LINEDOWN
#define SB_LINEDOWN 1
#endif
#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#ifndef SB_ENDSCROLL
#define SB_ENDSCROLL 8
#endif

#ifndef MAKEWPARAM
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#endif
#ifndef MAKELPARAM
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#endif

// ---- Up-down "msctls_updown32": position, range and the buddy window.
#define UDS_HORZ 0x0040
#define UDM_SETRANGE (WM_USER + 101)  // lParam MAKELONG(upper, lower), 16 bits each
#define UDM_GETRANGE (WM_USER + 102)  // MAKELONG(upper, lower)
#define UDM_SETPOS (WM_USER + 103)    // LOWORD(lParam), clamped; the old position
#define UDM_GETPOS (WM_USER + 104)    // MAKELONG(pos, error): the buddy's text is read first
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;  // non-zero answer to UDN_DELTAPOS: the step is cancelled
} NMUPDOWN, *LPNMUPDOWN;

// ---- Trackbar "msctls_trackbar32"
#define TBS_VERT 0x0002
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)       // wParam redraw, lParam position (clamped)
#define TBM_SETRANGE (WM_USER + 6)     // lParam MAKELONG(min, max)
#define TBM_SETRANGEMIN (WM_USER + 7)  // wParam redraw, lParam min
#define TBM_SETRANGEMAX (WM_USER + 8)  // wParam redraw, lParam max
#define TBM_SETPAGESIZE (WM_USER + 21)  // the old page size
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)  // the old line size
#define TBM_GETLINESIZE (WM_USER + 24)

// LOWORD(wParam) of WM_HSCROLL (WM_VSCROLL with TBS_VERT) from a trackbar
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---- Date-time picker "SysDateTimePick32"
#define DTS_SHOWNONE 0x0002
#define DTS_LONGDATEFORMAT 0x0004
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)  // GDT_VALID with the time, or GDT_NONE
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)  // wParam GDT_VALID (or GDT_NONE with DTS_SHOWNONE)
#define DTM_SETFORMATW (DTM_FIRST + 50)    // NULL: the style's default format

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

#define DTN_FIRST2 (0U - 753U)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)

typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSW
#define UPDOWN_CLASS UPDOWN_CLASSW
#define TRACKBAR_CLASS TRACKBAR_CLASSW

// ---- Tree view "SysTreeView32"
#define WC_TREEVIEWW u"SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWW

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_SHOWSELALWAYS 0x0020

typedef struct _TREEITEM* HTREEITEM;

#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVIS_SELECTED 0x0002
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_STATEIMAGEMASK 0xF000

typedef struct tagTVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, *LPTVITEMW;

typedef struct tagTVINSERTSTRUCTW {
  HTREEITEM hParent;  // TVI_ROOT or NULL: a top-level item
  HTREEITEM hInsertAfter;  // TVI_FIRST, TVI_LAST, TVI_SORT or a sibling
  TVITEMW item;
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;

#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)  // lParam item, or TVI_ROOT / NULL for all
#define TVM_EXPAND (TV_FIRST + 2)      // wParam TVE_*, lParam item; no notification
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETNEXTITEM (TV_FIRST + 10)  // wParam TVGN_*, lParam item
#define TVM_SELECTITEM (TV_FIRST + 11)   // wParam TVGN_CARET, lParam item or NULL
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_CARET 0x0009

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)  // non-zero answer keeps the old selection
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_DELETEITEM TVN_DELETEITEMW

typedef struct tagNMTREEVIEWW {
  NMHDR hdr;
  UINT action;  // TVC_*
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW;

#pragma pack(push, 1)
typedef struct tagTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#pragma pack(pop)

static inline HTREEITEM TreeView_InsertItem(HWND hwnd, const TVINSERTSTRUCTW* lpis) {
  return (HTREEITEM)SendMessageW(hwnd, TVM_INSERTITEMW, 0, (LPARAM)lpis);
}
static inline HTREEITEM TreeView_GetNextItem(HWND hwnd, HTREEITEM hitem, UINT code) {
  return (HTREEITEM)SendMessageW(hwnd, TVM_GETNEXTITEM, (WPARAM)code, (LPARAM)hitem);
}
static inline HTREEITEM TreeView_GetSelection(HWND hwnd) { return TreeView_GetNextItem(hwnd, NULL, TVGN_CARET); }
static inline HTREEITEM TreeView_GetRoot(HWND hwnd) { return TreeView_GetNextItem(hwnd, NULL, TVGN_ROOT); }
static inline HTREEITEM TreeView_GetChild(HWND hwnd, HTREEITEM hitem) {
  return TreeView_GetNextItem(hwnd, hitem, TVGN_CHILD);
}
static inline HTREEITEM TreeView_GetNextSibling(HWND hwnd, HTREEITEM hitem) {
  return TreeView_GetNextItem(hwnd, hitem, TVGN_NEXT);
}
static inline HTREEITEM TreeView_GetParent(HWND hwnd, HTREEITEM hitem) {
  return TreeView_GetNextItem(hwnd, hitem, TVGN_PARENT);
}
static inline BOOL TreeView_SelectItem(HWND hwnd, HTREEITEM hitem) {
  return (BOOL)SendMessageW(hwnd, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hitem);
}
static inline BOOL TreeView_GetItem(HWND hwnd, TVITEMW* pitem) {
  return (BOOL)SendMessageW(hwnd, TVM_GETITEMW, 0, (LPARAM)pitem);
}
static inline BOOL TreeView_SetItem(HWND hwnd, const TVITEMW* pitem) {
  return (BOOL)SendMessageW(hwnd, TVM_SETITEMW, 0, (LPARAM)pitem);
}
static inline BOOL TreeView_DeleteItem(HWND hwnd, HTREEITEM hitem) {
  return (BOOL)SendMessageW(hwnd, TVM_DELETEITEM, 0, (LPARAM)hitem);
}
static inline BOOL TreeView_DeleteAllItems(HWND hwnd) { return TreeView_DeleteItem(hwnd, TVI_ROOT); }
static inline UINT TreeView_GetCount(HWND hwnd) { return (UINT)SendMessageW(hwnd, TVM_GETCOUNT, 0, 0); }
static inline BOOL TreeView_Expand(HWND hwnd, HTREEITEM hitem, UINT code) {
  return (BOOL)SendMessageW(hwnd, TVM_EXPAND, (WPARAM)code, (LPARAM)hitem);
}

#define TVITEM TVITEMW
#define TVINSERTSTRUCT TVINSERTSTRUCTW
#define NMTREEVIEW NMTREEVIEWW

#ifdef __cplusplus
extern "C" {
#endif

// The controls' classes are registered for the whole machine at the first
// call of either (also by CreatePropertySheetPageW and PropertySheetW).
void WINAPI InitCommonControls(void);
// A record whose dwSize is not its sizeof: FALSE.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

#ifdef __cplusplus
}
#endif
