// A document's life on a printer handle: StartDocPrinter creates the job and
// its spool file, WritePrinter fills the spool file, EndDocPrinter appends it
// to the port's file, AbortPrinter deletes job and spool file.
#include "winspool/docjob.h"

#include "internal/ansi.h"
#include "kernel32/file.h"
#include "winspool/port.h"
#include "winspool/spoolfile.h"
#include "winspool/spooler_store.h"
#include "winspool/userprocessor.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform::spool {
namespace fs = std::filesystem;
namespace {

constexpr std::u16string_view kNoDocumentName = u"No Document Name";
// The print processor passes bytes through untouched, which is what RAW means.
constexpr std::u16string_view kRaw = u"RAW";

struct OpenDocument {
  DWORD jobId = 0;
  std::u16string printerName;
  fs::path spoolFile;
  SpoolFile spool;
  fs::path outputFile;  // empty: the printer's port
  uint64_t bytes = 0;
  bool cancelled = false;  // AbortPrinter: the handle answers ERROR_PRINT_CANCELLED until EndDocPrinter
};

struct WriteRule {
  int after = 0;
  int count = 0;
  DWORD error = 0;
  bool shorten = false;
  DWORD cbMost = 0;
};

// Per machine: the documents open on handles and the tests' settings.
struct JobRuns {
  std::mutex lock;
  std::unordered_map<uintptr_t, OpenDocument> documents;
  std::unordered_map<uintptr_t, uintptr_t> sharedDocuments;  // a job processor's handle -> the application's
  std::u16string userName;
  std::u16string machineName;
  std::vector<WriteRule> writeRules;
  DWORD startDocError = 0;
  int startDocFailures = 0;
  SpoolWriteObserver writeObserver;
  // The same machine's spooler, found once: every write asks it about its job.
  SpoolerState& spooler = spoolerState();
};

JobRuns& jobRuns() { return sim::Machine::current().part<JobRuns>(); }

uintptr_t keyOf(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

void dropSpoolFile(OpenDocument& document) {
  document.spool.close();
  std::error_code ec;
  if (!document.spoolFile.empty()) fs::remove(document.spoolFile, ec);
}

// The rule this write falls under; every armed rule counts the write.
std::optional<WriteRule> takeWriteRule(JobRuns& runs) {
  std::optional<WriteRule> applied;
  for (auto& rule : runs.writeRules) {
    if (rule.after > 0) {
      --rule.after;
    } else if (!applied) {
      applied = rule;
      --rule.count;
    }
  }
  std::erase_if(runs.writeRules, [](const WriteRule& rule) { return rule.count <= 0; });
  return applied;
}

// The document open on a valid handle, or NULL with ERROR_SPL_NO_STARTDOC;
// a job deleted from the queue (AbortPrinter, a purge) counts as cancelled.
OpenDocument* documentOf(JobRuns& runs, HANDLE hPrinter) {
  auto shared = runs.sharedDocuments.find(keyOf(hPrinter));
  auto it = runs.documents.find(shared != runs.sharedDocuments.end() ? shared->second : keyOf(hPrinter));
  if (it == runs.documents.end()) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return nullptr;
  }
  OpenDocument& document = it->second;
  if (!document.cancelled && !runs.spooler.updateJob(document.jobId, [](Job&) {})) {
    document.cancelled = true;
    dropSpoolFile(document);
  }
  return &document;
}

// A running document for pages and writes: cancelled fails with ERROR_PRINT_CANCELLED.
OpenDocument* runningDocumentOf(JobRuns& runs, HANDLE hPrinter) {
  OpenDocument* document = documentOf(runs, hPrinter);
  if (document && document->cancelled) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return nullptr;
  }
  return document;
}

struct DocRequest {
  std::optional<std::u16string> docName;
  std::optional<std::u16string> outputFile;
  std::optional<std::u16string> datatype;
};

