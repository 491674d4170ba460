// The engine-call hooks, the private escape, the OemPdev block and
// DocumentInfo; and the rendering system's document start, which only the
// DrvStartDoc hook calls.
#include "renderer/ddihook.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "renderer/jclhandler.h"
#include "renderer/pluginrenderingsystem.h"

// Stands between the graphics engine and the printer driver: each hook finds the OemPdev through
// the surface's device object, lets the rendering system or the escape table act, and then passes
// the call to the driver function saved by createOemPdev. A document start attaches the core
// helper, fills the job information, creates the job's functions and, for output that is not held,
// fires RF_STARTDOC. Output of a deferred printer is held in DocumentInfo instead and flushed when
// a page is sent. The hooks share their state through OemPdev, so it must exist before they can do
// this work.
static const CHAR kDbgSource[] = "ddihook";
static const CHAR kMsgNoOemPdev[] = "cannot allocate OEM PDEV.\n";

typedef ULONG (*PFN_ESCAPE_HANDLER)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

struct EscapeRow {
  ULONG iEscape;  // 0 ends the table
  PFN_ESCAPE_HANDLER pfnHandler;
};

static const EscapeRow kEscapeTable[] = {
    {ESCAPE_SET_DOCUMENT_INFO, escapeSetDocumentInfo},
    {0, NULL},
};

template <class T>
static PFN asEngineFunction(T pfn) {
  // The pointer passes through a plain function type because the table stores one type for all
  // hooks; it must be cast back with asHook to its real signature before it is called.
  return reinterpret_cast<PFN>(reinterpret_cast<void (*)(void)>(pfn));
}

template <class T>
static T asHook(PFN pfn) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)(void)>(pfn));
}

// createOemPdev pairs these rows by position with the fields that save the driver's functions, so
// a change of order or a new row must be made in both places.
static DRVFN s_aHookTable[DRIVER_HOOK_COUNT] = {
    {INDEX_DrvSendPage, asEngineFunction(hookDrvSendPage)},
    {INDEX_DrvEscape, asEngineFunction(hookDrvEscape)},
    {INDEX_DrvStartDoc, asEngineFunction(hookDrvStartDoc)},
    {INDEX_DrvEndDoc, asEngineFunction(hookDrvEndDoc)},
};

DRVFN* driverHookTable(void) { return s_aHookTable; }

// ---------------------------------------------------------------------------
// DocumentInfo

DocumentInfo::DocumentInfo()
    : m_bEnded(0), m_bPassThrough(0), m_jobInfo(NULL), m_pBuffer(new GrowableBuffer(DOCUMENT_BUFFER_INITIAL)) {}

DocumentInfo::~DocumentInfo() { delete m_pBuffer; }

BOOL DocumentInfo::hold(const void* pBytes, DWORD cbBytes) {
  return m_pBuffer != NULL && m_pBuffer->append(pBytes, cbBytes);
}

void DocumentInfo::emptyBuffer() {
  // An empty buffer is kept as it is. A used one is replaced, not cleared, and a missing one is
  // created, since deleting NULL does nothing.
  if (m_pBuffer != NULL && m_pBuffer->length() == 0) return;
  delete m_pBuffer;
  m_pBuffer = new GrowableBuffer(DOCUMENT_BUFFER_INITIAL);
}

// ---------------------------------------------------------------------------
// OemPdev

// The driver's function of an index; our own hooks never count as the driver's.
static PFN driverFunction(const DRVENABLEDATA* pded, ULONG iFunc) {
  if (pded->pdrvfn == NULL) return NULL;
  for (ULONG i = 0; i < pded->c; ++i) {
    if (pded->pdrvfn[i].iFunc != iFunc) continue;
    // If the driver's table already contains our hook, saving it would make the hook call itself
    // without end. NULL instead tells the hook that there is no driver function to go on to.
    for (const DRVFN& hook : s_aHookTable) {
      if (hook.pfn == pded->pdrvfn[i].pfn) return NULL;
    }
    return pded->pdrvfn[i].pfn;
  }
  return NULL;
}

