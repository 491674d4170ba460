// The isolation-aware forms of the dialog and message-box calls: activation
// contexts change nothing here, so each is the plain call.
#include <windows.h>

extern "C" INT_PTR WINAPI IsolationAwareDialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return DialogBoxParamW(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam);
}

extern "C" INT_PTR WINAPI IsolationAwareDialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                                                HWND hWndParent, DLGPROC lpDialogFunc,
                                                                LPARAM dwInitParam) {
  return DialogBoxIndirectParamW(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
}

extern "C" HWND WINAPI IsolationAwareCreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return CreateDialogParamW(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam);
}

extern "C" HWND WINAPI IsolationAwareCreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate,
                                                                HWND hWndParent, DLGPROC lpDialogFunc,
                                                                LPARAM dwInitParam) {
  return CreateDialogIndirectParamW(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam);
}

extern "C" int WINAPI IsolationAwareMessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return MessageBoxW(hWnd, lpText, lpCaption, uType);
}
