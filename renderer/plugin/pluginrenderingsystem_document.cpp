// PluginRenderingSystem's document start, from the DrvStartDoc hook: the
// driver helper's proxy, the document's state, and the job's functions; its
// job attributes are each build's own (renderer/user, renderer/kernel).
#include "renderer/plugin/pluginrenderingsystem.h"

#include <string.h>

#include "common/debuglog.h"
#include "renderer/plugin/corepshelperproxy.h"
#include "renderer/jclhandler.h"

// Starts a print document for the driver's rendering plug-in. A named start makes or resets the
// document's record, fills its job details and decides whether output is held or passed on. A
// document marked as ended then gives up its old job functions, and new ones are built when no
// container exists. RF_STARTDOC is fired at once only for a named document that passes its output
// through; a held one gets that event later, when its buffer is flushed. The other methods wrap
// the core driver helper and read selected options through it.
static const CHAR kDbgSource[] = "pluginrenderingsystem";
static const CHAR kMsgNoDocumentInfo[] = "Cannot create the DocumentInfo.";
static const CHAR kMsgNoFunction[] = "cannot create the Function, StartDoc failed.\n";
static const CHAR kMsgStartDocFailed[] = "RF_STARTDOC event failed.\n";

// The decimal digits at the start of the text.
WORD PluginRenderingSystem::leadingDecimal(LPCSTR pszText) {
  // The bound ends the loop before the DWORD can overflow, since a value up to 65535 grows to
  // 655359 at most in one step. "12ab" gives 12, and text without a leading digit gives 0.
  DWORD dwValue = 0;
  for (; *pszText >= '0' && *pszText <= '9' && dwValue < 0x10000; ++pszText) dwValue = dwValue * 10 + (*pszText - '0');
  return (WORD)dwValue;
}

BOOL PluginRenderingSystem::attachCoreHelper(PDEVOBJ pdevobj) {
  // Repeated calls keep the first proxy.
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
  // Balances the reference that QueryInterface added, whether or not the proxy was made.
  pCore->Release();
  return TRUE;
}

BOOL PluginRenderingSystem::selectedOption(PDEVOBJ pdevobj, LPCSTR pszFeature, LPCSTR* ppszOption, LPSTR pszAnswer,
                                           DWORD cbAnswer) {
  // The request is the feature name followed by two zero bytes, which the cleared array supplies:
  // "InputSlot" has 9 characters, so 11 bytes are sent. A name that leaves no room for both zeros
  // is refused.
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
  // The answer must repeat the feature name, with the option as the next string: for "InputSlot"
  // the option starts at offset 10. It points into the caller's buffer and lives only as long as
  // that does.
  if (strcmp(pszAnswer, pszFeature) != 0) return FALSE;
  *ppszOption = pszAnswer + cchFeature + 1;
  return TRUE;
}

BOOL PluginRenderingSystem::prepareDocument(OemPdev* pOemPdev, BOOL bDeferred) {
  // An existing record is reused; only its output mode and buffer are reset below.
  if (pOemPdev->pDocumentInfo == NULL) {
    DocumentInfo* pDocument = new DocumentInfo();
    if (pDocument == NULL || !pDocument->isComplete()) {
      delete pDocument;
      DBGLOG(DBG_ERROR, "%s", kMsgNoDocumentInfo);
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
    // No container took the pair, so both handlers are still this method's to delete. The OemPdev
    // fields are set only on success, which lets startDoc read a null pContainer as "no functions
    // yet".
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
  BOOL bNamed = pszDocName != NULL && dwJobId != 0;
  if (bNamed) {
    if (!prepareDocument(pOemPdev, bDeferred)) return FALSE;
    fillJobInfo(pdevobj, pszDocName, dwJobId, bDeferred);
  }
  // Read only after prepareDocument, which may just have created it.
  DocumentInfo* pDocument = pOemPdev->pDocumentInfo;
  if (pDocument != NULL && pDocument->isEnded()) {
    releaseJobFunctions(pOemPdev);
    pDocument->setEnded(FALSE);
    // A start without a name or job id skips prepareDocument, so holding has to be switched back
    // on here.
    if (bDeferred) pDocument->setPassThrough(FALSE);
  }
  if (pOemPdev->pContainer == NULL && !createJobFunctions(pOemPdev)) {
    DBGLOG(DBG_ERROR, "%s", kMsgNoFunction);
    return FALSE;
  }
  // A held document stops here, because flushBufferedJob fires RF_STARTDOC for it with the stored
  // name and job id.
  if (!bNamed || pDocument == NULL || !pDocument->isPassThrough()) return TRUE;
  StartDocEventArgs args = {pszDocName, dwJobId};
  if (FAILED(pOemPdev->pContainer->fireEvent(RF_STARTDOC, &args, NULL))) {
    DBGLOG(DBG_ERROR, "%s", kMsgStartDocFailed);
    return FALSE;
  }
  return TRUE;
}
