// PluginClassFactory and the process-heap blocks of the host's objects.
#include "renderer/plugin/pluginclassfactory.h"

#include "common/debuglog.h"
#include "renderer/plugin/pluginrenderingsystem.h"

static const CHAR kDbgSource[] = "pluginclassfactory";
static const CHAR kMsgAggregation[] = "non-Null pUnknownOuter.\n";
static const CHAR kMsgNoRenderingSystem[] = "cannot create the PluginRenderingSystem.\n";

// The kernel-mode build takes them from engine memory instead.
#ifndef KALP_RENDER_KERNEL
void* allocProcessObject(size_t cbSize) { return HeapAlloc(GetProcessHeap(), 0, cbSize); }

void freeProcessObject(void* pv) {
  if (pv != NULL) HeapFree(GetProcessHeap(), 0, pv);
}
#endif

static HRESULT createRenderingSystem(REFIID riid, void** ppv) {
  PluginRenderingSystem* pSystem = new PluginRenderingSystem();
  // The class's operator new is noexcept, so a failed HeapAlloc gives NULL here and the
  // constructor does not run.
  if (pSystem == NULL) {
    DBGLOG(DBG_ERROR, kMsgNoRenderingSystem);
    return E_OUTOFMEMORY;
  }
  HRESULT hr = pSystem->QueryInterface(riid, ppv);
  // Drops the creator's own reference. After a successful QueryInterface the caller's reference
  // keeps the object alive; after a failed one nothing does, and the object goes.
  pSystem->Release();
  return hr;
}

STDMETHODIMP PluginClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IClassFactory)) return answerInterface(static_cast<IClassFactory*>(this), ppv);
  return RenderingUnknown::QueryInterface(riid, ppv);
}

// Both bases declare AddRef and Release. Forwarding them to RenderingUnknown gives the object a
// single count, whichever interface pointer the caller holds.
STDMETHODIMP_(ULONG) PluginClassFactory::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) PluginClassFactory::Release() { return RenderingUnknown::Release(); }

STDMETHODIMP PluginClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (pUnkOuter != NULL) {
    DBGLOG(DBG_ERROR, kMsgAggregation);
    // COM callers expect a NULL out pointer on failure, and this path never reaches the
    // QueryInterface that would answer ppv.
    if (ppv != NULL) *ppv = NULL;
    return CLASS_E_NOAGGREGATION;
  }
  return createRenderingSystem(riid, ppv);
}

// Calls must be paired: each TRUE needs a later FALSE.
STDMETHODIMP PluginClassFactory::LockServer(BOOL fLock) {
  if (fLock) {
    lockModule();
  } else {
    unlockModule();
  }
  return S_OK;
}
