// The document-monitor job record and its steps per job.
#include "common/docmonjob.h"

#include <string.h>

#include "common/devmode.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/dmvaluerange.h"
#include "common/jobinfo.h"
#include "common/portinfo.h"

static const CHAR kIdSeparator = '.';

struct JobKindEntry {
  LPCSTR pszJobType;
  DWORD dwJobKind;
};

static const JobKindEntry kJobKinds[] = {
    {DMOPT_JOBTYPE_SECURE, DOCMON_JOB_SECURE},
    {DMOPT_JOBTYPE_PROOF, DOCMON_JOB_PROOF},
    {DMOPT_JOBTYPE_DELAY, DOCMON_JOB_DELAY},
};

// The length of a fixed field's text: up to its NUL or the field's end.
static DWORD fieldLength(LPCSTR pszText, DWORD cbField) {
  DWORD cch = 0;
  while (cch < cbField && pszText[cch] != '\0') ++cch;
  return cch;
}

// A fixed-size character array: cut to the field, the rest zero, no
// terminator when the text fills it; an unset item leaves the field.
static void copyItem(CHAR* pField, DWORD cbField, const JobInfo* pJobInfo, DWORD dwIndex) {
  if (pJobInfo->itemLength(dwIndex) == 0) return;
  LPCSTR pszText = pJobInfo->getString(dwIndex);
  DWORD cch = fieldLength(pszText, cbField);
  memcpy(pField, pszText, cch);
  memset(pField + cch, 0, cbField - cch);
}

// Seconds from now to the next start time; 0 for a start time that is no
// time of day (logged) or lies in the current minute's past.
static DWORD delayUntil(WORD wStartTime, LONGLONG llNow, LONGLONG llBias) {
  if (!checkDmValueInRange(kDmStartPrintTime, (LONG)wStartTime)) return 0;
  int iHour = HIBYTE(wStartTime);
  int iMinute = LOBYTE(wStartTime);
  struct tm* pNext = nextStartTime((time_t)llNow, iMinute, iHour);
  if (pNext == NULL) return 0;
  LONGLONG llNext = civilSeconds(pNext->tm_year + 1900LL, (DWORD)pNext->tm_mon + 1, (DWORD)pNext->tm_mday,
                                 (DWORD)pNext->tm_hour, (DWORD)pNext->tm_min, (DWORD)pNext->tm_sec) -
                    llBias;
  return llNext > llNow ? (DWORD)(llNext - llNow) : 0;
}

DocMonJob::DocMonJob() : m_dwClient(0) { clear(); }

DocMonJob::~DocMonJob() { reset(); }

void DocMonJob::clear() {
  memset(&m_jobData, 0, sizeof(m_jobData));
  memset(&m_destination, 0, sizeof(m_destination));
  m_jobData.cbSize = sizeof(m_jobData);
  m_jobData.cDestinations = 1;
  m_jobData.dwStyle = DOCMON_STYLE_GROUP;
  m_jobData.dwParameter = DOCMON_PARAMETER;
  m_destination.cbSize = sizeof(m_destination);
  memset(m_szClientId, 0, sizeof(m_szClientId));
  m_bSent = FALSE;
  m_wStartTime = 0;
}

void DocMonJob::reset() {
  if (m_dwClient != 0) {
    UnInitializeDocMon(m_dwClient);
    m_dwClient = 0;
  }
  clear();
}

BOOL DocMonJob::createIds() {
  if (m_dwClient != 0) reset();
  m_dwClient = InitializeDocMon(0);
  if (m_dwClient == 0) return FALSE;
  // Both are asked, whatever the first answers.
  DWORD dwJobId = CreateJobId(m_dwClient, m_destination.szJobId);
  DWORD dwClientId = CreateClientId(m_dwClient, m_szClientId);
  if (dwJobId != 0 && dwClientId != 0) return TRUE;
  reset();
  return FALSE;
}

