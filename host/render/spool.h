// The spooler side of one document as the core driver meets it: a job with
// its document, user and machine names that GetJobW reports, the bytes
// written to it, and its end or cancellation.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::render {

struct JobNames {
  std::u16string document{};
  std::u16string userName{};     // empty: the machine's user
  std::u16string machineName{};  // empty: this machine
};

class JobSpool {
 public:
  virtual ~JobSpool() = default;
  // The job's id, 0 when the job is refused (last error set).
  virtual DWORD start(HANDLE printer, const JobNames& names) = 0;
  // As the spooler's WritePrinter.
  virtual BOOL write(const void* data, DWORD size, DWORD* written) = 0;
  virtual BOOL end() = 0;
  virtual BOOL abort() = 0;
  // What reached the port once the job ended; nullopt while it runs, when cancelled or not kept.
  virtual std::optional<std::vector<BYTE>> delivered() const = 0;
};

// The machine's spooler: StartDocPrinterW on the printer handle (with the
// names set as the job's identity), WritePrinter, EndDocPrinter, AbortPrinter.
// Faults are injected through the machine (sim::failWritePrinter ...).
// Dropped: delivered() answers nothing, so a large job is not held in memory;
// its bytes are in the port's file.
enum class DeliveredBytes { Kept, Dropped };
std::unique_ptr<JobSpool> makeMachineSpool(DeliveredBytes delivered = DeliveredBytes::Kept);

}  // namespace host::render
