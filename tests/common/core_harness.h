// The module context attached to a module of the test process: a fresh
// machine, the settings in the registry, a process module with strings 1 and 2,
// and the log file read back as bytes.
#pragma once

#include <windows.h>
#include <restable.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "common/coremain.h"
#include "driver_settings.h"
#include "fresh_machine.h"

namespace coretest {

using testsupport::kSettingsKey;
inline constexpr char16_t kModuleName[] = u"kalptest.dll";

inline const RESOURCE_ENTRY kFakeModelStrings[] = {
    STRING_RESOURCE(1, 1041, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"),
    STRING_RESOURCE(2, 1041, u"kalptest"),
};
inline const RESOURCE_ENTRY kNoEntryStrings[] = {
    STRING_RESOURCE(1, 1041, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"),
    STRING_RESOURCE(2, 1041, u"kalpnone"),
};
inline const RESOURCE_TABLE kFakeModelTable = {2, kFakeModelStrings};
inline const RESOURCE_TABLE kNoEntryTable = {2, kNoEntryStrings};

struct Settings {
  std::optional<DWORD> debugLevel;
  std::optional<DWORD> maxHeapSize;
  std::optional<std::u16string> debugLevelText;  // a REG_SZ "DebugLevel"

  Settings& level(DWORD value) { debugLevel = value; return *this; }
  Settings& maxHeap(std::optional<DWORD> value) { maxHeapSize = value; return *this; }
  Settings& levelText(std::u16string value) { debugLevelText = std::move(value); return *this; }
};
inline Settings logAt(DWORD level) { return Settings().level(level); }

inline void setValue(LPCWSTR name, DWORD type, const void* data, DWORD size) {
  testsupport::setSettingValue(name, type, data, size);
}

inline void writeSettings(const Settings& settings) {
  if (settings.debugLevel) setValue(u"DebugLevel", REG_DWORD, &*settings.debugLevel, sizeof(DWORD));
  if (settings.maxHeapSize) setValue(u"MaxHeapSize", REG_DWORD, &*settings.maxHeapSize, sizeof(DWORD));
  if (settings.debugLevelText) {
    const auto& text = *settings.debugLevelText;
    setValue(u"DebugLevel", REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
}

inline std::filesystem::path hostPath(const std::u16string& winPath) {
  std::filesystem::path path;
  EXPECT_TRUE(sim::Machine::current().toHostPath(winPath, path)) << sim::toUtf8(winPath);
  return path;
}

// Copies a fake model library (kalptest.fpl, kalpnone.fpl) into a folder of the machine.
inline void installFixture(const std::string& fileName, const std::u16string& winDir) {
  std::filesystem::path target = hostPath(winDir + sim::toUtf16(fileName));
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(std::filesystem::path(KALP_CORE_FIXTURE_DIR) / fileName, target,
                             std::filesystem::copy_options::overwrite_existing);
}

class CoreHarness {
 public:
  explicit CoreHarness(const Settings& settings = {}, std::u16string winDir = {},
                       const RESOURCE_TABLE* table = &kFakeModelTable, std::u16string moduleName = kModuleName)
      : m_winDir(winDir.empty() ? m_machine->driverDir() : std::move(winDir)), m_moduleName(std::move(moduleName)) {
    writeSettings(settings);
    m_module = sim::registerProcessModule(m_winDir + m_moduleName, table, nullptr);
    m_attached = m_module != nullptr && coreAttach(m_module);
  }
  ~CoreHarness() { detach(); }
  CoreHarness(const CoreHarness&) = delete;
  CoreHarness& operator=(const CoreHarness&) = delete;

  void detach() {
    if (m_attached) coreShutdown();
    m_attached = false;
    if (m_module) sim::unregisterProcessModule(m_module);
    m_module = nullptr;
  }

  bool attached() const { return m_attached; }
  HMODULE module() const { return m_module; }
  const std::u16string& winDir() const { return m_winDir; }

  std::filesystem::path logPath() const { return hostPath(m_machine->tempDir() + m_moduleName + u".log"); }
  bool logExists() const { return std::filesystem::exists(logPath()); }
  std::string logText() const {
    std::ifstream in(logPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  FreshMachine m_machine;
  std::u16string m_winDir;
  std::u16string m_moduleName;
  HMODULE m_module = nullptr;
  bool m_attached = false;
};

inline size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace coretest
