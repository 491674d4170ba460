// The per-user store of a printer: key path, reads and writes, and the sweep.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/uuid.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/printerid.h"
#include "common/userstore.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";
constexpr char16_t kRoot[] = u"Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData\\";
constexpr char16_t kIdText[] = u"0b6f3e2a-1c4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr GUID kGuid = {0x0b6f3e2a, 0x1c4d, 0x4e5f, {0x8a, 0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x4a, 0x5b}};
constexpr char16_t kMail[] = u"OEMMailAddress";

class UserStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.attached());
    GUID guid = kGuid;
    ASSERT_TRUE(ensurePrinterId(printer, &guid));
  }

  static std::u16string keyOf(const std::u16string& id) { return std::u16string(kRoot) + id; }
  static bool keyExists(const std::u16string& id) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyOf(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // A subkey as another session left it: attribute bits of the given type and size, or none.
  static void makeKey(const std::u16string& id, DWORD type, std::vector<BYTE> attributes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyOf(id).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (type != REG_NONE) {
      ASSERT_EQ(RegSetValueExW(key, nullptr, 0, type, attributes.data(), static_cast<DWORD>(attributes.size())),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }
  static std::vector<BYTE> bits(DWORD value) {
    std::vector<BYTE> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
  }

  coretest::CoreHarness core{coretest::logAt(1)};
  TestPrinter printer{{.name = kPrinter, .driver = kDriver}};
};

TEST_F(UserStoreTest, RootPathNeedsRoomForTheSuffix) {
  size_t needed = std::u16string(coretest::kSettingsKey).size() + USERSTORE_EXTRA_CHARS;
  std::vector<WCHAR> buffer(needed);
  EXPECT_TRUE(getUserDataKeyPath(buffer.data(), static_cast<DWORD>(needed)));
  EXPECT_EQ(std::u16string(buffer.data()), kRoot);
  EXPECT_FALSE(getUserDataKeyPath(buffer.data(), static_cast<DWORD>(needed - 1)));

  WCHAR path[MAX_PATH];
  EXPECT_TRUE(getUserDataKeyPathOf(printer, path, MAX_PATH));
  EXPECT_EQ(std::u16string(path), keyOf(kIdText));
}

TEST_F(UserStoreTest, WriteCreatesTheKeyWithAttributesAndReadsBack) {
  const char16_t text[] = u"sato@example.jp";
  EXPECT_EQ(writeUserOrDefaultValue(printer, kMail, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text), FALSE),
            static_cast<DWORD>(ERROR_SUCCESS));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, keyOf(kIdText).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD attributes = 0, type = 0, cb = sizeof(attributes);
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&attributes), &cb), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL));

  WCHAR buffer[64] = {};
  DWORD needed = 0;
  EXPECT_EQ(readUserOrDefaultValue(printer, kMail, &type, reinterpret_cast<BYTE*>(buffer), sizeof(buffer), &needed,
                                   FALSE),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(buffer), text);
  EXPECT_EQ(readUserOrDefaultValue(printer, kMail, &type, reinterpret_cast<BYTE*>(buffer), 4, &needed, FALSE),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, sizeof(text));
}

TEST_F(UserStoreTest, DefaultFlagUsesPrinterData) {
  const char16_t text[] = u"admin@example.jp";
  EXPECT_EQ(writeUserOrDefaultValue(printer, kMail, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text), TRUE),
            static_cast<DWORD>(ERROR_SUCCESS));
  auto value = sim::printerDataValue(kPrinter, u"OEMMailAddressDefault");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->data.size(), sizeof(text));
  EXPECT_FALSE(keyExists(kIdText));
}