OemPdev* createOemPdev(PDEVOBJ pdevobj, const DRVENABLEDATA* pded) {
  if (pdevobj == NULL || pded == NULL) return NULL;
  OemPdev* pOemPdev = NULL;
  if (!memAllocZero((void**)&pOemPdev, sizeof(OemPdev))) {
    DBGLOG(DBG_ERROR, "%s", kMsgNoOemPdev);
    return NULL;
  }
  // Same order as s_aHookTable: entry 0 receives the driver's DrvSendPage, entry 3 its DrvEndDoc.
  // A function the driver lacks is stored as NULL, which the hooks test before calling.
  PFN* apDriver[DRIVER_HOOK_COUNT] = {&pOemPdev->pfnDrvSendPage, &pOemPdev->pfnDrvEscape, &pOemPdev->pfnDrvStartDoc,
                                      &pOemPdev->pfnDrvEndDoc};
  for (DWORD i = 0; i < DRIVER_HOOK_COUNT; ++i) *apDriver[i] = driverFunction(pded, s_aHookTable[i].iFunc);
  return pOemPdev;
}

void freeOemPdev(OemPdev* pOemPdev) {
  // Only the block itself is freed here; the document information and job functions it points to
  // are not released by this call.
  if (pOemPdev != NULL) memFree(pOemPdev);
}

// ---------------------------------------------------------------------------
// Hooks

static PDEVOBJ hookDevObj(SURFOBJ* pso) { return pso != NULL ? (PDEVOBJ)pso->dhpdev : NULL; }

static OemPdev* hookOemPdev(PDEVOBJ pdevobj) { return pdevobj != NULL ? (OemPdev*)pdevobj->pdevOEM : NULL; }

static PluginRenderingSystem* hookSystem(OemPdev* pOemPdev) {
  return pOemPdev != NULL ? pOemPdev->pRenderingSystem : NULL;
}

// Unlike the other hooks, this one fails without a rendering system. The helper is attached before
// startDoc because the option queries made there go through its proxy, and the driver sees the
// document only after both have succeeded.
BOOL APIENTRY hookDrvStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  OemPdev* pOemPdev = hookOemPdev(pdevobj);
  PluginRenderingSystem* pSystem = hookSystem(pOemPdev);
  if (pSystem == NULL) return FALSE;
  if (!pSystem->attachCoreHelper(pdevobj) || !pSystem->startDoc(pdevobj, pwszDocName, dwJobId)) return FALSE;
  PFN_DrvStartDoc pfnDriver = asHook<PFN_DrvStartDoc>(pOemPdev->pfnDrvStartDoc);
  return pfnDriver != NULL ? pfnDriver(pso, pwszDocName, dwJobId) : TRUE;
}

BOOL APIENTRY hookDrvEndDoc(SURFOBJ* pso, FLONG fl) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  if (pdevobj == NULL) return FALSE;
  OemPdev* pOemPdev = hookOemPdev(pdevobj);
  PluginRenderingSystem* pSystem = hookSystem(pOemPdev);
  HRESULT hr = pSystem != NULL ? pSystem->endDoc(pdevobj, fl) : S_OK;
  PFN_DrvEndDoc pfnDriver = pOemPdev != NULL ? asHook<PFN_DrvEndDoc>(pOemPdev->pfnDrvEndDoc) : NULL;
  // The driver's function runs even when the rendering system failed, so the driver still gets its
  // end of document; the failure shows only in the combined result.
  BOOL bDriver = pfnDriver != NULL ? pfnDriver(pso, fl) : TRUE;
  return bDriver && SUCCEEDED(hr);
}

BOOL APIENTRY hookDrvSendPage(SURFOBJ* pso) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  if (pdevobj == NULL) return FALSE;
  OemPdev* pOemPdev = hookOemPdev(pdevobj);
  PluginRenderingSystem* pSystem = hookSystem(pOemPdev);
  HRESULT hr = S_OK;
  DocumentInfo* pDocument = pOemPdev != NULL ? pOemPdev->pDocumentInfo : NULL;
  // Only the first page of a held document has anything to flush.
  if (pSystem != NULL && pDocument != NULL && !pDocument->isPassThrough() &&
      pSystem->isDeferredPrinter(pdevobj->hPrinter)) {
    // Held output is flushed before the driver's DrvSendPage runs. A failed flush does not keep
    // the driver from being called, but it makes the hook return FALSE.
    hr = pSystem->flushBufferedJob(pdevobj);
  }
  PFN_DrvSendPage pfnDriver = pOemPdev != NULL ? asHook<PFN_DrvSendPage>(pOemPdev->pfnDrvSendPage) : NULL;
  BOOL bDriver = pfnDriver != NULL ? pfnDriver(pso) : TRUE;
  return bDriver && SUCCEEDED(hr);
}

