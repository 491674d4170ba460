/*
 * Resolves printer and driver names to registry keys, moves their settings between those keys and
 * plain records, and keeps open handles and queued jobs in memory. A caller turns a name into a
 * PrinterKey with findPrinter or listPrinters, then passes that key to readPrinter or
 * writePrinter, which open the registry through a RegKeyOwner for the length of the call. Handles
 * store a copy of the PrinterKey, so later calls skip the name lookup. SpoolerState guards its
 * members with one mutex that is not recursive, and its lookups return copies that stay valid
 * after the lock is released.
 */
#include "winspool/spooler_store.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::spool {
namespace {

std::u16string z(std::u16string_view text) { return std::u16string(text); }

// Printer handles are not kernel objects; their own range keeps them apart from those.
uintptr_t nextHandleValue() {
  // Atomic because addHandle takes a value before it locks m_lock. The values run 0x7F000000,
  // 0x7F000008 and so on, and closing a handle does not give its value back.
  static std::atomic<uintptr_t> next{0x7F000000};
  return next.fetch_add(8);
}

// The stored name of the subkey of parent that matches name without case.
bool findSubkey(HKEY root, std::u16string_view parent, std::u16string_view name, std::u16string& stored) {
  // A plain scan, which hands back the registry's own spelling so that paths and names built from
  // it do not depend on how the caller typed the name. On false, stored is left as it was.
  RegKeyOwner key;
  if (key.open(root, parent, KEY_READ) != ERROR_SUCCESS) return false;
  for (auto& sub : key.subkeyNames()) {
    if (sim::equalsNoCase(sub, name)) {
      stored = std::move(sub);
      return true;
    }
  }
  return false;
}

// The subkey name doubles as the printer name. The empty server and the false flag are what mark
// the key as local.
PrinterKey localKey(const std::u16string& keyName) {
  return {HKEY_LOCAL_MACHINE, z(kPrintersPath) + u"\\" + keyName, keyName, {}, false};
}

// ",,server,printer" as "\\server" and "printer".
bool splitConnectionKey(std::u16string_view keyName, std::u16string& server, std::u16string& printer) {
  if (keyName.size() < 4 || keyName.substr(0, 2) != u",,") return false;
  // Only the first comma after the prefix separates, so a printer name may hold commas itself:
  // ",,srv,a,b" has its comma at 5 and gives "\\srv" and "a,b".
  size_t comma = keyName.find(u',', 2);
  // Refuses a missing separator, an empty server (comma at 2) and an empty printer (comma at the
  // end).
  if (comma == std::u16string_view::npos || comma == 2 || comma + 1 >= keyName.size()) return false;
  server = u"\\\\" + z(keyName.substr(2, comma - 2));
  printer = z(keyName.substr(comma + 1));
  return true;
}

// The path keeps the comma form, because a registry key name cannot hold backslashes, while the
// name takes the form applications use. A subkey of another form gives false and leaves key alone.
bool connectionKey(const std::u16string& keyName, PrinterKey& key) {
  std::u16string server, printer;
  if (!splitConnectionKey(keyName, server, printer)) return false;
  key = {HKEY_CURRENT_USER, z(kConnectionsPath) + u"\\" + keyName, server + u"\\" + printer, server, true};
  return true;
}

}  // namespace

RegKeyOwner::~RegKeyOwner() { close(); }

void RegKeyOwner::close() {
  if (m_key) RegCloseKey(m_key);
  // Cleared so that a second close, from the destructor or a later open, does nothing.
  m_key = nullptr;
}

LSTATUS RegKeyOwner::open(HKEY root, std::u16string_view path, REGSAM access) {
  // An owner can be opened again; without this the earlier key would leak when m_key is
  // overwritten.
  close();
  // The copy supplies the terminating null that a string_view does not promise.
  return RegOpenKeyExW(root, z(path).c_str(), 0, access, &m_key);
}

