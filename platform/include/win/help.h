// Context help: WM_HELP's record and the help engines' calls, WinHelpW and
// HtmlHelpW. Headless: calls are recorded (<sim/ui.h>), no help is shown.
#pragma once

#include <win/window.h>

typedef struct tagHELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;

#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

// WinHelpW commands
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_CONTEXTMENU 0x000A
#define HELP_FINDER 0x000B
#define HELP_WM_HELP 0x000C
#define HELP_SETPOPUP_POS 0x000D

// HtmlHelpW commands
#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_DISPLAY_TEXT_POPUP 0x000E
#define HH_HELP_CONTEXT 0x000F
#define HH_TP_HELP_CONTEXTMENU 0x0010
#define HH_TP_HELP_WM_HELP 0x0011
#define HH_CLOSE_ALL 0x0012

#ifdef __cplusplus
extern "C" {
#endif

// Recorded; TRUE. HELP_WM_HELP and HELP_CONTEXTMENU take dwData as
// {control id, help id} DWORD pairs ending with a 0 control id.
BOOL WINAPI WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
// Recorded; a fake help window for the commands that show one, else NULL.
// HH_TP_HELP_WM_HELP and HH_TP_HELP_CONTEXTMENU take pairs as WinHelpW does.
HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);

#ifdef __cplusplus
}
#endif

#define WinHelp WinHelpW
#define HtmlHelp HtmlHelpW
