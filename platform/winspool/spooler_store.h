// The spooler's state: printers, connections and drivers live in the registry
// (reached only through the Reg* functions), open printer handles and jobs
// live in the machine's SpoolerState.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::spool {

inline constexpr std::u16string_view kPrintersPath = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr std::u16string_view kDriversPath =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3";
inline constexpr std::u16string_view kConnectionsPath = u"Printers\\Connections";
inline constexpr std::u16string_view kPrinterDataKey = u"PrinterDriverData";
inline constexpr std::u16string_view kEnvironment = u"Windows x64";
inline constexpr DWORD kDriverVersion = 3;

// An open registry key, closed with its owner.
class RegKeyOwner {
 public:
  RegKeyOwner() = default;
  ~RegKeyOwner();
  RegKeyOwner(const RegKeyOwner&) = delete;
  RegKeyOwner& operator=(const RegKeyOwner&) = delete;

  LSTATUS open(HKEY root, std::u16string_view path, REGSAM access);
  LSTATUS create(HKEY root, std::u16string_view path);
  HKEY get() const { return m_key; }

  LSTATUS read(std::u16string_view name, DWORD& type, std::vector<BYTE>& data) const;
  std::u16string readString(std::u16string_view name) const;  // "" when missing
  DWORD readDword(std::u16string_view name, DWORD fallback) const;
  std::vector<BYTE> readBinary(std::u16string_view name) const;
  std::vector<std::u16string> readMultiString(std::u16string_view name) const;

  LSTATUS write(std::u16string_view name, DWORD type, const void* data, size_t size) const;
  LSTATUS writeString(std::u16string_view name, std::u16string_view value) const;
  LSTATUS writeDword(std::u16string_view name, DWORD value) const;
  LSTATUS writeMultiString(std::u16string_view name, const std::vector<std::u16string>& values) const;

  std::vector<std::u16string> subkeyNames() const;

 private:
  void close();
  HKEY m_key = nullptr;
};

// Deletes a key with all its subkeys.
LSTATUS deleteKeyTree(HKEY root, const std::u16string& path);

// Where one printer is kept: a local printer's key or a connection's key.
struct PrinterKey {
  HKEY root = nullptr;
  std::u16string path;
  std::u16string name;        // as applications see it: "name" or "\\server\name"
  std::u16string serverName;  // "\\server" for a connection, empty for a local printer
  bool connection = false;
};

struct PrinterRecord {
  std::u16string name;
  std::u16string serverName;
  std::u16string shareName;
  std::u16string portName;
  std::u16string driverName;
  std::u16string comment;
  std::u16string location;
  std::u16string sepFile;
  std::u16string printProcessor;
  std::u16string datatype;
  std::u16string parameters;
  std::vector<BYTE> devMode;  // empty: no default DEVMODE
  DWORD attributes = 0;
  DWORD priority = DEF_PRIORITY;
  DWORD defaultPriority = 0;
  DWORD startTime = 0;
  DWORD untilTime = 0;
  DWORD status = 0;
  DWORD jobCount = 0;
  DWORD dnsTimeout = 15000;
  DWORD txTimeout = 45000;
};

struct DriverRecord {
  std::u16string name;
  std::u16string driverPath;  // stored as file names in the driver directory, or full paths
  std::u16string dataFile;
  std::u16string configFile;
  std::u16string helpFile;
  std::vector<std::u16string> dependentFiles;
  std::u16string monitorName;
  std::u16string defaultDatatype;
};

// Finds a printer by the name an application gives, without case:
// "name", "\\thismachine\name" or "\\server\name" of a connection.
bool findPrinter(std::u16string_view name, PrinterKey& key);
std::vector<PrinterKey> listPrinters(bool local, bool connections);
bool readPrinter(const PrinterKey& key, PrinterRecord& record);
// Only what delivering a job needs: the name, the port and the attributes.
bool readPrinterDelivery(const PrinterKey& key, PrinterRecord& record);
// Stores the settable values of the record (not its name or kind).
LSTATUS writePrinter(const PrinterKey& key, const PrinterRecord& record);
std::u16string connectionKeyName(std::u16string_view server, std::u16string_view printer);

bool readDriver(std::u16string_view name, DriverRecord& record);
LSTATUS writeDriver(const DriverRecord& record);
// A stored file name as the full path in the machine's driver directory.
std::u16string driverFilePath(std::u16string_view stored);

struct Job {
  DWORD id = 0;
  std::u16string printerName;
  std::u16string document;
  std::u16string userName;
  std::u16string machineName;  // empty: a job of this machine
  std::u16string datatype;
  std::u16string printProcessor;
  std::u16string parameters;
  std::u16string driverName;
  std::vector<BYTE> devMode;
  DWORD status = 0;
  DWORD priority = DEF_PRIORITY;
  DWORD totalPages = 0;
  DWORD pagesPrinted = 0;
  DWORD size = 0;
  int64_t submittedUtcMs = 0;
};

struct PrinterHandle {
  PrinterKey key;
  ACCESS_MASK access = 0;
  // The defaults given to OpenPrinter, for the jobs started on the handle; empty: the printer's.
  std::vector<BYTE> devMode;
  std::u16string datatype;
};

// The spooler's per-machine state: open handles, jobs, the user's rights.
class SpoolerState {
 public:
  HANDLE addHandle(PrinterHandle handle);
  bool closeHandle(HANDLE handle);
  std::optional<PrinterHandle> handle(HANDLE handle) const;
  bool hasHandle(HANDLE handle) const;
  // The printer's key of an open handle, without the rest of its record.
  std::optional<PrinterKey> keyOfHandle(HANDLE handle) const;

  DWORD addJob(Job job);
  // The job with its 1-based queue position, when it is in that printer's queue.
  std::optional<Job> job(std::u16string_view printerName, DWORD id, DWORD* position) const;
  DWORD jobCount(std::u16string_view printerName) const;
  // That printer's queue in order.
  std::vector<Job> jobs(std::u16string_view printerName) const;
  // Changes a queued job in place; false when it is no longer queued.
  bool updateJob(DWORD id, const std::function<void(Job&)>& change);
  bool removeJob(DWORD id);
  void removeJobs(std::u16string_view printerName);

  bool administrator() const;
  void setAdministrator(bool administrator);

 private:
  mutable std::mutex m_lock;
  std::unordered_map<uintptr_t, PrinterHandle> m_handles;
  std::vector<Job> m_jobs;
  DWORD m_nextJobId = 1;
  bool m_administrator = false;
};

SpoolerState& spoolerState();

// Whether the handle is open, without copying its record; false with ERROR_INVALID_HANDLE.
bool isPrinterHandle(HANDLE handle);
// The printer behind a handle; FALSE with ERROR_INVALID_HANDLE when it names none.
bool printerOfHandle(HANDLE handle, PrinterHandle& out);
// Whether the handle may change the printer (administrative access).
bool canAdminister(const PrinterHandle& handle);

}  // namespace platform::spool
