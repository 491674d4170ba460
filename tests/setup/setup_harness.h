// The setup helper loaded as an installer loads it: kalpdrvz.dll installed into
// a fresh machine with one local printer of the family, its exports taken by ordinal.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <sim/modules.h>
#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_bytes.h"
#include "fresh_machine.h"
#include "setup/kalpdrvz.h"
#include "test_printer.h"

namespace setuptest {

inline constexpr char kPrinter[] = "KALP 4150";
inline constexpr char16_t kPrinterW[] = u"KALP 4150";
inline constexpr char16_t kDriver[] = u"KALP 4150 PS";
inline constexpr char16_t kRoot[] = u"Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData\\";
inline constexpr char16_t kIdValue[] = u"OEMPrinterID";

class SetupHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::setAdministrator(true);  // installers run elevated
    ASSERT_TRUE(sim::installModule("kalpdrvz.dll")) << "kalpdrvz.dll is not built";
    m_module = LoadLibraryW((machine->driverDir() + u"kalpdrvz.dll").c_str());
    ASSERT_NE(m_module, nullptr) << GetLastError();
    createPrnId =
        reinterpret_cast<PFN_QVPS_CREATE_PRNID>(GetProcAddress(m_module, MAKEINTRESOURCEA(QVPS_ORDINAL_CREATE_PRNID)));
    enumDependentFiles = reinterpret_cast<PFN_QVPS_ENUM_DEPENDENT_FILES>(
        GetProcAddress(m_module, MAKEINTRESOURCEA(QVPS_ORDINAL_ENUM_DEPENDENT_FILES)));
    garbageUserData = reinterpret_cast<PFN_QVPS_GARBAGE_USER_PRINTER_DATA>(
        GetProcAddress(m_module, MAKEINTRESOURCEA(QVPS_ORDINAL_GARBAGE_USER_PRINTER_DATA)));
    ASSERT_NE(createPrnId, nullptr);
    ASSERT_NE(enumDependentFiles, nullptr);
    ASSERT_NE(garbageUserData, nullptr);
    ASSERT_TRUE(addDriver({}));
    ASSERT_TRUE(sim::addPrinter({.name = kPrinterW, .driverName = kDriver}));
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
  }

  static bool addDriver(std::vector<std::u16string> dependentFiles) {
    return sim::addDriver({.name = kDriver, .dataFile = u"qvc4150.ppd", .dependentFiles = std::move(dependentFiles)});
  }
  static bool addPrinter(const char16_t* name) { return sim::addPrinter({.name = name, .driverName = kDriver}); }

  // The stored "OEMPrinterID" text, "(none)" when there is none.
  static std::u16string storedId(const char16_t* printer = kPrinterW) {
    auto value = sim::printerDataValue(printer, kIdValue);
    if (!value || value->type != REG_SZ || value->data.size() < 2) return u"(none)";
    return std::u16string(reinterpret_cast<const char16_t*>(value->data.data()), value->data.size() / 2 - 1);
  }
  // Stores a value as another program might have left it.
  static void storeIdValue(DWORD type, const std::vector<BYTE>& data, const char16_t* printer = kPrinterW) {
    testsupport::PrinterHandle(printer).setData(kIdValue, type, data.data(), static_cast<DWORD>(data.size()));
  }
  static std::vector<BYTE> textBytes(std::u16string_view text, bool terminated = true) {
    return testsupport::textBytes(text, terminated);
  }

  static std::u16string keyOf(const std::u16string& name) { return std::u16string(kRoot) + name; }
  static bool userKeyExists(const std::u16string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyOf(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // A per-user key as the user-interface plug-in makes it: the printer's attributes as its default value.
  static void makeUserKey(const std::u16string& name, DWORD attributes = PRINTER_ATTRIBUTE_LOCAL) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, keyOf(name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&attributes), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  FreshMachine machine;
  PFN_QVPS_CREATE_PRNID createPrnId = nullptr;
  PFN_QVPS_ENUM_DEPENDENT_FILES enumDependentFiles = nullptr;
  PFN_QVPS_GARBAGE_USER_PRINTER_DATA garbageUserData = nullptr;

 private:
  HMODULE m_module = nullptr;
};

}  // namespace setuptest
