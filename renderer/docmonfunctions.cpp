// DocumentMonitor and ExtendedDocumentMonitor.
#include "renderer/docmonfunctions.h"

#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#ifndef KALP_RENDER_KERNEL
#include "common/preconfig.h"
#endif

// Decides at initialization whether the document monitor applies to a job, and in the non-kernel
// build runs it around the output stream. initialize gives S_OK only when the deferred path is
// disabled, the printer has the capability and the devmode asks for the monitor; the job is
// started at the beginning of the stream and executed at its end.
static const CHAR kMonitorName[] = "DocumentMonitor";

#define CAPABILITY_DOCUMENT_MONITOR 0x2
// Feature 0 of "OEMDisablePSFeatures": enabled is the deferred path.
#define PS_FEATURE_DEFERRED 0

HRESULT DocumentMonitor::initialize(IRenderingSystem* pSystem) {
  HRESULT hr = RenderingFunction::initialize(pSystem);
  if (FAILED(hr)) return hr;
  OemDevmode* pOemDevmode = getOemDevmode();
  if (pOemDevmode == NULL) {
    release();
    return E_FAIL;
  }
  PDValue printerData(printerHandle());
  // In the deferred path the user-interface plug-in runs the monitor.
  if (!printerData.isPsFeatureDisabled(PS_FEATURE_DEFERRED)) {
    // S_FALSE passes SUCCEEDED, so a caller must compare with S_OK to tell a monitor that declined
    // from one in use.
    release();
    return S_FALSE;
  }
  DevmodeValues values(pOemDevmode, NULL, NULL);
  BYTE bUse = 0;
  if (!printerData.hasCapability(CAPABILITY_DOCUMENT_MONITOR) || !values.getBool(kDmUseDocumentMonitor, &bUse, FALSE) ||
      !bUse) {
    release();
    return S_FALSE;
  }
  return S_OK;
}

HRESULT DocumentMonitor::getName(LPCSTR* ppszName) {
  if (ppszName == NULL) return E_INVALIDARG;
  *ppszName = kMonitorName;
  return S_OK;
}

HRESULT DocumentMonitor::serialize() { return S_OK; }

// The kernel-mode build only decides; the spooler-side processor runs the monitor.
#ifndef KALP_RENDER_KERNEL
ExtendedDocumentMonitor::~ExtendedDocumentMonitor() { m_job.reset(); }

HRESULT ExtendedDocumentMonitor::onBeginStream() { return startMonitorJob(); }

HRESULT ExtendedDocumentMonitor::onEndStream() { return endMonitorJob(); }

HRESULT ExtendedDocumentMonitor::startMonitorJob() {
  PreConfig preConfig(printerHandle());
  PDValueHolder holder(printerHandle());
  DevmodeValues values(getOemDevmode(), &preConfig, &holder);
  // A job that does not start is just not prepared; the stream goes on, since S_OK is returned
  // either way.
  if (m_job.start(jobInfo(), &values)) m_job.prepare();
  return S_OK;
}

HRESULT ExtendedDocumentMonitor::endMonitorJob() {
  m_job.execute();
  m_job.reset();
  return S_OK;
}
#endif
