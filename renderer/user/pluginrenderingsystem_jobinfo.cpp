// The job attributes of a document start in user mode: the spooler's and the
// printer's values, the pages per sheet and the output bin through the
// driver helper.
#include "renderer/plugin/pluginrenderingsystem.h"

#include <string.h>

#include "common/coremain.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/jobinfo.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "renderer/plugin/corepshelperproxy.h"

static const CHAR kFeatureSignature[] = "QVSignature";
static const CHAR kOptionNone[] = "None";
static const CHAR kFeatureMetafileSpooling[] = "%MetafileSpooling";
static const CHAR kOptionTrue[] = "True";
static const CHAR kFeatureOutputBin[] = "OutputBin";
static const CHAR kAttributeDisplayName[] = "DisplayName";

#define DISPLAY_NAME_BYTES 512
#define DISPLAY_NAME_ANSI_BYTES 256
#define PAGES_PER_SHEET_SIGNED 2

void PluginRenderingSystem::setupPagesPerSheet(PDEVOBJ pdevobj, JobInfo* pJobInfo) {
  CHAR szAnswer[PLUGIN_OPTION_ANSWER_BYTES];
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
    if (values.getBool(kDmBookletSetting, &bBooklet, FALSE) && bBooklet != 0) {
      pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, BOOKLET_SHEETS);
      return;
    }
  }
  if (!selectedOption(pdevobj, kFeaturePagePerSheet, &pszOption, szAnswer, sizeof(szAnswer))) return;
  WORD wPages = leadingDecimal(pszOption);
  if (strcmp(pszOption, kOptionBooklet) == 0) {
    wPages = isRawOnlyPrinter(pdevobj->hPrinter) ? BOOKLET_SHEETS_RAW_ONLY : BOOKLET_SHEETS;
  }
  pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, wPages);
}

void PluginRenderingSystem::setupOutputBin(PDEVOBJ pdevobj, JobInfo* pJobInfo) {
  CHAR szAnswer[PLUGIN_OPTION_ANSWER_BYTES];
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
