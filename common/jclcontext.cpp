// The JCL context of one job and the module's binding of the job-owner library.
#include "common/jclcontext.h"

#include <string.h>

#include "common/coremain.h"
#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/jobinfo.h"
#include "common/memory.h"
#include "common/modelquery.h"
#include "common/pdvalue.h"
#include "common/preconfig.h"

#define TR_CLASSES_ALL (TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_CLASS_KANA | TR_CLASS_DBCS)
#define CAPABILITY_OWNER_PASSWORD 0x200
#define DOCSERVER_TYPE_MAX 3
#define DOCSERVER_TYPE_ENCODED 2
#define DOCSERVER_TYPE_WITH_PASSWORD 3
#define SPECIFY_OWNER_MAX 8
#define SPECIFY_OWNER_NONE 2
// A model table is walked no further than this, whatever it holds.
#define MODEL_RULE_ROWS_MAX 256
// Owner names are read into 512 bytes; one more character stays 0.
#define OWNER_NAME_BYTES 512
#define NO_NAME_SOURCE 0xFFFFFFFF

static const TextRule kDefaultRules[] = {
    {JCLRULE_CLIENT_NAME, TR_CLASSES_ALL | TR_REQUIRED, NULL, 0, 32},
    {JCLRULE_ACCOUNT_USER, TR_CLASSES_ALL | TR_NO_BLANK_ONLY, NULL, 0, 0},
    {JCLRULE_ACCOUNT_DOCNAME, TR_CLASSES_ALL | TR_REQUIRED | TR_NO_BLANK_ONLY | TR_CUT_TO_MAXIMUM, NULL, 0, 24},
    {JCLRULE_JOB_NAME, TR_CLASSES_ALL | TR_REQUIRED | TR_NO_BLANK_ONLY | TR_CUT_TO_MAXIMUM, NULL, 0, 24},
    {0, 0, NULL, 0, 0},
};

static const DocServerEntry kDocServerEntries[DOCSERVER_TYPE_MAX + 1] = {
    {0, 0, 0, 0},
    {1, DOCSERVER_FORM_OWNER_STRING, 0, 0},
    {2, 2, 0, 0},
    {3, 2, 0, 1},
};

JclContext::JclContext(const DEVMODEW* pdm, PDValue* pPDValue, JobInfo* pJobInfo)
    : m_pdm(pdm),
      m_pOemDevmode(NULL),
      m_pPDValue(pPDValue),
      m_pJobInfo(pJobInfo),
      m_jclKind(JCL_KIND_NONE),
      m_pRules(NULL),
      m_pPreConfig(NULL),
      m_pDevmodeValues(NULL),
      m_pHolder(NULL) {
  if (m_pdm != NULL) m_pOemDevmode = findOemDevmode(m_pdm);
  initJclKind();
  initRules();
  HANDLE hPrinter = m_pPDValue != NULL ? m_pPDValue->printer() : NULL;
  m_pPreConfig = new PreConfig(hPrinter);
  m_pHolder = new PDValueHolder(hPrinter);
  m_pDevmodeValues = new DevmodeValues(m_pOemDevmode, m_pPreConfig, m_pHolder);
}

JclContext::~JclContext() {
  // The DEVMODE values refer to the pre-configuration and the holder.
  delete m_pDevmodeValues;
  delete m_pHolder;
  delete m_pPreConfig;
  if (m_pRules != NULL) memFree(m_pRules);
}

void JclContext::initJclKind() {
  WORD wKind = m_pPDValue != NULL ? m_pPDValue->getSupportKind(PDSUPPORT_JCL) : 0;
  switch (wKind) {
    case JCL_KIND_HJCL:
    case JCL_KIND_PJL:
    case JCL_KIND_PJL_JOBATTR:
      m_jclKind = (JclKind)wKind;
      break;
    default:
      m_jclKind = JCL_KIND_NONE;
      break;
  }
}

BOOL JclContext::initRules() {
  if (m_pRules == NULL && !memAlloc(NULL, (void**)&m_pRules, sizeof(kDefaultRules))) return FALSE;
  memcpy(m_pRules, kDefaultRules, sizeof(kDefaultRules));
  applyModelRules();
  return TRUE;
}

