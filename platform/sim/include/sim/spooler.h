// The simulated machine's spooler, for host/, tools/ and tests: installing
// drivers, printers, connections and jobs, and the user's rights.
// Everything but jobs is kept in the machine's registry.
#pragma once

#include <windows.h>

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

}  // namespace sim
