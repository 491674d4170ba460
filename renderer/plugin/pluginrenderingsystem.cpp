// PluginRenderingSystem: the object, IRenderingSystem, the plug-in's DEVMODE
// calls, its PDEVs, and the job types that the pre-configuration enforces.
#include "renderer/plugin/pluginrenderingsystem.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/devmode_convert.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "common/ppdlookup.h"
#include "common/preconfig.h"
#include "renderer/plugin/corepshelperproxy.h"

static const CHAR kDbgSource[] = "pluginrenderingsystem";
static const CHAR kMsgPreConfigRefusal[] = "Force dis-printing by PreConfig.\n";
static const CHAR kMsgHeldJobCancelled[] = "the header of a held job failed; the job is cancelled.\n";

static const CHAR kJobTypeProof[] = DMOPT_JOBTYPE_PROOF;
static const CHAR kJobTypeSecure[] = DMOPT_JOBTYPE_SECURE;

#define SECURE_USER_BYTES 512
// Feature 0 of "OEMDisablePSFeatures": print-speed priority when disabled.
#define PS_FEATURE_DEFERRED_OUTPUT 0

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

// Both helpers clear their pointer after the Release, so nothing is released twice when
// DisableDriver has run before.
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
    // Once set, the mark stays for the object's life; askedForOemPS2 reports it. Both interface
    // IDs get the same plug-in part.
    m_bAskedForOemPS2 = 1;
    return answerInterface(oemPart(), ppv);
  }
  if (IsEqualIID(riid, IID_IPrintOemPS)) return answerInterface(oemPart(), ppv);
  return RenderingSystem::QueryInterface(riid, ppv);
}

// IRenderingSystem and IPrintOemPS2 pointers share the one count of RenderingUnknown.
STDMETHODIMP_(ULONG) PluginRenderingSystem::AddRef() { return RenderingUnknown::AddRef(); }

STDMETHODIMP_(ULONG) PluginRenderingSystem::Release() { return RenderingUnknown::Release(); }

OemPdev* PluginRenderingSystem::currentOemPdev() const { return oemPdevOf(m_pDevObj); }

STDMETHODIMP PluginRenderingSystem::getDevObj(PDEVOBJ* ppDevObj) {
  if (ppDevObj == NULL) return E_INVALIDARG;
  *ppDevObj = m_pDevObj;
  return m_pDevObj != NULL ? S_OK : E_FAIL;
}

// The caller receives a counted reference and must release it. The other getters here lend their
// pointers without a reference.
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
  // The JobInfo is a member of the DocumentInfo, so the pointer handed out is valid only until
  // that document is deleted, at the latest in DisablePDEV.
  DocumentInfo* pDocument = documentOf(m_pDevObj);
  *ppJobInfo = pDocument != NULL ? pDocument->jobInfo() : NULL;
  return *ppJobInfo != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::writeProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData,
                                                  const void* pData) {
  OemPdev* pOemPdev = currentOemPdev();
  // The property handler exists only while the PDEV has its job functions; before that and after
  // releaseJobFunctions the call fails.
  if (pOemPdev == NULL || pOemPdev->pPropertyHandler == NULL) return E_FAIL;
  return pOemPdev->pPropertyHandler->writeProperty(pszOwner, pszName, dwType, cbData, pData);
}

STDMETHODIMP PluginRenderingSystem::write(const void* pData, DWORD cbData) { return writeSpool(pData, cbData); }

STDMETHODIMP PluginRenderingSystem::reserved() { return E_NOTIMPL; }

// Goes to the spooler without the driver's helper, so it works with no proxy attached. Every
// failure of the write itself is reduced to E_FAIL.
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
  // A short write that the driver reports as success still counts as a failure: 1000 of 4096 bytes
  // written gives E_FAIL.
  if (SUCCEEDED(hr) && cbWritten != cbData) return E_FAIL;
  return hr;
}

STDMETHODIMP PluginRenderingSystem::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  if (pcbNeeded == NULL) return E_INVALIDARG;
  *pcbNeeded = sizeof(DWORD);
  // The needed size is already stored at this point, so a caller can pass a NULL buffer to learn
  // it, although the call then returns E_FAIL.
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
  // A private part given by the caller is read directly; the public DEVMODE is the source only
  // when there is none. Callers may therefore pass NULL for the one they don't have.
  if (pDevmode != NULL) {
    DevmodeValues values(pDevmode, pPreConfig, &holder);
    bRead = values.getValue(kDmJobType, OEMDM_TYPE_ANSI, szJobType, sizeof(szJobType), FALSE);
  } else {
    DevmodeValues values(pdm, pPreConfig, &holder);
    bRead = values.getValue(kDmJobType, OEMDM_TYPE_ANSI, szJobType, sizeof(szJobType), FALSE);
  }
  // bRead has to be tested first, since szJobType is not initialized and holds no text to compare
  // after a failed read.
  return bRead && strcmp(szJobType, pszJobType) == 0;
}

