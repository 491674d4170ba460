// UmpdRenderingSystem: the spooler-side rendering system and the stripping
// of property lines from the spooled stream.
#include "renderer/spooler/umpdrenderingsystem.h"

#include <string.h>
#include <winspool.h>

#include "common/debuglog.h"
#include "common/jobinfo.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "renderer/jclhandler.h"

static const CHAR kDbgSource[] = "umpdrenderingsystem";
static const CHAR kMsgHandlePropertyFailed[] = "handleProperty() failed.\n";
static const CHAR kMsgWritePrinterFailed[] = "WritePrinter() failed.\n";

// Feature 0 of "OEMDisablePSFeatures": the deferred path when enabled.
#define PS_FEATURE_DEFERRED_OUTPUT 0

// A failure that left no last error must still read as one.
static HRESULT lastErrorResult(void) {
  DWORD dwError = GetLastError();
  return dwError != ERROR_SUCCESS ? HRESULT_FROM_WIN32(dwError) : E_FAIL;
}

UmpdRenderingSystem::UmpdRenderingSystem() : m_pBlock(NULL), m_pbPending(NULL), m_cbPending(0), m_bStreamBegun(0) {
  setMode(RENDERING_MODE_SPOOLER);
}

UmpdRenderingSystem::~UmpdRenderingSystem() {
  if (m_pbPending != NULL) memFree(m_pbPending);
}

