// Jobs in a printer's queue, as GetJob answers them.
#include "kernel32/time.h"
#include "winspool/packing.h"
#include "winspool/spooler_store.h"

namespace platform::spool {
namespace {

struct QueuedJob {
  Job job;
  DWORD position = 0;
};

template <class F, class Info>
void fillCommon(BufferPacker& p, const QueuedJob& q, Info& out) {
  const Job& j = q.job;
  out.JobId = j.id;
  out.pPrinterName = F::text(p, j.printerName);
  out.pMachineName = F::textOrNull(p, j.machineName);
  out.pUserName = F::text(p, j.userName);
  out.pDocument = F::text(p, j.document);
  out.pDatatype = F::text(p, j.datatype);
  out.pStatus = nullptr;
  out.Status = j.status;
  out.Priority = j.priority;
  out.Position = q.position;
  out.TotalPages = j.totalPages;
  out.PagesPrinted = j.pagesPrinted;
  out.Submitted = platform::systemTimeFromMs(j.submittedUtcMs);
}

template <class F, class Info>
void fillInfo2(BufferPacker& p, const QueuedJob& q, Info& out) {
  fillCommon<F>(p, q, out);
  const Job& j = q.job;
  out.pNotifyName = F::text(p, j.userName);
  out.pPrintProcessor = F::text(p, j.printProcessor);
  out.pParameters = F::text(p, j.parameters);
  out.pDriverName = F::text(p, j.driverName);
  out.pDevMode = F::devMode(p, j.devMode);
  out.pSecurityDescriptor = nullptr;
  out.StartTime = 0;
  out.UntilTime = 0;
  out.Size = j.size;
  out.Time = 0;
}

template <class F, class Info1, class Info2>
BOOL getJob(HANDLE hPrinter, DWORD jobId, DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  std::vector<QueuedJob> one(1);
  auto job = spoolerState().job(handle.key.name, jobId, &one[0].position);
  if (!job) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  one[0].job = std::move(*job);
  switch (level) {
    case 1:
      return packList<Info1>(one, buffer, cbBuf, pcbNeeded, fillCommon<F, Info1>);
    case 2:
      return packList<Info2>(one, buffer, cbBuf, pcbNeeded, fillInfo2<F, Info2>);
    default:
      SetLastError(ERROR_INVALID_LEVEL);
      return FALSE;
  }
}

template <class F, class Info1, class Info2>
BOOL enumJobs(HANDLE hPrinter, DWORD firstJob, DWORD noJobs, DWORD level, LPBYTE buffer, DWORD cbBuf,
              LPDWORD pcbNeeded, LPDWORD pcReturned) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  if (!pcReturned) {
    SetLastError(RPC_X_NULL_REF_POINTER);
    return FALSE;
  }
  *pcReturned = 0;
  std::vector<Job> queue = spoolerState().jobs(handle.key.name);
  std::vector<QueuedJob> chosen;
  for (size_t i = firstJob; i < queue.size() && chosen.size() < noJobs; ++i) {
    chosen.push_back({std::move(queue[i]), static_cast<DWORD>(i + 1)});
  }
  BOOL packed = FALSE;
  switch (level) {
    case 1:
      packed = packList<Info1>(chosen, buffer, cbBuf, pcbNeeded, fillCommon<F, Info1>);
      break;
    case 2:
      packed = packList<Info2>(chosen, buffer, cbBuf, pcbNeeded, fillInfo2<F, Info2>);
      break;
    default:
      SetLastError(ERROR_INVALID_LEVEL);
      return FALSE;
  }
  if (packed) *pcReturned = static_cast<DWORD>(chosen.size());
  return packed;
}

}  // namespace
}  // namespace platform::spool

using namespace platform::spool;

extern "C" BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                               LPDWORD pcbNeeded) {
  return getJob<WideForm, JOB_INFO_1W, JOB_INFO_2W>(hPrinter, JobId, Level, pJob, cbBuf, pcbNeeded);
}

extern "C" BOOL WINAPI GetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                               LPDWORD pcbNeeded) {
  return getJob<AnsiForm, JOB_INFO_1A, JOB_INFO_2A>(hPrinter, JobId, Level, pJob, cbBuf, pcbNeeded);
}

extern "C" BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                                 LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return enumJobs<WideForm, JOB_INFO_1W, JOB_INFO_2W>(hPrinter, FirstJob, NoJobs, Level, pJob, cbBuf, pcbNeeded,
                                                      pcReturned);
}

extern "C" BOOL WINAPI EnumJobsA(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                                 LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return enumJobs<AnsiForm, JOB_INFO_1A, JOB_INFO_2A>(hPrinter, FirstJob, NoJobs, Level, pJob, cbBuf, pcbNeeded,
                                                      pcReturned);
}