TEST_F(UserStoreTest, ArgumentErrors) {
  BYTE buffer[8];
  DWORD type = 0, needed = 0;
  DeletePrinterDataW(printer, const_cast<LPWSTR>(u"OEMPrinterID"));
  struct Case {
    HANDLE printer;
    const char16_t* name;
    DWORD expected;
  } const cases[] = {
      {nullptr, kMail, ERROR_INVALID_HANDLE},
      {printer, nullptr, ERROR_INVALID_PARAMETER},
      {printer, kMail, ERROR_INVALID_HANDLE},  // no printer ID
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readUserOrDefaultValue(c.printer, c.name, &type, buffer, sizeof(buffer), &needed, FALSE), c.expected);
    EXPECT_EQ(writeUserOrDefaultValue(c.printer, c.name, REG_BINARY, buffer, sizeof(buffer), FALSE), c.expected);
  }
  EXPECT_FALSE(deleteUserDataKey(u"", 0));
  EXPECT_FALSE(deleteUserDataKey(u"a\\b", 0));
}

TEST_F(UserStoreTest, SweepDeletesKeysOfRemovedLocalPrintersOnly) {
  makeKey(kIdText, REG_BINARY, bits(0x40));                        // this printer: kept
  makeKey(u"10000000-0000-0000-0000-00000000000a", REG_BINARY, bits(0x40));  // removed local printers
  makeKey(u"10000000-0000-0000-0000-00000000000b", REG_BINARY, bits(0x240));
  makeKey(u"20000000-0000-0000-0000-000000000000", REG_BINARY, bits(0x10));  // a printer connection
  makeKey(u"30000000-0000-0000-0000-000000000000", REG_NONE, {});            // no attributes
  makeKey(u"40000000-0000-0000-0000-000000000000", REG_DWORD, bits(0x40));   // damaged attributes
  makeKey(u"50000000-0000-0000-0000-000000000000", REG_BINARY, {0x40, 0, 0});

  EXPECT_EQ(deleteUserPrinterData(nullptr), 2u);
  EXPECT_TRUE(keyExists(kIdText));
  EXPECT_FALSE(keyExists(u"10000000-0000-0000-0000-00000000000a"));
  EXPECT_FALSE(keyExists(u"10000000-0000-0000-0000-00000000000b"));
  for (auto id : {u"20000000-0000-0000-0000-000000000000", u"30000000-0000-0000-0000-000000000000",
                  u"40000000-0000-0000-0000-000000000000", u"50000000-0000-0000-0000-000000000000"}) {
    EXPECT_TRUE(keyExists(id)) << sim::toUtf8(id);
  }
  EXPECT_EQ(coretest::countOf(core.logText(), "Damaged attributes of user key"), 2u);
}

TEST_F(UserStoreTest, NewKeyRunsTheSweepAndConnectionKeysSurvive) {
  ASSERT_TRUE(sim::addPrinterConnection(u"\\\\PRTSRV", u"Shared 4150", kDriver));
  HANDLE connection = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\PRTSRV\\Shared 4150"), &connection, &defaults));
  ASSERT_TRUE(ensurePrinterId(connection, nullptr));
  WCHAR connectionId[PRINTERID_CHARS];
  ASSERT_TRUE(readPrinterId(connection, connectionId, sizeof(connectionId)));
  DWORD mode = 3;
  EXPECT_EQ(writeUserOrDefaultValue(connection, u"OEMJobAccountMode", REG_DWORD, reinterpret_cast<BYTE*>(&mode), 4,
                                    FALSE),
            static_cast<DWORD>(ERROR_SUCCESS));
  ClosePrinter(connection);

  makeKey(u"10000000-0000-0000-0000-00000000000a", REG_BINARY, bits(0x40));
  EXPECT_EQ(writeUserOrDefaultValue(printer, u"OEMJobAccountMode", REG_DWORD, reinterpret_cast<BYTE*>(&mode), 4,
                                    FALSE),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(keyExists(u"10000000-0000-0000-0000-00000000000a"));
  EXPECT_TRUE(keyExists(connectionId));
  EXPECT_TRUE(keyExists(kIdText));

  EXPECT_EQ(deleteUserPrinterData(printer), static_cast<DWORD>(TRUE));
  EXPECT_FALSE(keyExists(kIdText));
  EXPECT_EQ(deleteUserPrinterData(printer), static_cast<DWORD>(FALSE));
}

}  // namespace