static BOOL mergeDevmode(POEMDMPARAM pParam) {
  OemDevmode* pOut = (OemDevmode*)pParam->pOEMDMOut;
  if (pOut == NULL || pParam->pOEMDMIn == NULL) return FALSE;
  if (!mergeOemDevmode(pOut, (const OemDevmode*)pParam->pOEMDMIn)) return FALSE;
  // The job type is read after the merge, so it is the merged value, or the enforced one, that
  // decides. A Proof job gets collation in the public part; without a public part the merge still
  // succeeds.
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
      // The document-name default depends on the printer, so it is set over the general defaults
      // that initOemDevmode has just written.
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
  // The table is static: the driver gets a pointer to it, not a copy, and has nothing to free.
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
  // Note the negation: with feature 0 disabled the printer is not deferred and its output passes
  // straight through.
  return !value.isPsFeatureDisabled(PS_FEATURE_DEFERRED_OUTPUT);
}

#ifndef KALP_RENDER_KERNEL
// An enforced Secure job needs its user and a hard disk.
BOOL PluginRenderingSystem::isRefusedByPreConfig(PDEVOBJ pdevobj) {
  PreConfig preConfig(pdevobj->hPrinter);
  // Without a pre-configuration nothing is enforced, so nothing is refused. The same holds for a
  // job type that is only preset, or enforced to another value than Secure.
  if (!preConfig.load()) return FALSE;
  const PreConfigRecord* pRecord = preConfig.find(kDmJobType);
  if (pRecord == NULL || !pRecord->bEnforced || strcmp(pRecord->szValue, kJobTypeSecure) != 0) return FALSE;
  WCHAR szUser[SECURE_USER_BYTES / sizeof(WCHAR)] = {};
  PDValue value(pdevobj->hPrinter);
  // TRUE means refusal here: the user name can't be read or is empty. The size is passed in bytes,
  // 512 for the 256 characters of szUser.
  if (!value.getSecurePrintUserName(szUser, sizeof(szUser), PDSOURCE_PRINTER) || szUser[0] == 0) return TRUE;
  return !isHardDiskInstalled(pdevobj->hPrinter, (const OemDevmode*)pdevobj->pOEMDM);
}
#endif

STDMETHODIMP PluginRenderingSystem::EnablePDEV(PDEVOBJ pdevobj, PWSTR, ULONG, HSURF*, ULONG, GDIINFO*, ULONG,
                                               DEVINFO*, DRVENABLEDATA* pded, PDEVOEM* pDevOem) {
  if (pdevobj == NULL || pDevOem == NULL) return E_INVALIDARG;
  *pDevOem = NULL;
#ifndef KALP_RENDER_KERNEL
  // Only pass-through printers are tested here; on a deferred printer the PDEV is enabled without
  // this check.
  if (!isDeferredPrinter(pdevobj->hPrinter) && isRefusedByPreConfig(pdevobj)) {
    DBGLOG(DBG_WARN, "%s", kMsgPreConfigRefusal);
    return E_FAIL;
  }
#endif
  setCurrentDevObj(pdevobj);
  OemPdev* pOemPdev = createOemPdev(pdevobj, pded);
  if (pOemPdev == NULL) return E_FAIL;
  pOemPdev->pContainer = NULL;
  // A plain pointer without a reference, so the block must not outlive this object.
  // GetPDEVAdjustment also uses it to recognize its own blocks.
  pOemPdev->pRenderingSystem = this;
  // The area comes from the last paper-margin call of GetPDEVAdjustment, which may precede this
  // one; it is all zero if there was none.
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
  // The order matters: the job's functions can hold the JobInfo pointer from getJobInfo, so they
  // go before the document that contains it, and the block that points to both goes last.
  releaseJobFunctions(pOemPdev);
  delete pOemPdev->pDocumentInfo;
  pOemPdev->pDocumentInfo = NULL;
  freeOemPdev(pOemPdev);
  // With the pointer cleared, a second call for the same DEVOBJ finds no block and returns S_OK.
  pdevobj->pdevOEM = NULL;
  if (m_pDevObj == pdevobj) m_pDevObj = NULL;
  return S_OK;
}

