// The spooler-side job processor: the job block behind the handle the
// spooler holds, and the rendering system that strips the property lines
// from the spooled stream and replays them on the job's functions.
#pragma once

#include <stddef.h>
#include <windows.h>
#include <restable.h>

#include "renderer/functioncontainer.h"
#include "renderer/renderingsystem.h"

class JobInfo;
class UmpdRenderingSystem;

#define SPOOLER_JOB_SIGNATURE 0x46424644
#define SPOOLER_DEVMODE_BYTES 8192
// A property line split across writes is held up to this many bytes.
#define PROPERTY_REASSEMBLY_BYTES 0x10000
#define STARTDOC_NAME_CHARS 260

// The handle DrvSplStartDoc returns; core heap, not zero-filled.
struct SpoolerJobBlock {
  DWORD dwSignature;
  HANDLE hPrinter;
  DWORD dwJobId;
  UmpdRenderingSystem* pRenderingSystem;
  IFunctionContainer* pContainer;  // NULL until the first accepted "__PublicDM__"
  SystemFunction pair;
  JobInfo* pJobInfo;  // the only part of the job's document state used here
  BYTE abDevMode[SPOOLER_DEVMODE_BYTES];
};
static_assert(offsetof(SpoolerJobBlock, hPrinter) == 8 && offsetof(SpoolerJobBlock, dwJobId) == 16 &&
                  offsetof(SpoolerJobBlock, pRenderingSystem) == 24 && offsetof(SpoolerJobBlock, pContainer) == 32 &&
                  offsetof(SpoolerJobBlock, pair) == 40 && offsetof(SpoolerJobBlock, pJobInfo) == 56 &&
                  offsetof(SpoolerJobBlock, abDevMode) == 64 && sizeof(SpoolerJobBlock) == 64 + SPOOLER_DEVMODE_BYTES,
              "SpoolerJobBlock layout");

// Mode 3. Every entry point stores its block here before it acts.
class UmpdRenderingSystem final : public RenderingSystem {
 public:
  UmpdRenderingSystem();
  ~UmpdRenderingSystem() override;

  void setJobBlock(SpoolerJobBlock* pBlock) { m_pBlock = pBlock; }

  STDMETHOD(getPrinterHandle)(HANDLE* phPrinter) override;
  STDMETHOD(getDevMode)(PDEVMODEW* ppDevMode) override;
  STDMETHOD(getJobInfo)(JobInfo** ppJobInfo) override;
  STDMETHOD(writeProperty)(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData, const void* pData) override;
  STDMETHOD(write)(const void* pData, DWORD cbData) override;
  STDMETHOD(reserved)() override;
  STDMETHOD(writeDirect)(const void* pData, DWORD cbData) override;
  STDMETHOD(writeSpool)(const void* pData, DWORD cbData) override;

  // Property lines consumed, everything else to the port; *pcbWritten is
  // cbData on success (held bytes of a split line count as written).
  HRESULT writePrinter(const void* pData, DWORD cbData, DWORD* pcbWritten);
  // Bytes held for a line that never ended go out as data.
  HRESULT flushPending();
  BOOL streamBegun() const { return m_bStreamBegun != 0; }

 private:
  HRESULT writeAll(const BYTE* pb, DWORD cb);
  HRESULT writeSegments(const BYTE* pb, DWORD cb);
  HRESULT continuePending(const BYTE* pb, DWORD cb, DWORD* pdwAt);
  HRESULT takeLine(const BYTE* pb, DWORD cb, DWORD* pdwAt);
  HRESULT holdBytes(const BYTE* pb, DWORD cb);
  // A line through its LF: obeyed when it parses whole, else passed on as data.
  HRESULT consumeLine(const BYTE* pLine, DWORD cbLine);
  HRESULT handleProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData, const BYTE* pbData);
  HRESULT onPublicDevmode(const BYTE* pbData, DWORD cbData);
  HRESULT onJobInfo(const BYTE* pbData, DWORD cbData);
  HRESULT onStartDoc(const BYTE* pbData, DWORD cbData);
  HRESULT onBeginStream();
  PropertyHandler* propertyHandler() const;

  SpoolerJobBlock* m_pBlock;
  BYTE* m_pbPending;
  DWORD m_cbPending;
  BYTE m_bStreamBegun;
};

// The four entry points, in their export ordinals' order.
KALP_EXPORT BOOL WINAPI DrvSplClose(HANDLE hJob);
KALP_EXPORT BOOL WINAPI DrvSplEndDoc(HANDLE hJob);
KALP_EXPORT HANDLE WINAPI DrvSplStartDoc(HANDLE hPrinter, DWORD dwJobId);
KALP_EXPORT BOOL WINAPI DrvSplWritePrinter(HANDLE hJob, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
