// RenderingUnknown and the module object count.
#include "renderer/renderingunknown.h"

#include "common/debuglog.h"

static const CHAR kDbgSource[] = "renderingunknown";
static const CHAR kMsgUnsupportedInterface[] = "unsupported interface id.\n";

static LONG volatile g_lModuleObjects = 0;

// The kernel-mode build counts under its module semaphore instead.
#ifndef KALP_RENDER_KERNEL
LONG lockedIncrement(LONG volatile* plCount) { return InterlockedIncrement(plCount); }

LONG lockedDecrement(LONG volatile* plCount) { return InterlockedDecrement(plCount); }
#endif

LONG moduleObjectCount(void) { return g_lModuleObjects; }

void lockModule(void) { lockedIncrement(&g_lModuleObjects); }

void unlockModule(void) { lockedDecrement(&g_lModuleObjects); }

HRESULT answerInterface(IUnknown* pPart, void** ppv) {
  *ppv = pPart;
  pPart->AddRef();
  return S_OK;
}

RenderingUnknown::RenderingUnknown() : m_lRefCount(1) { lockModule(); }

// Counted down here rather than in Release, so an object deleted on a failure
// path before its first Release still gives its count back.
RenderingUnknown::~RenderingUnknown() { unlockModule(); }

STDMETHODIMP RenderingUnknown::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IUnknown)) return answerInterface(this, ppv);
  DBGLOG(DBG_ERROR, kMsgUnsupportedInterface);
  *ppv = NULL;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) RenderingUnknown::AddRef() { return (ULONG)lockedIncrement(&m_lRefCount); }

STDMETHODIMP_(ULONG) RenderingUnknown::Release() {
  LONG lCount = lockedDecrement(&m_lRefCount);
  if (lCount > 0) return (ULONG)lCount;
  delete this;
  return 0;
}
