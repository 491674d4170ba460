// user32: window classes, window objects, their longs and properties, and
// messages sent, posted and dispatched, focus, geometry and enumeration.
// Headless: windows have no pixels of their own and no frame.
#pragma once

#include <win/types.h>

DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HBRUSH);
typedef WORD ATOM;

typedef LRESULT(CALLBACK* WNDPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagCREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;

typedef struct tagWNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXW, *PWNDCLASSEXW, *LPWNDCLASSEXW;

typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagWINDOWINFO {
  DWORD cbSize;
  RECT rcWindow;
  RECT rcClient;
  DWORD dwStyle;
  DWORD dwExStyle;
  DWORD dwWindowStatus;
  UINT cxWindowBorders;
  UINT cyWindowBorders;
  ATOM atomWindowType;
  WORD wCreatorVersion;
} WINDOWINFO, *PWINDOWINFO, *LPWINDOWINFO;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

typedef BOOL(CALLBACK* WNDENUMPROC)(HWND hWnd, LPARAM lParam);

typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

// Errors of the window manager
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_INVALID_MSGBOX_STYLE 1438L
#define ERROR_TIMEOUT 1460L

#define MAKEINTATOM(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define CW_USEDEFAULT ((int)0x80000000)

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_PARENTDC 0x0080
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// Window longs; non-negative indices address the class's cbWndExtra bytes.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_ID GWLP_ID
#define GWL_USERDATA GWLP_USERDATA

// The dialog slots at the start of a dialog window's extra bytes, each as
// wide as what it holds.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + sizeof(DLGPROC))
#define DLGWINDOWEXTRA 30
static_assert(DWLP_DLGPROC == 8 && DWLP_USER == 16 && DWLP_USER + sizeof(LONG_PTR) <= DLGWINDOWEXTRA,
              "dialog slots are pointer-sized");

// Class longs
#define GCL_CBWNDEXTRA (-18)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)

// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define SIZE_RESTORED 0
#define WS_ACTIVECAPTION 0x0001

// ChildWindowFromPointEx
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// GetAncestor
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_PARENTNOTIFY 0x0210
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
#define WM_PRINTCLIENT 0x0318
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_SYSCOMMAND
#define SC_CLOSE 0xF060

// WM_NCHITTEST
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1

// Mouse key states
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// PeekMessageW
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#ifdef __cplusplus
extern "C" {
#endif

// Classes. Local classes are told apart by name (without case) and
// hInstance; CS_GLOBALCLASS ones by name. A class of the same name and
// instance again: 0 with ERROR_CLASS_ALREADY_EXISTS. Bad record (cbSize,
// no name or procedure, negative extra bytes): ERROR_INVALID_PARAMETER.
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx);
// ERROR_CLASS_DOES_NOT_EXIST; ERROR_CLASS_HAS_WINDOWS while windows of it live.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
// The class name, cut to nMaxCount-1 characters; the characters copied.
int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);

// Windows. The class is found as Windows finds it: a local class of
// hInstance, then a global class, then a system class
// (ERROR_CANNOT_FIND_WND_CLASS). WS_CHILD needs a parent
// (ERROR_TLW_WITH_WSCHILD) and hMenu is its id; a window without WS_CHILD
// is owned by the root of hWndParent and takes no menu
// (ERROR_INVALID_MENU_HANDLE: there are no menus). Sent in order:
// WM_NCCREATE (FALSE: WM_NCDESTROY, NULL), WM_CREATE (-1: destroyed, NULL),
// then WM_PARENTNOTIFY up the chain of parents of a child without
// WS_EX_NOPARENTNOTIFY. DefWindowProcW's WM_NCCREATE stores the text.
HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam);
// WM_PARENTNOTIFY to the parents (a child without WS_EX_NOPARENTNOTIFY),
// the owned windows destroyed, WM_DESTROY, the children destroyed (each
// the same way, without the parent notice), WM_NCDESTROY; then the handle,
// its properties and its posted messages are gone. Another thread's window:
// ERROR_ACCESS_DENIED; the desktop: ERROR_ACCESS_DENIED. A window already
// being destroyed: TRUE, nothing more.
BOOL WINAPI DestroyWindow(HWND hWnd);
// TRUE from the start of WM_NCCREATE to the end of WM_NCDESTROY.
BOOL WINAPI IsWindow(HWND hWnd);
HWND WINAPI GetDesktopWindow(void);
// A child's parent; a WS_POPUP top-level window's owner; else NULL.
HWND WINAPI GetParent(HWND hWnd);
// GA_PARENT (the desktop for a top-level window), GA_ROOT, GA_ROOTOWNER
// (the last window of the GetParent chain); NULL for the desktop itself.
HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags);