DWORD startDoc(HANDLE hPrinter, DWORD level, const DocRequest* request) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return 0;
  if (level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!request) return fail(ERROR_INVALID_PARAMETER);
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  auto open = runs.documents.find(keyOf(hPrinter));
  if (open != runs.documents.end() && !open->second.cancelled) return fail(ERROR_INVALID_HANDLE);
  PrinterRecord printer;
  if (!readPrinter(handle.key, printer)) return fail(ERROR_INVALID_HANDLE);
  std::u16string datatype = request->datatype ? *request->datatype
                            : !handle.datatype.empty() ? handle.datatype
                                                       : printer.datatype;
  if (!sim::equalsNoCase(datatype, kRaw)) return fail(ERROR_INVALID_DATATYPE);
  fs::path outputFile;
  if (request->outputFile && !request->outputFile->empty() && !hostPathOf(request->outputFile->c_str(), outputFile)) {
    return 0;
  }
  if (runs.startDocFailures > 0) {
    --runs.startDocFailures;
    return fail(runs.startDocError);
  }

  Job job;
  job.printerName = printer.name;
  job.document = request->docName ? *request->docName : std::u16string(kNoDocumentName);
  job.userName = runs.userName.empty() ? sim::Machine::current().userName() : runs.userName;
  job.machineName = runs.machineName.empty() ? u"\\\\" + sim::Machine::current().computerName() : runs.machineName;
  job.datatype = std::u16string(kRaw);
  job.printProcessor = printer.printProcessor;
  job.parameters = printer.parameters;
  job.driverName = printer.driverName;
  job.devMode = handle.devMode.empty() ? printer.devMode : handle.devMode;
  job.status = JOB_STATUS_SPOOLING;
  job.submittedUtcMs = sim::Machine::current().utcNowMs();
  DWORD jobId = spoolerState().addJob(std::move(job));

  OpenDocument document;
  document.jobId = jobId;
  document.printerName = printer.name;
  document.outputFile = std::move(outputFile);
  if (!spoolFileOf(jobId, document.spoolFile)) {
    spoolerState().removeJob(jobId);
    return 0;
  }
  if (!document.spool.open(document.spoolFile)) {
    DWORD error = errorFromErrno(errno, document.spoolFile);
    spoolerState().removeJob(jobId);
    return fail(error);
  }
  runs.documents[keyOf(hPrinter)] = std::move(document);
  return jobId;
}

// The job's spool file onto its port; the job leaves the queue unless the
// printer keeps printed jobs. A port that cannot take it leaves the job in error.
BOOL completeDocument(OpenDocument& document) {
  bool flushed = document.spool.close();
  DWORD error = ERROR_WRITE_FAULT;
  PrinterKey key;
  PrinterRecord printer;
  fs::path target = document.outputFile;
  bool delivered = flushed && findPrinter(document.printerName, key) && readPrinterDelivery(key, printer);
  if (delivered && target.empty() && !portFileOf(printer, target)) {
    delivered = false;
    error = GetLastError();
  }
  if (delivered) {
    spoolerState().updateJob(document.jobId, [](Job& job) { job.status = JOB_STATUS_PRINTING; });
    delivered = appendFile(document.spoolFile, target, error);
  }
  if (!delivered) {
    spoolerState().updateJob(document.jobId, [](Job& job) { job.status = JOB_STATUS_ERROR; });
    dropSpoolFile(document);
    return fail(error);
  }
  if (printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) {
    spoolerState().updateJob(document.jobId, [](Job& job) {
      job.status = JOB_STATUS_PRINTED;
      job.pagesPrinted = job.totalPages;
    });
  } else {
    spoolerState().removeJob(document.jobId);
  }
  keepLastOutput(document.spoolFile);
  return TRUE;
}

BOOL endDocument(HANDLE hPrinter) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  OpenDocument* document = documentOf(runs, hPrinter);
  if (!document) return FALSE;
  BOOL result = document->cancelled ? TRUE : completeDocument(*document);
  DWORD error = GetLastError();
  runs.documents.erase(keyOf(hPrinter));
  SetLastError(error);
  return result;
}

std::optional<std::u16string> wideText(LPWSTR text) {
  if (!text) return std::nullopt;
  return std::u16string(text);
}

std::optional<std::u16string> ansiText(LPSTR text) {
  if (!text) return std::nullopt;
  return platform::ansiToWide(std::string_view(text));
}

}  // namespace

void endDocumentOnClose(HANDLE hPrinter) {
  {
    JobRuns& runs = jobRuns();
    std::lock_guard<std::mutex> lock(runs.lock);
    if (!runs.documents.contains(keyOf(hPrinter))) return;
  }
  DWORD error = GetLastError();
  endDocument(hPrinter);
  SetLastError(error);
}

void shareDocument(HANDLE hOwner, HANDLE hAlias) {
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.sharedDocuments[keyOf(hAlias)] = keyOf(hOwner);
}

