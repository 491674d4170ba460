// The simulation's view of the spooler (sim/spooler.h): installing drivers,
// printers and jobs, ports' files and faults of print jobs.
#include <sim/spooler.h>

#include <type_traits>

#include "machine/machine.h"
#include "winspool/docjob.h"
#include "winspool/port.h"
#include "winspool/spooler_store.h"
#include "winspool/userprocessor.h"

namespace sim {
using namespace platform::spool;

bool addDriver(const DriverSpec& driver) {
  if (driver.name.empty() || driver.name.find(u'\\') != std::u16string::npos) return false;
  DriverRecord record{driver.name,     driver.driverPath,     driver.dataFile,
                      driver.configFile, driver.helpFile,     driver.dependentFiles,
                      driver.monitorName, driver.defaultDatatype};
  DriverRecord existing;
  if (readDriver(driver.name, existing)) record.name = existing.name;
  return writeDriver(record) == ERROR_SUCCESS;
}

bool addPrinter(const PrinterSpec& printer) {
  const std::u16string& name = printer.name;
  if (name.empty() || name.find_first_of(u"\\,") != std::u16string::npos) return false;
  PrinterKey key;
  DriverRecord driver;
  if (findPrinter(name, key) || !readDriver(printer.driverName, driver)) return false;
  key = {HKEY_LOCAL_MACHINE, std::u16string(kPrintersPath) + u"\\" + name, name, {}, false};
  PrinterRecord record;
  record.name = name;
  record.shareName = printer.shareName;
  record.portName = printer.portName;
  record.driverName = driver.name;
  record.comment = printer.comment;
  record.location = printer.location;
  record.printProcessor = printer.printProcessor;
  record.datatype = printer.datatype;
  record.devMode = printer.devMode;
  record.attributes = printer.attributes;
  return writePrinter(key, record) == ERROR_SUCCESS;
}

bool addPrinterConnection(std::u16string_view server, std::u16string_view name, std::u16string_view driverName) {
  while (!server.empty() && server.front() == u'\\') server.remove_prefix(1);
  if (server.empty() || name.empty() || std::u16string_view(name).find_first_of(u"\\,") != std::u16string_view::npos ||
      server.find_first_of(u"\\,") != std::u16string_view::npos) {
    return false;
  }
  std::u16string serverName = u"\\\\" + std::u16string(server);
  std::u16string fullName = serverName + u"\\" + std::u16string(name);
  PrinterKey key;
  DriverRecord driver;
  if (findPrinter(fullName, key) || !readDriver(driverName, driver)) return false;
  key = {HKEY_CURRENT_USER, std::u16string(kConnectionsPath) + u"\\" + connectionKeyName(server, name), fullName,
         serverName, true};
  PrinterRecord record;
  record.name = fullName;
  record.serverName = serverName;
  record.portName = fullName;
  record.driverName = driver.name;
  record.printProcessor = u"winprint";
  record.datatype = u"RAW";
  record.attributes = 0x00000010;  // PRINTER_ATTRIBUTE_NETWORK
  RegKeyOwner reg;
  if (reg.create(key.root, key.path) != ERROR_SUCCESS || reg.writeString(u"Server", serverName) != ERROR_SUCCESS) {
    return false;
  }
  return writePrinter(key, record) == ERROR_SUCCESS;
}

bool removePrinter(std::u16string_view name) {
  PrinterKey key;
  if (!findPrinter(name, key)) return false;
  spoolerState().removeJobs(key.name);
  platform::spool::setPortFile(key.name, {});
  return deleteKeyTree(key.root, key.path) == ERROR_SUCCESS;
}

DWORD addJob(std::u16string_view printerName, const JobSpec& spec) {
  PrinterKey key;
  PrinterRecord printer;
  if (!findPrinter(printerName, key) || !readPrinter(key, printer)) return 0;
  Job job;
  job.printerName = printer.name;
  job.document = spec.document;
  job.userName = spec.userName.empty() ? Machine::current().userName() : spec.userName;
  job.machineName = spec.machineName;
  job.datatype = spec.datatype;
  job.printProcessor = printer.printProcessor;
  job.parameters = printer.parameters;
  job.driverName = printer.driverName;
  job.devMode = spec.devMode.empty() ? printer.devMode : spec.devMode;
  job.totalPages = spec.totalPages;
  job.size = spec.size;
  job.submittedUtcMs = Machine::current().utcNowMs();
  return spoolerState().addJob(std::move(job));
}

void setAdministrator(bool administrator) { spoolerState().setAdministrator(administrator); }
bool isAdministrator() { return spoolerState().administrator(); }

std::optional<PrinterDataValue> printerDataValue(std::u16string_view printer, std::u16string_view name) {
  PrinterKey key;
  if (!findPrinter(printer, key)) return std::nullopt;
  RegKeyOwner reg;
  if (reg.open(key.root, key.path + u"\\" + std::u16string(kPrinterDataKey), KEY_READ) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  PrinterDataValue value;
  if (reg.read(name, value.type, value.data) != ERROR_SUCCESS) return std::nullopt;
  return value;
}

void setJobIdentity(std::u16string_view userName, std::u16string_view machineName) {
  platform::spool::setJobIdentity(std::u16string(userName), std::u16string(machineName));
}

bool setPortFile(std::u16string_view printer, const std::filesystem::path& hostPath) {
  PrinterKey key;
  if (!findPrinter(printer, key)) return false;
  platform::spool::setPortFile(key.name, hostPath);
  return true;
}

std::filesystem::path portFile(std::u16string_view printer) {
  PrinterKey key;
  PrinterRecord record;
  std::filesystem::path file;
  if (!findPrinter(printer, key) || !readPrinter(key, record) || !portFileOf(record, file)) return {};
  return file;
}

std::vector<BYTE> portBytes(std::u16string_view printer) { return fileBytes(portFile(printer)); }

std::vector<BYTE> lastJobOutput() { return fileBytes(lastOutput()); }

void failWritePrinter(DWORD error, int count, int after) { failWrites(error, count, after); }
void shortenWritePrinter(DWORD cbMost, int count, int after) { shortenWrites(cbMost, count, after); }
void failStartDocPrinter(DWORD error, int count) { failStartDocs(error, count); }
void clearSpoolerFaults() { clearJobFaults(); }

bool setUserModeProcessing(std::u16string_view printer, bool enabled) {
  return platform::spool::setUserModeProcessing(printer, enabled);
}

static_assert(std::is_same_v<SpoolWriteObserver, platform::spool::SpoolWriteObserver>);
void observeSpoolWrites(SpoolWriteObserver observer) { setSpoolWriteObserver(std::move(observer)); }

}  // namespace sim
