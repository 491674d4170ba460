// The RenderingSystem base: mode, default getters, the count of live rendering
// systems behind the module's clean-ups, and loading another module's container.
#include "renderer/renderingsystem.h"

#include "common/coremain.h"
#include "renderer/functioncontainer.h"

// Provides the shared base of the rendering systems: a count of live instances, one reference
// count for both base interfaces, and default getters that a concrete system overrides. The
// constructor and destructor keep the count, and the module's clean-ups run when it returns to
// zero. loadFunctionModule obtains a class factory from another module's export, creates a
// function container through it and initializes that container with the given rendering system.
static const CHAR kClassObjectExport[] = "DllGetClassObject";

static LONG volatile g_lRenderingSystems = 0;

LONG renderingSystemCount(void) { return g_lRenderingSystems; }

RenderingSystem::RenderingSystem() : m_eMode(RENDERING_MODE_NONE) { lockedIncrement(&g_lRenderingSystems); }

// Base destructors run last, so a derived system has finished its own teardown before the
// clean-ups can start.
RenderingSystem::~RenderingSystem() {
  if (lockedDecrement(&g_lRenderingSystems) == 0) runCleanups();
}

STDMETHODIMP RenderingSystem::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  // The pointer handed out must be that of the IRenderingSystem base, whose address in the object
  // can differ from that of RenderingUnknown.
  if (IsEqualIID(riid, IID_IRenderingSystem)) return answerInterface(renderingSystemPart(), ppv);
  return RenderingUnknown::QueryInterface(riid, ppv);
}

// Overriding this here sends calls through either base to the same reference count.
STDMETHODIMP_(ULONG) RenderingSystem::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) RenderingSystem::Release() { return RenderingUnknown::Release(); }

static HRESULT createModuleContainer(LPFNGETCLASSOBJECT pfnGetClassObject, IFunctionContainer** ppContainer) {
  IClassFactory* pFactory = NULL;
  HRESULT hr = pfnGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, (void**)&pFactory);
  if (FAILED(hr)) return hr;
  if (pFactory == NULL) return E_FAIL;
  hr = pFactory->CreateInstance(NULL, IID_IFunctionContainer, (void**)ppContainer);
  // The factory is needed just for this one creation and is released whether or not it worked.
  pFactory->Release();
  // A success code with a null container becomes a failure, so the caller can use the pointer
  // without testing it.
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
  // The container reaches the caller only after init succeeds. On failure it is released here and
  // *ppContainer stays NULL.
  hr = pContainer->init(pSystem);
  if (FAILED(hr)) {
    pContainer->Release();
    return hr;
  }
  *ppContainer = pContainer;
  return S_OK;
}

STDMETHODIMP_(RenderingMode) RenderingSystem::getMode() { return m_eMode; }

// RenderingFunction::attach tolerates E_NOTIMPL from this getter and from getDriverHelper, but not
// from the three that follow.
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
