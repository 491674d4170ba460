// shell32: ShellExecuteW/A, headless: the call is recorded (<sim/ui.h>) and
// nothing is launched.
#pragma once

#include <win/window.h>

#ifdef __cplusplus
extern "C" {
#endif

// Answers a fake instance above 32 (success); a NULL or empty file:
// SE_ERR_FNF (2) with ERROR_FILE_NOT_FOUND. The ANSI form reads its texts
// in the ANSI code page and records them as the wide form does.
HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT nShowCmd);
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);

#ifdef __cplusplus
}
#endif

#define SE_ERR_FNF 2
#define ShellExecute ShellExecuteW