void JclContext::applyModelRules() {
  if (m_pRules == NULL || m_pOemDevmode == NULL) return;
  const TextRule* pModelRules = NULL;
  if (!callModel(OUPF_FUNCID_GETJCLATTRRULES, getPrinterType(m_pOemDevmode), NULL, (PVOID)&pModelRules)) return;
  if (pModelRules == NULL) return;
  for (DWORD i = 0; i < MODEL_RULE_ROWS_MAX && pModelRules[i].wId != 0; ++i) {
    for (TextRule* pOwn = m_pRules; pOwn->wId != 0; ++pOwn) {
      if (pOwn->wId == pModelRules[i].wId) *pOwn = pModelRules[i];
    }
  }
}

WORD JclContext::pagesPerSheet() const {
#ifdef KALP_OLDER_GENERATION
  return m_pJobInfo != NULL ? m_pJobInfo->getWord(JOBINFO_PAGES_PER_SHEET) : 1;
#else
  return 1;
#endif
}

// Where an owner mode takes the owner's name from, or NO_NAME_SOURCE.
static DWORD ownerNameSource(WORD wMode) {
  switch (wMode) {
    case 1:
    case 4:
      return PDSOURCE_PRINTER;
    case 5:
    case 6:
      return PDSOURCE_USER;
    default:
      return NO_NAME_SOURCE;
  }
}

static WORD ownerCode(PDValue* pPDValue, WORD wMode) {
  if (getDocServerEntry(pPDValue).dwOwnerForm != DOCSERVER_FORM_OWNER_STRING) return OWNERCODE_PLAIN;
  return (wMode == 0 || wMode == 1 || wMode == 5) ? OWNERCODE_TYPED : OWNERCODE_TYPED_ADDRESS;
}

// The length argument of the exports is 16 bits; a larger buffer offers less.
static WORD exportLength(DWORD cbBuf) { return cbBuf > 0xFFFF ? (WORD)0xFFFF : (WORD)cbBuf; }

BOOL JclContext::getOwnerString(LPSTR pszBuf, DWORD cbBuf) {
  if (m_pOemDevmode == NULL || m_pPDValue == NULL || pszBuf == NULL || cbBuf == 0) return FALSE;
  WORD wMode = m_pPDValue->getSpecifyJobOwnerDefaultSource();
  WORD wCode = ownerCode(m_pPDValue, wMode);
  if (wMode > SPECIFY_OWNER_MAX) return FALSE;
  if (wMode == SPECIFY_OWNER_NONE) {
    pszBuf[0] = 0;
    return TRUE;
  }
  WORD wPaperSource = getPaperSourceCode(m_pOemDevmode);
  WORD wLen = exportLength(cbBuf);
  WORD wErr = 0;
  DWORD dwSource = ownerNameSource(wMode);
  if (dwSource == NO_NAME_SOURCE) {
    return callJobOwnerFromUserHost(wCode, pagesPerSheet(), wPaperSource, pszBuf, &wLen, &wErr) != 0;
  }
  WCHAR szName[OWNER_NAME_BYTES / sizeof(WCHAR) + 1] = {};
  if (!m_pPDValue->getJobOwnerName(szName, OWNER_NAME_BYTES, dwSource)) return FALSE;
  return callJobOwnerFromInput(wCode, szName, pagesPerSheet(), wPaperSource, pszBuf, &wLen, &wErr) != 0;
}

BOOL JclContext::getHostAddress(LPSTR pszBuf, DWORD cbBuf) {
  if (pszBuf == NULL || cbBuf == 0) return FALSE;
  WORD wLen = exportLength(cbBuf);
  WORD wErr = 0;
  return callHostAddress(pszBuf, &wLen, &wErr) != 0;
}

DocServerEntry getDocServerEntry(PDValue* pPDValue) {
  WORD wType = pPDValue != NULL ? pPDValue->getSupportKind(PDSUPPORT_VESTREL) : 0;
  if (wType > DOCSERVER_TYPE_MAX) wType = 0;
  if (wType == DOCSERVER_TYPE_ENCODED && pPDValue->hasCapability(CAPABILITY_OWNER_PASSWORD)) {
    wType = DOCSERVER_TYPE_WITH_PASSWORD;
  }
  return kDocServerEntries[wType];
}

// The job-owner library: one binding per module.
enum JobOwnerEntry {
  JOBOWNER_IS_VALID,
  JOBOWNER_FROM_INPUT,
  JOBOWNER_FROM_USER_HOST,
  JOBOWNER_HOST_ADDRESS,
  JOBOWNER_NUP,
  JOBOWNER_ENTRY_COUNT
};

static const CHAR* const kJobOwnerExports[JOBOWNER_ENTRY_COUNT] = {
    "VLIsValidJobOwnerStringCodeAndLengthW",
    "VLGetHJCLStringOfJobOwnerFromInputW",
    "VLGetHJCLStringOfJobOwnerStringFromUserHostName",
    "VLGetHJCLStringOfHostAddress",
    "VLGetHJCLStringOfNup",
};

