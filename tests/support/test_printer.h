// One printer of a driver on the current machine, opened, in one line:
// `TestPrinter printer;` or `TestPrinter printer{{.dataFile = u"tvC4150.ppd"}};`.
// Declare it after what makes the machine (FreshMachine, CoreHarness); the
// handle is closed with the object.
#pragma once

#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <filesystem>
#include <string>
#include <vector>

struct TestPrinterOptions {
  std::u16string name = u"KALP 4150";
  std::u16string driver = u"KALP 4150 PS";
  std::u16string dataFile = u"KAL4150D.PPD";  // the driver's data file, by name
  bool copyPpd = false;                       // copy dataFile from the model's PPDs into the driver folder
  std::u16string configFile = u"PS5UI.DLL";
  std::vector<std::u16string> dependentFiles{};
  std::u16string portName = u"FILE:";
  DWORD attributes = 0x00000040;  // PRINTER_ATTRIBUTE_LOCAL
  std::vector<BYTE> devMode{};
  bool allModules = false;  // every built module into the driver folder
  bool asUser = false;      // a process without administrator rights; else an administrator's
  DWORD access = 0;         // asked for at opening; 0: full for an administrator, no defaults for a user
  bool open = true;         // false: opened later with open()
};

namespace testsupport {

// The modules, the data file, the driver and the printer, as the options give them; nothing opened.
inline void addTestPrinter(const TestPrinterOptions& options) {
  if (options.allModules) sim::installModules();
  if (options.copyPpd) {
    const sim::Machine& machine = sim::Machine::current();
    std::filesystem::path target;
    ASSERT_TRUE(machine.toHostPath(machine.driverDir() + options.dataFile, target));
    std::filesystem::copy_file(std::filesystem::path(KALP_PPD_DIR) / sim::toUtf8(options.dataFile), target,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(sim::addDriver({.name = options.driver,
                              .dataFile = options.dataFile,
                              .configFile = options.configFile,
                              .dependentFiles = options.dependentFiles}));
  ASSERT_TRUE(sim::addPrinter({.name = options.name,
                               .driverName = options.driver,
                               .portName = options.portName,
                               .attributes = options.attributes,
                               .devMode = options.devMode}));
}

}  // namespace testsupport

class TestPrinter {
 public:
  explicit TestPrinter(TestPrinterOptions options = {}) : m_options(std::move(options)) {
    sim::setAdministrator(!m_options.asUser);
    testsupport::addTestPrinter(m_options);
    if (m_options.open) open();
  }
  ~TestPrinter() {
    if (m_handle) ClosePrinter(m_handle);
  }
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  void open() {
    const DWORD access = m_options.access ? m_options.access : PRINTER_ALL_ACCESS;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    const bool withDefaults = m_options.access != 0 || !m_options.asUser;
    ASSERT_TRUE(OpenPrinterW(m_options.name.data(), &m_handle, withDefaults ? &defaults : nullptr)) << GetLastError();
  }
  HANDLE handle() const { return m_handle; }
  operator HANDLE() const { return m_handle; }  // passed where a printer handle goes
  const std::u16string& name() const { return m_options.name; }

 private:
  TestPrinterOptions m_options;
  HANDLE m_handle = nullptr;
};
