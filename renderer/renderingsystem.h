// The private interface through which the rendering functions reach their job
// in every module, and RenderingSystem, the base of each module's rendering
// system.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <prcomoemps.h>
#include <unknwn.h>

#include "renderer/renderingunknown.h"

class JobInfo;
struct IFunctionContainer;

inline constexpr IID IID_IRenderingSystem = {
    0x91B71B91, 0xF738, 0x4559, {0xA5, 0x85, 0xE2, 0xC3, 0xEE, 0x02, 0x8C, 0xB7}};

typedef enum _RenderingMode {
  RENDERING_MODE_NONE = 0,
  RENDERING_MODE_KERNEL = 1,   // kernel-mode build: the job travels as property lines
  RENDERING_MODE_USER = 2,     // the rendering plug-in
  RENDERING_MODE_SPOOLER = 3,  // the spooler-side job processor
} RenderingMode;
static_assert(sizeof(RenderingMode) == 4, "RenderingMode is 32 bits");

// The only property type written: raw bytes.
#define PROPERTY_TYPE_BINARY 1

// Slots 3..13. Every getter answers E_INVALIDARG for a NULL out pointer first.
struct IRenderingSystem : public IUnknown {
  STDMETHOD_(RenderingMode, getMode)() PURE;
  STDMETHOD(getDevObj)(PDEVOBJ* ppDevObj) PURE;
  // With a reference added.
  STDMETHOD(getDriverHelper)(IPrintCorePS2** ppHelper) PURE;
  STDMETHOD(getPrinterHandle)(HANDLE* phPrinter) PURE;
  // The public DEVMODE with the private parts behind it.
  STDMETHOD(getDevMode)(PDEVMODEW* ppDevMode) PURE;
  STDMETHOD(getJobInfo)(JobInfo** ppJobInfo) PURE;
  // One property line into the spooled stream.
  STDMETHOD(writeProperty)(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData, const void* pData) PURE;
  // Into the job's output at the current point.
  STDMETHOD(write)(const void* pData, DWORD cbData) PURE;
  STDMETHOD(reserved)() PURE;
  // Straight to the spooler or port, past the driver's output stream.
  STDMETHOD(writeDirect)(const void* pData, DWORD cbData) PURE;
  // Into the driver's output stream at the current point.
  STDMETHOD(writeSpool)(const void* pData, DWORD cbData) PURE;
};

// The base of each module's rendering system: mode 0 until the concrete class
// sets its own, getters that answer E_NOTIMPL. The module's clean-ups run
// when its last rendering system goes, not with every one, so one job cannot
// unload a library under another.
class RenderingSystem : public RenderingUnknown, public IRenderingSystem {
 public:
  RenderingSystem();
  ~RenderingSystem() override;

  // IID_IRenderingSystem: that part; else RenderingUnknown's answer.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // The container of another rendering module, initialized with pSystem.
  virtual HRESULT loadFunctionModule(HMODULE hModule, IFunctionContainer** ppContainer, IRenderingSystem* pSystem);

  STDMETHOD_(RenderingMode, getMode)() override;
  STDMETHOD(getDevObj)(PDEVOBJ* ppDevObj) override;
  STDMETHOD(getDriverHelper)(IPrintCorePS2** ppHelper) override;
  STDMETHOD(getPrinterHandle)(HANDLE* phPrinter) override;
  STDMETHOD(getDevMode)(PDEVMODEW* ppDevMode) override;
  STDMETHOD(getJobInfo)(JobInfo** ppJobInfo) override;

  IRenderingSystem* renderingSystemPart() { return this; }

 protected:
  void setMode(RenderingMode eMode) { m_eMode = eMode; }

 private:
  RenderingMode m_eMode;
};

// Rendering systems alive in this module.
LONG renderingSystemCount(void);
