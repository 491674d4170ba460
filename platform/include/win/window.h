// user32: window classes, window objects, their longs and properties, and
// messages sent, posted and dispatched. Headless: windows have no pixels and
// no geometry model yet; what is stored is what callers read back.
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
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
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
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_PARENTNOTIFY 0x0210
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
#define WM_USER 0x0400
#define WM_APP 0x8000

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
// WM_SETTEXT, WM_CLOSE (DestroyWindow); 0 for every other message.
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
#define SendMessage SendMessageW
#define CallWindowProc CallWindowProcW
#define DefWindowProc DefWindowProcW
#define PostMessage PostMessageW
#define PeekMessage PeekMessageW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
