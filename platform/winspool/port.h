// Ports are files: where a printer's port writes, and the spool files that
// hold a job's bytes until its document ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "winspool/spooler_store.h"

namespace platform::spool {

// The host file the printer's port appends to: the file a test set, else the
// Windows path the port name is, else for "FILE:" a file named after the
// printer in the machine's temporary folder, else a file named after the port
// in the spool folder. False with the last error when there is none.
bool portFileOf(const PrinterRecord& printer, std::filesystem::path& file);
// An empty file clears the test's setting.
void setPortFile(std::u16string_view printerName, std::filesystem::path file);

// A job's spool file ("C:\Windows\System32\spool\PRINTERS\00007.SPL"), its folder created.
bool spoolFileOf(DWORD jobId, std::filesystem::path& file);
// Appends the whole of from to to; false with the Windows error.
bool appendFile(const std::filesystem::path& from, const std::filesystem::path& to, DWORD& error);
std::vector<BYTE> fileBytes(const std::filesystem::path& file);

// The spool file of the last completed job is kept, the one before it removed.
void keepLastOutput(std::filesystem::path spoolFile);
std::filesystem::path lastOutput();

}  // namespace platform::spool
