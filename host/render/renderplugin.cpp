#include "host/render/renderplugin.h"

#include <sim/text.h>

#include "host/coreui/plugin.h"

namespace host::render {

using coreui::ComPtr;

std::unique_ptr<RenderPlugin> RenderPlugin::load(std::u16string_view modulePath, IUnknown* core,
                                                 std::string& error) {
  auto plugin = std::make_unique<RenderPlugin>(Key{});
  IUnknown* rawUnknown = nullptr;
  plugin->m_module = coreui::createPluginObject(modulePath, CLSID_OEMRENDER, "CLSID_OEMRENDER", &rawUnknown, error);
  if (!plugin->m_module) return nullptr;
  ComPtr<IUnknown> unknown(rawUnknown);
  HRESULT hr = S_OK;
  // The newer interface first: the plug-in's Command acts only once it was asked for.
  if (SUCCEEDED(unknown->QueryInterface(IID_IPrintOemPS2, reinterpret_cast<void**>(&plugin->m_ps2))) &&
      plugin->m_ps2) {
    plugin->m_ps = plugin->m_ps2;
  } else {
    plugin->m_ps2 = nullptr;
    hr = unknown->QueryInterface(IID_IPrintOemPS, reinterpret_cast<void**>(&plugin->m_ps));
    if (FAILED(hr) || !plugin->m_ps) {
      plugin->m_ps = nullptr;
      error = coreui::describeFailure("QueryInterface(IID_IPrintOemPS2)", hr);
      return nullptr;
    }
  }
  for (DWORD mode : {OEMGI_GETSIGNATURE, OEMGI_GETINTERFACEVERSION, OEMGI_GETVERSION}) {
    DWORD value = 0;
    DWORD needed = 0;
    if (SUCCEEDED(plugin->m_ps->GetInfo(mode, &value, sizeof value, &needed)) && mode == OEMGI_GETSIGNATURE) {
      plugin->m_signature = value;
    }
  }
  hr = plugin->m_ps->PublishDriverInterface(core);
  if (FAILED(hr)) {
    error = coreui::describeFailure("PublishDriverInterface", hr);
    return nullptr;
  }
  DRVENABLEDATA ded{};
  plugin->m_enableResult = plugin->m_ps->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof ded, &ded);
  plugin->m_driverEnabled = true;
  // A plug-in that hooks nothing (or refuses) leaves the core's own functions in place.
  if (SUCCEEDED(plugin->m_enableResult) && ded.pdrvfn) {
    plugin->m_hooks.assign(ded.pdrvfn, ded.pdrvfn + ded.c);
  }
  return plugin;
}

PFN RenderPlugin::hook(ULONG index) const {
  for (const DRVFN& fn : m_hooks) {
    if (fn.iFunc == index && fn.pfn) return fn.pfn;
  }
  return nullptr;
}

RenderPlugin::~RenderPlugin() {
  if (m_ps) {
    if (m_driverEnabled) m_ps->DisableDriver();
    m_ps->Release();
  }
  if (!m_module) return;
  if (auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(m_module, "DllCanUnloadNow"))) canUnload();
  FreeLibrary(m_module);
}

}  // namespace host::render
