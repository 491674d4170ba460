// The rendering functions that decide whether the document monitor takes part
// in a job and, in the modules that act on it, open and run its job.
#pragma once

#include <windows.h>

#include "common/docmonjob.h"
#include "renderer/renderingfunction.h"

// Decides only: S_FALSE from initialize keeps it out of the job.
class DocumentMonitor : public RenderingFunction {
 public:
  // E_FAIL without a private DEVMODE part; S_FALSE in the deferred path, on a
  // model without the monitor capability, or with "$UseDocumentMonitor" off.
  HRESULT initialize(IRenderingSystem* pSystem) override;
  HRESULT getName(LPCSTR* ppszName) override;
  HRESULT serialize() override;
};

// Opens the monitor job at the begin of the stream and runs it at its end;
// a monitor that is missing or fails never fails the job.
class ExtendedDocumentMonitor : public DocumentMonitor {
 public:
  // Releases a client still held.
  ~ExtendedDocumentMonitor() override;

  HRESULT onBeginStream() override;
  HRESULT onEndStream() override;

  // Always S_OK.
  HRESULT startMonitorJob();
  HRESULT endMonitorJob();

  const DocMonJob& monitorJob() const { return m_job; }

 private:
  DocMonJob m_job;
};