static BOOL isTableEscape(DWORD dwEscape) {
  for (const EscapeRow* pRow = kEscapeTable; pRow->iEscape != 0; ++pRow) {
    if (pRow->iEscape == dwEscape) return TRUE;
  }
  return FALSE;
}

ULONG APIENTRY hookDrvEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  if (pdevobj == NULL) return 0;
  OemPdev* pOemPdev = hookOemPdev(pdevobj);
  PFN_DrvEscape pfnDriver = pOemPdev != NULL ? asHook<PFN_DrvEscape>(pOemPdev->pfnDrvEscape) : NULL;
  // A support query for an escape of our own table is answered with 1 here; a query for another
  // code falls through to the driver, which answers for itself.
  if (iEsc == QUERYESCSUPPORT) {
    if (pvIn == NULL || cjIn < sizeof(DWORD)) return 0;
    DWORD dwAsked = 0;
    // Copied, not dereferenced, because the caller's buffer need not be aligned for a DWORD.
    memcpy(&dwAsked, pvIn, sizeof(dwAsked));
    if (isTableEscape(dwAsked)) return 1;
  } else {
    for (const EscapeRow* pRow = kEscapeTable; pRow->iEscape != 0; ++pRow) {
      if (pRow->iEscape != iEsc) continue;
      ULONG ulResult = pRow->pfnHandler(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
      // A handler that returns 0 leaves the escape to the driver. escapeSetDocumentInfo returns 1
      // on each path, so that escape does not reach the driver.
      if (ulResult != 0) return ulResult;
    }
  }
  return pfnDriver != NULL ? pfnDriver(pso, iEsc, cjIn, pvIn, cjOut, pvOut) : 0;
}

ULONG escapeSetDocumentInfo(SURFOBJ* pso, ULONG, ULONG cjIn, PVOID pvIn, ULONG, PVOID) {
  OemPdev* pOemPdev = hookOemPdev(hookDevObj(pso));
  // Input that is too short, wrongly tagged or without a document still counts as handled: the
  // answer is 1 and the job information stays as it was.
  if (pOemPdev == NULL || pOemPdev->pDocumentInfo == NULL || pvIn == NULL || cjIn < sizeof(JobInfoEscape)) return 1;
  JobInfoEscape head;
  memcpy(&head, pvIn, sizeof(head));
  if (head.dwTag != JOBINFO_ESCAPE_TAG) return 1;
  // The job information follows the head directly, so its length is what remains of cjIn; the size
  // check above keeps this subtraction from wrapping below zero.
  pOemPdev->pDocumentInfo->jobInfo()->load((const BYTE*)pvIn + sizeof(head), cjIn - sizeof(head));
  return 1;
}

// ---------------------------------------------------------------------------
// The rendering system's document start

static const CHAR kDbgFlow[] = "pluginrenderingsystem";
static const CHAR kMsgNoDocumentInfo[] = "Cannot create the DocumentInfo.";
static const CHAR kMsgNoFunction[] = "cannot create the Function, StartDoc failed.\n";
static const CHAR kMsgStartDocFailed[] = "RF_STARTDOC event failed.\n";

static const CHAR kFeatureSignature[] = "QVSignature";
static const CHAR kOptionNone[] = "None";
static const CHAR kFeatureMetafileSpooling[] = "%MetafileSpooling";
static const CHAR kOptionTrue[] = "True";
static const CHAR kFeatureOutputBin[] = "OutputBin";
static const CHAR kAttributeDisplayName[] = "DisplayName";

#define OPTION_ANSWER_BYTES 256
#define DISPLAY_NAME_BYTES 512
#define DISPLAY_NAME_ANSI_BYTES 256
#define PAGES_PER_SHEET_SIGNED 2

