// CorePSHelperProxy and the PluginRenderingSystem of the class factory.
#include "renderer/pluginrenderingsystem.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/devmode_convert.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/jobinfo.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "common/ppdlookup.h"
#include "common/preconfig.h"

// ---------------------------------------------------------------------------
// CorePSHelperProxy

#ifdef KALP_RENDER_KERNEL
// The engine names the data file by its device (DEVOBJ hEngine), not by the printer.
CorePSHelperProxy::CorePSHelperProxy(HANDLE hEngine, IPrintCorePS2* pCore)
    : m_pCore(pCore), m_bTranslate(FALSE), m_prefix((HDEV)hEngine) {
#else
CorePSHelperProxy::CorePSHelperProxy(HANDLE hPrinter, IPrintCorePS2* pCore)
    : m_pCore(pCore), m_bTranslate(FALSE), m_prefix(hPrinter) {
#endif
  if (m_pCore != NULL) m_pCore->AddRef();
  const CHAR szPrefix[3] = {m_prefix.prefixChar(0), m_prefix.prefixChar(1), '\0'};
  m_bTranslate = isNotInternalPrefixed(szPrefix);
}

CorePSHelperProxy::~CorePSHelperProxy() {
  if (m_pCore != NULL) m_pCore->Release();
}

STDMETHODIMP CorePSHelperProxy::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IPrintCorePS2)) return answerInterface(corePart(), ppv);
  if (IsEqualIID(riid, IID_IUnknown) || m_pCore == NULL) return RenderingUnknown::QueryInterface(riid, ppv);
  return m_pCore->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CorePSHelperProxy::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) CorePSHelperProxy::Release() { return RenderingUnknown::Release(); }

HRESULT CorePSHelperProxy::ppdKeyword(PCSTR pszKeyword, LPSTR pszBuf, PCSTR* ppszUse) const {
  *ppszUse = pszKeyword;
  if (!m_bTranslate || pszKeyword == NULL) return S_OK;
  if (!m_prefix.toPpdKeyword(pszKeyword, pszBuf, PROXY_KEYWORD_BYTES)) return E_INVALIDARG;
  *ppszUse = pszBuf;
  return S_OK;
}

// The length of a double-NUL list with its closing NUL, 0 when it is not closed within cbIn.
static DWORD keywordListLength(PCSTR pmszList, DWORD cbIn) {
  DWORD dwAt = 0;
  while (dwAt < cbIn) {
    if (pmszList[dwAt] == '\0') return dwAt + 1;
    const void* pEnd = memchr(pmszList + dwAt, '\0', cbIn - dwAt);
    if (pEnd == NULL) return 0;
    dwAt = (DWORD)((PCSTR)pEnd - pmszList) + 1;
  }
  return 0;
}

HRESULT CorePSHelperProxy::ppdKeywordList(PCSTR pmszList, DWORD cbIn, LPSTR pszBuf, PCSTR* ppmszUse,
                                          DWORD* pcbUse) const {
  *ppmszUse = pmszList;
  *pcbUse = cbIn;
  if (!m_bTranslate || pmszList == NULL) return S_OK;
  DWORD cbList = keywordListLength(pmszList, cbIn);
  if (cbList == 0 || cbList > PROXY_KEYWORD_BYTES) return E_INVALIDARG;
  if (!m_prefix.toPpdKeywordList(pmszList, pszBuf, PROXY_KEYWORD_BYTES)) return E_INVALIDARG;
  *ppmszUse = pszBuf;
  *pcbUse = cbList;
  return S_OK;
}

void CorePSHelperProxy::internalKeywordList(HRESULT hr, PSTR pmszList, DWORD cbSize) const {
  if (!m_bTranslate || FAILED(hr) || pmszList == NULL) return;
  DWORD dwAt = 0;
  while (dwAt < cbSize && pmszList[dwAt] != '\0') {
    PSTR pEnd = (PSTR)memchr(pmszList + dwAt, '\0', cbSize - dwAt);
    if (pEnd == NULL) return;
    m_prefix.toInternalKeyword(pmszList + dwAt);
    dwAt = (DWORD)(pEnd - pmszList) + 1;
  }
}