STDMETHODIMP UmpdRenderingSystem::getPrinterHandle(HANDLE* phPrinter) {
  if (phPrinter == NULL) return E_INVALIDARG;
  *phPrinter = m_pBlock != NULL ? m_pBlock->hPrinter : NULL;
  return *phPrinter != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP UmpdRenderingSystem::getDevMode(PDEVMODEW* ppDevMode) {
  if (ppDevMode == NULL) return E_INVALIDARG;
  *ppDevMode = m_pBlock != NULL ? (PDEVMODEW)m_pBlock->abDevMode : NULL;
  return *ppDevMode != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP UmpdRenderingSystem::getJobInfo(JobInfo** ppJobInfo) {
  if (ppJobInfo == NULL) return E_INVALIDARG;
  *ppJobInfo = m_pBlock != NULL ? m_pBlock->pJobInfo : NULL;
  return *ppJobInfo != NULL ? S_OK : E_FAIL;
}

PropertyHandler* UmpdRenderingSystem::propertyHandler() const {
  return m_pBlock != NULL ? m_pBlock->pair.pPropertyHandler : NULL;
}

STDMETHODIMP UmpdRenderingSystem::writeProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData,
                                                const void* pData) {
  PropertyHandler* pHandler = propertyHandler();
  if (pHandler == NULL) return E_FAIL;
  return pHandler->writeProperty(pszOwner, pszName, dwType, cbData, pData);
}

STDMETHODIMP UmpdRenderingSystem::write(const void* pData, DWORD cbData) { return writeDirect(pData, cbData); }

STDMETHODIMP UmpdRenderingSystem::reserved() { return E_NOTIMPL; }

STDMETHODIMP UmpdRenderingSystem::writeSpool(const void* pData, DWORD cbData) { return writeDirect(pData, cbData); }

STDMETHODIMP UmpdRenderingSystem::writeDirect(const void* pData, DWORD cbData) {
  if (pData == NULL) return E_INVALIDARG;
  if (m_pBlock == NULL) return E_FAIL;
  DWORD cbWritten = 0;
  if (!WritePrinter(m_pBlock->hPrinter, (LPVOID)pData, cbData, &cbWritten)) return lastErrorResult();
  return S_OK;
}

// ---------------------------------------------------------------------------
// The stream

// Short writes are continued, so no byte of the data is dropped.
HRESULT UmpdRenderingSystem::writeAll(const BYTE* pb, DWORD cb) {
  while (cb > 0) {
    DWORD cbWritten = 0;
    if (!WritePrinter(m_pBlock->hPrinter, (LPVOID)pb, cb, &cbWritten)) {
      DBGLOG(DBG_ERROR, kMsgWritePrinterFailed);
      return lastErrorResult();
    }
    if (cbWritten == 0 || cbWritten > cb) return E_FAIL;
    pb += cbWritten;
    cb -= cbWritten;
  }
  return S_OK;
}

HRESULT UmpdRenderingSystem::holdBytes(const BYTE* pb, DWORD cb) {
  if (m_pbPending == NULL && !memAlloc(NULL, (void**)&m_pbPending, PROPERTY_REASSEMBLY_BYTES)) return E_OUTOFMEMORY;
  memcpy(m_pbPending + m_cbPending, pb, cb);
  m_cbPending += cb;
  return S_OK;
}

HRESULT UmpdRenderingSystem::flushPending() {
  if (m_cbPending == 0) return S_OK;
  DWORD cb = m_cbPending;
  m_cbPending = 0;
  return writeAll(m_pbPending, cb);
}

HRESULT UmpdRenderingSystem::consumeLine(const BYTE* pLine, DWORD cbLine) {
  CHAR szOwner[PROPERTY_TEXT_BYTES];
  CHAR szName[PROPERTY_TEXT_BYTES];
  DWORD dwType = 0;
  DWORD cbData = 0;
  DWORD cbParsed = 0;
  BYTE* pbData = NULL;
  HRESULT hr = propertyHandler()->parseProperty(pLine, cbLine, szOwner, szName, &dwType, &cbData, &pbData, &cbParsed);
  // A refused line is a PostScript comment: harmless to pass on, and nothing is lost.
  if (FAILED(hr) || cbParsed != cbLine) {
    if (pbData != NULL) memFree(pbData);
    return writeAll(pLine, cbLine);
  }
  hr = handleProperty(szOwner, szName, dwType, cbData, pbData);
  memFree(pbData);
  if (FAILED(hr)) DBGLOG(DBG_ERROR, kMsgHandlePropertyFailed);
  return hr;
}

// A line at the start of the rest: through its LF, held when the LF is yet to come.
HRESULT UmpdRenderingSystem::takeLine(const BYTE* pb, DWORD cb, DWORD* pdwAt) {
  DWORD dwAt = *pdwAt;
  const BYTE* pbLf = (const BYTE*)memchr(pb + dwAt, '\n', cb - dwAt);
  if (pbLf != NULL) {
    DWORD cbLine = (DWORD)(pbLf + 1 - (pb + dwAt));
    *pdwAt = dwAt + cbLine;
    return consumeLine(pb + dwAt, cbLine);
  }
  *pdwAt = cb;
  if (cb - dwAt > PROPERTY_REASSEMBLY_BYTES) return writeAll(pb + dwAt, cb - dwAt);
  return holdBytes(pb + dwAt, cb - dwAt);
}

// The held start of a line meets the next write.
HRESULT UmpdRenderingSystem::continuePending(const BYTE* pb, DWORD cb, DWORD* pdwAt) {
  BYTE abHead[PROPERTY_LINE_PREFIX_BYTES];
  if (m_cbPending < PROPERTY_LINE_PREFIX_BYTES) {
    DWORD cbMore = PROPERTY_LINE_PREFIX_BYTES - m_cbPending < cb ? PROPERTY_LINE_PREFIX_BYTES - m_cbPending : cb;
    memcpy(abHead, m_pbPending, m_cbPending);
    memcpy(abHead + m_cbPending, pb, cbMore);
    // Not a line after all: the held bytes are data, this write starts afresh.
    if (!propertyHandler()->isPropertyLinePrefix(abHead, m_cbPending + cbMore)) return flushPending();
  }
  const BYTE* pbLf = (const BYTE*)memchr(pb, '\n', cb);
  DWORD cbTake = pbLf != NULL ? (DWORD)(pbLf + 1 - pb) : cb;
  *pdwAt = cbTake;
  if ((ULONGLONG)m_cbPending + cbTake > PROPERTY_REASSEMBLY_BYTES) {
    HRESULT hr = flushPending();
    return SUCCEEDED(hr) ? writeAll(pb, cbTake) : hr;
  }
  HRESULT hr = holdBytes(pb, cbTake);
  if (FAILED(hr) || pbLf == NULL) return hr;
  DWORD cbLine = m_cbPending;
  m_cbPending = 0;
  return consumeLine(m_pbPending, cbLine);
}

// Before the stream begins a property line may start the write or follow any LF.
// Every such line starts with the prefix's first byte, which comes far less
// often than a line end, so one search for that byte passes over the data lines;
// a prefix cut short by the end of the buffer counts, to be held for the next write.
static DWORD dataSegment(PropertyHandler* pHandler, const BYTE* pb, DWORD cb) {
  DWORD dwFrom = 1;
  while (dwFrom < cb) {
    const BYTE* pbMark = (const BYTE*)memchr(pb + dwFrom, PROPERTY_LINE_FIRST_BYTE, cb - dwFrom);
    if (pbMark == NULL) return cb;
    DWORD dwAt = (DWORD)(pbMark - pb);
    if (pb[dwAt - 1] == '\n' && pHandler->isPropertyLinePrefix(pb + dwAt, cb - dwAt)) return dwAt;
    dwFrom = dwAt + 1;
  }
  return cb;
}

HRESULT UmpdRenderingSystem::writeSegments(const BYTE* pb, DWORD cb) {
  DWORD dwAt = 0;
  HRESULT hr = m_cbPending != 0 ? continuePending(pb, cb, &dwAt) : S_OK;
  while (SUCCEEDED(hr) && dwAt < cb) {
    if (m_bStreamBegun) return writeAll(pb + dwAt, cb - dwAt);
    if (propertyHandler()->isPropertyLinePrefix(pb + dwAt, cb - dwAt)) {
      hr = takeLine(pb, cb, &dwAt);
      continue;
    }
    DWORD cbSegment = dataSegment(propertyHandler(), pb + dwAt, cb - dwAt);
    hr = writeAll(pb + dwAt, cbSegment);
    dwAt += cbSegment;
  }
  return hr;
}

HRESULT UmpdRenderingSystem::writePrinter(const void* pData, DWORD cbData, DWORD* pcbWritten) {
  if (pData == NULL || pcbWritten == NULL) return E_INVALIDARG;
  *pcbWritten = 0;
  if (m_pBlock == NULL || propertyHandler() == NULL) return E_FAIL;
  // Once the stream has begun no line is obeyed: the data goes on untouched, in the caller's one buffer.
  if (m_bStreamBegun && m_cbPending == 0) {
    if (WritePrinter(m_pBlock->hPrinter, (LPVOID)pData, cbData, pcbWritten)) return S_OK;
    DBGLOG(DBG_ERROR, kMsgWritePrinterFailed);
    return lastErrorResult();
  }
  HRESULT hr = writeSegments((const BYTE*)pData, cbData);
  if (SUCCEEDED(hr)) *pcbWritten = cbData;
  return hr;
}

// ---------------------------------------------------------------------------
// The properties

HRESULT UmpdRenderingSystem::handleProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData,
                                            const BYTE* pbData) {
  if (strcmp(pszOwner, kSerializeProperty) == 0) {
    if (strcmp(pszName, kPropertyPublicDM) == 0) return onPublicDevmode(pbData, cbData);
    if (strcmp(pszName, kPropertyJobInfo) == 0) return onJobInfo(pbData, cbData);
    if (strcmp(pszName, kPropertyStartDoc) == 0) return onStartDoc(pbData, cbData);
    if (strcmp(pszName, kPropertyBeginStream) == 0 && cbData == sizeof(DWORD)) {
      DWORD dwValue = 0;
      memcpy(&dwValue, pbData, sizeof(dwValue));
      if (dwValue == PROPERTY_BEGINSTREAM_VALUE) return onBeginStream();
    }
  }
  // The handler reads two state bytes; any other size is not its state.
  if (strcmp(pszOwner, kJclHandlerName) == 0 && strcmp(pszName, kSerializeProperty) == 0 &&
      cbData != JCL_STATE_BYTES) {
    return S_OK;
  }
  if (m_pBlock->pContainer == NULL) return S_OK;
  return m_pBlock->pContainer->routeProperty(pszOwner, pszName, dwType, cbData, pbData);
}

