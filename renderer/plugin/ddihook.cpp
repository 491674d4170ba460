// The engine-call hooks and the private escape: each hook hands its call to
// the rendering system that owns the PDEV, then to the driver's own function.
#include "renderer/plugin/ddihook.h"

#include <string.h>

#include "renderer/plugin/oempdev.h"
#include "renderer/plugin/pluginrenderingsystem.h"

typedef ULONG (*PFN_ESCAPE_HANDLER)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

struct EscapeRow {
  ULONG iEscape;  // 0 ends the table
  PFN_ESCAPE_HANDLER pfnHandler;
};

// Both lookups stop at the zero row, so new escapes go above it and cannot use the number 0.
static const EscapeRow kEscapeTable[] = {
    {ESCAPE_SET_DOCUMENT_INFO, escapeSetDocumentInfo},
    {0, NULL},
};

template <class T>
static T asHook(PFN pfn) {
  // The cast checks nothing: T must be the real type of the saved function, or the call is
  // undefined. NULL stays NULL, so callers can test the result.
  return reinterpret_cast<T>(reinterpret_cast<void (*)(void)>(pfn));
}

static PDEVOBJ hookDevObj(SURFOBJ* pso) { return pso != NULL ? (PDEVOBJ)pso->dhpdev : NULL; }

static PluginRenderingSystem* hookSystem(OemPdev* pOemPdev) {
  return pOemPdev != NULL ? pOemPdev->pRenderingSystem : NULL;
}

BOOL APIENTRY hookDrvStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  PluginRenderingSystem* pSystem = hookSystem(pOemPdev);
  // Without a rendering system the document is refused, whereas the end and page hooks carry on to
  // the driver.
  if (pSystem == NULL) return FALSE;
  // The helper is attached before startDoc runs. If either step fails, the driver's own function
  // is not called.
  if (!pSystem->attachCoreHelper(pdevobj) || !pSystem->startDoc(pdevobj, pwszDocName, dwJobId)) return FALSE;
  PFN_DrvStartDoc pfnDriver = asHook<PFN_DrvStartDoc>(pOemPdev->pfnDrvStartDoc);
  return pfnDriver != NULL ? pfnDriver(pso, pwszDocName, dwJobId) : TRUE;
}

BOOL APIENTRY hookDrvEndDoc(SURFOBJ* pso, FLONG fl) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  if (pdevobj == NULL) return FALSE;
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  PluginRenderingSystem* pSystem = hookSystem(pOemPdev);
  // A failure is kept in hr and not returned at once, so the driver still gets its call to end the
  // document. The hook succeeds only if both did.
  HRESULT hr = pSystem != NULL ? pSystem->endDoc(pdevobj, fl) : S_OK;
  PFN_DrvEndDoc pfnDriver = pOemPdev != NULL ? asHook<PFN_DrvEndDoc>(pOemPdev->pfnDrvEndDoc) : NULL;
  BOOL bDriver = pfnDriver != NULL ? pfnDriver(pso, fl) : TRUE;
  return bDriver && SUCCEEDED(hr);
}

BOOL APIENTRY hookDrvSendPage(SURFOBJ* pso) {
  PDEVOBJ pdevobj = hookDevObj(pso);
  if (pdevobj == NULL) return FALSE;
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  PluginRenderingSystem* pSystem = hookSystem(pOemPdev);
  HRESULT hr = S_OK;
  DocumentInfo* pDocument = pOemPdev != NULL ? pOemPdev->pDocumentInfo : NULL;
  // Only the first page of a held document has anything to flush.
  if (pSystem != NULL && pDocument != NULL && !pDocument->isPassThrough() &&
      pSystem->isDeferredPrinter(pdevobj->hPrinter)) {
    // The flush runs before the driver sends the page. If it fails, the page is still handed on,
    // but the hook answers FALSE.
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
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  PFN_DrvEscape pfnDriver = pOemPdev != NULL ? asHook<PFN_DrvEscape>(pOemPdev->pfnDrvEscape) : NULL;
  if (iEsc == QUERYESCSUPPORT) {
    if (pvIn == NULL || cjIn < sizeof(DWORD)) return 0;
    DWORD dwAsked = 0;
    // The number of the escape being asked about is in the input buffer. Copying it avoids relying
    // on the caller's alignment.
    memcpy(&dwAsked, pvIn, sizeof(dwAsked));
    // Escapes outside the table fall through to the driver, which answers for itself.
    if (isTableEscape(dwAsked)) return 1;
  } else {
    for (const EscapeRow* pRow = kEscapeTable; pRow->iEscape != 0; ++pRow) {
      if (pRow->iEscape != iEsc) continue;
      ULONG ulResult = pRow->pfnHandler(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
      // A handler that returns 0 passes the escape on to the driver; any other result ends the
      // call here.
      if (ulResult != 0) return ulResult;
    }
  }
  return pfnDriver != NULL ? pfnDriver(pso, iEsc, cjIn, pvIn, cjOut, pvOut) : 0;
}

// Each path answers 1, even for input that is ignored, so hookDrvEscape does not forward this
// escape to the driver.
ULONG escapeSetDocumentInfo(SURFOBJ* pso, ULONG, ULONG cjIn, PVOID pvIn, ULONG, PVOID) {
  OemPdev* pOemPdev = oemPdevOf(hookDevObj(pso));
  if (pOemPdev == NULL || pOemPdev->pDocumentInfo == NULL || pvIn == NULL || cjIn < sizeof(JobInfoEscape)) return 1;
  JobInfoEscape head;
  memcpy(&head, pvIn, sizeof(head));
  if (head.dwTag != JOBINFO_ESCAPE_TAG) return 1;
  // The size test above keeps this subtraction from wrapping. Input of exactly sizeof(head) gives
  // load a length of 0.
  pOemPdev->pDocumentInfo->jobInfo()->load((const BYTE*)pvIn + sizeof(head), cjIn - sizeof(head));
  return 1;
}
