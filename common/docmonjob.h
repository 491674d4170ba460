// One job's dealings with the document monitor: the client, the job and
// client ids, the job data record filled from the job attributes and the
// DEVMODE values, its hand-over and the monitor's run.
#pragma once

#include <windows.h>

#include "common/docmonapi.h"

class DevmodeValues;
class JobInfo;

// JobInfo item 9 is built in this many bytes.
#define DOCMON_MONITOR_ID_BYTES 128

class DocMonJob {
 public:
  DocMonJob();
  // A client still held is ended.
  ~DocMonJob();
  DocMonJob(const DocMonJob&) = delete;
  DocMonJob& operator=(const DocMonJob&) = delete;

  // Both records zeroed with their fixed values; ids, sent flag and start time cleared.
  void clear();
  // Ends the client, if any, then clear.
  void reset();
  // A new client with its job id and client id; FALSE (no client) when any fails.
  BOOL createIds();
  // Names into the records (an unset item leaves its field), then item 9.
  BOOL copyJobAttributes(JobInfo* pJobInfo);
  // Job kind, staple notification and, when readable, the start time.
  BOOL copyDevmodeValues(DevmodeValues* pValues);
  static DWORD readJobKind(DevmodeValues* pValues);
  // createIds, then on success the attributes and values; createIds' answer.
  BOOL start(JobInfo* pJobInfo, DevmodeValues* pValues);
  // Time stamp, delay, destination pointer and hand-over; the sent flag.
  BOOL prepare();
  // TRUE when the data was sent and the monitor ran.
  BOOL execute();
  // "<client id>.<job id>"; FALSE for a NULL buffer, both ids empty, or too small a buffer.
  BOOL formatId(LPSTR pszBuf, DWORD cbBuf) const;

  DWORD client() const { return m_dwClient; }
  const DocMonJobData& jobData() const { return m_jobData; }
  const DocMonDestination& destination() const { return m_destination; }
  BOOL sent() const { return m_bSent; }

 private:
  DWORD m_dwClient;
  DocMonJobData m_jobData;
  DocMonDestination m_destination;
  CHAR m_szClientId[DOCMON_ID_BYTES];
  BOOL m_bSent;
  WORD m_wStartTime;  // hour * 256 + minute
};

// Whether a monitor client can be obtained now; binds and unbinds at once.
BOOL isDocMonAvailable(void);