LSTATUS RegKeyOwner::create(HKEY root, std::u16string_view path) {
  close();
  // An existing key is opened with its values intact, so writePrinter and writeDriver can use this
  // both to add and to update.
  return RegCreateKeyExW(root, z(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                         nullptr);
}

LSTATUS RegKeyOwner::read(std::u16string_view name, DWORD& type, std::vector<BYTE>& data) const {
  std::u16string valueName = z(name);
  // Most values fit a small first buffer; a larger one (or one that grew
  // meanwhile) is asked for again at the size the store gave.
  DWORD size = 256;
  for (;;) {
    data.resize(size);
    DWORD got = size;
    LSTATUS status = RegQueryValueExW(m_key, valueName.c_str(), nullptr, &type, data.data(), &got);
    if (status == ERROR_SUCCESS) {
      // Trimmed to the value's real length, since the callers work out string lengths and check
      // sizes from data.size(). On failure data keeps its scratch size and means nothing.
      data.resize(got);
      return ERROR_SUCCESS;
    }
    if (status != ERROR_MORE_DATA) return status;
    size = got;
  }
}

std::u16string RegKeyOwner::readString(std::u16string_view name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  // A missing value and one of another type look the same to the caller. REG_EXPAND_SZ text comes
  // back with its variables unexpanded.
  if (read(name, type, data) != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  // The division drops an odd last byte: 5 bytes give 2 characters.
  std::u16string text(data.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * 2);
  // Cuts at the first null. The string's own terminator bounds the search, so a value stored
  // without a null is read correctly too.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

DWORD RegKeyOwner::readDword(std::u16string_view name, DWORD fallback) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  // The size test keeps the copy below from reading past a value that is marked REG_DWORD but is
  // shorter than four bytes.
  if (read(name, type, data) != ERROR_SUCCESS || type != REG_DWORD || data.size() != sizeof(DWORD)) return fallback;
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

std::vector<BYTE> RegKeyOwner::readBinary(std::u16string_view name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (read(name, type, data) != ERROR_SUCCESS || type != REG_BINARY) return {};
  return data;
}

std::vector<std::u16string> RegKeyOwner::readMultiString(std::u16string_view name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  std::vector<std::u16string> items;
  if (read(name, type, data) != ERROR_SUCCESS || type != REG_MULTI_SZ) return items;
  std::u16string all(data.size() / 2, u'\0');
  if (!all.empty()) std::memcpy(all.data(), data.data(), all.size() * 2);
  size_t start = 0;
  // For "a", 0, "b", 0, 0 the items start at 0 and 2; at 4 the null is found at once and the loop
  // stops.
  while (start < all.size()) {
    size_t end = all.find(u'\0', start);
    // A last item without its null still counts; start then passes the end and the loop finishes.
    if (end == std::u16string::npos) end = all.size();
    if (end == start) break;  // the empty item ends the list
    items.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

LSTATUS RegKeyOwner::write(std::u16string_view name, DWORD type, const void* data, size_t size) const {
  // The size is in bytes, not characters, and the key must have been opened or created before.
  return RegSetValueExW(m_key, z(name).c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

LSTATUS RegKeyOwner::writeString(std::u16string_view name, std::u16string_view value) const {
  std::u16string text = z(value);
  // The stored size includes the terminating null: "abc" is written as 8 bytes.
  return write(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

LSTATUS RegKeyOwner::writeDword(std::u16string_view name, DWORD value) const {
  return write(name, REG_DWORD, &value, sizeof value);
}

LSTATUS RegKeyOwner::writeMultiString(std::u16string_view name, const std::vector<std::u16string>& values) const {
  std::u16string all;
  // Each item brings its own null and one more closes the list, so {"a", "b"} takes 5 characters,
  // or 10 bytes. Items must not be empty, because readMultiString stops at the first empty one. An
  // empty list is written as a single null and reads back as empty.
  for (const auto& item : values) all += item + u'\0';
  all += u'\0';
  return write(name, REG_MULTI_SZ, all.data(), all.size() * sizeof(char16_t));
}

std::vector<std::u16string> RegKeyOwner::subkeyNames() const {
  std::vector<std::u16string> names;
  for (DWORD index = 0;; ++index) {
    WCHAR buffer[256];
    // Set again on each turn because the call overwrites it: it goes in as the buffer's capacity
    // and comes out as the name's length without the null. Key names have at most 255 characters,
    // so 256 is enough.
    DWORD length = 256;
    if (RegEnumKeyExW(m_key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(buffer, length);
  }
  return names;
}

LSTATUS deleteKeyTree(HKEY root, const std::u16string& path) {
  {
    // RegDeleteKeyW refuses a key that still has subkeys, so the children go first. The names are
    // collected before the first deletion, as deleting during the enumeration would shift the
    // indexes. The block closes this handle before the key itself is deleted.
    RegKeyOwner key;
    LSTATUS status = key.open(root, path, KEY_ALL_ACCESS);
    if (status != ERROR_SUCCESS) return status;
    for (const auto& sub : key.subkeyNames()) {
      status = deleteKeyTree(root, path + u"\\" + sub);
      // The first failure ends the work; children deleted up to then stay deleted.
      if (status != ERROR_SUCCESS) return status;
    }
  }
  return RegDeleteKeyW(root, path.c_str());
}

// The reverse of splitConnectionKey. The server may come with or without its backslashes: "\\srv"
// and "srv" with "lp" both give ",,srv,lp".
std::u16string connectionKeyName(std::u16string_view server, std::u16string_view printer) {
  while (!server.empty() && server.front() == u'\\') server.remove_prefix(1);
  return u",," + z(server) + u"," + z(printer);
}

bool findPrinter(std::u16string_view name, PrinterKey& key) {
  if (name.empty()) return false;
  if (name.substr(0, 2) == u"\\\\") {
    // The search starts behind the two leading backslashes: in "\\srv\lp" it finds 5, which leaves
    // "srv" and "lp". An empty server or printer is refused.
    size_t slash = name.find(u'\\', 2);
    if (slash == std::u16string_view::npos || slash == 2 || slash + 1 >= name.size()) return false;
    std::u16string_view server = name.substr(2, slash - 2);
    std::u16string_view printer = name.substr(slash + 1);
    // This machine's own name is stripped and the rest is looked up again, so "\\thismachine\lp"
    // ends as the local printer "lp". The name gets shorter each time, which bounds the recursion.
    if (sim::equalsNoCase(server, sim::Machine::current().computerName())) return findPrinter(printer, key);
    std::u16string stored;
    if (!findSubkey(HKEY_CURRENT_USER, kConnectionsPath, connectionKeyName(server, printer), stored)) return false;
    return connectionKey(stored, key);
  }
  // A backslash separates registry path parts and a comma separates the parts of a connection key,
  // so a plain name with either is refused before the registry is read.
  if (name.find(u'\\') != std::u16string_view::npos || name.find(u',') != std::u16string_view::npos) return false;
  std::u16string stored;
  if (!findSubkey(HKEY_LOCAL_MACHINE, kPrintersPath, name, stored)) return false;
  key = localKey(stored);
  return true;
}

// Local printers come before connections. A parent key that cannot be opened adds nothing and is
// not reported as an error.
std::vector<PrinterKey> listPrinters(bool local, bool connections) {
  std::vector<PrinterKey> keys;
  RegKeyOwner parent;
  if (local && parent.open(HKEY_LOCAL_MACHINE, kPrintersPath, KEY_READ) == ERROR_SUCCESS) {
    for (const auto& sub : parent.subkeyNames()) keys.push_back(localKey(sub));
  }
  if (connections && parent.open(HKEY_CURRENT_USER, kConnectionsPath, KEY_READ) == ERROR_SUCCESS) {
    for (const auto& sub : parent.subkeyNames()) {
      PrinterKey key;
      // Subkeys that do not have the connection form are skipped.
      if (connectionKey(sub, key)) keys.push_back(std::move(key));
    }
  }
  return keys;
}

bool readPrinter(const PrinterKey& key, PrinterRecord& record) {
  RegKeyOwner reg;
  if (reg.open(key.root, key.path, KEY_READ) != ERROR_SUCCESS) return false;
  // Reset only once the key is open, so a failed call leaves the caller's record untouched.
  record = PrinterRecord{};
  record.name = key.name;
  record.serverName = key.serverName;
  record.shareName = reg.readString(u"Share Name");
  record.portName = reg.readString(u"Port");
  record.driverName = reg.readString(u"Printer Driver");
  record.comment = reg.readString(u"Description");
  record.location = reg.readString(u"Location");
  record.sepFile = reg.readString(u"Separator File");
  record.printProcessor = reg.readString(u"Print Processor");
  record.datatype = reg.readString(u"Datatype");
  record.parameters = reg.readString(u"Parameters");
  record.devMode = reg.readBinary(u"Default DevMode");
  // The kind serves only as the default when no attributes are stored; a stored value is taken as
  // it is.
  DWORD kind = key.connection ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL;
  record.attributes = reg.readDword(u"Attributes", kind);
  record.priority = reg.readDword(u"Priority", DEF_PRIORITY);
  record.defaultPriority = reg.readDword(u"Default Priority", 0);
  record.startTime = reg.readDword(u"StartTime", 0);
  record.untilTime = reg.readDword(u"UntilTime", 0);
  record.status = reg.readDword(u"Status", 0);
  record.dnsTimeout = reg.readDword(u"dnsTimeout", 15000);
  record.txTimeout = reg.readDword(u"txTimeout", 45000);
  // The count comes from the queue in memory, matched by printer name. It takes SpoolerState's
  // lock, so readPrinter must not be called from an updateJob callback.
  record.jobCount = spoolerState().jobCount(key.name);
  return true;
}

bool readPrinterDelivery(const PrinterKey& key, PrinterRecord& record) {
  RegKeyOwner reg;
  if (reg.open(key.root, key.path, KEY_READ) != ERROR_SUCCESS) return false;
  // Fields not read here hold their defaults, so this record must not go to writePrinter, which
  // would store those defaults over the real settings.
  record = PrinterRecord{};
  record.name = key.name;
  record.portName = reg.readString(u"Port");
  record.attributes = reg.readDword(u"Attributes", key.connection ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL);
  return true;
}

LSTATUS writePrinter(const PrinterKey& key, const PrinterRecord& record) {
  RegKeyOwner reg;
  LSTATUS status = reg.create(key.root, key.path);
  if (status != ERROR_SUCCESS) return status;
  // Pointers spare copying the strings; they stay valid because record outlives the table.
  const std::pair<std::u16string_view, const std::u16string*> texts[] = {
      {u"Share Name", &record.shareName},     {u"Port", &record.portName},
      {u"Printer Driver", &record.driverName}, {u"Description", &record.comment},
      {u"Location", &record.location},         {u"Separator File", &record.sepFile},
      {u"Print Processor", &record.printProcessor}, {u"Datatype", &record.datatype},
      {u"Parameters", &record.parameters},
  };
  const std::pair<std::u16string_view, DWORD> numbers[] = {
      {u"Attributes", record.attributes}, {u"Priority", record.priority},
      {u"Default Priority", record.defaultPriority}, {u"StartTime", record.startTime},
      {u"UntilTime", record.untilTime},   {u"Status", record.status},
      {u"dnsTimeout", record.dnsTimeout}, {u"txTimeout", record.txTimeout},
  };
  // A connection's name is derived from its key name, so only a local printer stores one.
  if (!key.connection) status = reg.writeString(u"Name", key.name);
  for (const auto& [name, value] : texts) {
    // After the first failure the remaining writes are skipped and its status is returned. Values
    // written before it stay.
    if (status == ERROR_SUCCESS) status = reg.writeString(name, *value);
  }
  for (const auto& [name, value] : numbers) {
    if (status == ERROR_SUCCESS) status = reg.writeDword(name, value);
  }
  // An empty devMode leaves a stored one in place; it does not delete it.
  if (status == ERROR_SUCCESS && !record.devMode.empty()) {
    status = reg.write(u"Default DevMode", REG_BINARY, record.devMode.data(), record.devMode.size());
  }
  return status;
}

bool readDriver(std::u16string_view name, DriverRecord& record) {
  std::u16string stored;
  // The lookup ignores case, and the stored spelling then serves as both the path's last part and
  // the record's name.
  if (name.empty() || !findSubkey(HKEY_LOCAL_MACHINE, kDriversPath, name, stored)) return false;
  RegKeyOwner reg;
  if (reg.open(HKEY_LOCAL_MACHINE, z(kDriversPath) + u"\\" + stored, KEY_READ) != ERROR_SUCCESS) return false;
  record = DriverRecord{};
  record.name = stored;
  record.driverPath = reg.readString(u"Driver");
  record.dataFile = reg.readString(u"Data File");
  record.configFile = reg.readString(u"Configuration File");
  record.helpFile = reg.readString(u"Help File");
  record.dependentFiles = reg.readMultiString(u"Dependent Files");
  record.monitorName = reg.readString(u"Monitor");
  record.defaultDatatype = reg.readString(u"Datatype");
  return true;
}

LSTATUS writeDriver(const DriverRecord& record) {
  RegKeyOwner reg;
  // The record's name becomes the subkey, so writing under an existing name updates that driver.
  LSTATUS status = reg.create(HKEY_LOCAL_MACHINE, z(kDriversPath) + u"\\" + record.name);
  if (status != ERROR_SUCCESS) return status;
  const std::pair<std::u16string_view, const std::u16string*> texts[] = {
      {u"Driver", &record.driverPath},     {u"Data File", &record.dataFile},
      {u"Configuration File", &record.configFile}, {u"Help File", &record.helpFile},
      {u"Monitor", &record.monitorName},   {u"Datatype", &record.defaultDatatype},
  };
  for (const auto& [name, value] : texts) {
    if (status == ERROR_SUCCESS) status = reg.writeString(name, *value);
  }
  if (status == ERROR_SUCCESS) status = reg.writeMultiString(u"Dependent Files", record.dependentFiles);
  if (status == ERROR_SUCCESS) status = reg.writeDword(u"Version", kDriverVersion);
  return status;
}

std::u16string driverFilePath(std::u16string_view stored) {
  // Empty stays empty, so an absent help file does not turn into the bare directory. A backslash
  // marks a value that already has a path. No separator is added below, so driverDir() has to end
  // with one.
  if (stored.empty() || stored.find(u'\\') != std::u16string_view::npos) return z(stored);
  return sim::Machine::current().driverDir() + z(stored);
}

HANDLE SpoolerState::addHandle(PrinterHandle handle) {
  uintptr_t value = nextHandleValue();
  std::lock_guard<std::mutex> lock(m_lock);
  m_handles.emplace(value, std::move(handle));
  return reinterpret_cast<HANDLE>(value);
}

bool SpoolerState::closeHandle(HANDLE handle) {
  std::lock_guard<std::mutex> lock(m_lock);
  // False for a value that is unknown or already closed.
  return m_handles.erase(reinterpret_cast<uintptr_t>(handle)) == 1;
}

std::optional<PrinterHandle> SpoolerState::handle(HANDLE handle) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_handles.find(reinterpret_cast<uintptr_t>(handle));
  if (it == m_handles.end()) return std::nullopt;
  // A copy, so the caller can go on using it without the lock, even after another thread closes
  // the handle.
  return it->second;
}

std::optional<PrinterKey> SpoolerState::keyOfHandle(HANDLE handle) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_handles.find(reinterpret_cast<uintptr_t>(handle));
  if (it == m_handles.end()) return std::nullopt;
  return it->second.key;
}

bool SpoolerState::hasHandle(HANDLE handle) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_handles.contains(reinterpret_cast<uintptr_t>(handle));
}

DWORD SpoolerState::addJob(Job job) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The id is assigned under the same lock that appends the job, so ids follow queue order; an id
  // set by the caller is overwritten.
  job.id = m_nextJobId++;
  m_jobs.push_back(std::move(job));
  return m_jobs.back().id;
}

std::optional<Job> SpoolerState::job(std::u16string_view printerName, DWORD id, DWORD* position) const {
  std::lock_guard<std::mutex> lock(m_lock);
  DWORD queued = 0;
  for (const auto& job : m_jobs) {
    if (!sim::equalsNoCase(job.printerName, printerName)) continue;
    // Counts only this printer's jobs. With jobs 1 and 3 for A and 2 for B, asking A for job 3
    // gives position 2, and asking A for job 2 finds nothing and leaves position unset.
    ++queued;
    if (job.id != id) continue;
    if (position) *position = queued;
    return job;
  }
  return std::nullopt;
}

DWORD SpoolerState::jobCount(std::u16string_view printerName) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return static_cast<DWORD>(std::count_if(m_jobs.begin(), m_jobs.end(), [&](const Job& job) {
    return sim::equalsNoCase(job.printerName, printerName);
  }));
}

std::vector<Job> SpoolerState::jobs(std::u16string_view printerName) const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<Job> queue;
  for (const auto& job : m_jobs) {
    if (sim::equalsNoCase(job.printerName, printerName)) queue.push_back(job);
  }
  return queue;
}

bool SpoolerState::updateJob(DWORD id, const std::function<void(Job&)>& change) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& job) { return job.id == id; });
  if (it == m_jobs.end()) return false;
  // Runs with the lock held, so the callback must not call back into SpoolerState, which would
  // deadlock. The id alone is enough because one counter serves the queues of all printers.
  change(*it);
  return true;
}

bool SpoolerState::removeJob(DWORD id) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The jobs behind it keep their order, and those of the same printer move up one position.
  return std::erase_if(m_jobs, [&](const Job& job) { return job.id == id; }) == 1;
}

void SpoolerState::removeJobs(std::u16string_view printerName) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::erase_if(m_jobs, [&](const Job& job) { return sim::equalsNoCase(job.printerName, printerName); });
}

bool SpoolerState::administrator() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_administrator;
}

void SpoolerState::setAdministrator(bool administrator) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_administrator = administrator;
}

// Looked up on each call, so the state is that of the machine current at that moment.
SpoolerState& spoolerState() { return sim::Machine::current().part<SpoolerState>(); }

bool printerOfHandle(HANDLE handle, PrinterHandle& out) {
  auto found = spoolerState().handle(handle);
  if (!found) {
    // Only a failure sets the last error, and out then keeps its old value.
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  out = std::move(*found);
  return true;
}

bool isPrinterHandle(HANDLE handle) {
  if (spoolerState().hasHandle(handle)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

bool canAdminister(const PrinterHandle& handle) {
  // Either right is enough.
  return (handle.access & (PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_MANAGE_LIMITED)) != 0;
}

}  // namespace platform::spool
