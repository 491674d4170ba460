// Routing of a document through the spooler-side job processor named by the
// printer data "SPLUserModePrinterDriver".
#include "winspool/userprocessor.h"

#include "winspool/docjob.h"
#include "winspool/spooler_store.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::spool {
namespace {

constexpr char16_t kUserModePrinterDriver[] = u"SPLUserModePrinterDriver";
constexpr DWORD kModuleNameChars = 260;

using StartDocFn = HANDLE(WINAPI*)(HANDLE, DWORD);
using WriteFn = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD);
using JobFn = BOOL(WINAPI*)(HANDLE);

struct Entries {
  StartDocFn startDoc = nullptr;
  WriteFn write = nullptr;
  JobFn endDoc = nullptr;
  JobFn close = nullptr;
};

struct Session {
  HMODULE module = nullptr;
  Entries entries;
  HANDLE job = nullptr;         // the processor's block
  HANDLE downstream = nullptr;  // the processor's own handle to the job
  DWORD failure = 0;            // not 0: the named processor cannot be had; the job fails
};

struct ProcessorRuns {
  std::mutex lock;
  std::unordered_map<uintptr_t, Session> sessions;
  std::vector<std::u16string> disabledPrinters;
};

ProcessorRuns& processorRuns() { return sim::Machine::current().part<ProcessorRuns>(); }

uintptr_t keyOf(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

bool routingDisabled(ProcessorRuns& runs, std::u16string_view printer) {
  std::lock_guard<std::mutex> lock(runs.lock);
  return std::any_of(runs.disabledPrinters.begin(), runs.disabledPrinters.end(),
                     [&](const std::u16string& name) { return sim::equalsNoCase(name, printer); });
}

// The processor's Windows path from the printer data: nullopt when no
// processor is named, empty when the value names none usable (emptied,
// another type, too long).
std::optional<std::u16string> processorPath(HANDLE hPrinter) {
  char16_t name[kModuleNameChars + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  DWORD status = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kUserModePrinterDriver), &type,
                                 reinterpret_cast<LPBYTE>(name), sizeof(name) - sizeof(char16_t), &needed);
  if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (status != ERROR_SUCCESS || type != REG_SZ || name[0] == 0) return std::u16string();
  std::u16string file(name);
  if (file.find(u'\\') != std::u16string::npos) return file;
  return sim::Machine::current().driverDir() + file;
}

bool loadEntries(HMODULE module, Entries& entries) {
  entries.startDoc = reinterpret_cast<StartDocFn>(GetProcAddress(module, "DrvSplStartDoc"));
  entries.write = reinterpret_cast<WriteFn>(GetProcAddress(module, "DrvSplWritePrinter"));
  entries.endDoc = reinterpret_cast<JobFn>(GetProcAddress(module, "DrvSplEndDoc"));
  entries.close = reinterpret_cast<JobFn>(GetProcAddress(module, "DrvSplClose"));
  return entries.startDoc && entries.write && entries.endDoc && entries.close;
}

// A second handle on the same printer, sharing the document of hPrinter.
HANDLE openDownstream(HANDLE hPrinter) {
  auto handle = spoolerState().handle(hPrinter);
  if (!handle) return nullptr;
  HANDLE downstream = spoolerState().addHandle(*handle);
  if (downstream) shareDocument(hPrinter, downstream);
  return downstream;
}

void dropDownstream(HANDLE downstream) {
  unshareDocument(downstream);
  spoolerState().closeHandle(downstream);
}

// Loads the named processor and opens its handle to the job.
bool openProcessor(HANDLE hPrinter, const std::u16string& path, Session& session) {
  session.module = path.empty() ? nullptr : LoadLibraryW(path.c_str());
  if (!session.module) return false;
  if (!loadEntries(session.module, session.entries) || !(session.downstream = openDownstream(hPrinter))) {
    FreeLibrary(session.module);
    session.module = nullptr;
    return false;
  }
  return true;
}

void keepSession(HANDLE hPrinter, const Session& session) {
  ProcessorRuns& runs = processorRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  runs.sessions[keyOf(hPrinter)] = session;
}

// Without its processor the job would reach the port without the job header
// that holds or secures it: the job stays in error, its writes and its end
// fail, and nothing is printed.
void failJob(HANDLE hPrinter, DWORD jobId, Session& session) {
  session.failure = ERROR_UNKNOWN_PRINTER_DRIVER;
  spoolerState().updateJob(jobId, [](Job& job) { job.status |= JOB_STATUS_ERROR; });
  keepSession(hPrinter, session);
}

std::optional<Session> sessionOf(HANDLE hPrinter) {
  ProcessorRuns& runs = processorRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  auto it = runs.sessions.find(keyOf(hPrinter));
  if (it == runs.sessions.end()) return std::nullopt;
  return it->second;
}

}  // namespace

DWORD startUserProcessor(HANDLE hPrinter, DWORD jobId) {
  PrinterHandle handle;
  PrinterRecord printer;
  if (!printerOfHandle(hPrinter, handle) || !readPrinter(handle.key, printer)) return jobId;
  if (routingDisabled(processorRuns(), printer.name)) return jobId;
  std::optional<std::u16string> path = processorPath(hPrinter);
  if (!path) return jobId;
  Session session;
  if (!openProcessor(hPrinter, *path, session)) {
    failJob(hPrinter, jobId, session);
    return jobId;
  }
  session.job = session.entries.startDoc(session.downstream, jobId);
  if (!session.job) {
    dropDownstream(session.downstream);
    FreeLibrary(session.module);
    AbortPrinter(hPrinter);
    endDocumentOnClose(hPrinter);
    SetLastError(ERROR_PRINT_CANCELLED);
    return 0;
  }
  keepSession(hPrinter, session);
  return jobId;
}

std::optional<BOOL> userProcessorWrite(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  auto session = sessionOf(hPrinter);
  if (!session) return std::nullopt;
  if (!pcWritten) {
    SetLastError(RPC_X_NULL_REF_POINTER);
    return FALSE;
  }
  *pcWritten = 0;
  if (session->failure) {
    SetLastError(session->failure);
    return FALSE;
  }
  return session->entries.write(session->job, pBuf, cbBuf, pcWritten);
}

DWORD userProcessorEndDoc(HANDLE hPrinter) { return closeUserProcessor(hPrinter); }

// DrvSplEndDoc, then DrvSplClose: the trailer reaches the job before the
// spooler completes it, as the callers read the output at EndDocPrinter.
DWORD closeUserProcessor(HANDLE hPrinter) {
  Session session;
  {
    ProcessorRuns& runs = processorRuns();
    std::lock_guard<std::mutex> lock(runs.lock);
    auto it = runs.sessions.find(keyOf(hPrinter));
    if (it == runs.sessions.end()) return 0;
    session = it->second;
    runs.sessions.erase(it);
  }
  if (session.failure) {
    AbortPrinter(hPrinter);
    return session.failure;
  }
  DWORD error = GetLastError();
  session.entries.endDoc(session.job);
  session.entries.close(session.job);
  dropDownstream(session.downstream);
  FreeLibrary(session.module);
  SetLastError(error);
  return 0;
}

bool setUserModeProcessing(std::u16string_view printer, bool enabled) {
  PrinterKey key;
  if (!findPrinter(printer, key)) return false;
  auto& runs = processorRuns();
  std::lock_guard<std::mutex> lock(runs.lock);
  std::erase_if(runs.disabledPrinters, [&](const std::u16string& name) { return sim::equalsNoCase(name, printer); });
  if (!enabled) runs.disabledPrinters.emplace_back(printer);
  return true;
}

}  // namespace platform::spool
