// Module entry, class factory and the plug-in object's methods in slot order.
// Each method maps its inner function's TRUE / FALSE to S_OK / E_FAIL.
#include "ui/oumplugi.h"

#include <objbase.h>
#include <restable.h>

#include "common/coremain.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "ui/commonuiprop.h"
#include "ui/coreuihelperproxy.h"
#include "ui/jobattributes.h"
#include "ui/plugindevmode.h"
#include "ui/pageactivation.h"
#include "ui/printerevents.h"
#include "ui/propertysheets.h"
#include "ui/uicntrl.h"

KALP_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

// Locks taken through IClassFactory::LockServer; live objects do not count.
static LONG g_lServerLocks = 0;

static HRESULT toResult(BOOL bDone) { return bDone ? S_OK : E_FAIL; }

// The driver cannot work: an inconsistency the user reports to the service centre.
#define IDS_INTERNAL_INCONSISTENCY 23130

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_DETACH) releasePageActivationContext();
  return coreDllMain(hInstance, dwReason);
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv != NULL) *ppv = NULL;
  if (!IsEqualCLSID(rclsid, CLSID_OEMUI)) return CLASS_E_CLASSNOTAVAILABLE;
  ClassFactory* pFactory = new ClassFactory();
  if (pFactory == NULL) return E_OUTOFMEMORY;
  HRESULT hr = pFactory->QueryInterface(riid, ppv);
  pFactory->Release();
  return hr;
}

STDAPI DllCanUnloadNow(void) { return g_lServerLocks == 0 ? S_OK : S_FALSE; }

void* ClassFactory::operator new(size_t cbSize) { return HeapAlloc(GetProcessHeap(), 0, cbSize); }

void ClassFactory::operator delete(void* pv) { HeapFree(GetProcessHeap(), 0, pv); }

STDMETHODIMP ClassFactory::QueryInterface(REFIID riid, void** ppvObject) {
  if (ppvObject == NULL) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *ppvObject = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = NULL;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return (ULONG)InterlockedIncrement(&m_lRefs); }

STDMETHODIMP_(ULONG) ClassFactory::Release() {
  LONG lRefs = InterlockedDecrement(&m_lRefs);
  if (lRefs == 0) delete this;
  return (ULONG)lRefs;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
  if (ppvObject != NULL) *ppvObject = NULL;
  if (pUnkOuter != NULL) return CLASS_E_NOAGGREGATION;
  UIObject* pObject = new UIObject();
  if (pObject == NULL) return E_OUTOFMEMORY;
  HRESULT hr = pObject->QueryInterface(riid, ppvObject);
  pObject->Release();
  return hr;
}

STDMETHODIMP ClassFactory::LockServer(BOOL fLock) {
  if (fLock) {
    InterlockedIncrement(&g_lServerLocks);
  } else {
    InterlockedDecrement(&g_lServerLocks);
  }
  return S_OK;
}

void* UIObject::operator new(size_t cbSize) {
  void* pv = NULL;
  return memAlloc(GetProcessHeap(), &pv, (DWORD)cbSize) ? pv : NULL;
}

void UIObject::operator delete(void* pv) { memFree(pv); }

UIObject::UIObject() : m_lRefs(1), m_pCore(NULL), m_pProxy(NULL), m_bUI2(0) {}

UIObject::~UIObject() {
  delete m_pProxy;
  if (m_pCore != NULL) m_pCore->Release();
  runCleanups();
}

STDMETHODIMP UIObject::QueryInterface(REFIID riid, void** ppvObject) {
  if (ppvObject == NULL) return E_POINTER;
  if (IsEqualIID(riid, IID_IPrintOemUI2)) {
    m_bUI2 = 1;
  } else if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemUI)) {
    *ppvObject = NULL;
    return E_NOINTERFACE;
  }
  *ppvObject = static_cast<IPrintOemUI2*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) UIObject::AddRef() { return (ULONG)InterlockedIncrement(&m_lRefs); }