#define FLOWLOG(level, ...) debugLog((level), kDbgFlow, __LINE__, "", __VA_ARGS__)

// The decimal digits at the start of the text.
static WORD decimalValue(LPCSTR pszText) {
  DWORD dwValue = 0;
  // The bound ends the loop long before a DWORD could overflow. "16 pages" gives 16, and text
  // without a leading digit gives 0.
  for (; *pszText >= '0' && *pszText <= '9' && dwValue < 0x10000; ++pszText) dwValue = dwValue * 10 + (*pszText - '0');
  return (WORD)dwValue;
}

BOOL PluginRenderingSystem::attachCoreHelper(PDEVOBJ pdevobj) {
  // A proxy once attached is kept, so a later document start on the same system returns here
  // without asking the driver again.
  if (m_pProxy != NULL) return TRUE;
  if (pdevobj == NULL || m_pDriverUnknown == NULL) return FALSE;
  IPrintCorePS2* pCore = NULL;
  if (FAILED(m_pDriverUnknown->QueryInterface(IID_IPrintCorePS2, (void**)&pCore)) || pCore == NULL) return FALSE;
  // Without memory there is no proxy, and the document still starts.
#ifdef KALP_RENDER_KERNEL
  m_pProxy = new CorePSHelperProxy(pdevobj->hEngine, pCore);
#else
  m_pProxy = new CorePSHelperProxy(pdevobj->hPrinter, pCore);
#endif
  // Gives back the reference that QueryInterface added, whether or not a proxy was created.
  pCore->Release();
  return TRUE;
}

BOOL PluginRenderingSystem::selectedOption(PDEVOBJ pdevobj, LPCSTR pszFeature, LPCSTR* ppszOption, LPSTR pszAnswer,
                                           DWORD cbAnswer) {
  // The zeroed array supplies the two null bytes that end the feature list: "OutputBin" has 9
  // characters, so 11 bytes are sent. A feature name too long for the array is refused.
  CHAR szRequest[FUNCTION_FEATURE_CHARS + 2] = {};
  size_t cchFeature = strlen(pszFeature);
  if (m_pProxy == NULL || cchFeature + 2 > sizeof(szRequest)) return FALSE;
  memcpy(szRequest, pszFeature, cchFeature);
  memset(pszAnswer, 0, cbAnswer);
  DWORD cbNeeded = 0;
  if (FAILED(m_pProxy->GetOptions(pdevobj, 0, szRequest, (DWORD)cchFeature + 2, pszAnswer, cbAnswer, &cbNeeded))) {
    return FALSE;
  }
  // Read only within the answer: its last two bytes end any text.
  pszAnswer[cbAnswer - 1] = '\0';
  pszAnswer[cbAnswer - 2] = '\0';
  // The answer must repeat the feature before its option: for "OutputBin" the option starts at
  // offset 10. The option points into the caller's buffer, so the next query into that buffer
  // overwrites it. With two nulls at the end, even a feature that fills the buffer up to them
  // leaves an empty option inside it.
  if (strcmp(pszAnswer, pszFeature) != 0) return FALSE;
  *ppszOption = pszAnswer + cchFeature + 1;
  return TRUE;
}

void PluginRenderingSystem::setupPagesPerSheet(PDEVOBJ pdevobj, JobInfo* pJobInfo) {
  CHAR szAnswer[OPTION_ANSWER_BYTES];
  LPCSTR pszOption = NULL;
  // The sources are tried in order of precedence and the first that applies ends the method: a
  // signature other than "None" sets 2, then a booklet under metafile spooling sets
  // BOOKLET_SHEETS, and only then does the pages-per-sheet option count.
  if (selectedOption(pdevobj, kFeatureSignature, &pszOption, szAnswer, sizeof(szAnswer)) &&
      strcmp(pszOption, kOptionNone) != 0) {
    pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, PAGES_PER_SHEET_SIGNED);
    return;
  }
  if (selectedOption(pdevobj, kFeatureMetafileSpooling, &pszOption, szAnswer, sizeof(szAnswer)) &&
      strcmp(pszOption, kOptionTrue) == 0) {
    DevmodeValues values(pdevobj->pPublicDM, NULL, NULL);
    BYTE bBooklet = 0;
    if (values.getBool(kDmBookletSetting, &bBooklet, FALSE) && bBooklet != 0) {
      pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, BOOKLET_SHEETS);
      return;
    }
  }
  if (!selectedOption(pdevobj, kFeaturePagePerSheet, &pszOption, szAnswer, sizeof(szAnswer))) return;
  WORD wPages = decimalValue(pszOption);
  // The booklet option replaces the number read from its text, with a value that depends on
  // whether the printer takes raw jobs only.
  if (strcmp(pszOption, kOptionBooklet) == 0) {
    wPages = isRawOnlyPrinter(pdevobj->hPrinter) ? BOOKLET_SHEETS_RAW_ONLY : BOOKLET_SHEETS;
  }
  pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, wPages);
}