// Keyboard focus, one per thread. SetFocus(h) sends WM_KILLFOCUS (wParam
// h) to the old focus, then WM_SETFOCUS (wParam the old focus) to h, and
// answers the old focus; h already the focus: nothing is sent. A window
// that is disabled or has a disabled ancestor takes no focus (NULL). The
// active window is the top-level window of the last focus (no activation
// messages are sent).
HWND WINAPI SetFocus(HWND hWnd);
HWND WINAPI GetFocus(void);
HWND WINAPI GetActiveWindow(void);
// WS_DISABLED; a change disables first, moves the focus away from the
// window and its descendants (to NULL), then sends WM_ENABLE. Answers
// whether the window was disabled before.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
// WS_VISIBLE: a change sends WM_SHOWWINDOW, then sets the style; hiding the
// focus (or its ancestor) gives the focus to the hidden window's parent (NULL
// for a top-level window). Answers whether the window was visible before.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
// WS_VISIBLE on the window and on every ancestor.
BOOL WINAPI IsWindowVisible(HWND hWnd);
// hWnd is a descendant of hWndParent through child windows.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd);

// Geometry. Windows have no frame: the client area is the whole window.
// A child's place counts in its parent's client coordinates, a top-level
// window's on the screen (the desktop is 1920 x 1080). GetWindowRect gives
// screen coordinates.
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// NULL stands for the screen; answers MAKELONG(dx, dy) of the offset added.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
// The first child (in creation order) whose rectangle holds the point of
// hWndParent's client area, skipping as flags say; hWndParent itself when no
// child holds it; NULL when the point is outside.
HWND WINAPI ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT flags);
// WM_WINDOWPOSCHANGING (whose WINDOWPOS is kept), the new place,
// WM_WINDOWPOSCHANGED; DefWindowProcW answers that with WM_MOVE and WM_SIZE
// for what changed. SWP_SHOWWINDOW/SWP_HIDEWINDOW set WS_VISIBLE; the
// z-order is not kept (siblings stay in creation order).
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
// cbSize must be sizeof(WINDOWINFO) (ERROR_INVALID_PARAMETER).
BOOL WINAPI GetWindowInfo(HWND hwnd, PWINDOWINFO pwi);

// Painting. A window's update area is one rectangle (the union of what was
// invalidated) and an erase mark. Invalidating a window covers the children
// it overlaps unless it has WS_CLIPCHILDREN (RDW_ALLCHILDREN and
// RDW_NOCHILDREN decide for RedrawWindow); hidden windows take none. Showing
// a window invalidates it with its children. When a thread's posted queue is
// empty, the pump (and PeekMessageW/GetMessageW) give WM_PAINT to each
// visible window with an update area, parents before children; a window
// still invalid after its WM_PAINT is validated. BeginPaint sends
// WM_ERASEBKGND when the erase is pending (fErase: it answered 0), hands out
// the window DC gdi32 provides (NULL without one) and validates; EndPaint
// gives the DC back. DefWindowProcW answers WM_PAINT with both. Regions are
// not kept: an hrgnUpdate (any GDI region handle; gdi32 declares HRGN)
// stands for the whole window.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
// RDW_INVALIDATE, RDW_ERASE, RDW_VALIDATE, RDW_NOERASE, RDW_ALLCHILDREN,
// RDW_NOCHILDREN and RDW_UPDATENOW (paints at once, as UpdateWindow).
BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HGDIOBJ hrgnUpdate, UINT flags);
// WM_PAINT sent at once to the window and then to its descendants that
// have an update area.
BOOL WINAPI UpdateWindow(HWND hWnd);
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// The context-help id of a window (a dialog item's: the template's).
BOOL WINAPI SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId);
DWORD WINAPI GetWindowContextHelpId(HWND hWnd);