STDMETHODIMP_(ULONG) UIObject::Release() {
  LONG lRefs = InterlockedDecrement(&m_lRefs);
  if (lRefs == 0) delete this;
  return (ULONG)lRefs;
}

STDMETHODIMP UIObject::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  return toResult(getPluginInfo(dwMode, pBuffer, cbSize, pcbNeeded));
}

STDMETHODIMP UIObject::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return toResult(handleOemDevMode(dwMode, pOemDMParam));
}

STDMETHODIMP UIObject::PublishDriverInterface(IUnknown* pIUnknown) {
  if (m_pCore != NULL) return S_OK;
  if (pIUnknown == NULL || FAILED(pIUnknown->QueryInterface(IID_IPrintCoreUI2, (void**)&m_pCore))) {
    m_pCore = NULL;
    return E_FAIL;
  }
  return S_OK;
}

STDMETHODIMP UIObject::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  if (!m_bUI2 || m_pCore == NULL) {
    showMessage(NULL, MAKEINTRESOURCEW(IDS_INTERNAL_INCONSISTENCY), MB_ICONEXCLAMATION);
    return E_NOTIMPL;
  }
  return toResult(commonUIProp(dwMode, pOemCUIPParam, m_pCore));
}

STDMETHODIMP UIObject::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  if (!m_bUI2) return E_NOTIMPL;
  if (m_pProxy == NULL && m_pCore != NULL && pPSUIInfo != NULL && pPSUIInfo->lParamInit != 0) {
    POEMUIPSPARAM pParam = reinterpret_cast<POEMUIPSPARAM>(pPSUIInfo->lParamInit);
    m_pProxy = CoreUIHelperProxy::create(pParam->hPrinter, m_pCore);
  }
  return toResult(documentPropertySheets(pPSUIInfo, lParam, m_pProxy));
}

STDMETHODIMP UIObject::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  if (!m_bUI2) return E_NOTIMPL;
  return toResult(devicePropertySheets(pPSUIInfo, lParam, m_pCore));
}

STDMETHODIMP UIObject::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) { return E_NOTIMPL; }

STDMETHODIMP UIObject::DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD wCapability, PVOID, PDEVMODEW, PVOID, DWORD,
                                          DWORD* dwResult) {
  if (wCapability == DC_MEDIAREADY && dwResult != NULL) *dwResult = 0;
  return S_OK;
}

STDMETHODIMP UIObject::UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) {
  return toResult(upgradePrinter(dwLevel, pDriverUpgradeInfo));
}

STDMETHODIMP UIObject::PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) {
  return toResult(printerEvent(pPrinterName, iDriverEvent, dwFlags, lParam));
}

// The driver's name is no printer's name: a driver-level initialization leaves
// every printer alone.
STDMETHODIMP UIObject::DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) { return S_OK; }

STDMETHODIMP UIObject::QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG, VOID*, ULONG*, FLONG*) {
  return E_NOTIMPL;
}

STDMETHODIMP UIObject::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) { return E_NOTIMPL; }

STDMETHODIMP UIObject::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) { return E_NOTIMPL; }

STDMETHODIMP UIObject::QueryJobAttributes(HANDLE, PDEVMODEW pDevmode, DWORD, LPBYTE lpAttributeInfo) {
  return toResult(queryJobAttributes(pDevmode, lpAttributeInfo));
}

STDMETHODIMP UIObject::HideStandardUI(DWORD dwMode) { return dwMode == OEMCUIP_DOCPROP ? S_OK : E_NOTIMPL; }

// Document events are not built yet beyond the print-speed priority answer.
STDMETHODIMP UIObject::DocumentEvent(HANDLE hPrinter, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT piResult) {
  if (arePsFeaturesDisabled(hPrinter) && piResult != NULL) *piResult = 0;
  return E_NOTIMPL;
}
