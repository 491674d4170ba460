// FunctionContainer: registration, initialization, event passes, property routing.
#include "renderer/functioncontainer.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/jobinfo.h"
#include "common/memory.h"
#include "renderer/docmonfunctions.h"
#ifdef KALP_RENDER_PLUGIN
#include "renderer/plugin/rfpsprocserver.h"
#endif

static const CHAR kDbgSource[] = "functioncontainer";
static const CHAR kMsgInitFailed[] = "Function[%s] initialization failed.\n";

typedef enum _FunctionOperation {
  OP_NONE = 0,
  OP_START_DOC,
  OP_END_DOC,
  OP_BEGIN_STREAM_FIRST,
  OP_END_STREAM_LAST,
  OP_BEGIN_STREAM,
  OP_END_STREAM,
  OP_AFTER_BEGIN_STREAM,
  OP_BEFORE_END_STREAM,
  OP_COMMAND,
  OP_SERIALIZE,
} FunctionOperation;

struct EventPass {
  FunctionOperation eOperation;
  FunctionKind eKind;
};

#define EVENT_PASSES 3

// The passes of each event in order; OP_NONE ends a row early.
struct EventPasses {
  RenderingEvent eEvent;
  EventPass aPasses[EVENT_PASSES];
};

static const EventPasses kEventPasses[] = {
    {RF_STARTDOC, {{OP_START_DOC, FUNCTION_KIND_SYSTEM}, {OP_START_DOC, FUNCTION_KIND_JOB}, {}}},
    {RF_ENDDOC, {{OP_END_DOC, FUNCTION_KIND_SYSTEM}, {OP_END_DOC, FUNCTION_KIND_JOB}, {}}},
    {RF_BEGINSTREAM,
     {{OP_BEGIN_STREAM_FIRST, FUNCTION_KIND_SYSTEM},
      {OP_BEGIN_STREAM, FUNCTION_KIND_SYSTEM},
      {OP_BEGIN_STREAM, FUNCTION_KIND_JOB}}},
    {RF_ENDSTREAM,
     {{OP_END_STREAM, FUNCTION_KIND_SYSTEM},
      {OP_END_STREAM, FUNCTION_KIND_JOB},
      {OP_END_STREAM_LAST, FUNCTION_KIND_SYSTEM}}},
    {RF_AFTERBEGINSTREAM, {{OP_AFTER_BEGIN_STREAM, FUNCTION_KIND_SYSTEM}, {OP_AFTER_BEGIN_STREAM, FUNCTION_KIND_JOB}, {}}},
    {RF_BEFOREENDSTREAM, {{OP_BEFORE_END_STREAM, FUNCTION_KIND_SYSTEM}, {OP_BEFORE_END_STREAM, FUNCTION_KIND_JOB}, {}}},
    {RF_COMMAND, {{OP_COMMAND, FUNCTION_KIND_SYSTEM}, {OP_COMMAND, FUNCTION_KIND_JOB}, {}}},
};

static HRESULT callOperation(RenderingFunction* pFunction, FunctionOperation eOperation, const void* pvArgs) {
  switch (eOperation) {
    case OP_START_DOC: {
      const StartDocEventArgs* pArgs = (const StartDocEventArgs*)pvArgs;
      return pFunction->onStartDoc(pArgs->pszDocName, pArgs->dwJobId);
    }
    case OP_END_DOC:
      return pFunction->onEndDoc();
    case OP_BEGIN_STREAM_FIRST:
      return pFunction->onBeginStreamFirst();
    case OP_END_STREAM_LAST:
      return pFunction->onEndStreamLast();
    case OP_BEGIN_STREAM:
      return pFunction->onBeginStream();
    case OP_END_STREAM:
      return pFunction->onEndStream();
    case OP_AFTER_BEGIN_STREAM:
      return pFunction->onAfterBeginStream();
    case OP_BEFORE_END_STREAM:
      return pFunction->onBeforeEndStream();
    case OP_COMMAND:
      return pFunction->onCommand(((const CommandEventArgs*)pvArgs)->dwIndex);
    case OP_SERIALIZE:
      return pFunction->serialize();
    default:
      return S_OK;
  }
}

static void runPass(FunctionEntry* pEntries, DWORD cEntries, const EventPass& pass, const void* pvArgs) {
  for (DWORD i = 0; i < cEntries; ++i) {
    FunctionEntry* pEntry = &pEntries[i];
    if (pEntry->pFunction == NULL || pEntry->hrLast != S_OK || pEntry->eKind != pass.eKind) continue;
    pEntry->hrLast = callOperation(pEntry->pFunction, pass.eOperation, pvArgs);
  }
}

// ---------------------------------------------------------------------------
// The job data of the kernel-mode build, written under kSerializeProperty.

static HRESULT writeSerializeProperty(IRenderingSystem* pSystem, LPCSTR pszName, DWORD cbData, const void* pData) {
  return pSystem->writeProperty(kSerializeProperty, pszName, PROPERTY_TYPE_BINARY, cbData, pData);
}

