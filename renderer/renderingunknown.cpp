// RenderingUnknown, the module object count and the RenderingSystem base.
#include "renderer/renderingunknown.h"

#include "common/coremain.h"
#include "common/debuglog.h"
#include "renderer/functioncontainer.h"

static const CHAR kDbgSource[] = "renderingunknown";
static const CHAR kMsgUnsupportedInterface[] = "unsupported interface id.\n";
static const CHAR kClassObjectExport[] = "DllGetClassObject";

static LONG volatile g_lModuleObjects = 0;
static LONG volatile g_lRenderingSystems = 0;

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

LONG renderingSystemCount(void) { return g_lRenderingSystems; }

RenderingSystem::RenderingSystem() : m_eMode(RENDERING_MODE_NONE) { lockedIncrement(&g_lRenderingSystems); }

RenderingSystem::~RenderingSystem() {
  if (lockedDecrement(&g_lRenderingSystems) == 0) runCleanups();
}

STDMETHODIMP RenderingSystem::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IRenderingSystem)) return answerInterface(renderingSystemPart(), ppv);
  return RenderingUnknown::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) RenderingSystem::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) RenderingSystem::Release() { return RenderingUnknown::Release(); }

static HRESULT createModuleContainer(LPFNGETCLASSOBJECT pfnGetClassObject, IFunctionContainer** ppContainer) {
  IClassFactory* pFactory = NULL;
  HRESULT hr = pfnGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, (void**)&pFactory);
  if (FAILED(hr)) return hr;
  if (pFactory == NULL) return E_FAIL;
  hr = pFactory->CreateInstance(NULL, IID_IFunctionContainer, (void**)ppContainer);
  pFactory->Release();
  if (SUCCEEDED(hr) && *ppContainer == NULL) hr = E_FAIL;
  return hr;
}

HRESULT RenderingSystem::loadFunctionModule(HMODULE hModule, IFunctionContainer** ppContainer,
                                            IRenderingSystem* pSystem) {
#ifdef KALP_RENDER_KERNEL
  // The kernel-mode build can load no other module.
  (void)hModule, (void)ppContainer, (void)pSystem;
  return E_NOTIMPL;
#endif
  if (hModule == NULL || ppContainer == NULL || pSystem == NULL) return E_INVALIDARG;
  *ppContainer = NULL;
  LPFNGETCLASSOBJECT pfnGetClassObject = (LPFNGETCLASSOBJECT)GetProcAddress(hModule, kClassObjectExport);
  if (pfnGetClassObject == NULL) return E_FAIL;
  IFunctionContainer* pContainer = NULL;
  HRESULT hr = createModuleContainer(pfnGetClassObject, &pContainer);
  if (FAILED(hr)) return hr;
  hr = pContainer->init(pSystem);
  if (FAILED(hr)) {
    pContainer->Release();
    return hr;
  }
  *ppContainer = pContainer;
  return S_OK;
}

STDMETHODIMP_(RenderingMode) RenderingSystem::getMode() { return m_eMode; }

STDMETHODIMP RenderingSystem::getDevObj(PDEVOBJ* ppDevObj) { return ppDevObj == NULL ? E_INVALIDARG : E_NOTIMPL; }

STDMETHODIMP RenderingSystem::getDriverHelper(IPrintCorePS2** ppHelper) {
  return ppHelper == NULL ? E_INVALIDARG : E_NOTIMPL;
}

STDMETHODIMP RenderingSystem::getPrinterHandle(HANDLE* phPrinter) {
  return phPrinter == NULL ? E_INVALIDARG : E_NOTIMPL;
}

STDMETHODIMP RenderingSystem::getDevMode(PDEVMODEW* ppDevMode) {
  return ppDevMode == NULL ? E_INVALIDARG : E_NOTIMPL;
}

STDMETHODIMP RenderingSystem::getJobInfo(JobInfo** ppJobInfo) { return ppJobInfo == NULL ? E_INVALIDARG : E_NOTIMPL; }
