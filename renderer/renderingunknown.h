// The base of every COM-style object of the rendering modules with the module
// object count that keeps a module loaded.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <unknwn.h>

// Interlocked; a build without interlocked operations guards them instead.
LONG lockedIncrement(LONG volatile* plCount);
LONG lockedDecrement(LONG volatile* plCount);

// Live objects plus outstanding LockServer locks; 0 lets the module unload.
LONG moduleObjectCount(void);
void lockModule(void);
void unlockModule(void);

// Hands out one part of an object: *ppv = pPart with a reference added.
HRESULT answerInterface(IUnknown* pPart, void** ppv);

// Reference count from 1; each object counts once in the module object count
// from construction to destruction. Released to 0 it deletes itself through
// its virtual destructor, so the class's own operator delete frees it.
class RenderingUnknown : public IUnknown {
 public:
  RenderingUnknown();
  virtual ~RenderingUnknown();
  RenderingUnknown(const RenderingUnknown&) = delete;
  RenderingUnknown& operator=(const RenderingUnknown&) = delete;

  // IID_IUnknown: this part; anything else E_NOINTERFACE with *ppv NULL.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

 private:
  LONG volatile m_lRefCount;
};
