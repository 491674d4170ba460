// PluginRenderingSystem's output: the driver's bytes held back or passed to
// the spooler, the injection points, and the flush that starts the job's
// stream before the held bytes go out.
#include "renderer/plugin/pluginrenderingsystem.h"

#include "renderer/plugin/corepshelperproxy.h"

// Carries the driver's bytes to the spooler, either at once or through the document's buffer.
// WritePrinter chooses by the document's pass-through flag; held bytes go out when they exceed a
// threshold or when the document ends without an abort. On deferred printers the flush first fires
// the start events, so that what the job functions write precedes the held bytes. Otherwise
// Command starts the stream at its injection point. Both ways share beginJobStream, which also
// decides whether a job without its header is cancelled.
HRESULT PluginRenderingSystem::writeToSpooler(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten) {
  DWORD cbWritten = 0;
  BOOL bWritten = spoolerWrite(hPrinter, pData, cbData, &cbWritten);
  if (pcbWritten != NULL) *pcbWritten = cbWritten;
  if (!bWritten) {
    DWORD dwError = lastSpoolerError();
    // A failure without a reason must not read as success.
    return dwError != ERROR_SUCCESS ? HRESULT_FROM_WIN32(dwError) : E_FAIL;
  }
  // A short write counts as a failure even though the spooler reported success; the caller still
  // gets the real count.
  return cbWritten == cbData ? S_OK : E_FAIL;
}

HRESULT PluginRenderingSystem::fireCommand(OemPdev* pOemPdev, DWORD dwIndex) {
  CommandEventArgs args = {dwIndex};
  return pOemPdev->pContainer->fireEvent(RF_COMMAND, &args, NULL);
}

// Whether the job-control handler's last operation failed: its header is then missing.
static BOOL hasFailedFunction(OemPdev* pOemPdev, RenderingFunction* pFunction) {
  HRESULT hrLast = S_OK;
  // With no result on record hrLast stays S_OK, so a function that has not run does not count as
  // failed.
  return pOemPdev->pContainer->lastResult(pFunction, &hrLast) == S_OK && hrLast != S_OK;
}

// RF_BEGINSTREAM, then RF_AFTERBEGINSTREAM, which writes the header.
HRESULT PluginRenderingSystem::beginJobStream(BOOL bStopOnFailure, BOOL* pbCancelled) {
  OemPdev* pOemPdev = currentOemPdev();
  HRESULT hr = pOemPdev->pContainer->fireEvent(RF_BEGINSTREAM, NULL, NULL);
  // Stays TRUE when RF_BEGINSTREAM fails and the caller wants to stop, because the event that
  // writes the header is then not fired.
  BOOL bHeaderMissing = TRUE;
  if (SUCCEEDED(hr) || !bStopOnFailure) {
    HRESULT hrAfter = pOemPdev->pContainer->fireEvent(RF_AFTERBEGINSTREAM, NULL, NULL);
    // The first failure is the one reported; the second result counts only when the first event
    // succeeded.
    if (SUCCEEDED(hr)) hr = hrAfter;
    bHeaderMissing = hasFailedFunction(pOemPdev, pOemPdev->pJclHandler);
  }
  *pbCancelled = bHeaderMissing && refuseOpenHeldJob();
  return hr;
}

STDMETHODIMP PluginRenderingSystem::Command(PDEVOBJ pdevobj, DWORD dwIndex, PVOID, DWORD, PDWORD pdwResult) {
  if (pdevobj == NULL || pdwResult == NULL) return E_INVALIDARG;
  setCurrentDevObj(pdevobj);
  if (!m_bAskedForOemPS2) return S_OK;
  OemPdev* pOemPdev = currentOemPdev();
  if (pOemPdev == NULL || pOemPdev->pContainer == NULL) return E_FAIL;
  HRESULT hr = S_OK;
  if (dwIndex == PSINJECT_BEGINSTREAM) {
    if (pOemPdev->pDocumentInfo == NULL) return E_FAIL;
    BOOL bCancelled = FALSE;
    // On a deferred printer the stream is begun by flushBufferedJob instead, so beginning it here
    // too would fire the stream events twice.
    if (!isDeferredPrinter(pdevobj->hPrinter)) hr = beginJobStream(TRUE, &bCancelled);
    return SUCCEEDED(hr) ? fireCommand(pOemPdev, dwIndex) : hr;
  }
  hr = fireCommand(pOemPdev, dwIndex);
  // Only the end of the stream needs more than the command itself: RF_BEFOREENDSTREAM and then
  // RF_ENDSTREAM, each fired only if the step before it succeeded.
  if (dwIndex != PSINJECT_ENDSTREAM || FAILED(hr)) return hr;
  hr = pOemPdev->pContainer->fireEvent(RF_BEFOREENDSTREAM, NULL, NULL);
  if (FAILED(hr)) return hr;
  return pOemPdev->pContainer->fireEvent(RF_ENDSTREAM, NULL, NULL);
}