BOOL DocMonJob::copyJobAttributes(JobInfo* pJobInfo) {
  if (pJobInfo == NULL) return FALSE;
  copyItem(m_destination.szDocument, sizeof(m_destination.szDocument), pJobInfo, JOBINFO_DOCUMENT);
  copyItem(m_jobData.szPrinter, sizeof(m_jobData.szPrinter), pJobInfo, JOBINFO_PRINTER);
  copyItem(m_jobData.szUser, sizeof(m_jobData.szUser), pJobInfo, JOBINFO_USER);
  copyItem(m_jobData.szPort, sizeof(m_jobData.szPort), pJobInfo, JOBINFO_PORT);
  copyItem(m_destination.szPort, sizeof(m_destination.szPort), pJobInfo, JOBINFO_PORT);
  copyItem(m_destination.szOutputBin, sizeof(m_destination.szOutputBin), pJobInfo, JOBINFO_OUTPUT_DEST);
  CHAR szId[DOCMON_MONITOR_ID_BYTES];
  if (formatId(szId, sizeof(szId))) pJobInfo->setString(JOBINFO_DOCMON_ID, szId);
  return TRUE;
}

DWORD DocMonJob::readJobKind(DevmodeValues* pValues) {
  CHAR szJobType[DMVALUE_BUFFER_BYTES];
  if (pValues == NULL || !pValues->getValue(kDmJobType, OEMDM_TYPE_ANSI, szJobType, sizeof(szJobType), FALSE)) {
    return DOCMON_JOB_NORMAL;
  }
  for (const JobKindEntry& entry : kJobKinds) {
    if (strcmp(szJobType, entry.pszJobType) == 0) return entry.dwJobKind;
  }
  return DOCMON_JOB_NORMAL;
}

BOOL DocMonJob::copyDevmodeValues(DevmodeValues* pValues) {
  if (pValues == NULL) return FALSE;
  m_destination.dwJobKind = readJobKind(pValues);
  BYTE bStapleNotify = 0;
  m_destination.dwStapleNotify =
      pValues->getBool(kDmStapleNotificationForDocMon, &bStapleNotify, FALSE) && bStapleNotify ? 1 : 0;
  WORD wStartTime = 0;
  if (pValues->getValue(kDmStartPrintTime, OEMDM_TYPE_WORD, &wStartTime, sizeof(wStartTime), FALSE)) {
    m_wStartTime = wStartTime;
  }
  return TRUE;
}

BOOL DocMonJob::start(JobInfo* pJobInfo, DevmodeValues* pValues) {
  if (!createIds()) return FALSE;
  copyJobAttributes(pJobInfo);
  copyDevmodeValues(pValues);
  return TRUE;
}

BOOL DocMonJob::prepare() {
  if (m_dwClient == 0) return FALSE;
  LONGLONG llBias = 0;
  LONGLONG llNow = currentUtcSeconds(&llBias);
  m_destination.dwTimeStamp = (DWORD)llNow;
  if (m_destination.dwJobKind == DOCMON_JOB_DELAY) m_destination.dwDelay = delayUntil(m_wStartTime, llNow, llBias);
  m_jobData.pDestinations = &m_destination;
  m_bSent = SetDocMonData(m_dwClient, &m_jobData) != 0;
  return m_bSent;
}

BOOL DocMonJob::execute() { return m_bSent && ExecDocMon(m_dwClient) != 0; }

BOOL DocMonJob::formatId(LPSTR pszBuf, DWORD cbBuf) const {
  if (pszBuf == NULL) return FALSE;
  DWORD cchClient = fieldLength(m_szClientId, sizeof(m_szClientId));
  DWORD cchJob = fieldLength(m_destination.szJobId, sizeof(m_destination.szJobId));
  if (cchClient == 0 && cchJob == 0) return FALSE;
  if (cbBuf < cchClient + cchJob + 2) return FALSE;
  memcpy(pszBuf, m_szClientId, cchClient);
  pszBuf[cchClient] = kIdSeparator;
  memcpy(pszBuf + cchClient + 1, m_destination.szJobId, cchJob);
  pszBuf[cchClient + 1 + cchJob] = '\0';
  return TRUE;
}

BOOL isDocMonAvailable(void) {
  DWORD dwClient = InitializeDocMon(0);
  if (dwClient == 0) return FALSE;
  UnInitializeDocMon(dwClient);
  return TRUE;
}
