#include "machine/machine.h"
#include "internal/text.h"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace sim {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Machine>& currentSlot() {
  static std::unique_ptr<Machine> slot;
  return slot;
}

std::mutex& slotLock() {
  static std::mutex lock;
  return lock;
}

int64_t hostNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

fs::path makeTempRoot() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kalp-machine-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};
  return fs::path(buf.data());
}

bool isSeparator(char16_t ch) { return ch == u'\\' || ch == u'/'; }

// Finds the entry of dir whose name equals name without case; exact match first.
bool matchEntry(const fs::path& dir, const std::string& name, fs::path& out) {
  std::error_code ec;
  fs::path exact = dir / name;
  if (fs::exists(fs::symlink_status(exact, ec))) {
    out = exact;
    return true;
  }
  std::u16string wanted = toUtf16(name);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (equalsNoCase(toUtf16(entry.path().filename().string()), wanted)) {
      out = entry.path();
      return true;
    }
  }
  return false;
}

}  // namespace

Machine& Machine::current() {
  std::lock_guard<std::mutex> lock(slotLock());
  auto& slot = currentSlot();
  if (!slot) slot.reset(new Machine(MachineOptions{}));
  return *slot;
}

Machine& Machine::reset(const MachineOptions& options) {
  std::lock_guard<std::mutex> lock(slotLock());
  auto& slot = currentSlot();
  slot.reset();
  slot.reset(new Machine(options));
  return *slot;
}

Machine::Machine(const MachineOptions& options) : m_options(options) {
  if (m_options.rootDir.empty()) {
    m_root = makeTempRoot();
    m_ownsRoot = true;
  } else {
    m_root = m_options.rootDir;
    std::error_code ec;
    fs::create_directories(m_root, ec);
  }
  setClock(m_options.utcSeconds, m_options.localBiasMinutes);
  m_tempDir = u"C:\\Users\\" + m_options.userName + u"\\AppData\\Local\\Temp\\";
  createFolders();
}

Machine::~Machine() {
  m_parts.clear();
  if (m_ownsRoot && !m_root.empty()) {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
}

void Machine::createFolders() {
  for (const std::u16string& dir : {windowsDir(), systemDir(), tempDir(), driverDir()}) {
    fs::path host;
    if (toHostPath(dir, host)) {
      std::error_code ec;
      fs::create_directories(host, ec);
    }
  }
}

std::u16string Machine::userName() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_options.userName;
}
void Machine::setUserName(std::u16string name) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_options.userName = std::move(name);
}
std::u16string Machine::computerName() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_options.computerName;
}
void Machine::setComputerName(std::u16string name) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_options.computerName = std::move(name);
}
unsigned Machine::ansiCodePage() const { return m_options.ansiCodePage; }
void Machine::setAnsiCodePage(unsigned codePage) { m_options.ansiCodePage = codePage; }
bool Machine::cp932Installed() const { return m_options.cp932Installed; }
void Machine::setCp932Installed(bool installed) { m_options.cp932Installed = installed; }

void Machine::setClock(int64_t utcSeconds, int32_t localBiasMinutes) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_clockBaseUtcMs = utcSeconds * 1000;
  m_clockSetAtHostMs = hostNowMs();
  m_options.localBiasMinutes = localBiasMinutes;
}

int64_t Machine::utcNowMs() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_clockBaseUtcMs + (hostNowMs() - m_clockSetAtHostMs);
}

int32_t Machine::localBiasMinutes() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_options.localBiasMinutes;
}

uint32_t Machine::tickCount() const { return static_cast<uint32_t>(hostNowMs()); }

std::u16string Machine::windowsDir() const { return u"C:\\Windows\\"; }
std::u16string Machine::systemDir() const { return u"C:\\Windows\\System32\\"; }
std::u16string Machine::driverDir() const { return u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\"; }

std::u16string Machine::tempDir() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_tempDir;
}

void Machine::setTempDir(std::u16string dir) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_tempDir = std::move(dir);
  fs::path host;
  if (!m_tempDir.empty() && toHostPath(m_tempDir, host)) {
    std::error_code ec;
    fs::create_directories(host, ec);
  }
}

bool Machine::toHostPath(std::u16string_view winPath, fs::path& hostPath) const {
  if (winPath.size() < 2 || winPath.size() >= 260 || winPath[1] != u':') return false;
  char16_t drive = upcase(winPath[0]);
  if (drive < u'A' || drive > u'Z') return false;
  if (winPath.size() > 2 && !isSeparator(winPath[2])) return false;  // drive-relative paths
  std::vector<std::u16string> parts;
  size_t i = 2;
  while (i < winPath.size()) {
    while (i < winPath.size() && isSeparator(winPath[i])) ++i;
    size_t start = i;
    while (i < winPath.size() && !isSeparator(winPath[i])) ++i;
    std::u16string part(winPath.substr(start, i - start));
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    // Windows drops trailing dots and blanks of a name.
    while (!part.empty() && (part.back() == u'.' || part.back() == u' ')) part.pop_back();
    if (part.empty()) continue;
    if (part.find(u'\0') != std::u16string::npos) return false;
    parts.push_back(std::move(part));
  }
  fs::path current = m_root / std::string(1, static_cast<char>(drive - u'A' + 'a'));
  bool existing = true;
  for (const auto& part : parts) {
    std::string name = toUtf8(part);
    fs::path next;
    if (existing && matchEntry(current, name, next)) {
      current = next;
    } else {
      existing = false;
      current /= name;
    }
  }
  hostPath = current;
  return true;
}

}  // namespace sim