struct JobOwnerLibrary {
  BOOL bFailed;
  HMODULE hModule;
  FARPROC apfnEntries[JOBOWNER_ENTRY_COUNT];
};

static JobOwnerLibrary g_jobOwner;

// <module directory><string 6>, at most MAX_PATH - 1 characters.
static BOOL buildJobOwnerPath(LPWSTR pszPath) {
  WCHAR szName[MODULE_FILENAME_CHARS];
  if (LoadStringW(getModuleInstance(), IDS_JOBOWNER_LIBRARY, szName, MODULE_FILENAME_CHARS) <= 0) return FALSE;
  if (!getModuleDirW(pszPath, MAX_PATH)) return FALSE;
  if (lstrlenW(pszPath) + lstrlenW(szName) >= MAX_PATH) return FALSE;
  lstrcatW(pszPath, szName);
  return TRUE;
}

// Under the core lock. *pbChanged tells a first attempt, bound or failed.
static BOOL bindJobOwnerLibrary(BOOL* pbChanged) {
  if (g_jobOwner.bFailed) return FALSE;
  if (g_jobOwner.hModule != NULL) return TRUE;
  *pbChanged = TRUE;
  WCHAR szPath[MAX_PATH];
  HMODULE hModule = buildJobOwnerPath(szPath) ? LoadLibraryExW(szPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH) : NULL;
  if (hModule == NULL) {
    g_jobOwner.bFailed = TRUE;
    return FALSE;
  }
  for (int i = 0; i < JOBOWNER_ENTRY_COUNT; ++i)
    g_jobOwner.apfnEntries[i] = GetProcAddress(hModule, kJobOwnerExports[i]);
  g_jobOwner.hModule = hModule;
  return TRUE;
}

BOOL loadJobOwnerLibrary(void) {
  BOOL bChanged = FALSE;
  enterCoreLock();
  BOOL bBound = bindJobOwnerLibrary(&bChanged);
  // The clean-up clears a failure as well as a binding, so a later job tries again.
  if (bChanged && !registerCleanup(unloadJobOwnerLibrary) && bBound) {
    // Nothing would free it: the library is not kept.
    unloadJobOwnerLibrary();
    bBound = FALSE;
  }
  leaveCoreLock();
  return bBound;
}

void unloadJobOwnerLibrary(void) {
  enterCoreLock();
  HMODULE hModule = g_jobOwner.hModule;
  memset(&g_jobOwner, 0, sizeof(g_jobOwner));
  leaveCoreLock();
  if (hModule != NULL) FreeLibrary(hModule);
}

// The bound entry, NULL when the library or the export is missing.
static FARPROC jobOwnerEntry(JobOwnerEntry entry) {
  if (!loadJobOwnerLibrary()) return NULL;
  enterCoreLock();
  FARPROC pfn = g_jobOwner.apfnEntries[entry];
  leaveCoreLock();
  return pfn;
}

int callJobOwnerFromInput(WORD wCode, LPCWSTR pszName, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut,
                          WORD* pwLen, WORD* pwErr) {
  PFN_VLGetHJCLStringOfJobOwnerFromInputW pfn =
      (PFN_VLGetHJCLStringOfJobOwnerFromInputW)jobOwnerEntry(JOBOWNER_FROM_INPUT);
  return pfn != NULL ? pfn(wCode, pszName, wPagesPerSheet, wPaperSource, pszOut, pwLen, pwErr) : 0;
}

int callJobOwnerFromUserHost(WORD wCode, WORD wPagesPerSheet, WORD wPaperSource, LPSTR pszOut, WORD* pwLen,
                             WORD* pwErr) {
  PFN_VLGetHJCLStringOfJobOwnerStringFromUserHostName pfn =
      (PFN_VLGetHJCLStringOfJobOwnerStringFromUserHostName)jobOwnerEntry(JOBOWNER_FROM_USER_HOST);
  return pfn != NULL ? pfn(wCode, wPagesPerSheet, wPaperSource, pszOut, pwLen, pwErr) : 0;
}

int callHostAddress(LPSTR pszOut, WORD* pwLen, WORD* pwErr) {
  PFN_VLGetHJCLStringOfHostAddress pfn = (PFN_VLGetHJCLStringOfHostAddress)jobOwnerEntry(JOBOWNER_HOST_ADDRESS);
  return pfn != NULL ? pfn(pszOut, pwLen, pwErr) : 0;
}