void PluginRenderingSystem::setupOutputBin(PDEVOBJ pdevobj, JobInfo* pJobInfo) {
  CHAR szAnswer[OPTION_ANSWER_BYTES];
  LPCSTR pszOption = NULL;
  if (!selectedOption(pdevobj, kFeatureOutputBin, &pszOption, szAnswer, sizeof(szAnswer))) return;
  WCHAR szName[DISPLAY_NAME_BYTES / sizeof(WCHAR)] = {};
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  // One character less than the array is offered, 510 of 512 bytes, so the zeroed last character
  // ends the name even when the answer fills the space. The proxy is present here because
  // selectedOption fails without one.
  if (FAILED(m_pProxy->GetOptionAttribute(pdevobj, 0, kFeatureOutputBin, pszOption, kAttributeDisplayName, &dwType,
                                          (PBYTE)szName, sizeof(szName) - sizeof(WCHAR), &cbNeeded))) {
    return;
  }
  CHAR szAnsi[DISPLAY_NAME_ANSI_BYTES] = {};
  if (wideToMulti(szAnsi, szName, sizeof(szAnsi), CP_ACP) == 0) return;
  pJobInfo->setString(JOBINFO_OUTPUT_DEST, szAnsi);
}

#ifdef KALP_RENDER_KERNEL
// The engine offers neither the spooler's nor the printer's values: the job
// id, the document name of DrvStartDoc and the pages per sheet.
void PluginRenderingSystem::fillJobInfo(PDEVOBJ pdevobj, LPCWSTR pszDocName, DWORD dwJobId, BOOL) {
  JobInfo* pJobInfo = ((OemPdev*)pdevobj->pdevOEM)->pDocumentInfo->jobInfo();
  CHAR szAnswer[OPTION_ANSWER_BYTES];
  LPCSTR pszOption = NULL;
  if (selectedOption(pdevobj, kFeaturePagePerSheet, &pszOption, szAnswer, sizeof(szAnswer))) {
    pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, decimalValue(pszOption));
  }
  pJobInfo->setDword(JOBINFO_JOB_ID, dwJobId);
  pJobInfo->setStringW(JOBINFO_DOCUMENT, pszDocName);
}
#else
// Needs a DocumentInfo, so startDoc calls prepareDocument first. With bDeferred set, the values
// from printer data and from the job owner library are left out.
void PluginRenderingSystem::fillJobInfo(PDEVOBJ pdevobj, LPCWSTR pszDocName, DWORD dwJobId, BOOL bDeferred) {
  JobInfo* pJobInfo = ((OemPdev*)pdevobj->pdevOEM)->pDocumentInfo->jobInfo();
  setupPagesPerSheet(pdevobj, pJobInfo);
  // The escape may have named the document already.
  if (pJobInfo->getString(JOBINFO_DOCUMENT)[0] == '\0') pJobInfo->setStringW(JOBINFO_DOCUMENT, pszDocName);
  pJobInfo->fromPrinterAndJob(pdevobj->hPrinter, dwJobId);
  if (!bDeferred) {
    PDValue value(pdevobj->hPrinter);
    pJobInfo->fromPrinterData(&value, PDSOURCE_PRINTER);
    pJobInfo->fromJobOwnerLibrary(&value, pdevobj->pPublicDM);
  }
  setupOutputBin(pdevobj, pJobInfo);
}
#endif

