// In-process activation: HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 names
// the module; its DllGetClassObject gives the class object.
#include <objbase.h>
#include <windows.h>

#include "ole32/apartment.h"

#include "internal/text.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// Servers stay loaded for the life of the process: one loader reference each.
struct LoadedServers {
  std::mutex lock;
  std::vector<std::u16string> paths;  // upper-cased
};

LoadedServers& loadedServers() {
  static LoadedServers servers;
  return servers;
}

// The module's path as registered, or empty when the class has none.
std::u16string serverPath(REFCLSID rclsid) {
  WCHAR guid[40];
  if (!StringFromGUID2(rclsid, guid, 40)) return {};
  std::u16string keyPath = u"CLSID\\" + std::u16string(guid) + u"\\InprocServer32";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  DWORD type = REG_NONE;
  DWORD size = 0;
  std::u16string path;
  if (RegQueryValueExW(key, u"", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(WCHAR)) {
    std::vector<WCHAR> data(size / sizeof(WCHAR) + 1, 0);
    if (RegQueryValueExW(key, u"", nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) == ERROR_SUCCESS) {
      path = data.data();
    }
  }
  RegCloseKey(key);
  return path;
}

// Loads the server; a server loaded before gives back the extra reference.
HMODULE loadServer(const std::u16string& path) {
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return nullptr;
  auto& servers = loadedServers();
  std::lock_guard<std::mutex> guard(servers.lock);
  std::u16string key = sim::upperCased(path);
  for (const auto& loaded : servers.paths) {
    if (loaded == key) {
      FreeLibrary(module);
      return module;
    }
  }
  servers.paths.push_back(std::move(key));
  return module;
}

HRESULT getClassObject(REFCLSID rclsid, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (platform::com::threadApartment().kind == platform::com::ApartmentKind::None) return CO_E_NOTINITIALIZED;
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::u16string path = serverPath(rclsid);
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  HMODULE module = loadServer(path);
  if (!module) return CO_E_DLLNOTFOUND;
  auto entry = reinterpret_cast<LPFNGETCLASSOBJECT>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  if (!entry) return CO_E_ERRORINDLL;
  HRESULT hr = entry(rclsid, riid, ppv);
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

}  // namespace

extern "C" HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid,
                                           LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  try {
    return getClassObject(rclsid, dwClsContext, riid, ppv);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

extern "C" HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                           LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
  if (FAILED(hr)) return hr;
  if (!factory) return E_NOINTERFACE;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}
