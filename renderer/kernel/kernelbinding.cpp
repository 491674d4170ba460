// The kernel-mode build's module state over the graphics engine: the module
// semaphore behind every reference count, engine memory for the host's
// objects, and DllInitialize, the one entry the engine calls.
#include <windows.h>
#include <winddi.h>
#include <restable.h>

#include "common/coremain.h"
#include "renderer/plugin/pluginclassfactory.h"
#include "renderer/renderingunknown.h"

#define DLLINIT_DETACH 0
#define DLLINIT_ATTACH 1

static HSEMAPHORE g_hModuleSemaphore = NULL;

KALP_EXPORT ULONG DllInitialize(ULONG ulReason);

LONG lockedIncrement(LONG volatile* plCount) {
  EngAcquireSemaphore(g_hModuleSemaphore);
  LONG lValue = *plCount + 1;
  *plCount = lValue;
  EngReleaseSemaphore(g_hModuleSemaphore);
  return lValue;
}

LONG lockedDecrement(LONG volatile* plCount) {
  EngAcquireSemaphore(g_hModuleSemaphore);
  LONG lValue = *plCount - 1;
  *plCount = lValue;
  EngReleaseSemaphore(g_hModuleSemaphore);
  return lValue;
}

// The class factory and the rendering system: untagged engine memory.
void* allocProcessObject(size_t cbSize) {
  if (cbSize > 0xFFFFFFFFu) return NULL;
  return EngAllocMem(0, (ULONG)cbSize, 0);
}

void freeProcessObject(void* pv) {
  if (pv != NULL) EngFreeMem(pv);
}

static void detachModule(void) {
  runCleanups();
  if (g_hModuleSemaphore != NULL) {
    EngDeleteSemaphore(g_hModuleSemaphore);
    g_hModuleSemaphore = NULL;
  }
}

static ULONG attachModule(void) {
  clearCleanups();
  g_hModuleSemaphore = EngCreateSemaphore();
  if (g_hModuleSemaphore == NULL) {
    detachModule();
    return 0;
  }
  return 1;
}

ULONG DllInitialize(ULONG ulReason) {
  switch (ulReason) {
    case DLLINIT_ATTACH:
      return attachModule();
    case DLLINIT_DETACH:
      detachModule();
      return 1;
    default:
      return 1;
  }
}