// Only a whole public DEVMODE whose declared size fits both the payload and the buffer.
static BOOL isAcceptableDevmode(const BYTE* pbData, DWORD cbData) {
  if (cbData < sizeof(DEVMODEW)) return FALSE;
  DEVMODEW dm;
  memcpy(&dm, pbData, sizeof(dm));
  DWORD cbDevMode = (DWORD)dm.dmSize + dm.dmDriverExtra;
  return dm.dmSize >= sizeof(DEVMODEW) && cbDevMode <= cbData && cbDevMode <= SPOOLER_DEVMODE_BYTES;
}

HRESULT UmpdRenderingSystem::onPublicDevmode(const BYTE* pbData, DWORD cbData) {
  if (!isAcceptableDevmode(pbData, cbData)) return S_OK;
  const DEVMODEW* pdmIn = (const DEVMODEW*)pbData;
  DWORD cbDevMode = (DWORD)pdmIn->dmSize + pdmIn->dmDriverExtra;
  memset(m_pBlock->abDevMode, 0, sizeof(m_pBlock->abDevMode));
  memcpy(m_pBlock->abDevMode, pbData, cbDevMode);
  HRESULT hr = S_OK;
  if (m_pBlock->pContainer == NULL) {
    hr = createFunctionContainer(renderingSystemPart(), &m_pBlock->pair, &m_pBlock->pContainer);
  }
  // At every such line: "__JobInfo__" lays the kernel build's defaults over
  // these items and brings the pages per sheet the owner string is built with,
  // so only the line after it leaves them right.
  PDValue value(m_pBlock->hPrinter);
  if (value.isPsFeatureDisabled(PS_FEATURE_DEFERRED_OUTPUT)) {
    m_pBlock->pJobInfo->fromPrinterData(&value, PDSOURCE_PRINTER);
    m_pBlock->pJobInfo->fromJobOwnerLibrary(&value, (const DEVMODEW*)m_pBlock->abDevMode);
  }
  return hr;
}

