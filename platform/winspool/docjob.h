// Documents on printer handles (StartDocPrinter ... EndDocPrinter) and the
// settings tests give the spooler's jobs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace platform::spool {

// ClosePrinter ends a document still open on the handle as EndDocPrinter does.
void endDocumentOnClose(HANDLE hPrinter);

// Empty names: the machine's user, and "\\" with the computer name.
void setJobIdentity(std::u16string userName, std::u16string machineName);
// The next count WritePrinter calls on a document, after the next `after` ones,
// fail with error (0 too) or write at most cbMost bytes and succeed.
void failWrites(DWORD error, int count, int after);
void shortenWrites(DWORD cbMost, int count, int after);
void failStartDocs(DWORD error, int count);
void clearJobFaults();
// Sees each write that reaches a job's spool file; it must not call the spooler.
using SpoolWriteObserver = std::function<void(const void* data, DWORD size)>;
void setSpoolWriteObserver(SpoolWriteObserver observer);

}  // namespace platform::spool
