// The PluginRenderingSystem that the class factory creates: the rendering
// plug-in's side of the core driver.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <prcomoemps.h>

#include "renderer/functioncontainer.h"
#include "renderer/plugin/oempdev.h"
#include "renderer/plugin/pluginclassfactory.h"
#include "renderer/renderingsystem.h"
#include "renderer/renderingunknown.h"

class CorePSHelperProxy;

// The answer buffer of one option asked through the driver helper.
#define PLUGIN_OPTION_ANSWER_BYTES 256

// The rendering plug-in's object: the driver's calls per PDEV and per
// document, the output held back until the first page (deferred path) or
// passed straight to the spooler (pass-through path), and IRenderingSystem
// for the job's functions.
class PluginRenderingSystem : public RenderingSystem, public IPrintOemPS2 {
 public:
  static void* operator new(size_t cbSize) noexcept { return allocProcessObject(cbSize); }
  static void operator delete(void* pv) noexcept { freeProcessObject(pv); }

  PluginRenderingSystem();
  ~PluginRenderingSystem() override;

  // IID_IPrintOemPS and IID_IPrintOemPS2 (recorded): the plug-in part; else RenderingSystem's answer.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(getDevObj)(PDEVOBJ* ppDevObj) override;
  STDMETHOD(getDriverHelper)(IPrintCorePS2** ppHelper) override;
  STDMETHOD(getPrinterHandle)(HANDLE* phPrinter) override;
  STDMETHOD(getDevMode)(PDEVMODEW* ppDevMode) override;
  STDMETHOD(getJobInfo)(JobInfo** ppJobInfo) override;
  STDMETHOD(writeProperty)(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData, const void* pData) override;
  STDMETHOD(write)(const void* pData, DWORD cbData) override;
  STDMETHOD(reserved)() override;
  // A short or failed spooler write: E_FAIL.
  STDMETHOD(writeDirect)(const void* pData, DWORD cbData) override;
  STDMETHOD(writeSpool)(const void* pData, DWORD cbData) override;

  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  STDMETHOD(EnableDriver)(DWORD dwDriverVersion, DWORD cbSize, PDRVENABLEDATA pded) override;
  STDMETHOD(DisableDriver)() override;
  STDMETHOD(EnablePDEV)(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns, HSURF* phsurfPatterns,
                        ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                        PDEVOEM* pDevOem) override;
  STDMETHOD(DisablePDEV)(PDEVOBJ pdevobj) override;
  // Moves the document and the job's functions; the old PDEV keeps none of them.
  STDMETHOD(ResetPDEV)(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) override;
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) override;
  STDMETHOD(Command)(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pData, DWORD cbSize, PDWORD pdwResult) override;
  // Held bytes: all or none (E_OUTOFMEMORY). Spooler bytes: a failed or short
  // write fails with the last error, E_FAIL when there is none.
  STDMETHOD(WritePrinter)(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) override;
  // Paper margin: kept for the next PDEV and given to the DEVOBJ's own one at once.
  STDMETHOD(GetPDEVAdjustment)(PDEVOBJ pdevobj, DWORD dwAdjustType, PVOID pBuf, DWORD cbBuffer,
                               BOOL* pbAdjustmentDone) override;

  HRESULT setCurrentDevObj(PDEVOBJ pdevobj);
  // The proxy over the driver's IPrintCorePS2, once; FALSE when the driver has none.
  BOOL attachCoreHelper(PDEVOBJ pdevobj);
  BOOL startDoc(PDEVOBJ pdevobj, LPCWSTR pszDocName, DWORD dwJobId);
  // Once per document: the job's start events, then the held bytes in one write.
  HRESULT flushBufferedJob(PDEVOBJ pdevobj);
  // A document still held is flushed first (not when aborted), then RF_ENDDOC;
  // ended when that succeeds. The flush's result.
  HRESULT endDoc(PDEVOBJ pdevobj, FLONG fl);
  // Feature 0 of "OEMDisablePSFeatures" enabled: output is held until the first page.
  BOOL isDeferredPrinter(HANDLE hPrinter);

  IPrintOemPS2* oemPart() { return this; }
  BOOL askedForOemPS2() const { return m_bAskedForOemPS2; }
  CorePSHelperProxy* coreHelper() const { return m_pProxy; }

 protected:
  // The job-control and property handlers of a new job, initialized.
  virtual HRESULT createSystemPair(SystemFunction* pPair);
  // The spooler's WritePrinter and AbortPrinter: the spooler API in user mode
  // (renderer/user), the graphics engine's services in the kernel-mode build
  // (renderer/kernel).
  virtual BOOL spoolerWrite(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten);
  virtual BOOL spoolerAbort(HANDLE hPrinter);
  // The reason of the last failed spooler call.
  static DWORD lastSpoolerError();

 private:
  void releaseDriverInterface();
  void releaseCoreHelper();
  HRESULT writeBufferedOutput();
  // All cbData bytes to the spooler, else the failure.
  HRESULT writeToSpooler(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten);
  HRESULT holdOutput(OemPdev* pOemPdev, PDEVOBJ pdevobj, const void* pData, DWORD cbData, PDWORD pcbWritten);
  // *pbCancelled: the header is missing and the held job was cancelled.
  HRESULT beginJobStream(BOOL bStopOnFailure, BOOL* pbCancelled);
  BOOL refuseOpenHeldJob();
  BOOL prepareDocument(OemPdev* pOemPdev, BOOL bDeferred);
  // The document's job attributes: all the user-mode build can read
  // (renderer/user), what the engine offers in the kernel-mode build
  // (renderer/kernel).
  void fillJobInfo(PDEVOBJ pdevobj, LPCWSTR pszDocName, DWORD dwJobId, BOOL bDeferred);
  void setupPagesPerSheet(PDEVOBJ pdevobj, JobInfo* pJobInfo);
  void setupOutputBin(PDEVOBJ pdevobj, JobInfo* pJobInfo);
  static WORD leadingDecimal(LPCSTR pszText);
  // The option of one feature through the proxy, when the answer names that feature.
  BOOL selectedOption(PDEVOBJ pdevobj, LPCSTR pszFeature, LPCSTR* ppszOption, LPSTR pszAnswer, DWORD cbAnswer);
  BOOL createJobFunctions(OemPdev* pOemPdev);
  HRESULT fireCommand(OemPdev* pOemPdev, DWORD dwIndex);
  BOOL isRefusedByPreConfig(PDEVOBJ pdevobj);
  OemPdev* currentOemPdev() const;

  CorePSHelperProxy* m_pProxy;
  PDEVOBJ m_pDevObj;
  IUnknown* m_pDriverUnknown;
  BYTE m_bAskedForOemPS2;
  LONG m_lImageLeft;
  LONG m_lImageTop;
  LONG m_lImageRight;
  LONG m_lImageBottom;
};
