#include "host/coreui/plugin.h"

#include <sim/text.h>

#include <cstdio>

namespace host::coreui {
namespace {

std::optional<DWORD> infoDword(IPrintOemUI2* object, DWORD mode) {
  DWORD value = 0;
  DWORD needed = 0;
  if (FAILED(object->GetInfo(mode, &value, sizeof value, &needed)) || needed != sizeof value) return std::nullopt;
  return value;
}

}  // namespace

std::string describeFailure(std::string_view step, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return std::string(step) + ": HRESULT " + code;
}

HMODULE createPluginObject(std::u16string_view modulePath, REFCLSID clsid, std::string_view clsidName,
                           IUnknown** ppUnknown, std::string& error) {
  *ppUnknown = nullptr;
  const std::u16string path(modulePath);
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    error = "LoadLibraryW " + sim::toUtf8(path) + ": error " + std::to_string(GetLastError());
    return nullptr;
  }
  auto fail = [&](std::string text) -> HMODULE {
    error = std::move(text);
    FreeLibrary(module);
    return nullptr;
  };
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  if (!getClassObject) return fail(sim::toUtf8(path) + " exports no DllGetClassObject");
  IClassFactory* rawFactory = nullptr;
  HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&rawFactory));
  ComPtr<IClassFactory> factory(rawFactory);
  if (FAILED(hr) || !factory) {
    factory.reset();  // before its module goes
    return fail(describeFailure("DllGetClassObject(" + std::string(clsidName) + ")", hr));
  }
  IUnknown* rawUnknown = nullptr;
  hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&rawUnknown));
  if (FAILED(hr) || !rawUnknown) {
    if (rawUnknown) rawUnknown->Release();
    factory.reset();
    return fail(describeFailure("IClassFactory::CreateInstance", hr));
  }
  *ppUnknown = rawUnknown;
  return module;
}

std::unique_ptr<UiPlugin> UiPlugin::load(std::u16string_view modulePath, IUnknown* core, std::string& error) {
  auto plugin = std::make_unique<UiPlugin>(Key{});
  IUnknown* rawUnknown = nullptr;
  plugin->m_module = createPluginObject(modulePath, CLSID_OEMUI, "CLSID_OEMUI", &rawUnknown, error);
  if (!plugin->m_module) return nullptr;
  ComPtr<IUnknown> unknown(rawUnknown);
  HRESULT hr = unknown->QueryInterface(IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin->m_object));
  if (FAILED(hr) || !plugin->m_object) {
    plugin->m_object = nullptr;
    error = describeFailure("QueryInterface(IID_IPrintOemUI2)", hr);
    return nullptr;
  }
  plugin->m_info = {infoDword(plugin->m_object, OEMGI_GETSIGNATURE),
                    infoDword(plugin->m_object, OEMGI_GETINTERFACEVERSION),
                    infoDword(plugin->m_object, OEMGI_GETVERSION)};
  hr = plugin->m_object->PublishDriverInterface(core);
  if (FAILED(hr)) {
    error = describeFailure("PublishDriverInterface", hr);
    return nullptr;
  }
  return plugin;
}

UiPlugin::~UiPlugin() {
  if (m_object) m_object->Release();
  if (!m_module) return;
  // Asked as the COM runtime asks before unloading; the core's own reference goes either way.
  if (auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(m_module, "DllCanUnloadNow"))) canUnload();
  FreeLibrary(m_module);
}

}  // namespace host::coreui
