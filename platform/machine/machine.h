// The simulated machine: identity, clock, drives mapped onto a folder, and
// per-machine state of each platform area. One machine per process at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace sim {

struct MachineOptions {
  std::u16string userName = u"sato";
  std::u16string computerName = u"KALPPC01";
  unsigned ansiCodePage = 932;
  bool cp932Installed = true;
  // Local time = UTC + bias. Default 2026-04-01 09:00:00 in Tokyo.
  int64_t utcSeconds = 1775001600;
  int32_t localBiasMinutes = 540;
  // Empty: a fresh folder under the host's temporary directory, removed with the machine.
  std::filesystem::path rootDir;
};

class Machine {
 public:
  // The current machine, created with default options on first use.
  static Machine& current();
  // Replaces the current machine by a fresh one.
  static Machine& reset(const MachineOptions& options = {});

  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineOptions& options() const { return m_options; }
  const std::filesystem::path& root() const { return m_root; }

  std::u16string userName() const;
  void setUserName(std::u16string name);
  std::u16string computerName() const;
  void setComputerName(std::u16string name);
  unsigned ansiCodePage() const;
  void setAnsiCodePage(unsigned codePage);
  bool cp932Installed() const;
  void setCp932Installed(bool installed);

  // Clock: UTC seconds advance with the host's clock from the moment they were set.
  void setClock(int64_t utcSeconds, int32_t localBiasMinutes);
  int64_t utcNowMs() const;
  int32_t localBiasMinutes() const;
  uint32_t tickCount() const;

  // Windows paths of the machine ("C:\Windows\Temp\x.log", case-insensitive,
  // '\' or '/') onto host paths below root(). Existing components are matched
  // without case; missing ones are kept as written. False for UNC paths,
  // paths without a drive, '..' above the drive, or paths of 260 characters or more.
  bool toHostPath(std::u16string_view winPath, std::filesystem::path& hostPath) const;
  // Well-known folders, each ending with a backslash.
  std::u16string windowsDir() const;     // C:\Windows\ (no trailing backslash in the API)
  std::u16string systemDir() const;      // C:\Windows\System32\ (no trailing backslash in the API)
  std::u16string tempDir() const;        // C:\Users\<user>\AppData\Local\Temp\ .
  std::u16string driverDir() const;      // C:\Windows\System32\spool\drivers\x64\3\ .
  // Overrides the temporary directory (e.g. to a too-long one); empty makes it unavailable.
  void setTempDir(std::u16string dir);

  // Per-machine state of one platform area, created on first use and
  // dropped with the machine.
  template <class T>
  T& part() {
    std::lock_guard<std::recursive_mutex> lock(m_partsLock);
    auto it = m_parts.find(std::type_index(typeid(T)));
    if (it == m_parts.end()) {
      auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
      it = m_parts.emplace(std::type_index(typeid(T)), std::move(holder)).first;
    }
    return *static_cast<T*>(it->second.get());
  }

 private:
  explicit Machine(const MachineOptions& options);
  void createFolders();

  MachineOptions m_options;
  std::filesystem::path m_root;
  bool m_ownsRoot = false;
  mutable std::recursive_mutex m_lock;
  std::u16string m_tempDir;
  int64_t m_clockBaseUtcMs = 0;
  int64_t m_clockSetAtHostMs = 0;
  std::recursive_mutex m_partsLock;
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_parts;
};

}  // namespace sim
