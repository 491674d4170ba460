#include "host/render/renderplugin.h"

#include <winspool.h>

#include <sim/text.h>

#include "host/coreui/plugin.h"

namespace host::render {
namespace {

using DllInitializeFn = ULONG(APIENTRY*)(ULONG);
constexpr ULONG kEngineAttach = 1;
constexpr ULONG kEngineDetach = 0;

std::u16string baseName(std::u16string_view path) {
  const size_t at = path.find_last_of(u"\\/");
  return std::u16string(at == std::u16string_view::npos ? path : path.substr(at + 1));
}

DllInitializeFn engineEntry(HMODULE module) {
  return reinterpret_cast<DllInitializeFn>(GetProcAddress(module, "DllInitialize"));
}

}  // namespace

using coreui::ComPtr;

Generation driverGeneration(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (!needed || !GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed)) return Generation::User;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  bool kernel = false;
  bool user = false;
  for (const char16_t* file = info->pDependentFiles; file && *file; file += std::char_traits<char16_t>::length(file) + 1) {
    const std::u16string name = baseName(file);
    kernel = kernel || sim::equalsNoCase(name, kKernelRenderPluginFile);
    user = user || sim::equalsNoCase(name, kRenderPluginFile);
  }
  return kernel && !user ? Generation::Kernel : Generation::User;
}

std::unique_ptr<RenderPlugin> RenderPlugin::load(std::u16string_view modulePath, IUnknown* core,
                                                 std::string& error, Generation generation) {
  auto plugin = std::make_unique<RenderPlugin>(Key{});
  if (generation == Generation::Kernel) {
    const std::u16string path(modulePath);
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) {
      error = "LoadLibraryW " + sim::toUtf8(path) + ": error " + std::to_string(GetLastError());
      return nullptr;
    }
    DllInitializeFn initialize = engineEntry(module);
    if (!initialize || initialize(kEngineAttach) == 0) {
      error = sim::toUtf8(path) + (initialize ? ": DllInitialize(1) answered 0" : " exports no DllInitialize");
      FreeLibrary(module);
      return nullptr;
    }
    plugin->m_engineModule = module;
  }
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
  if (m_module) {
    if (auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(m_module, "DllCanUnloadNow"))) canUnload();
    FreeLibrary(m_module);
  }
  if (m_engineModule) {
    engineEntry(m_engineModule)(kEngineDetach);
    FreeLibrary(m_engineModule);
  }
}

}  // namespace host::render