// The cursor shown: recorded, nothing drawn. SetCursor answers the previous one.
HCURSOR WINAPI SetCursor(HCURSOR hCursor);
HCURSOR WINAPI GetCursor(void);
// The cursor's place on the screen, as the drivers of <sim/ui.h> last set it.
BOOL WINAPI GetCursorPos(LPPOINT lpPoint);

// Enumeration. EnumChildWindows calls lpEnumFunc for each descendant, each
// child before its own children, until it answers FALSE; hWndParent NULL
// walks the top-level windows. FindWindowExW: the next child of hWndParent
// (NULL: the desktop) after hWndChildAfter of the class (name or atom; NULL:
// any) and title (without case; NULL: any).
BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
HWND WINAPI FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow);
// Siblings in creation order, GW_OWNER and GW_CHILD (the first child).
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
// GCL_STYLE, GCL_CBWNDEXTRA, GCW_ATOM and (pointer form only) GCLP_WNDPROC;
// else ERROR_INVALID_INDEX.
DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex);
ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex);

// Window longs: GWL_*/GWLP_* and the extra bytes (index + size within
// cbWndExtra, else ERROR_INVALID_INDEX). Success leaves the last error as
// it was. Setting GWL_STYLE/GWL_EXSTYLE sends WM_STYLECHANGING (whose
// styleNew is kept) and WM_STYLECHANGED. GWLP_HWNDPARENT is the owner of a
// top-level window (settable) or a child's parent (not settable here:
// ERROR_INVALID_PARAMETER). A NULL GWLP_WNDPROC is refused.
LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex);
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// 32-bit forms: pointer values (GWLP_WNDPROC, GWLP_HINSTANCE,
// GWLP_HWNDPARENT) are refused with ERROR_INVALID_INDEX, as on 64-bit Windows.
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex);
LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);

// Properties by name (without case) or by atom (MAKEINTATOM); they go with
// the window after WM_NCDESTROY.
BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData);
HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString);
HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString);

// Text, through WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT.
int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
int WINAPI GetWindowTextLengthW(HWND hWnd);
BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString);

// Messages. SendMessageW calls the window's procedure at once, on the
// calling thread, and may nest; an invalid window: 0 with
// ERROR_INVALID_WINDOW_HANDLE.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// NULL lpPrevWndFunc: 0.
LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// WM_NCCREATE (stores the text, TRUE), WM_GETTEXT, WM_GETTEXTLENGTH,
// WM_SETTEXT, WM_CLOSE (DestroyWindow), WM_WINDOWPOSCHANGED (WM_MOVE, WM_SIZE),
// WM_HELP (to a child's parent or a top-level window's owner), WM_CONTEXTMENU
// (to a child's parent), WM_PAINT (BeginPaint, EndPaint), WM_SYSCOMMAND
// SC_CLOSE (WM_CLOSE); 0 for every other message.
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// The queue of the window's thread (hWnd NULL: the calling thread's);
// nothing leaves it before the thread asks for its messages.
BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
// hWnd NULL: every message of the thread; (HWND)-1: those posted with no
// window; else that window's. Filter 0, 0: every message. WM_QUIT comes
// when nothing else matches.
BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// As PeekMessageW with PM_REMOVE; WM_QUIT: 0. An empty queue would wait
// forever in a headless process: -1 with ERROR_TIMEOUT and a line on
// standard error.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// The procedure's answer; 0 for a message without a window.
LRESULT WINAPI DispatchMessageW(const MSG* lpMsg);

#ifdef __cplusplus
}
#endif

#define RegisterClassEx RegisterClassExW
#define UnregisterClass UnregisterClassW
#define GetClassName GetClassNameW
#define CreateWindowEx CreateWindowExW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
#define SetWindowText SetWindowTextW
#define FindWindowEx FindWindowExW
#define GetClassLong GetClassLongW
#define GetClassLongPtr GetClassLongPtrW
#define SendMessage SendMessageW
#define CallWindowProc CallWindowProcW
#define DefWindowProc DefWindowProcW
#define PostMessage PostMessageW
#define PeekMessage PeekMessageW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
