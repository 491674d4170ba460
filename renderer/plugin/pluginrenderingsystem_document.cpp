// PluginRenderingSystem's document start, from the DrvStartDoc hook: the
// driver helper's proxy, the document's state and job attributes, and the
// job's functions.
#include "renderer/plugin/pluginrenderingsystem.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/dmvalue.h"
#include "common/jobinfo.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "renderer/plugin/corepshelperproxy.h"
#include "renderer/jclhandler.h"

static const CHAR kDbgSource[] = "pluginrenderingsystem";
static const CHAR kMsgNoDocumentInfo[] = "Cannot create the DocumentInfo.";
static const CHAR kMsgNoFunction[] = "cannot create the Function, StartDoc failed.\n";
static const CHAR kMsgStartDocFailed[] = "RF_STARTDOC event failed.\n";

static const CHAR kFeatureSignature[] = "QVSignature";
static const CHAR kOptionNone[] = "None";
static const CHAR kFeatureMetafileSpooling[] = "%MetafileSpooling";
static const CHAR kOptionTrue[] = "True";
static const CHAR kKeyBookletSetting[] = "$BookletSetting";
static const CHAR kFeatureOutputBin[] = "OutputBin";
static const CHAR kAttributeDisplayName[] = "DisplayName";

#define OPTION_ANSWER_BYTES 256
#define DISPLAY_NAME_BYTES 512
#define DISPLAY_NAME_ANSI_BYTES 256
#define PAGES_PER_SHEET_SIGNED 2

// The decimal digits at the start of the text.
static WORD decimalValue(LPCSTR pszText) {
  DWORD dwValue = 0;
  for (; *pszText >= '0' && *pszText <= '9' && dwValue < 0x10000; ++pszText) dwValue = dwValue * 10 + (*pszText - '0');
  return (WORD)dwValue;
}

BOOL PluginRenderingSystem::attachCoreHelper(PDEVOBJ pdevobj) {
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
  pCore->Release();
  return TRUE;
}

BOOL PluginRenderingSystem::selectedOption(PDEVOBJ pdevobj, LPCSTR pszFeature, LPCSTR* ppszOption, LPSTR pszAnswer,
                                           DWORD cbAnswer) {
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
  if (strcmp(pszAnswer, pszFeature) != 0) return FALSE;
  *ppszOption = pszAnswer + cchFeature + 1;
  return TRUE;
}

void PluginRenderingSystem::setupPagesPerSheet(PDEVOBJ pdevobj, JobInfo* pJobInfo) {
  CHAR szAnswer[OPTION_ANSWER_BYTES];
  LPCSTR pszOption = NULL;
  if (selectedOption(pdevobj, kFeatureSignature, &pszOption, szAnswer, sizeof(szAnswer)) &&
      strcmp(pszOption, kOptionNone) != 0) {
    pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, PAGES_PER_SHEET_SIGNED);
    return;
  }
  if (selectedOption(pdevobj, kFeatureMetafileSpooling, &pszOption, szAnswer, sizeof(szAnswer)) &&
      strcmp(pszOption, kOptionTrue) == 0) {
    DevmodeValues values(pdevobj->pPublicDM, NULL, NULL);
    BYTE bBooklet = 0;
    if (values.getBool(kKeyBookletSetting, &bBooklet, FALSE) && bBooklet != 0) {
      pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, BOOKLET_SHEETS);
      return;
    }
  }
  if (!selectedOption(pdevobj, kFeaturePagePerSheet, &pszOption, szAnswer, sizeof(szAnswer))) return;
  WORD wPages = decimalValue(pszOption);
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
  DocumentInfo* pDocument = pOemPdev->pDocumentInfo;
  if (pDocument != NULL && pDocument->isEnded()) {
    releaseJobFunctions(pOemPdev);
    pDocument->setEnded(FALSE);
    if (bDeferred) pDocument->setPassThrough(FALSE);
  }
  if (pOemPdev->pContainer == NULL && !createJobFunctions(pOemPdev)) {
    DBGLOG(DBG_ERROR, "%s", kMsgNoFunction);
    return FALSE;
  }
  if (!bNamed || pDocument == NULL || !pDocument->isPassThrough()) return TRUE;
  StartDocEventArgs args = {pszDocName, dwJobId};
  if (FAILED(pOemPdev->pContainer->fireEvent(RF_STARTDOC, &args, NULL))) {
    DBGLOG(DBG_ERROR, "%s", kMsgStartDocFailed);
    return FALSE;
  }
  return TRUE;
}
