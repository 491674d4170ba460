// The job attributes of a document start in the kernel-mode build.
#include "renderer/plugin/pluginrenderingsystem.h"

#include "common/jobinfo.h"

// The engine offers neither the spooler's nor the printer's values: the job
// id, the document name of DrvStartDoc and the pages per sheet.
void PluginRenderingSystem::fillJobInfo(PDEVOBJ pdevobj, LPCWSTR pszDocName, DWORD dwJobId, BOOL) {
  JobInfo* pJobInfo = ((OemPdev*)pdevobj->pdevOEM)->pDocumentInfo->jobInfo();
  CHAR szAnswer[PLUGIN_OPTION_ANSWER_BYTES];
  LPCSTR pszOption = NULL;
  if (selectedOption(pdevobj, kFeaturePagePerSheet, &pszOption, szAnswer, sizeof(szAnswer))) {
    pJobInfo->setWord(JOBINFO_PAGES_PER_SHEET, leadingDecimal(pszOption));
  }
  pJobInfo->setDword(JOBINFO_JOB_ID, dwJobId);
  pJobInfo->setStringW(JOBINFO_DOCUMENT, pszDocName);
}
