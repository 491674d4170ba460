// Entry of the setup helper: it has no core library; at load it records its
// instance (for its string table) and its own file name, and refuses to load
// without them.
#include <windows.h>
#include <restable.h>

#include "setup/dllentry.h"

KALP_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

static HINSTANCE g_hInstance = NULL;
static CHAR g_szModuleFileName[MAX_PATH];

HINSTANCE getSetupInstance(void) { return g_hInstance; }

LPCSTR getSetupFileName(void) { return g_szModuleFileName; }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason != DLL_PROCESS_ATTACH) return TRUE;
  if (hInstance == NULL) return FALSE;
  DWORD cchName = GetModuleFileNameA(hInstance, g_szModuleFileName, MAX_PATH);
  if (cchName == 0 || cchName >= MAX_PATH) {
    g_szModuleFileName[0] = '\0';
    return FALSE;
  }
  g_hInstance = hInstance;
  return TRUE;
}
