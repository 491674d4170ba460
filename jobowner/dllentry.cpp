// Entry of the job-owner attribute library: it keeps no state beyond its
// instance handle and always loads.
#include <windows.h>
#include <restable.h>

KALP_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

static HINSTANCE g_hInstance = NULL;

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) g_hInstance = hInstance;
  return TRUE;
}
