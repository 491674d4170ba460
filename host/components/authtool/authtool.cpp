// The component's class object and its authenticator objects.
#include "host/components/authtool/authtool.h"

#include "host/components/authtool/script.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

namespace {

std::atomic<LONG> g_locks{0};

// "a\0b\0\0" as "a;b", for the log.
std::string joined(LPCSTR list) {
  std::string text;
  if (!list) return text;
  for (LPCSTR item = list; *item; item += std::strlen(item) + 1) {
    if (!text.empty()) text.push_back(';');
    text.append(item);
  }
  return text;
}

class Authenticator final : public IExternalAuthenticator {
 public:
  Authenticator() {
    kalzauth::objectMade();
    kalzauth::log("Create");
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IExternalAuthenticator)) {
      *ppv = static_cast<IExternalAuthenticator*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_refs); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = --m_refs;
    if (left == 0) {
      kalzauth::log("Destroy");
      kalzauth::objectGone();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  STDMETHODIMP SetLanguage(int langId) override {
    kalzauth::log("SetLanguage " + std::to_string(langId));
    return S_OK;
  }
  STDMETHODIMP Reserved() override { return E_NOTIMPL; }
  STDMETHODIMP SetFieldRule(LPCSTR pszField, LPCSTR pmszRule) override {
    if (!pszField) return E_INVALIDARG;
    kalzauth::log("SetFieldRule " + std::string(pszField) + " " + joined(pmszRule));
    return kalzauth::ruleResult(pszField);
  }
  STDMETHODIMP ShowDialog(HWND, LPCSTR pszField, LPSTR pBuffer, DWORD cbBuffer) override {
    kalzauth::log("ShowDialog " + std::string(pszField ? pszField : "") + " " + std::to_string(cbBuffer));
    std::string reply;
    HRESULT hr = kalzauth::dialogAnswer(reply);
    if (hr != S_OK) return hr;
    if (!pBuffer || reply.size() > cbBuffer) return E_OUTOFMEMORY;
    std::memcpy(pBuffer, reply.data(), reply.size());
    return S_OK;
  }

 private:
  std::atomic<LONG> m_refs{1};
};

// One class object for the process; its references do not keep the module.
class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    if (HRESULT hr = kalzauth::createResult(); FAILED(hr)) return hr;
    auto* object = new (std::nothrow) Authenticator();
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL fLock) override {
    if (fLock) {
      ++g_locks;
    } else {
      --g_locks;
    }
    return S_OK;
  }
};

Factory g_factory;

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!IsEqualCLSID(rclsid, CLSID_ExternalAuthenticator)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow(void) { return g_locks == 0 && kalzauth::liveObjects() == 0 ? S_OK : S_FALSE; }
