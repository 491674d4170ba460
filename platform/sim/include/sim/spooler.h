// The simulated machine's spooler, for host/, tools/ and tests: installing
// drivers, printers, connections and jobs, the user's rights, the files that
// ports write to, and faults of print jobs. Everything but jobs, ports' files
// and faults is kept in the machine's registry; those last as long as the machine.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct DriverSpec {
  std::u16string name{};
  // File names in Machine::driverDir() (or full paths); the files themselves are the caller's.
  std::u16string dataFile{};
  std::u16string driverPath = u"PSCRIPT5.DLL";
  std::u16string configFile = u"PS5UI.DLL";
  std::u16string helpFile{};
  std::vector<std::u16string> dependentFiles{};
  std::u16string monitorName{};
  std::u16string defaultDatatype = u"RAW";
};

struct PrinterSpec {
  std::u16string name{};
  std::u16string driverName{};
  std::u16string portName = u"FILE:";
  DWORD attributes = 0x00000040;  // PRINTER_ATTRIBUTE_LOCAL
  std::u16string shareName{};
  std::u16string comment{};
  std::u16string location{};
  std::u16string datatype = u"RAW";
  std::u16string printProcessor = u"winprint";
  std::vector<BYTE> devMode{};  // the printer's default DEVMODEW; empty: none
};

struct JobSpec {
  std::u16string document{};
  std::u16string userName{};     // empty: the machine's current user
  std::u16string machineName{};  // "\\host"; empty: this machine (pMachineName NULL)
  std::u16string datatype = u"RAW";
  DWORD totalPages = 0;
  DWORD size = 0;
  std::vector<BYTE> devMode{};  // empty: the printer's default DEVMODE
};

struct PrinterDataValue {
  DWORD type = 0;
  std::vector<BYTE> data{};
};

// Installs (or replaces) a driver of the machine's environment.
bool addDriver(const DriverSpec& driver);
// False when the driver is not installed or the printer exists.
bool addPrinter(const PrinterSpec& printer);
// A connection "\\server\name" of the current user (NETWORK, not LOCAL).
bool addPrinterConnection(std::u16string_view server, std::u16string_view name, std::u16string_view driverName);
// Removes a printer ("name") or a connection ("\\server\name") with its data and jobs.
bool removePrinter(std::u16string_view name);
// Queues a job; its id, or 0 for an unknown printer.
DWORD addJob(std::u16string_view printerName, const JobSpec& job);

// Adds or replaces a user form (FORM_USER) of the machine; sizes in
// micrometres, the imageable area the whole sheet. False for an empty name or
// the name of a built-in form.
bool addForm(std::u16string_view name, LONG cx, LONG cy);

// Whether the current user is an administrator, who may open printers with
// administrative access. A fresh machine's user is not.
void setAdministrator(bool administrator);
bool isAdministrator();

// A printer data value as stored, without going through a printer handle.
std::optional<PrinterDataValue> printerDataValue(std::u16string_view printer, std::u16string_view name);

// Who the spooler says sent the jobs that StartDocPrinter creates. Empty:
// the machine's current user, and "\\" with its computer name. A machine
// name without the leading "\\" gets it.
void setJobIdentity(std::u16string_view userName, std::u16string_view machineName);

// The printer's port appends to this host file instead of the one its port
// name gives; an empty path goes back to the port name. False for an unknown printer.
bool setPortFile(std::u16string_view printer, const std::filesystem::path& hostPath);
// The host file the printer's port appends to: the one set above, the Windows
// path its port name is, for "FILE:" "<temp folder>\<printer>.prn", else a
// file named after the port in the spool folder. Empty for an unknown printer.
std::filesystem::path portFile(std::u16string_view printer);
// All that has reached the printer's port file; empty when nothing has.
std::vector<BYTE> portBytes(std::u16string_view printer);
// The bytes of the last job that EndDocPrinter completed on this machine,
// wherever they went (port or output file); empty before the first.
std::vector<BYTE> lastJobOutput();

// Print-job faults, counted per call from the moment they are set. The next
// count WritePrinter calls on a started document, after the next `after` ones,
// fail with error (0 too: a failure without a last error) and write nothing.
void failWritePrinter(DWORD error, int count = 1, int after = 0);
// The same calls write at most cbMost bytes and succeed with *pcWritten that count.
void shortenWritePrinter(DWORD cbMost, int count = 1, int after = 0);
// The next count StartDocPrinter calls that would succeed fail with error.
void failStartDocPrinter(DWORD error, int count = 1);
void clearSpoolerFaults();

// Whether StartDocPrinter hands the printer's documents to the job processor
// its printer data "SPLUserModePrinterDriver" names (on by default). False
// for an unknown printer.
bool setUserModeProcessing(std::u16string_view printer, bool enabled);

// Sees each WritePrinter that reaches a job's spool file (after any job
// processor), with the bytes it wrote; it must not call the spooler. Empty: none.
using SpoolWriteObserver = std::function<void(const void* data, DWORD size)>;
void observeSpoolWrites(SpoolWriteObserver observer);

}  // namespace sim
