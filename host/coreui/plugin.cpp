#include "host/coreui/plugin.h"

#include <sim/text.h>

#include <cstdio>

namespace host::coreui {
namespace {

// Releases a COM reference at the end of a scope.
struct ComRelease {
  void operator()(IUnknown* object) const {
    if (object) object->Release();
  }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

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

std::unique_ptr<UiPlugin> UiPlugin::load(std::u16string_view modulePath, IUnknown* core, std::string& error) {
  auto plugin = std::make_unique<UiPlugin>(Key{});
  const std::u16string path(modulePath);
  plugin->m_module = LoadLibraryW(path.c_str());
  if (!plugin->m_module) {
    error = "LoadLibraryW " + sim::toUtf8(path) + ": error " + std::to_string(GetLastError());
    return nullptr;
  }
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(plugin->m_module, "DllGetClassObject"));
  if (!getClassObject) {
    error = sim::toUtf8(path) + " exports no DllGetClassObject";
    return nullptr;
  }
  IClassFactory* rawFactory = nullptr;
  HRESULT hr = getClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&rawFactory));
  ComPtr<IClassFactory> factory(rawFactory);
  if (FAILED(hr) || !factory) {
    error = describeFailure("DllGetClassObject(CLSID_OEMUI)", hr);
    return nullptr;
  }
  IUnknown* rawUnknown = nullptr;
  hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&rawUnknown));
  ComPtr<IUnknown> unknown(rawUnknown);
  if (FAILED(hr) || !unknown) {
    error = describeFailure("IClassFactory::CreateInstance", hr);
    return nullptr;
  }
  hr = unknown->QueryInterface(IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin->m_object));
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
