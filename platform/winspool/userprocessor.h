// The spooler-side job processor of a printer whose printer data
// "SPLUserModePrinterDriver" names one: the application's document on a
// handle goes through its DrvSpl* entry points, and the processor writes to
// the job through a second handle that leads straight to the spool file.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace platform::spool {

// After StartDocPrinter created jobId on hPrinter: the job, or 0 when the
// processor cancelled it (ERROR_PRINT_CANCELLED, the document gone). A
// processor named but not to be had (the name emptied, the module missing or
// without its entry points) leaves the job in error: its writes and its
// EndDocPrinter fail with ERROR_UNKNOWN_PRINTER_DRIVER and nothing is printed.
DWORD startUserProcessor(HANDLE hPrinter, DWORD jobId);
// The call's answer when the handle's document runs through a processor.
std::optional<BOOL> userProcessorWrite(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
// EndDocPrinter and ClosePrinter: DrvSplEndDoc, DrvSplClose, then the
// processor's handle and module go; the caller completes the document.
// When the named processor could not be had, the job is aborted instead and
// the answer is the error the document ends with (0: none).
DWORD userProcessorEndDoc(HANDLE hPrinter);
DWORD closeUserProcessor(HANDLE hPrinter);

// Whether StartDocPrinter routes the printer's documents (on by default);
// false for an unknown printer.
bool setUserModeProcessing(std::u16string_view printer, bool enabled);

// In docjob.cpp: hAlias reaches hOwner's document; writes on it never route.
void shareDocument(HANDLE hOwner, HANDLE hAlias);
void unshareDocument(HANDLE hAlias);

}  // namespace platform::spool