HRESULT PluginRenderingSystem::holdOutput(OemPdev* pOemPdev, PDEVOBJ pdevobj, const void* pData, DWORD cbData,
                                          PDWORD pcbWritten) {
  DocumentInfo* pDocument = pOemPdev->pDocumentInfo;
  if (!pDocument->hold(pData, cbData)) return E_OUTOFMEMORY;
  // The driver is told that all bytes were taken as soon as they are held, even if the flush below
  // then fails.
  if (pcbWritten != NULL) *pcbWritten = cbData;
  // The buffer may fill exactly to the threshold; only a byte more starts the flush, after which
  // the document passes its output through.
  if (pDocument->heldLength() <= DOCUMENT_FLUSH_THRESHOLD) return S_OK;
  return flushBufferedJob(pdevobj);
}

STDMETHODIMP PluginRenderingSystem::WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) {
  if (pcbWritten != NULL) *pcbWritten = 0;
  if (pdevobj == NULL || pBuf == NULL || cbBuffer == 0) return S_OK;
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  // Outside a document nothing is held: the bytes go their way at once.
  if (pOemPdev == NULL || pOemPdev->pDocumentInfo == NULL || pOemPdev->pDocumentInfo->isPassThrough()) {
    return writeToSpooler(pdevobj->hPrinter, pBuf, cbBuffer, pcbWritten);
  }
  return holdOutput(pOemPdev, pdevobj, pBuf, cbBuffer, pcbWritten);
}

HRESULT PluginRenderingSystem::writeBufferedOutput() {
  if (m_pDevObj == NULL || m_pDevObj->hPrinter == NULL) return E_FAIL;
  DocumentInfo* pDocument = documentOf(m_pDevObj);
  if (pDocument == NULL) return E_FAIL;
  HRESULT hr = S_OK;
  if (pDocument->heldLength() != 0) {
    hr = writeToSpooler(m_pDevObj->hPrinter, pDocument->heldData(), pDocument->heldLength(), NULL);
  }
  // Emptied after a failed write as well, so the same bytes are not sent a second time.
  pDocument->emptyBuffer();
  return hr;
}

HRESULT PluginRenderingSystem::flushBufferedJob(PDEVOBJ pdevobj) {
  DocumentInfo* pDocument = documentOf(pdevobj);
  if (pDocument == NULL) return E_FAIL;
  if (pDocument->isPassThrough()) return S_OK;
  // Set before anything is fired or written: a nested flush then returns at once, and later
  // WritePrinter calls go straight to the spooler.
  pDocument->setPassThrough(TRUE);
  setCurrentDevObj(pdevobj);
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  if (pOemPdev->pContainer != NULL && isDeferredPrinter(pdevobj->hPrinter)) {
    WCHAR szDocName[MAX_PATH + 1] = {};
    JobInfo* pJobInfo = pDocument->jobInfo();
    // The document's name is optional here; without one the event carries an empty string.
    if (!pJobInfo->getStringW(JOBINFO_DOCUMENT, szDocName, sizeof(szDocName))) szDocName[0] = 0;
    StartDocEventArgs args = {szDocName, pJobInfo->getDword(JOBINFO_JOB_ID)};
    // The functions' results do not hold the output back, except a held job's missing header.
    pOemPdev->pContainer->fireEvent(RF_STARTDOC, &args, NULL);
    BOOL bCancelled = FALSE;
    beginJobStream(FALSE, &bCancelled);
    if (bCancelled) {
      // The held bytes are dropped unsent, while pass-through stays on.
      pDocument->emptyBuffer();
      return HRESULT_FROM_WIN32(ERROR_PRINT_CANCELLED);
    }
  }
  return writeBufferedOutput();
}

HRESULT PluginRenderingSystem::endDoc(PDEVOBJ pdevobj, FLONG fl) {
  if (FAILED(setCurrentDevObj(pdevobj))) return E_FAIL;
  OemPdev* pOemPdev = currentOemPdev();
  if (pOemPdev == NULL || pOemPdev->pContainer == NULL) return S_OK;
  DocumentInfo* pDocument = pOemPdev->pDocumentInfo;
  HRESULT hrFlush = S_OK;
  // A document without a page still prints what it held, unless it was aborted.
  if (pDocument != NULL && !pDocument->isPassThrough() && (fl & ED_ABORTDOC) == 0) hrFlush = flushBufferedJob(pdevobj);
  if (SUCCEEDED(pOemPdev->pContainer->fireEvent(RF_ENDDOC, NULL, NULL)) && pDocument != NULL) {
    // Tells the next startDoc to release these job functions and build new ones; a failed
    // RF_ENDDOC leaves the document unmarked.
    pDocument->setEnded(TRUE);
  }
  return hrFlush;
}