static HRESULT serializePublicDevmode(IRenderingSystem* pSystem) {
  if (pSystem == NULL) return E_INVALIDARG;
  PDEVMODEW pdm = NULL;
  HRESULT hr = pSystem->getDevMode(&pdm);
  if (FAILED(hr)) return hr;
  if (pdm == NULL) return E_FAIL;
  return writeSerializeProperty(pSystem, kPropertyPublicDM, (DWORD)pdm->dmSize + pdm->dmDriverExtra, pdm);
}

static HRESULT serializeJobInfo(IRenderingSystem* pSystem) {
  if (pSystem == NULL) return E_INVALIDARG;
  PDEVMODEW pdm = NULL;
  HRESULT hr = pSystem->getDevMode(&pdm);
  if (FAILED(hr)) return hr;
  JobInfo* pJobInfo = NULL;
  if (FAILED(pSystem->getJobInfo(&pJobInfo)) || pJobInfo == NULL) return E_FAIL;
  DWORD cbBlob = pJobInfo->serializedSize();
  BYTE* pbBlob = NULL;
  if (cbBlob == 0 || !memAlloc(NULL, (void**)&pbBlob, cbBlob)) return E_FAIL;
  hr = pJobInfo->serialize(pbBlob, cbBlob) == 0 ? E_FAIL : writeSerializeProperty(pSystem, kPropertyJobInfo, cbBlob, pbBlob);
  memFree(pbBlob);
  return hr;
}

static HRESULT serializeStartDoc(IRenderingSystem* pSystem, LPCWSTR pszDocName) {
  if (pSystem == NULL || pszDocName == NULL) return E_INVALIDARG;
  DWORD cbName = (DWORD)(lstrlenW(pszDocName) + 1) * sizeof(WCHAR);
  return writeSerializeProperty(pSystem, kPropertyStartDoc, cbName, pszDocName);
}

static HRESULT serializeBeginStream(IRenderingSystem* pSystem) {
  if (pSystem == NULL) return E_INVALIDARG;
  DWORD dwValue = PROPERTY_BEGINSTREAM_VALUE;
  return writeSerializeProperty(pSystem, kPropertyBeginStream, sizeof(dwValue), &dwValue);
}

// ---------------------------------------------------------------------------
// FunctionContainer

// The job functions of each module, in their order.
FunctionContainer::FunctionContainer() : m_aEntries(), m_cEntries(0), m_bInitialized(0), m_pSystem(NULL) {
#if defined(KALP_RENDER_KERNEL)
  addFunction(FUNCTION_KIND_JOB, new DocumentMonitor());
  addFunction(FUNCTION_KIND_JOB, new PSProcServer());
#elif defined(KALP_RENDER_PLUGIN)
  addFunction(FUNCTION_KIND_JOB, new ExtendedDocumentMonitor());
  addFunction(FUNCTION_KIND_JOB, new PSProcServer());
#elif defined(KALP_OLDER_GENERATION)
  addFunction(FUNCTION_KIND_JOB, new ExtendedDocumentMonitor());
#endif
}

FunctionContainer::~FunctionContainer() {
  for (DWORD i = 0; i < m_cEntries; ++i) {
    delete m_aEntries[i].pFunction;
    m_aEntries[i].pFunction = NULL;
  }
  if (m_pSystem != NULL) m_pSystem->Release();
}

STDMETHODIMP FunctionContainer::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IFunctionContainer)) return answerInterface(containerPart(), ppv);
  return RenderingUnknown::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) FunctionContainer::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) FunctionContainer::Release() { return RenderingUnknown::Release(); }

HRESULT FunctionContainer::initializeEntries(IRenderingSystem* pSystem) {
  for (DWORD i = 0; i < m_cEntries; ++i) {
    FunctionEntry* pEntry = &m_aEntries[i];
    if (pEntry->pFunction == NULL) continue;
    if (!m_bInitialized) {
      pEntry->hrLast = pEntry->pFunction->initialize(pSystem);
    } else if (pEntry->hrLast == S_OK) {
      pEntry->hrLast = pEntry->pFunction->attach(pSystem);
    }
    if (FAILED(pEntry->hrLast)) {
      DBGLOG(DBG_ERROR, kMsgInitFailed, pEntry->pszName != NULL ? pEntry->pszName : "");
      return E_FAIL;
    }
  }
  m_bInitialized = 1;
  return S_OK;
}

STDMETHODIMP FunctionContainer::init(IRenderingSystem* pSystem) {
  if (pSystem == NULL) return E_INVALIDARG;
  pSystem->AddRef();
  if (m_pSystem != NULL) m_pSystem->Release();
  m_pSystem = pSystem;
  return initializeEntries(pSystem);
}