void unshareDocument(HANDLE hAlias) {
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.sharedDocuments.erase(keyOf(hAlias));
}

void setJobIdentity(std::u16string userName, std::u16string machineName) {
  if (!machineName.empty() && machineName.substr(0, 2) != u"\\\\") machineName = u"\\\\" + machineName;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.userName = std::move(userName);
  runs.machineName = std::move(machineName);
}

void failWrites(DWORD error, int count, int after) {
  if (count <= 0) return;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.writeRules.push_back({after, count, error, false, 0});
}

void shortenWrites(DWORD cbMost, int count, int after) {
  if (count <= 0) return;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.writeRules.push_back({after, count, 0, true, cbMost});
}

void failStartDocs(DWORD error, int count) {
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.startDocError = error;
  runs.startDocFailures = count;
}

void clearJobFaults() {
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.writeRules.clear();
  runs.startDocFailures = 0;
}

void setSpoolWriteObserver(SpoolWriteObserver observer) {
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.writeObserver = std::move(observer);
}

}  // namespace platform::spool

using namespace platform::spool;

extern "C" DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
  if (!info || Level != 1) return startDoc(hPrinter, Level, nullptr);
  DocRequest request{wideText(info->pDocName), wideText(info->pOutputFile), wideText(info->pDatatype)};
  DWORD jobId = startDoc(hPrinter, Level, &request);
  return jobId ? startUserProcessor(hPrinter, jobId) : 0;
}

extern "C" DWORD WINAPI StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  const auto* info = reinterpret_cast<const DOC_INFO_1A*>(pDocInfo);
  if (!info || Level != 1) return startDoc(hPrinter, Level, nullptr);
  DocRequest request{ansiText(info->pDocName), ansiText(info->pOutputFile), ansiText(info->pDatatype)};
  DWORD jobId = startDoc(hPrinter, Level, &request);
  return jobId ? startUserProcessor(hPrinter, jobId) : 0;
}

extern "C" BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  if (!isPrinterHandle(hPrinter)) return FALSE;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  OpenDocument* document = runningDocumentOf(runs, hPrinter);
  if (!document) return FALSE;
  spoolerState().updateJob(document->jobId, [](Job& job) { ++job.totalPages; });
  return TRUE;
}

extern "C" BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  if (!isPrinterHandle(hPrinter)) return FALSE;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  return runningDocumentOf(runs, hPrinter) != nullptr;
}

extern "C" BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  if (auto routed = userProcessorWrite(hPrinter, pBuf, cbBuf, pcWritten)) return *routed;
  JobRuns& runs = jobRuns();
  if (!runs.spooler.hasHandle(hPrinter)) return fail(ERROR_INVALID_HANDLE);
  if (!pcWritten) return fail(RPC_X_NULL_REF_POINTER);
  *pcWritten = 0;
  std::lock_guard<std::mutex> lock(runs.lock);
  OpenDocument* document = runningDocumentOf(runs, hPrinter);
  if (!document) return FALSE;
  if (cbBuf && !pBuf) return fail(ERROR_INVALID_PARAMETER);
  DWORD take = cbBuf;
  if (auto rule = takeWriteRule(runs)) {
    if (!rule->shorten) return fail(rule->error);
    take = std::min(take, rule->cbMost);
  }
  if (take && !document->spool.write(pBuf, take)) {
    return fail(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
  }
  document->bytes += take;
  if (runs.writeObserver) runs.writeObserver(pBuf, take);
  DWORD size = static_cast<DWORD>(std::min<uint64_t>(document->bytes, std::numeric_limits<DWORD>::max()));
  runs.spooler.updateJob(document->jobId, [size](Job& job) { job.size = size; });
  *pcWritten = take;
  return TRUE;
}

extern "C" BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  const DWORD failure = userProcessorEndDoc(hPrinter);
  const BOOL ended = endDocument(hPrinter);
  return failure ? fail(failure) : ended;
}

extern "C" BOOL WINAPI AbortPrinter(HANDLE hPrinter) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  JobRuns& runs = jobRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  OpenDocument* document = documentOf(runs, hPrinter);
  if (!document) return FALSE;
  if (!document->cancelled) {
    spoolerState().removeJob(document->jobId);
    document->cancelled = true;
    dropSpoolFile(*document);
  }
  return TRUE;
}
