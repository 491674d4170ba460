// A machine with one printer of the model's driver, and the built
// user-interface plug-in loaded from the machine's driver folder.
#pragma once

#include <gtest/gtest.h>
#include <prcomoem.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver_settings.h"
#include "fresh_machine.h"
#include "test_printer.h"

namespace uitest {

// Sets up the model's printer on the simulated machine, reads back what the spooler stored for it,
// and drives the plug-in through its DLL exports. A printer has to be added before a default
// Printer can open it, as both go by kPrinter. Plugin works in steps: construction installs the
// modules, load() resolves the two exports, and getClassObject, canUnloadNow, factory and create
// call through those pointers, so they need a successful load() first. Folders are asked from the
// current sim::Machine, so the helpers follow whichever machine the test has made.
inline constexpr char16_t kPrinter[] = u"Lumaprint 4150D";
inline constexpr char16_t kDriver[] = u"Tevra Color Lumaprint 4150D PS";
using testsupport::kSettingsKey;
inline constexpr char kModelPpd[] = "TVLP4150.PPD";
inline constexpr char kTestPpd[] = "QVTEST.PPD";
inline constexpr DWORD kModelCapability = 0x002BFEEA;

// A path that cannot be converted records a failure but does not stop the test; the caller then
// gets whatever toHostPath left in the path.
inline std::filesystem::path hostPath(const std::u16string& winPath) {
  std::filesystem::path path;
  EXPECT_TRUE(sim::Machine::current().toHostPath(winPath, path)) << sim::toUtf8(winPath);
  return path;
}

// The printer description into the driver folder, the driver and its printer.
inline void addModelPrinter(const std::string& ppd, const std::u16string& printer = kPrinter,
                            std::vector<BYTE> devMode = {}) {
  testsupport::addTestPrinter({.name = printer,
                               .driver = kDriver,
                               .dataFile = sim::toUtf16(ppd),
                               .copyPpd = true,
                               .configFile = u"kalpdrvu.dll",
                               .devMode = std::move(devMode)});
}

using testsupport::setDebugLevel;

// An open printer handle, closed with the object; the records the tests read.
class Printer : public testsupport::PrinterHandle {
 public:
  explicit Printer(std::u16string name = kPrinter, DWORD access = PRINTER_ALL_ACCESS) : PrinterHandle(name, access) {}

  // Asks twice: the call without a buffer yields the size, the second fills the record.
  // sizeof(PRINTER_INFO_2W) would be too small, because the strings the record points to follow it
  // in the same buffer.
  DWORD attributes() const {
    DWORD needed = 0;
    GetPrinterW(get(), 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetPrinterW(get(), 2, buffer.data(), needed, &needed));
    return reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->Attributes;
  }
  // The size covers the strings and other data behind the fixed structure too, so it changes with
  // what the printer holds.
  DWORD recordSize() const {
    DWORD needed = 0;
    GetPrinterW(get(), 2, nullptr, 0, &needed);
    return needed;
  }
};

// What the printer data holds, read past the spooler's handles.
inline std::optional<sim::PrinterDataValue> data(const char16_t* name, const std::u16string& printer = kPrinter) {
  return sim::printerDataValue(printer, name);
}
inline std::optional<DWORD> dwordData(const char16_t* name, const std::u16string& printer = kPrinter) {
  auto value = data(name, printer);
  // A value of another type or length counts as absent, so a test cannot mistake four bytes of
  // text for a number.
  if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD)) return std::nullopt;
  DWORD number = 0;
  std::memcpy(&number, value->data.data(), sizeof(number));
  return number;
}
inline std::optional<std::u16string> textData(const char16_t* name, const std::u16string& printer = kPrinter) {
  auto value = data(name, printer);
  // The size is in bytes, two to a character; an odd size cannot be whole UTF-16 text. An empty
  // REG_SZ passes and gives an empty string, not nullopt.
  if (!value || value->type != REG_SZ || value->data.size() % 2 != 0) return std::nullopt;
  std::u16string text(value->data.size() / 2, u'\0');
  std::memcpy(text.data(), value->data.data(), value->data.size());
  // Cuts at the first terminator: "AB" stored with its zero is 6 bytes, 3 units, and comes back as
  // 2. Without a zero, find gives npos and the whole text is returned.
  return text.substr(0, text.find(u'\0'));
}

// The built plug-in in the driver folder, loaded as the core driver loads it.
class Plugin {
 public:
  // With installModel false the model library is not installed, for cases about the plug-in
  // without it. The checks are EXPECT because fatal assertions cannot be used in a constructor.
  explicit Plugin(bool installModel = true) {
    EXPECT_TRUE(sim::installModule("kalpdrvu.dll"));
    if (installModel) {
      EXPECT_TRUE(sim::installModule("kalpdrvj.fpl"));
    }
  }
  // Interface pointers from the plug-in have to be released before this runs, since the code
  // behind their Release lies in the module being freed.
  ~Plugin() {
    if (m_module) FreeLibrary(m_module);
  }
  // A copy would free the same module handle a second time.
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // Returns void because ASSERT leaves the function by a plain return. A failure ends load() but
  // not its caller, which has to check HasFatalFailure before using the pointers.
  void load() {
    m_module = LoadLibraryW((sim::Machine::current().driverDir() + u"kalpdrvu.dll").c_str());
    ASSERT_NE(m_module, nullptr) << GetLastError();
    m_getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_module, "DllGetClassObject")));
    m_canUnloadNow =
        reinterpret_cast<LPFNCANUNLOADNOW>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, "DllCanUnloadNow")));
    ASSERT_NE(m_getClassObject, nullptr);
    ASSERT_NE(m_canUnloadNow, nullptr);
  }
  HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** object) const {
    return m_getClassObject(clsid, iid, object);
  }
  HRESULT canUnloadNow() const { return m_canUnloadNow(); }

  // The caller owns the returned reference; null means the failure has already been recorded.
  IClassFactory* factory() const {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(m_getClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
  }
  // The host's set-up: an IUnknown first, then the interface it works with.
  IPrintOemUI2* create(REFIID iid = IID_IPrintOemUI2) const {
    IClassFactory* classObject = factory();
    if (classObject == nullptr) return nullptr;
    IUnknown* unknown = nullptr;
    EXPECT_EQ(classObject->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // The new object holds its own reference, so the factory can go even when creation failed.
    classObject->Release();
    if (unknown == nullptr) return nullptr;
    IPrintOemUI2* object = nullptr;
    // Whatever interface iid names is handed back as IPrintOemUI2*, so for another iid the caller
    // may use just the methods that interface really has.
    EXPECT_EQ(unknown->QueryInterface(iid, reinterpret_cast<void**>(&object)), S_OK);
    // The reference taken by QueryInterface keeps the object alive; that one passes to the caller.
    unknown->Release();
    return object;
  }

  std::string logText() const {
    std::ifstream in(hostPath(sim::Machine::current().tempDir() + u"kalpdrvu.dll.log"), std::ios::binary);
    std::ostringstream text;
    // A log that does not exist inserts nothing, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
  }

 private:
  HMODULE m_module = nullptr;
  LPFNGETCLASSOBJECT m_getClassObject = nullptr;
  LPFNCANUNLOADNOW m_canUnloadNow = nullptr;
};

// Releases a COM pointer at the end of a scope.
template <class T>
struct Released {
  // Takes over one reference without adding its own, as create() and factory() hand it out.
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

}  // namespace uitest
