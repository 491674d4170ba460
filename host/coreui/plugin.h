// The user-interface plug-in as the core driver loads it in every process:
// LoadLibraryW, DllGetClassObject(CLSID_OEMUI, IID_IClassFactory),
// CreateInstance(NULL, IID_IUnknown), QueryInterface(IID_IPrintOemUI2),
// GetInfo 1/2/3, PublishDriverInterface with the core's helper object; at the
// end Release, DllCanUnloadNow and FreeLibrary.
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host::coreui {

// Releases a COM reference at the end of a scope.
struct ComRelease {
  void operator()(IUnknown* object) const {
    if (object) object->Release();
  }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

struct PluginInfo {
  std::optional<DWORD> signature;         // OEMGI_GETSIGNATURE
  std::optional<DWORD> interfaceVersion;  // OEMGI_GETINTERFACEVERSION
  std::optional<DWORD> version;           // OEMGI_GETVERSION
};

class UiPlugin {
 public:
  // nullptr with the step that failed in `error`. `core` is offered through
  // PublishDriverInterface and must outlive the plug-in object.
  static std::unique_ptr<UiPlugin> load(std::u16string_view modulePath, IUnknown* core, std::string& error);
  ~UiPlugin();
  UiPlugin(const UiPlugin&) = delete;
  UiPlugin& operator=(const UiPlugin&) = delete;

  IPrintOemUI2* operator->() const { return m_object; }
  IPrintOemUI2* object() const { return m_object; }
  HMODULE module() const { return m_module; }
  const PluginInfo& info() const { return m_info; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit UiPlugin(Key) {}

 private:
  HMODULE m_module = nullptr;
  IPrintOemUI2* m_object = nullptr;
  PluginInfo m_info;
};

// "step: HRESULT 0x80004005" for error texts.
std::string describeFailure(std::string_view step, HRESULT hr);

// Loads a plug-in module as the core driver does and creates its object of
// class clsid through the module's class factory. On success *ppUnknown holds
// one reference and the module's handle is answered; else NULL and error says
// which step failed (a module that loaded is freed again).
HMODULE createPluginObject(std::u16string_view modulePath, REFCLSID clsid, std::string_view clsidName,
                           IUnknown** ppUnknown, std::string& error);

}  // namespace host::coreui
