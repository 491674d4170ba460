// The PDEV block: the hook table whose order its first four fields follow,
// its creation from the driver's functions, and DocumentInfo.
#include "renderer/plugin/oempdev.h"

#include "common/debuglog.h"
#include "common/memory.h"
#include "renderer/plugin/ddihook.h"

// Logged under the hooks' name: the block belongs to their engine contract.
static const CHAR kDbgSource[] = "ddihook";
static const CHAR kMsgNoOemPdev[] = "cannot allocate OEM PDEV.\n";

// The step through void (*)(void) is there because compilers accept a cast between that generic
// type and a function type without a mismatch warning. The pointer keeps its value; the engine
// calls it with the signature that belongs to the row's index.
template <class T>
static PFN asEngineFunction(T pfn) {
  return reinterpret_cast<PFN>(reinterpret_cast<void (*)(void)>(pfn));
}

// Row i belongs to entry i of apDriver in createOemPdev, so a row added or moved here must change
// there too, along with DRIVER_HOOK_COUNT.
static DRVFN s_aHookTable[DRIVER_HOOK_COUNT] = {
    {INDEX_DrvSendPage, asEngineFunction(hookDrvSendPage)},
    {INDEX_DrvEscape, asEngineFunction(hookDrvEscape)},
    {INDEX_DrvStartDoc, asEngineFunction(hookDrvStartDoc)},
    {INDEX_DrvEndDoc, asEngineFunction(hookDrvEndDoc)},
};

DRVFN* driverHookTable(void) { return s_aHookTable; }

DocumentInfo::DocumentInfo()
    : m_bEnded(0), m_bPassThrough(0), m_jobInfo(NULL), m_pBuffer(new GrowableBuffer(DOCUMENT_BUFFER_INITIAL)) {}

DocumentInfo::~DocumentInfo() { delete m_pBuffer; }

BOOL DocumentInfo::hold(const void* pBytes, DWORD cbBytes) {
  return m_pBuffer != NULL && m_pBuffer->append(pBytes, cbBytes);
}

// A buffer that is missing since construction is tried for again here. It may still be NULL
// afterwards, which hold and isComplete check.
void DocumentInfo::emptyBuffer() {
  if (m_pBuffer != NULL) {
    m_pBuffer->clear();
  } else {
    m_pBuffer = new GrowableBuffer(DOCUMENT_BUFFER_INITIAL);
  }
}

// The driver's function of an index; our own hooks never count as the driver's.
static PFN driverFunction(const DRVENABLEDATA* pded, ULONG iFunc) {
  if (pded->pdrvfn == NULL) return NULL;
  for (ULONG i = 0; i < pded->c; ++i) {
    if (pded->pdrvfn[i].iFunc != iFunc) continue;
    // The first row with the index decides. If it already holds one of our hooks, the answer is
    // NULL, since a call through the saved field would otherwise enter the hook again. Example: a
    // row 35 that points to hookDrvStartDoc leaves pfnDrvStartDoc NULL.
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
  PFN* apDriver[DRIVER_HOOK_COUNT] = {&pOemPdev->pfnDrvSendPage, &pOemPdev->pfnDrvEscape, &pOemPdev->pfnDrvStartDoc,
                                      &pOemPdev->pfnDrvEndDoc};
  // Round i = 2, for example, looks up INDEX_DrvStartDoc and stores the result in pfnDrvStartDoc.
  for (DWORD i = 0; i < DRIVER_HOOK_COUNT; ++i) *apDriver[i] = driverFunction(pded, s_aHookTable[i].iFunc);
  return pOemPdev;
}

void freeOemPdev(OemPdev* pOemPdev) {
  if (pOemPdev != NULL) memFree(pOemPdev);
}

// The block must not be NULL. The two handlers are dropped without a Release of their own; only
// the container is released. A second call does nothing, because the container is NULL by then.
void releaseJobFunctions(OemPdev* pOemPdev) {
  if (pOemPdev->pContainer != NULL) pOemPdev->pContainer->Release();
  pOemPdev->pContainer = NULL;
  pOemPdev->pJclHandler = NULL;
  pOemPdev->pPropertyHandler = NULL;
}
