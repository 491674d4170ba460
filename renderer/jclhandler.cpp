// The job-control handler and the system function pair.
#include "renderer/jclhandler.h"

#include <string.h>

#include "common/debuglog.h"
#ifndef KALP_RENDER_KERNEL
#include "common/jclcontext.h"
#include "common/pdvalue.h"
#include "renderer/jobheader/jclattrgroups.h"
#include "renderer/jobheader/jcldialect.h"
#endif

static const CHAR kDbgSource[] = "jclhandler";

static const CHAR kOutputFormatEps[] = "EPS";
static const CHAR kOutputFormatArchive[] = "Archive";
static const CHAR kMsgHeldJobUnsent[] = "secure job header not sent (%d), the job must be cancelled.\n";

JclHandler::JclHandler() : m_bCtrlDAfter(0), m_bNoHeader(0), m_bHeaderWritten(0), m_bHeldJobUnsent(0) {}

JclHandler::~JclHandler() {}

HRESULT JclHandler::getName(LPCSTR* ppszName) {
  if (ppszName == NULL) return E_INVALIDARG;
  *ppszName = kJclHandlerName;
  return S_OK;
}

BOOL JclHandler::readOptions() {
  CHAR szFormat[JCL_OUTPUT_FORMAT_BYTES];
  if (!getOption(kFeatureOutputFormat, szFormat, sizeof(szFormat))) return FALSE;
  m_bNoHeader = (strcmp(szFormat, kOutputFormatEps) == 0 || strcmp(szFormat, kOutputFormatArchive) == 0) ? 1 : 0;
  BYTE bCtrlD = 0;
  if (!getBoolOption(kFeatureCtrlDAfter, &bCtrlD)) return FALSE;
  m_bCtrlDAfter = bCtrlD;
  return TRUE;
}

HRESULT JclHandler::initialize(IRenderingSystem* pSystem) {
  HRESULT hr = RenderingFunction::initialize(pSystem);
  if (FAILED(hr)) return hr;
  if (mode() != RENDERING_MODE_KERNEL && mode() != RENDERING_MODE_USER) return S_OK;
  if (!readOptions()) {
    release();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT JclHandler::serialize() {
  BYTE abState[JCL_STATE_BYTES] = {m_bCtrlDAfter, m_bNoHeader};
  return serializeState(abState, sizeof(abState)) ? S_OK : E_FAIL;
}

HRESULT JclHandler::deserialize(const void* pData, DWORD cbData) {
  // A shorter property would be read past its end.
  if (pData == NULL || cbData < JCL_STATE_BYTES) return S_OK;
  const BYTE* pbState = (const BYTE*)pData;
  m_bCtrlDAfter = pbState[0] != 0 ? 1 : 0;
  m_bNoHeader = pbState[1] != 0 ? 1 : 0;
  return S_OK;
}

HRESULT JclHandler::onAfterBeginStream() { return writeHeader(); }

HRESULT JclHandler::onEndStreamLast() { return writeTrailer(); }

#ifdef KALP_RENDER_KERNEL
// The kernel-mode build hands its options on and carries no job header writer;
// the spooler-side processor writes the frame.
HRESULT JclHandler::writeHeader() { return S_OK; }

HRESULT JclHandler::writeTrailer() { return S_OK; }
#else
HRESULT JclHandler::writeHeader() {
  // The kernel-mode build hands its options on and writes no text.
  if (mode() == RENDERING_MODE_KERNEL || m_bNoHeader || m_bHeaderWritten) return S_OK;
  HRESULT hr = attach(renderingSystem());
  if (FAILED(hr)) return hr;
  PDValue value(printerHandle());
  JclOutputBuffer buffer;
  JclContext context(devMode(), &value, jobInfo());
  JclWriter writer(&context, devMode(), &value, jobInfo());
  BOOL bBuilt = writer.writeHeader(&buffer);
  BOOL bSecure = writer.headerHoldType() == JCL_HOLD_SECURE;
  BOOL bSent = TRUE;
  if (buffer.length() > 0) {
    bSent = SUCCEEDED(renderingSystem()->writeDirect(buffer.data(), buffer.length()));
    if (bSent) m_bHeaderWritten = 1;
  }
  // Half a Secure header would let the device print the job openly.
  if (bSecure && (!bBuilt || writer.anyAppendFailed() || buffer.length() == 0 || !bSent)) {
    m_bHeldJobUnsent = 1;
    DBGLOG(DBG_ERROR, kMsgHeldJobUnsent, (int)bSent);
    return JCL_E_HELD_JOB_UNSENT;
  }
  return S_OK;
}

HRESULT JclHandler::writeTrailer() {
  if (mode() == RENDERING_MODE_KERNEL || m_bNoHeader || m_bCtrlDAfter || !m_bHeaderWritten) return S_OK;
  if (renderingSystem() == NULL) return S_OK;
  PDValue value(printerHandle());
  JclOutputBuffer buffer;
  JclContext context(devMode(), &value, jobInfo());
  JclWriter writer(&context, devMode(), &value, jobInfo());
  writer.writeTrailer(&buffer);
  if (buffer.length() > 0) renderingSystem()->writeSpool(buffer.data(), buffer.length());
  return S_OK;
}
#endif

HRESULT createSystemFunction(IRenderingSystem* pSystem, SystemFunction* pPair) {
  if (pSystem == NULL || pPair == NULL) return E_INVALIDARG;
  pPair->pJclHandler = NULL;
  pPair->pPropertyHandler = NULL;
  PropertyHandler* pProperty = new PropertyHandler();
  JclHandler* pJcl = pProperty != NULL ? new JclHandler() : NULL;
  HRESULT hr = pJcl != NULL ? S_OK : E_OUTOFMEMORY;
  if (SUCCEEDED(hr)) hr = pProperty->initialize(pSystem);
  if (SUCCEEDED(hr)) hr = pJcl->initialize(pSystem);
  if (FAILED(hr)) {
    delete pJcl;
    delete pProperty;
    return hr;
  }
  pPair->pJclHandler = pJcl;
  pPair->pPropertyHandler = pProperty;
  return S_OK;
}

BOOL jclHeldJobUnsent(const SystemFunction* pPair) {
  if (pPair == NULL || pPair->pJclHandler == NULL) return FALSE;
  LPCSTR pszName = NULL;
  if (FAILED(pPair->pJclHandler->getName(&pszName)) || pszName == NULL || strcmp(pszName, kJclHandlerName) != 0) {
    return FALSE;
  }
  return static_cast<const JclHandler*>(pPair->pJclHandler)->heldJobUnsent();
}
