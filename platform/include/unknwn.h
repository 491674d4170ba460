// IUnknown and IClassFactory: abstract classes whose virtual tables have the
// COM slot order. No virtual destructor, which would add slots.
#pragma once

#include <win/error.h>
#include <win/types.h>

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define PURE = 0
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE

extern "C" {
extern const IID IID_IUnknown;       // {00000000-0000-0000-C000-000000000046}
extern const IID IID_IClassFactory;  // {00000001-0000-0000-C000-000000000046}
}

struct IUnknown {
  // S_OK with an added reference in *ppvObject, or E_NOINTERFACE with *ppvObject NULL.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
  // The new reference count, for diagnostics only.
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : public IUnknown {
  // pUnkOuter non-NULL: CLASS_E_NOAGGREGATION for classes that cannot be aggregated.
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) PURE;
  // TRUE/FALSE: one more/fewer lock that keeps the server loaded.
  STDMETHOD(LockServer)(BOOL fLock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;
