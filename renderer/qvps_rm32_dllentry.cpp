// Entry of the rendering modules: the core context lives from attach to
// detach; the plug-in builds also export their class object, by name and by
// ordinal.
#include <windows.h>
#include <objbase.h>
#include <restable.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "renderer/renderingunknown.h"

#ifdef KALP_RENDER_PLUGIN
#include <prcomoemps.h>

#include "renderer/plugin/pluginclassfactory.h"
#endif

KALP_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved);

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
#ifdef KALP_RENDER_KERNEL
  // The kernel-mode build's state lives from DllInitialize to DllInitialize.
  (void)hInstance, (void)dwReason;
  return TRUE;
#else
  return coreDllMain(hInstance, dwReason);
#endif
}

#ifdef KALP_RENDER_PLUGIN

static const CHAR kDbgSource[] = "qvps_rm32_dllentry";
static const CHAR kMsgUnsupportedClass[] = "unsupported class id.\n";
static const CHAR kMsgNoFactory[] = "cannot create the PluginClassFactory.\n";

KALP_EXPORT const ORDINAL_ENTRY KalpOrdinalTable[] = {
    {1, "DllCanUnloadNow"},
    {2, "DllGetClassObject"},
#ifdef KALP_RENDER_KERNEL
    {3, "DllInitialize"},
#endif
    {0, NULL},
};

static HRESULT getClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!IsEqualCLSID(rclsid, CLSID_OEMRENDER)) {
    DBGLOG(DBG_ERROR, kMsgUnsupportedClass);
    if (ppv != NULL) *ppv = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  PluginClassFactory* pFactory = new PluginClassFactory();
  if (pFactory == NULL) {
    DBGLOG(DBG_ERROR, kMsgNoFactory);
    return E_OUTOFMEMORY;
  }
  HRESULT hr = pFactory->QueryInterface(riid, ppv);
  pFactory->Release();
  return hr;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return getClassObject(rclsid, riid, ppv); }

STDAPI DllCanUnloadNow(void) { return moduleObjectCount() == 0 ? S_OK : S_FALSE; }

#endif
