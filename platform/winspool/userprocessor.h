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
// processor cancelled it (ERROR_PRINT_CANCELLED, the document gone).
DWORD startUserProcessor(HANDLE hPrinter, DWORD jobId);
// The call's answer when the handle's document runs through a processor.
std::optional<BOOL> userProcessorWrite(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
// EndDocPrinter and ClosePrinter: DrvSplEndDoc, DrvSplClose, then the
// processor's handle and module go; the caller completes the document.
void userProcessorEndDoc(HANDLE hPrinter);
void closeUserProcessor(HANDLE hPrinter);

// Whether StartDocPrinter routes the printer's documents (on by default);
// false for an unknown printer.
bool setUserModeProcessing(std::u16string_view printer, bool enabled);

// In docjob.cpp: hAlias reaches hOwner's document; writes on it never route.
void shareDocument(HANDLE hOwner, HANDLE hAlias);
void unshareDocument(HANDLE hAlias);

}  // namespace platform::spool