STDMETHODIMP PluginRenderingSystem::ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) {
  if (pdevobjOld == NULL || pdevobjNew == NULL) return E_INVALIDARG;
  OemPdev* pOld = oemPdevOf(pdevobjOld);
  OemPdev* pNew = oemPdevOf(pdevobjNew);
  // With no old block there is nothing to move, and with one block shared by both, moving would
  // delete the document that is to be kept.
  if (pOld == NULL || pOld == pNew) return S_OK;
  if (pNew == NULL) return E_FAIL;
  // Any document the new PDEV already has is deleted first, as its only pointer is about to be
  // overwritten. The old PDEV then gives up its pointer, so that one document never has two
  // owners.
  delete pNew->pDocumentInfo;
  pNew->pDocumentInfo = pOld->pDocumentInfo;
  pOld->pDocumentInfo = NULL;
  // Without a job on the old PDEV, the new one keeps whatever functions it has; only the document
  // has moved.
  if (pOld->pContainer == NULL) return S_OK;
  releaseJobFunctions(pNew);
  // The container's reference moves along with the pointer, so no AddRef is needed.
  pNew->pContainer = pOld->pContainer;
  pNew->pJclHandler = pOld->pJclHandler;
  pNew->pPropertyHandler = pOld->pPropertyHandler;
  // Cleared, so that DisablePDEV of the old one frees nothing the new one uses.
  pOld->pContainer = NULL;
  pOld->pJclHandler = NULL;
  pOld->pPropertyHandler = NULL;
  // The container is initialized again for its new PDEV. If that fails the call returns E_FAIL,
  // but the move stands and the new PDEV remains the owner.
  return SUCCEEDED(pNew->pContainer->init(renderingSystemPart())) ? S_OK : E_FAIL;
}

STDMETHODIMP PluginRenderingSystem::PublishDriverInterface(IUnknown* pIUnknown) {
  if (pIUnknown == NULL) return E_INVALIDARG;
  // AddRef comes before the release of the earlier interface: if the driver publishes the same
  // pointer again, its count can't drop to zero in between.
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

// A Secure job without its header would print openly: the spooler job goes instead.
BOOL PluginRenderingSystem::refuseOpenHeldJob() {
  // Needs a current DEVOBJ, as m_pDevObj is used unchecked. FALSE means that the job is not a
  // Secure one and nothing was cancelled.
  if (!isJobType(m_pDevObj->hPrinter, (OemDevmode*)m_pDevObj->pOEMDM, m_pDevObj->pPublicDM, kJobTypeSecure)) {
    return FALSE;
  }
  DBGLOG(DBG_ERROR, "%s", kMsgHeldJobCancelled);
  spoolerAbort(m_pDevObj->hPrinter);
  return TRUE;
}

STDMETHODIMP PluginRenderingSystem::GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwAdjustType, PVOID pBuf,
                                                      DWORD cbBuffer, BOOL*) {
  // Other adjustment types and buffers too small for the structure are ignored, yet still answered
  // with S_OK.
  if (dwAdjustType != PDEV_ADJUST_PAPER_MARGIN_TYPE || pBuf == NULL || cbBuffer < sizeof(PDEV_ADJUST_PAPER_MARGIN)) {
    return S_OK;
  }
  PDEV_ADJUST_PAPER_MARGIN margin;
  memcpy(&margin, pBuf, sizeof(margin));
  // Kept in the object because the driver may ask before EnablePDEV has made a block; EnablePDEV
  // copies these values into the new one.
  m_lImageLeft = margin.rcImageableArea.left;
  m_lImageTop = margin.rcImageableArea.top;
  m_lImageRight = margin.rcImageableArea.right;
  m_lImageBottom = margin.rcImageableArea.bottom;
  // A PDEV already enabled takes the area at once.
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  // Only a block that this object created is changed; the block of another rendering system keeps
  // its area.
  if (pOemPdev != NULL && pOemPdev->pRenderingSystem == this) {
    pOemPdev->lImageLeft = m_lImageLeft;
    pOemPdev->lImageTop = m_lImageTop;
    pOemPdev->lImageRight = m_lImageRight;
    pOemPdev->lImageBottom = m_lImageBottom;
  }
  return S_OK;
}
