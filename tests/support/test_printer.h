// One printer of a driver on the current machine, opened, in one line:
// `TestPrinter printer;` or `TestPrinter printer{{.dataFile = u"tvC4150.ppd"}};`.
// Declare it after what makes the machine (FreshMachine, CoreHarness); the
// handle is closed with the object. More handles of a printer that exists:
// `testsupport::PrinterHandle`.
#pragma once

#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TestPrinterOptions {
  std::u16string name = u"KALP 4150";
  std::u16string driver = u"KALP 4150 PS";
  std::u16string dataFile = u"KAL4150D.PPD";  // the driver's data file, by name
  bool copyPpd = false;                       // copy dataFile from the model's PPDs into the driver folder
  std::u16string configFile = u"PS5UI.DLL";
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
  ASSERT_TRUE(sim::addDriver({.name = options.driver, .dataFile = options.dataFile, .configFile = options.configFile}));
  ASSERT_TRUE(sim::addPrinter({.name = options.name,
                               .driverName = options.driver,
                               .portName = options.portName,
                               .attributes = options.attributes,
                               .devMode = options.devMode}));
}

// An open handle of a printer that exists, closed with the object; printer data
// written through it.
class PrinterHandle {
 public:
  // access 0: opened without defaults.
  explicit PrinterHandle(std::u16string_view name, DWORD access = PRINTER_ALL_ACCESS) { openHandle(name, access); }
  ~PrinterHandle() {
    if (m_handle) ClosePrinter(m_handle);
  }
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;

  HANDLE get() const { return m_handle; }
  operator HANDLE() const { return m_handle; }  // passed where a printer handle goes

  void setData(const char16_t* name, DWORD type, const void* data, DWORD size) const {
    ASSERT_EQ(
        SetPrinterDataW(m_handle, const_cast<LPWSTR>(name), type, static_cast<LPBYTE>(const_cast<void*>(data)), size),
        static_cast<DWORD>(ERROR_SUCCESS));
  }
  void setDword(const char16_t* name, DWORD value) const { setData(name, REG_DWORD, &value, sizeof(value)); }
  void setText(const char16_t* name, const std::u16string& text) const {
    setData(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
  // "OEMSupportCapability": 16 bytes, the bits in the first four.
  void setCapability(DWORD capability) const {
    BYTE value[16] = {};
    std::memcpy(value, &capability, sizeof(capability));
    setData(u"OEMSupportCapability", REG_BINARY, value, sizeof(value));
  }

 protected:
  PrinterHandle() = default;
  void openHandle(std::u16string_view name, DWORD access) {
    std::u16string copy(name);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    ASSERT_TRUE(OpenPrinterW(copy.data(), &m_handle, access ? &defaults : nullptr)) << GetLastError();
  }

 private:
  HANDLE m_handle = nullptr;
};

}  // namespace testsupport

class TestPrinter : public testsupport::PrinterHandle {
 public:
  explicit TestPrinter(TestPrinterOptions options = {}) : m_options(std::move(options)) {
    sim::setAdministrator(!m_options.asUser);
    testsupport::addTestPrinter(m_options);
    if (m_options.open && !testing::Test::HasFatalFailure()) open();
  }

  void open() {
    const DWORD access = m_options.access ? m_options.access : m_options.asUser ? 0 : PRINTER_ALL_ACCESS;
    openHandle(m_options.name, access);
  }
  const std::u16string& name() const { return m_options.name; }

 private:
  TestPrinterOptions m_options;
};
