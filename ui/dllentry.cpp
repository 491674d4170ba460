// Entry of the user-interface plug-in: the core context lives from attach to detach.
#include <windows.h>
#include <restable.h>

#include "common/coremain.h"

KALP_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH:
      return coreAttach(hInstance);
    case DLL_PROCESS_DETACH:
      coreShutdown();
      return TRUE;
    default:
      return TRUE;
  }
}