STDMETHODIMP CorePSHelperProxy::WritePrinter(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) {
  if (m_pCore == NULL) return E_FAIL;
  return m_pCore->WritePrinter(pdevobj, pBuffer, cbSize, pcbWritten);
}

STDMETHODIMP CorePSHelperProxy::GetOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                                           PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szRequest[PROXY_KEYWORD_BYTES];
  PCSTR pmszUse = NULL;
  DWORD cbUse = 0;
  HRESULT hr = ppdKeywordList(pmszFeaturesRequested, cbIn, szRequest, &pmszUse, &cbUse);
  if (FAILED(hr)) return hr;
  hr = m_pCore->GetOptions(pdevobj, dwFlags, pmszUse, cbUse, pmszFeatureOptionBuf, cbSize, pcbNeeded);
  internalKeywordList(hr, pmszFeatureOptionBuf, cbSize);
  return hr;
}

STDMETHODIMP CorePSHelperProxy::GetGlobalAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszAttribute,
                                                   PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  return m_pCore->GetGlobalAttribute(pdevobj, dwFlags, pszAttribute, pdwDataType, pbData, cbSize, pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::GetFeatureAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                    PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                                    DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[PROXY_KEYWORD_BYTES];
  PCSTR pszFeature = NULL;
  HRESULT hr = ppdKeyword(pszFeatureKeyword, szFeature, &pszFeature);
  if (FAILED(hr)) return hr;
  return m_pCore->GetFeatureAttribute(pdevobj, dwFlags, pszFeature, pszAttribute, pdwDataType, pbData, cbSize,
                                      pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::GetOptionAttribute(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType,
                                                   PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[PROXY_KEYWORD_BYTES];
  CHAR szOption[PROXY_KEYWORD_BYTES];
  PCSTR pszFeature = NULL;
  PCSTR pszOption = NULL;
  HRESULT hr = ppdKeyword(pszFeatureKeyword, szFeature, &pszFeature);
  if (SUCCEEDED(hr)) hr = ppdKeyword(pszOptionKeyword, szOption, &pszOption);
  if (FAILED(hr)) return hr;
  return m_pCore->GetOptionAttribute(pdevobj, dwFlags, pszFeature, pszOption, pszAttribute, pdwDataType, pbData,
                                     cbSize, pcbNeeded);
}

STDMETHODIMP CorePSHelperProxy::EnumFeatures(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                                             PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  HRESULT hr = m_pCore->EnumFeatures(pdevobj, dwFlags, pmszFeatureList, cbSize, pcbNeeded);
  internalKeywordList(hr, pmszFeatureList, cbSize);
  return hr;
}

STDMETHODIMP CorePSHelperProxy::EnumOptions(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                            PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) {
  if (m_pCore == NULL) return E_FAIL;
  CHAR szFeature[PROXY_KEYWORD_BYTES];
  PCSTR pszFeature = NULL;
  HRESULT hr = ppdKeyword(pszFeatureKeyword, szFeature, &pszFeature);
  if (FAILED(hr)) return hr;
  hr = m_pCore->EnumOptions(pdevobj, dwFlags, pszFeature, pmszOptionList, cbSize, pcbNeeded);
  internalKeywordList(hr, pmszOptionList, cbSize);
  return hr;
}

// ---------------------------------------------------------------------------
// PluginRenderingSystem: IRenderingSystem, the plug-in calls and the document flow.

static const CHAR kDbgSource[] = "pluginrenderingsystem";
static const CHAR kMsgPreConfigRefusal[] = "Force dis-printing by PreConfig.\n";
static const CHAR kMsgHeldJobCancelled[] = "the header of a held job failed; the job is cancelled.\n";

static const CHAR kJobTypeProof[] = DMOPT_JOBTYPE_PROOF;
static const CHAR kJobTypeSecure[] = DMOPT_JOBTYPE_SECURE;

#define SECURE_USER_BYTES 512
// Feature 0 of "OEMDisablePSFeatures": print-speed priority when disabled.
#define PS_FEATURE_DEFERRED_OUTPUT 0

void releaseJobFunctions(OemPdev* pOemPdev) {
  if (pOemPdev->pContainer != NULL) pOemPdev->pContainer->Release();
  pOemPdev->pContainer = NULL;
  pOemPdev->pJclHandler = NULL;
  pOemPdev->pPropertyHandler = NULL;
}

static OemPdev* oemPdevOf(PDEVOBJ pdevobj) { return pdevobj != NULL ? (OemPdev*)pdevobj->pdevOEM : NULL; }

static DocumentInfo* documentOf(PDEVOBJ pdevobj) {
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  return pOemPdev != NULL ? pOemPdev->pDocumentInfo : NULL;
}

PluginRenderingSystem::PluginRenderingSystem()
    : m_pProxy(NULL),
      m_pDevObj(NULL),
      m_pDriverUnknown(NULL),
      m_bAskedForOemPS2(0),
      m_lImageLeft(0),
      m_lImageTop(0),
      m_lImageRight(0),
      m_lImageBottom(0) {
#ifdef KALP_RENDER_KERNEL
  setMode(RENDERING_MODE_KERNEL);
#else
  setMode(RENDERING_MODE_USER);
#endif
}

PluginRenderingSystem::~PluginRenderingSystem() {
  releaseCoreHelper();
  releaseDriverInterface();
}

void PluginRenderingSystem::releaseDriverInterface() {
  if (m_pDriverUnknown != NULL) m_pDriverUnknown->Release();
  m_pDriverUnknown = NULL;
}

void PluginRenderingSystem::releaseCoreHelper() {
  if (m_pProxy != NULL) m_pProxy->Release();
  m_pProxy = NULL;
}

STDMETHODIMP PluginRenderingSystem::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_IPrintOemPS2)) {
    m_bAskedForOemPS2 = 1;
    return answerInterface(oemPart(), ppv);
  }
  if (IsEqualIID(riid, IID_IPrintOemPS)) return answerInterface(oemPart(), ppv);
  return RenderingSystem::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) PluginRenderingSystem::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) PluginRenderingSystem::Release() { return RenderingUnknown::Release(); }