BOOL PluginRenderingSystem::prepareDocument(OemPdev* pOemPdev, BOOL bDeferred) {
  // The DocumentInfo outlives a single document and is reused by the next; only its pass-through
  // flag and buffer are reset here, so job information loaded earlier by the escape survives.
  if (pOemPdev->pDocumentInfo == NULL) {
    DocumentInfo* pDocument = new DocumentInfo();
    if (pDocument == NULL || !pDocument->isComplete()) {
      delete pDocument;
      FLOWLOG(DBG_ERROR, "%s", kMsgNoDocumentInfo);
      return FALSE;
    }
    pOemPdev->pDocumentInfo = pDocument;
  }
  // Each document holds its own output from its start.
  pOemPdev->pDocumentInfo->setPassThrough(!bDeferred);
  pOemPdev->pDocumentInfo->emptyBuffer();
  return TRUE;
}

HRESULT PluginRenderingSystem::createSystemPair(SystemFunction* pPair) {
  return createSystemFunction(renderingSystemPart(), pPair);
}

BOOL PluginRenderingSystem::createJobFunctions(OemPdev* pOemPdev) {
  SystemFunction pair = {NULL, NULL};
  if (FAILED(createSystemPair(&pair))) return FALSE;
  IFunctionContainer* pContainer = NULL;
  if (FAILED(createFunctionContainer(renderingSystemPart(), &pair, &pContainer))) {
    // Until a container has been created, the pair belongs to this method and must be deleted on
    // failure. The OemPdev is filled only after both steps succeed, so a NULL pContainer still
    // means that there are no functions and startDoc can try again.
    delete pair.pJclHandler;
    delete pair.pPropertyHandler;
    return FALSE;
  }
  pOemPdev->pContainer = pContainer;
  pOemPdev->pJclHandler = pair.pJclHandler;
  pOemPdev->pPropertyHandler = pair.pPropertyHandler;
  return TRUE;
}

BOOL PluginRenderingSystem::startDoc(PDEVOBJ pdevobj, LPCWSTR pszDocName, DWORD dwJobId) {
  if (FAILED(setCurrentDevObj(pdevobj)) || pdevobj->pdevOEM == NULL) return FALSE;
  OemPdev* pOemPdev = (OemPdev*)pdevobj->pdevOEM;
  BOOL bDeferred = isDeferredPrinter(pdevobj->hPrinter);
  // Without a name or with job id 0, the start neither prepares the document nor fills the job
  // information, and it fires no event.
  BOOL bNamed = pszDocName != NULL && dwJobId != 0;
  if (bNamed) {
    if (!prepareDocument(pOemPdev, bDeferred)) return FALSE;
    fillJobInfo(pdevobj, pszDocName, dwJobId, bDeferred);
  }
  // Read only after prepareDocument, which may just have created the object. It can still be NULL
  // when the start is unnamed.
  DocumentInfo* pDocument = pOemPdev->pDocumentInfo;
  if (pDocument != NULL && pDocument->isEnded()) {
    // Functions left from a document that has ended are released before the new one goes on, so
    // that it does not continue with their state.
    releaseJobFunctions(pOemPdev);
    pDocument->setEnded(FALSE);
    // An unnamed start skips prepareDocument, so a deferred printer's output is set back to being
    // held here.
    if (bDeferred) pDocument->setPassThrough(FALSE);
  }
  if (pOemPdev->pContainer == NULL && !createJobFunctions(pOemPdev)) {
    FLOWLOG(DBG_ERROR, "%s", kMsgNoFunction);
    return FALSE;
  }
  // A held document returns without RF_STARTDOC; the event is fired here only for a named document
  // whose output passes straight through.
  if (!bNamed || pDocument == NULL || !pDocument->isPassThrough()) return TRUE;
  StartDocEventArgs args = {pszDocName, dwJobId};
  if (FAILED(pOemPdev->pContainer->fireEvent(RF_STARTDOC, &args, NULL))) {
    FLOWLOG(DBG_ERROR, "%s", kMsgStartDocFailed);
    return FALSE;
  }
  return TRUE;
}