HRESULT UmpdRenderingSystem::onJobInfo(const BYTE* pbData, DWORD cbData) {
  m_pBlock->pJobInfo->load(pbData, cbData);
  // The spooler knows printer, port, document, user, host and job id better than the blob.
  m_pBlock->pJobInfo->fromPrinterAndJob(m_pBlock->hPrinter, m_pBlock->dwJobId);
  return S_OK;
}

HRESULT UmpdRenderingSystem::onStartDoc(const BYTE* pbData, DWORD cbData) {
  if (m_pBlock->pContainer == NULL) return S_OK;
  WCHAR szDocName[STARTDOC_NAME_CHARS + 1];
  DWORD cch = cbData / sizeof(WCHAR);
  if (cch > STARTDOC_NAME_CHARS) cch = STARTDOC_NAME_CHARS;
  memcpy(szDocName, pbData, cch * sizeof(WCHAR));
  szDocName[cch] = 0;
  StartDocEventArgs args = {szDocName, m_pBlock->dwJobId};
  return m_pBlock->pContainer->fireEvent(RF_STARTDOC, &args, NULL);
}

HRESULT UmpdRenderingSystem::onBeginStream() {
  m_bStreamBegun = 1;
  if (m_pBlock->pContainer == NULL) return S_OK;
  HRESULT hr = m_pBlock->pContainer->fireEvent(RF_BEGINSTREAM, NULL, NULL);
  if (FAILED(hr)) return hr;
  return m_pBlock->pContainer->fireEvent(RF_AFTERBEGINSTREAM, NULL, NULL);
}