OemPdev* PluginRenderingSystem::currentOemPdev() const { return oemPdevOf(m_pDevObj); }

STDMETHODIMP PluginRenderingSystem::getDevObj(PDEVOBJ* ppDevObj) {
  if (ppDevObj == NULL) return E_INVALIDARG;
  *ppDevObj = m_pDevObj;
  return m_pDevObj != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::getDriverHelper(IPrintCorePS2** ppHelper) {
  if (ppHelper == NULL) return E_INVALIDARG;
  *ppHelper = NULL;
  if (m_pProxy == NULL) return E_FAIL;
  *ppHelper = m_pProxy->corePart();
  m_pProxy->AddRef();
  return S_OK;
}

STDMETHODIMP PluginRenderingSystem::getPrinterHandle(HANDLE* phPrinter) {
  if (phPrinter == NULL) return E_INVALIDARG;
  *phPrinter = m_pDevObj != NULL ? m_pDevObj->hPrinter : NULL;
  return *phPrinter != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::getDevMode(PDEVMODEW* ppDevMode) {
  if (ppDevMode == NULL) return E_INVALIDARG;
  *ppDevMode = m_pDevObj != NULL ? m_pDevObj->pPublicDM : NULL;
  return *ppDevMode != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::getJobInfo(JobInfo** ppJobInfo) {
  if (ppJobInfo == NULL) return E_INVALIDARG;
  DocumentInfo* pDocument = documentOf(m_pDevObj);
  *ppJobInfo = pDocument != NULL ? pDocument->jobInfo() : NULL;
  return *ppJobInfo != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::writeProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData,
                                                  const void* pData) {
  OemPdev* pOemPdev = currentOemPdev();
  if (pOemPdev == NULL || pOemPdev->pPropertyHandler == NULL) return E_FAIL;
  return pOemPdev->pPropertyHandler->writeProperty(pszOwner, pszName, dwType, cbData, pData);
}

STDMETHODIMP PluginRenderingSystem::write(const void* pData, DWORD cbData) { return writeSpool(pData, cbData); }

STDMETHODIMP PluginRenderingSystem::reserved() { return E_NOTIMPL; }

STDMETHODIMP PluginRenderingSystem::writeDirect(const void* pData, DWORD cbData) {
  if (pData == NULL) return E_INVALIDARG;
  if (m_pDevObj == NULL) return E_FAIL;
  return SUCCEEDED(writeToSpooler(m_pDevObj->hPrinter, pData, cbData, NULL)) ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::writeSpool(const void* pData, DWORD cbData) {
  if (pData == NULL) return E_INVALIDARG;
  if (m_pProxy == NULL || m_pDevObj == NULL) return E_FAIL;
  DWORD cbWritten = 0;
  HRESULT hr = m_pProxy->WritePrinter(m_pDevObj, (PVOID)pData, cbData, &cbWritten);
  if (SUCCEEDED(hr) && cbWritten != cbData) return E_FAIL;
  return hr;
}

BOOL PluginRenderingSystem::spoolerWrite(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten) {
#ifdef KALP_RENDER_KERNEL
  return EngWritePrinter(hPrinter, (LPVOID)pData, cbData, pcbWritten);
#else
  return ::WritePrinter(hPrinter, (LPVOID)pData, cbData, pcbWritten);
#endif
}

#ifdef KALP_RENDER_KERNEL
// The engine has no abort; the spooler-side processor ends the job.
BOOL PluginRenderingSystem::spoolerAbort(HANDLE) { return FALSE; }
#else
BOOL PluginRenderingSystem::spoolerAbort(HANDLE hPrinter) { return ::AbortPrinter(hPrinter); }
#endif

HRESULT PluginRenderingSystem::writeToSpooler(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten) {
  DWORD cbWritten = 0;
  BOOL bWritten = spoolerWrite(hPrinter, pData, cbData, &cbWritten);
  if (pcbWritten != NULL) *pcbWritten = cbWritten;
  if (!bWritten) {
#ifdef KALP_RENDER_KERNEL
    DWORD dwError = EngGetLastError();
#else
    DWORD dwError = GetLastError();
#endif
    // A failure without a reason must not read as success.
    return dwError != ERROR_SUCCESS ? HRESULT_FROM_WIN32(dwError) : E_FAIL;
  }
  return cbWritten == cbData ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  if (pcbNeeded == NULL) return E_INVALIDARG;
  *pcbNeeded = sizeof(DWORD);
  if (pBuffer == NULL || cbSize < sizeof(DWORD)) return E_FAIL;
  DWORD dwValue = 0;
  if (!pluginInfoValue(dwMode, &dwValue)) return E_NOTIMPL;
  memcpy(pBuffer, &dwValue, sizeof(dwValue));
  return S_OK;
}

// "$JobType" of the private part with the printer's enforced values.
static BOOL isJobType(HANDLE hPrinter, OemDevmode* pDevmode, const DEVMODEW* pdm, LPCSTR pszJobType) {
#ifdef KALP_RENDER_KERNEL
  // No pre-configuration file can be read here.
  PreConfig* pPreConfig = NULL;
#else
  PreConfig preConfig(hPrinter);
  preConfig.load();
  PreConfig* pPreConfig = &preConfig;
#endif
  PDValueHolder holder(hPrinter);
  CHAR szJobType[DMVALUE_BUFFER_BYTES];
  BOOL bRead = FALSE;
  if (pDevmode != NULL) {
    DevmodeValues values(pDevmode, pPreConfig, &holder);
    bRead = values.getValue(kDmJobType, OEMDM_TYPE_ANSI, szJobType, sizeof(szJobType), FALSE);
  } else {
    DevmodeValues values(pdm, pPreConfig, &holder);
    bRead = values.getValue(kDmJobType, OEMDM_TYPE_ANSI, szJobType, sizeof(szJobType), FALSE);
  }
  return bRead && strcmp(szJobType, pszJobType) == 0;
}

static BOOL mergeDevmode(POEMDMPARAM pParam) {
  OemDevmode* pOut = (OemDevmode*)pParam->pOEMDMOut;
  if (pOut == NULL || pParam->pOEMDMIn == NULL) return FALSE;
  if (!mergeOemDevmode(pOut, (const OemDevmode*)pParam->pOEMDMIn)) return FALSE;
  if (pParam->pPublicDMOut != NULL && isJobType(pParam->hPrinter, pOut, NULL, kJobTypeProof)) {
    pParam->pPublicDMOut->dmCollate = 1;
  }
  return TRUE;
}

static BOOL devModeStep(DWORD dwMode, POEMDMPARAM pParam) {
  OemDevmode* pOut = (OemDevmode*)pParam->pOEMDMOut;
  switch (dwMode) {
    case OEMDM_SIZE:
      return getOemDevmodeSize(&pParam->cbBufSize);
    case OEMDM_DEFAULT: {
      if (pOut == NULL || !initOemDevmode(pOut)) return FALSE;
      PDValueHolder holder(pParam->hPrinter);
      setDevmodeField(pOut, kDmSpecifyDocName, OEMDM_TYPE_ANSI, holder.getSpecifyDocNameDefault());
      return TRUE;
    }
    case OEMDM_CONVERT:
      return convertOemDmRequest(pParam);
    case OEMDM_MERGE:
      return mergeDevmode(pParam);
    default:
      return FALSE;
  }
}

STDMETHODIMP PluginRenderingSystem::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  if (pOemDMParam == NULL) return E_INVALIDARG;
  return devModeStep(dwMode, pOemDMParam) ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::EnableDriver(DWORD, DWORD, PDRVENABLEDATA pded) {
  if (pded == NULL) return E_INVALIDARG;
  pded->iDriverVersion = DRIVER_HOOK_VERSION;
  pded->c = DRIVER_HOOK_COUNT;
  pded->pdrvfn = driverHookTable();
  return S_OK;
}

STDMETHODIMP PluginRenderingSystem::DisableDriver() {
  releaseCoreHelper();
  releaseDriverInterface();
  return S_OK;
}

BOOL PluginRenderingSystem::isDeferredPrinter(HANDLE hPrinter) {
  PDValue value(hPrinter);
  return !value.isPsFeatureDisabled(PS_FEATURE_DEFERRED_OUTPUT);
}

#ifndef KALP_RENDER_KERNEL
// An enforced Secure job needs its user and a hard disk.
BOOL PluginRenderingSystem::isRefusedByPreConfig(PDEVOBJ pdevobj) {
  PreConfig preConfig(pdevobj->hPrinter);
  if (!preConfig.load()) return FALSE;
  const PreConfigRecord* pRecord = preConfig.find(kDmJobType);
  if (pRecord == NULL || !pRecord->bEnforced || strcmp(pRecord->szValue, kJobTypeSecure) != 0) return FALSE;
  WCHAR szUser[SECURE_USER_BYTES / sizeof(WCHAR)] = {};
  PDValue value(pdevobj->hPrinter);
  if (!value.getSecurePrintUserName(szUser, sizeof(szUser), PDSOURCE_PRINTER) || szUser[0] == 0) return TRUE;
  return !isHardDiskInstalled(pdevobj->hPrinter, (const OemDevmode*)pdevobj->pOEMDM);
}
#endif

STDMETHODIMP PluginRenderingSystem::EnablePDEV(PDEVOBJ pdevobj, PWSTR, ULONG, HSURF*, ULONG, GDIINFO*, ULONG,
                                               DEVINFO*, DRVENABLEDATA* pded, PDEVOEM* pDevOem) {
  if (pdevobj == NULL || pDevOem == NULL) return E_INVALIDARG;
  *pDevOem = NULL;
#ifndef KALP_RENDER_KERNEL
  if (!isDeferredPrinter(pdevobj->hPrinter) && isRefusedByPreConfig(pdevobj)) {
    DBGLOG(DBG_WARN, "%s", kMsgPreConfigRefusal);
    return E_FAIL;
  }
#endif
  setCurrentDevObj(pdevobj);
  OemPdev* pOemPdev = createOemPdev(pdevobj, pded);
  if (pOemPdev == NULL) return E_FAIL;
  pOemPdev->pContainer = NULL;
  pOemPdev->pRenderingSystem = this;
  pOemPdev->lImageLeft = m_lImageLeft;
  pOemPdev->lImageTop = m_lImageTop;
  pOemPdev->lImageRight = m_lImageRight;
  pOemPdev->lImageBottom = m_lImageBottom;
  *pDevOem = pOemPdev;
  return S_OK;
}

STDMETHODIMP PluginRenderingSystem::DisablePDEV(PDEVOBJ pdevobj) {
  if (pdevobj == NULL) return E_INVALIDARG;
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  if (pOemPdev == NULL) return S_OK;
  releaseJobFunctions(pOemPdev);
  delete pOemPdev->pDocumentInfo;
  pOemPdev->pDocumentInfo = NULL;
  freeOemPdev(pOemPdev);
  pdevobj->pdevOEM = NULL;
  if (m_pDevObj == pdevobj) m_pDevObj = NULL;
  return S_OK;
}

STDMETHODIMP PluginRenderingSystem::ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) {
  if (pdevobjOld == NULL || pdevobjNew == NULL) return E_INVALIDARG;
  OemPdev* pOld = oemPdevOf(pdevobjOld);
  OemPdev* pNew = oemPdevOf(pdevobjNew);
  if (pOld == NULL || pOld == pNew) return S_OK;
  if (pNew == NULL) return E_FAIL;
  delete pNew->pDocumentInfo;
  pNew->pDocumentInfo = pOld->pDocumentInfo;
  pOld->pDocumentInfo = NULL;
  if (pOld->pContainer == NULL) return S_OK;
  releaseJobFunctions(pNew);
  pNew->pContainer = pOld->pContainer;
  pNew->pJclHandler = pOld->pJclHandler;
  pNew->pPropertyHandler = pOld->pPropertyHandler;
  // Cleared, so that DisablePDEV of the old one frees nothing the new one uses.
  pOld->pContainer = NULL;
  pOld->pJclHandler = NULL;
  pOld->pPropertyHandler = NULL;
  return SUCCEEDED(pNew->pContainer->init(renderingSystemPart())) ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::PublishDriverInterface(IUnknown* pIUnknown) {
  if (pIUnknown == NULL) return E_INVALIDARG;
  pIUnknown->AddRef();
  releaseDriverInterface();
  m_pDriverUnknown = pIUnknown;
  return S_OK;
}

HRESULT PluginRenderingSystem::setCurrentDevObj(PDEVOBJ pdevobj) {
  if (pdevobj == NULL) return E_INVALIDARG;
  m_pDevObj = pdevobj;
  return S_OK;
}

HRESULT PluginRenderingSystem::fireCommand(OemPdev* pOemPdev, DWORD dwIndex) {
  CommandEventArgs args = {dwIndex};
  return pOemPdev->pContainer->fireEvent(RF_COMMAND, &args, NULL);
}

// Whether the job-control handler's last operation failed: its header is then missing.
static BOOL hasFailedFunction(OemPdev* pOemPdev, RenderingFunction* pFunction) {
  const FunctionContainer* pContainer = static_cast<const FunctionContainer*>(pOemPdev->pContainer);
  for (DWORD i = 0; i < pContainer->entryCount(); ++i) {
    const FunctionEntry* pEntry = pContainer->entry(i);
    if (pEntry->pFunction == pFunction) return pEntry->hrLast != S_OK;
  }
  return FALSE;
}

// A Secure job without its header would print openly: the spooler job goes instead.
BOOL PluginRenderingSystem::refuseOpenHeldJob() {
  if (!isJobType(m_pDevObj->hPrinter, (OemDevmode*)m_pDevObj->pOEMDM, m_pDevObj->pPublicDM, kJobTypeSecure)) {
    return FALSE;
  }
  DBGLOG(DBG_ERROR, "%s", kMsgHeldJobCancelled);
  spoolerAbort(m_pDevObj->hPrinter);
  return TRUE;
}

// RF_BEGINSTREAM, then RF_AFTERBEGINSTREAM, which writes the header.
HRESULT PluginRenderingSystem::beginJobStream(BOOL bStopOnFailure, BOOL* pbCancelled) {
  OemPdev* pOemPdev = currentOemPdev();
  HRESULT hr = pOemPdev->pContainer->fireEvent(RF_BEGINSTREAM, NULL, NULL);
  BOOL bHeaderMissing = TRUE;
  if (SUCCEEDED(hr) || !bStopOnFailure) {
    HRESULT hrAfter = pOemPdev->pContainer->fireEvent(RF_AFTERBEGINSTREAM, NULL, NULL);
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
    if (!isDeferredPrinter(pdevobj->hPrinter)) hr = beginJobStream(TRUE, &bCancelled);
    return SUCCEEDED(hr) ? fireCommand(pOemPdev, dwIndex) : hr;
  }
  hr = fireCommand(pOemPdev, dwIndex);
  if (dwIndex != PSINJECT_ENDSTREAM || FAILED(hr)) return hr;
  hr = pOemPdev->pContainer->fireEvent(RF_BEFOREENDSTREAM, NULL, NULL);
  if (FAILED(hr)) return hr;
  return pOemPdev->pContainer->fireEvent(RF_ENDSTREAM, NULL, NULL);
}

HRESULT PluginRenderingSystem::holdOutput(OemPdev* pOemPdev, PDEVOBJ pdevobj, const void* pData, DWORD cbData,
                                          PDWORD pcbWritten) {
  DocumentInfo* pDocument = pOemPdev->pDocumentInfo;
  if (!pDocument->hold(pData, cbData)) return E_OUTOFMEMORY;
  if (pcbWritten != NULL) *pcbWritten = cbData;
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
  pDocument->emptyBuffer();
  return hr;
}

HRESULT PluginRenderingSystem::flushBufferedJob(PDEVOBJ pdevobj) {
  DocumentInfo* pDocument = documentOf(pdevobj);
  if (pDocument == NULL) return E_FAIL;
  if (pDocument->isPassThrough()) return S_OK;
  pDocument->setPassThrough(TRUE);
  setCurrentDevObj(pdevobj);
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  if (pOemPdev->pContainer != NULL && isDeferredPrinter(pdevobj->hPrinter)) {
    WCHAR szDocName[MAX_PATH + 1] = {};
    JobInfo* pJobInfo = pDocument->jobInfo();
    if (!pJobInfo->getStringW(JOBINFO_DOCUMENT, szDocName, sizeof(szDocName))) szDocName[0] = 0;
    StartDocEventArgs args = {szDocName, pJobInfo->getDword(JOBINFO_JOB_ID)};
    // The functions' results do not hold the output back, except a held job's missing header.
    pOemPdev->pContainer->fireEvent(RF_STARTDOC, &args, NULL);
    BOOL bCancelled = FALSE;
    beginJobStream(FALSE, &bCancelled);
    if (bCancelled) {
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
    pDocument->setEnded(TRUE);
  }
  return hrFlush;
}

STDMETHODIMP PluginRenderingSystem::GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwAdjustType, PVOID pBuf,
                                                      DWORD cbBuffer, BOOL*) {
  if (dwAdjustType != PDEV_ADJUST_PAPER_MARGIN_TYPE || pBuf == NULL || cbBuffer < sizeof(PDEV_ADJUST_PAPER_MARGIN)) {
    return S_OK;
  }
  PDEV_ADJUST_PAPER_MARGIN margin;
  memcpy(&margin, pBuf, sizeof(margin));
  m_lImageLeft = margin.rcImageableArea.left;
  m_lImageTop = margin.rcImageableArea.top;
  m_lImageRight = margin.rcImageableArea.right;
  m_lImageBottom = margin.rcImageableArea.bottom;
  // A PDEV already enabled takes the area at once.
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  if (pOemPdev != NULL && pOemPdev->pRenderingSystem == this) {
    pOemPdev->lImageLeft = m_lImageLeft;
    pOemPdev->lImageTop = m_lImageTop;
    pOemPdev->lImageRight = m_lImageRight;
    pOemPdev->lImageBottom = m_lImageBottom;
  }
  return S_OK;
}
