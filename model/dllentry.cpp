// Entry of the model library: the core context lives from attach to detach.
#include <windows.h>
#include <restable.h>

#include "common/coremain.h"

KALP_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  return coreDllMain(hInstance, dwReason);
}
