// The class object of CLSID_OEMRENDER: it creates the rendering plug-in's
// PluginRenderingSystem. Both live on the process heap, not the core's.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <unknwn.h>

#include "renderer/renderingunknown.h"

// Blocks of the process heap for the objects that the host creates.
void* allocProcessObject(size_t cbSize);
void freeProcessObject(void* pv);

class PluginClassFactory : public IClassFactory, public RenderingUnknown {
 public:
  static void* operator new(size_t cbSize) noexcept { return allocProcessObject(cbSize); }
  static void operator delete(void* pv) noexcept { freeProcessObject(pv); }

  PluginClassFactory() = default;
  ~PluginClassFactory() override = default;

  // IID_IClassFactory: the factory; else RenderingUnknown's answer on its part.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // A new PluginRenderingSystem asked for riid; no aggregation.
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  // One more or fewer module object; always S_OK.
  STDMETHOD(LockServer)(BOOL fLock) override;
};