STDMETHODIMP FunctionContainer::addFunction(FunctionKind eKind, RenderingFunction* pFunction) {
  if (pFunction == NULL) return E_INVALIDARG;
  if (m_cEntries >= FUNCTION_CONTAINER_ENTRIES) return E_OUTOFMEMORY;
  LPCSTR pszName = NULL;
  if (FAILED(pFunction->getName(&pszName))) pszName = NULL;
  m_aEntries[m_cEntries++] = {eKind, pFunction, pszName, S_OK};
  return S_OK;
}

void FunctionContainer::runPasses(RenderingEvent eEvent, const void* pvArgs) {
  for (const EventPasses& row : kEventPasses) {
    if (row.eEvent != eEvent) continue;
    for (const EventPass& pass : row.aPasses) {
      if (pass.eOperation != OP_NONE) runPass(m_aEntries, m_cEntries, pass, pvArgs);
    }
  }
}

HRESULT FunctionContainer::writeKernelProperties(RenderingEvent eEvent, const void* pvArgs) {
  HRESULT hr = S_OK;
  if (eEvent == RF_STARTDOC) {
    hr = serializePublicDevmode(m_pSystem);
    if (SUCCEEDED(hr)) hr = serializeJobInfo(m_pSystem);
    if (FAILED(hr)) return hr;
    runPass(m_aEntries, m_cEntries, {OP_SERIALIZE, FUNCTION_KIND_SYSTEM}, NULL);
    runPass(m_aEntries, m_cEntries, {OP_SERIALIZE, FUNCTION_KIND_JOB}, NULL);
    hr = serializeStartDoc(m_pSystem, ((const StartDocEventArgs*)pvArgs)->pszDocName);
  } else if (eEvent == RF_BEGINSTREAM) {
    hr = serializePublicDevmode(m_pSystem);
    if (SUCCEEDED(hr)) hr = serializeBeginStream(m_pSystem);
  }
  return hr;
}

BOOL FunctionContainer::anyFailed() const {
  for (DWORD i = 0; i < m_cEntries; ++i) {
    if (FAILED(m_aEntries[i].hrLast)) return TRUE;
  }
  return FALSE;
}

STDMETHODIMP FunctionContainer::fireEvent(RenderingEvent eEvent, const void* pvArgs, PVOID) {
  if (!m_bInitialized) return E_FAIL;
  if (eEvent == RF_RESERVED) return E_NOTIMPL;
  if ((eEvent == RF_STARTDOC || eEvent == RF_COMMAND) && pvArgs == NULL) return E_INVALIDARG;
  runPasses(eEvent, pvArgs);
  if (m_pSystem->getMode() == RENDERING_MODE_KERNEL) {
    HRESULT hr = writeKernelProperties(eEvent, pvArgs);
    if (FAILED(hr)) return hr;
  }
  return anyFailed() ? E_FAIL : S_OK;
}

STDMETHODIMP FunctionContainer::routeProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD, DWORD cbData,
                                              const void* pData) {
  if (pszOwner == NULL || pszName == NULL || pData == NULL) return E_INVALIDARG;
  if (!m_bInitialized) return E_FAIL;
  HRESULT hr = S_FALSE;
  for (DWORD i = 0; i < m_cEntries; ++i) {
    const FunctionEntry* pEntry = &m_aEntries[i];
    if (pEntry->pFunction == NULL || pEntry->pszName == NULL || strcmp(pEntry->pszName, pszOwner) != 0) continue;
    hr = pEntry->pFunction->onProperty(pszName, pData, cbData);
    if (hr == S_OK) break;
  }
  return hr;
}

STDMETHODIMP FunctionContainer::lastResult(const RenderingFunction* pFunction, HRESULT* phrLast) {
  if (pFunction == NULL || phrLast == NULL) return E_INVALIDARG;
  *phrLast = S_OK;
  for (DWORD i = 0; i < m_cEntries; ++i) {
    if (m_aEntries[i].pFunction != pFunction) continue;
    *phrLast = m_aEntries[i].hrLast;
    return S_OK;
  }
  return S_FALSE;
}

HRESULT createFunctionContainer(IRenderingSystem* pSystem, SystemFunction* pPair, IFunctionContainer** ppContainer) {
  if (ppContainer != NULL) *ppContainer = NULL;
  if (pSystem == NULL || pPair == NULL || ppContainer == NULL || pPair->pJclHandler == NULL ||
      pPair->pPropertyHandler == NULL) {
    return E_INVALIDARG;
  }
  FunctionContainer* pContainer = new FunctionContainer();
  if (pContainer == NULL) return E_FAIL;
  HRESULT hr = pContainer->init(pSystem);
  if (SUCCEEDED(hr)) hr = pContainer->addFunction(FUNCTION_KIND_SYSTEM, pPair->pJclHandler);
  if (SUCCEEDED(hr)) hr = pContainer->addFunction(FUNCTION_KIND_SYSTEM, pPair->pPropertyHandler);
  if (FAILED(hr)) {
    delete pContainer;
    return hr;
  }
  *ppContainer = pContainer->containerPart();
  return S_OK;
}
