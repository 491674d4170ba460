// The JCL context of one job: what the job-control attributes of the job
// header depend on, and the module's lazy binding of the job-owner library
// that builds the owner and host-address attribute strings.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "common/textrule.h"
// The job-owner library's codes and export types.
#include "jobowner/kalzown32.h"

class DevmodeValues;
class JobInfo;
class PDValue;
class PDValueHolder;
class PreConfig;
struct OemDevmode;

// The job-control dialect, from "OEMSupportJCL".
enum JclKind {
  JCL_KIND_NONE = 0,
  JCL_KIND_HJCL = 1,
  JCL_KIND_PJL = 2,
  JCL_KIND_PJL_JOBATTR = 3,
};

// Ids of the header attribute rules.
#define JCLRULE_CLIENT_NAME 1
#define JCLRULE_ACCOUNT_USER 2
#define JCLRULE_ACCOUNT_DOCNAME 7
#define JCLRULE_JOB_NAME 8

// Form 1: the header carries the library's owner attribute string as it is.
#define DOCSERVER_FORM_OWNER_STRING 1

// One row per document-server support type ("OEMSupportVestrel").
struct DocServerEntry {
  DWORD dwType;
  DWORD dwOwnerForm;
  DWORD dwReserved;
  DWORD bOwnerPasswordAllowed;
};
static_assert(sizeof(DocServerEntry) == 16, "DocServerEntry is four 32-bit fields");

class JclContext {
 public:
  // Nothing is owned but the rules, the pre-configuration, the holder and the
  // DEVMODE values; each is NULL when its allocation failed.
  JclContext(const DEVMODEW* pdm, PDValue* pPDValue, JobInfo* pJobInfo);
  ~JclContext();
  JclContext(const JclContext&) = delete;
  JclContext& operator=(const JclContext&) = delete;

  void initJclKind();
  // The default rules, then the model's rows; FALSE when the copy cannot be allocated.
  BOOL initRules();
  // Rows of model question 1005 replace the rows of their ids; other ids are ignored.
  void applyModelRules();

  // The job-owner attribute string by the owner mode; FALSE without a private
  // DEVMODE, for an unknown mode, or when the library cannot answer.
  BOOL getOwnerString(LPSTR pszBuf, DWORD cbBuf);
  // The host-address attribute string; FALSE when the library cannot answer.
  BOOL getHostAddress(LPSTR pszBuf, DWORD cbBuf);

  JclKind jclKind() const { return m_jclKind; }
  // The table ends with a row of id 0; NULL when it could not be allocated.
  const TextRule* rules() const { return m_pRules; }
  OemDevmode* oemDevmode() const { return m_pOemDevmode; }
  DevmodeValues* devmodeValues() const { return m_pDevmodeValues; }
  PreConfig* preConfig() const { return m_pPreConfig; }

 private:
  // Pages per sheet for the owner exports: JobInfo item 7 in the older generation, else 1.
  WORD pagesPerSheet() const;

  const DEVMODEW* m_pdm;
  OemDevmode* m_pOemDevmode;
  PDValue* m_pPDValue;
  // Read by the older generation only, whose pages per sheet travel in the set.
  [[maybe_unused]] JobInfo* m_pJobInfo;
  JclKind m_jclKind;
  TextRule* m_pRules;
  PreConfig* m_pPreConfig;
  DevmodeValues* m_pDevmodeValues;
  PDValueHolder* m_pHolder;
};

// The row of "OEMSupportVestrel": above 3 counts as 0; 2 with capability 0x200 takes row 3.
DocServerEntry getDocServerEntry(PDValue* pPDValue);

// Loads <module directory><string 6> once under the core lock and binds the
// five exports; a failed load is not tried again until the clean-up runs.
BOOL loadJobOwnerLibrary(void);
// Clean-up callback: frees the library and clears the whole binding.
void unloadJobOwnerLibrary(void);
// The bound exports; 0 when the library or the export is missing.
int callJobOwnerFromInput(WORD wCode, LPCWSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                          WORD* pwLen, WORD* pwErr);
int callJobOwnerFromUserHost(WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pwLen,
                             WORD* pwErr);
int callHostAddress(LPSTR pszOut, WORD* pwLen, WORD* pwErr);
