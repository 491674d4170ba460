#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";
constexpr char16_t kConnection[] = u"\\\\PRTSRV\\Shared 4150";

std::u16string str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }
std::string str(const CHAR* text) { return text ? std::string(text) : "(null)"; }
template <class T>
const T* as(const BYTE* bytes) {
  return reinterpret_cast<const T*>(bytes);
}

// One local printer with its driver; the user is not an administrator unless a test says so.
class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::setAdministrator(false);
    ASSERT_TRUE(sim::addDriver({.name = kDriver,
                                .dataFile = u"KAL4150D.PPD",
                                .driverPath = u"PSCRIPT5.DLL",
                                .configFile = u"PS5UI.DLL",
                                .helpFile = u"PSCRIPT.HLP",
                                .dependentFiles = {u"kalpdrvu.dll", u"kalpdrvr.dll"},
                                .monitorName = {},
                                .defaultDatatype = u"RAW"}));
    ASSERT_TRUE(sim::addPrinter({.name = kPrinter, .driverName = kDriver, .portName = u"IP_192.168.0.5"}));
  }
  void TearDown() override {
    for (HANDLE h : m_handles) ClosePrinter(h);
  }

  // A handle with the given access (0: NULL defaults), closed after the test.
  HANDLE open(std::u16string name = kPrinter, ACCESS_MASK access = 0) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    if (!OpenPrinterW(name.data(), &h, access ? &defaults : nullptr)) return nullptr;
    m_handles.push_back(h);
    return h;
  }
  HANDLE openAdmin() {
    sim::setAdministrator(true);
    return open(kPrinter, PRINTER_ALL_ACCESS);
  }

  // The whole record of a sized call, after asking for the size first.
  static std::vector<BYTE> fetch(const std::function<BOOL(LPBYTE, DWORD, LPDWORD)>& call) {
    DWORD needed = 0;
    EXPECT_FALSE(call(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(call(buffer.data(), needed, &needed));
    return buffer;
  }
  std::vector<BYTE> printerInfo(HANDLE h, DWORD level) {
    return fetch([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterW(h, level, b, cb, n); });
  }

  FreshMachine m_machine;
  std::vector<HANDLE> m_handles;
};

TEST_F(Spooler, OpensByNameWithoutCase) {
  const std::u16string names[] = {u"KALP 4150", u"kalp 4150", u"\\\\KALPPC01\\Kalp 4150", u"\\\\kalppc01\\KALP 4150"};
  for (const auto& name : names) {
    HANDLE h = open(name);
    ASSERT_NE(h, nullptr) << sim::toUtf8(name);
    auto info = printerInfo(h, 4);
    EXPECT_EQ(str(reinterpret_cast<PRINTER_INFO_4W*>(info.data())->pPrinterName), kPrinter);
  }
}

TEST_F(Spooler, UnknownNamesAreRefused) {
  const std::u16string names[] = {u"KALP 4151", u"", u"\\\\OTHERPC\\KALP 4150", u"KALP 4150\\x", u"\\\\KALPPC01"};
  for (const auto& name : names) {
    HANDLE h = reinterpret_cast<HANDLE>(1);
    SetLastError(0);
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &h, nullptr)) << sim::toUtf8(name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(h, nullptr);
  }
  HANDLE h = nullptr;
  char unknown[] = "NoSuchPrinter";
  EXPECT_FALSE(OpenPrinterA(unknown, &h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(Spooler, ClosingABadHandleFails) {
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &h, nullptr));
  EXPECT_TRUE(ClosePrinter(h));
  const HANDLE bad[] = {h, nullptr, reinterpret_cast<HANDLE>(0x1234)};
  for (HANDLE b : bad) {
    SetLastError(0);
    EXPECT_FALSE(ClosePrinter(b));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(h, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DWORD value = 1;
  EXPECT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"X"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
            static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Spooler, AccessIsGrantedPerHandle) {
  DWORD value = 7;
  auto set = [&](HANDLE h) {
    return SetPrinterDataW(h, const_cast<LPWSTR>(u"Protocol"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4);
  };
  HANDLE use = open();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(set(use), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // A normal user cannot ask for administrative access.
  EXPECT_EQ(open(kPrinter, PRINTER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_NE(open(kPrinter, PRINTER_ACCESS_USE), nullptr);

  // The modules' retry: the printer's name from level 4, then a handle with full access.
  sim::setAdministrator(true);
  auto info = printerInfo(use, 4);
  HANDLE admin = open(reinterpret_cast<PRINTER_INFO_4W*>(info.data())->pPrinterName, PRINTER_ALL_ACCESS);
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(set(admin), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(set(use), static_cast<DWORD>(ERROR_ACCESS_DENIED));  // the first handle keeps its rights
  EXPECT_EQ(set(open()), static_cast<DWORD>(ERROR_ACCESS_DENIED));  // NULL defaults: use only, even now

  auto stored = sim::printerDataValue(kPrinter, u"protocol");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(stored->data, (std::vector<BYTE>{7, 0, 0, 0}));
}

// Every sized call: too small (0 and needed-1) answers the same size; that size is enough,
// and the texts are packed inside the caller's buffer.
TEST_F(Spooler, SizedCallsAnswerTheSizeNeeded) {
  sim::addPrinterConnection(u"PRTSRV", u"Shared 4150", kDriver);
  HANDLE h = open();
  ASSERT_NE(h, nullptr);
  DWORD job = sim::addJob(kPrinter, {.document = u"Report.pdf"});
  DWORD returned = 0;
  using Call = std::function<BOOL(LPBYTE, DWORD, LPDWORD)>;
  struct Case {
    const char* what;
    Call call;
    std::function<const WCHAR*(const BYTE*)> text;
    std::u16string expected;
  };
  auto enumLocal = [&](DWORD level) {
    return [&, level](LPBYTE b, DWORD cb, LPDWORD n) {
      return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, level, b, cb, n, &returned);
    };
  };
  auto driver = [&](DWORD level) {
    return [&, level](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverW(h, nullptr, level, b, cb, n); };
  };
  auto printer = [&](DWORD level) {
    return [&, level](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterW(h, level, b, cb, n); };
  };
  const std::u16string ppd = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\KAL4150D.PPD";
  const Case cases[] = {
      {"GetPrinter 2", printer(2), [](const BYTE* b) { return as<PRINTER_INFO_2W>(b)->pPortName; }, u"IP_192.168.0.5"},
      {"GetPrinter 4", printer(4), [](const BYTE* b) { return as<PRINTER_INFO_4W>(b)->pPrinterName; }, kPrinter},
      {"GetPrinter 5", printer(5), [](const BYTE* b) { return as<PRINTER_INFO_5W>(b)->pPortName; }, u"IP_192.168.0.5"},
      {"EnumPrinters 4", enumLocal(4), [](const BYTE* b) { return as<PRINTER_INFO_4W>(b)->pPrinterName; }, kPrinter},
      {"EnumPrinters 5", enumLocal(5), [](const BYTE* b) { return as<PRINTER_INFO_5W>(b)->pPrinterName; }, kPrinter},
      {"GetPrinterDriver 1", driver(1), [](const BYTE* b) { return as<DRIVER_INFO_1W>(b)->pName; }, kDriver},
      {"GetPrinterDriver 2", driver(2), [](const BYTE* b) { return as<DRIVER_INFO_2W>(b)->pDataFile; }, ppd},
      {"GetPrinterDriver 3", driver(3), [](const BYTE* b) { return as<DRIVER_INFO_3W>(b)->pDefaultDataType; }, u"RAW"},
      {"GetJob 2",
       [&](LPBYTE b, DWORD cb, LPDWORD n) { return GetJobW(h, job, 2, b, cb, n); },
       [](const BYTE* b) { return as<JOB_INFO_2W>(b)->pDocument; }, u"Report.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DWORD needed = 0;
    EXPECT_FALSE(c.call(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_GT(needed, 0u);
    std::vector<BYTE> buffer(needed + 64, 0xCC);
    DWORD again = 0;
    EXPECT_FALSE(c.call(buffer.data(), needed - 1, &again));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(again, needed);
    EXPECT_EQ(buffer[0], 0xCC);  // nothing written when it does not fit
    ASSERT_TRUE(c.call(buffer.data(), needed, &again));
    const WCHAR* text = c.text(buffer.data());
    ASSERT_NE(text, nullptr);
    EXPECT_GE(reinterpret_cast<const BYTE*>(text), buffer.data());
    EXPECT_LE(reinterpret_cast<const BYTE*>(text + c.expected.size() + 1), buffer.data() + needed);
    EXPECT_EQ(str(text), c.expected);
    EXPECT_EQ(buffer[needed], 0xCC);  // nothing written behind the size needed
  }
}

TEST_F(Spooler, LocalEnumerationLeavesConnectionsOut) {
  ASSERT_TRUE(sim::addPrinterConnection(u"\\\\PRTSRV", u"Shared 4150", kDriver));
  struct Case {
    DWORD flags;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {PRINTER_ENUM_LOCAL, {kPrinter}},
      {PRINTER_ENUM_CONNECTIONS, {kConnection}},
      {PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, {kPrinter, kConnection}},
  };
  for (const auto& c : cases) {
    DWORD returned = 99;
    auto buffer = fetch([&](LPBYTE b, DWORD cb, LPDWORD n) {
      return EnumPrintersW(c.flags, nullptr, 4, b, cb, n, &returned);
    });
    ASSERT_EQ(returned, c.names.size()) << c.flags;
    auto* infos = reinterpret_cast<PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
      EXPECT_EQ(str(infos[i].pPrinterName), c.names[i]);
      bool connection = c.names[i] == kConnection;
      EXPECT_EQ(str(infos[i].pServerName), connection ? u"\\\\PRTSRV" : u"(null)");
      EXPECT_EQ(infos[i].Attributes & (PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK),
                static_cast<DWORD>(connection ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL));
    }
  }
  // A connection opens by its full name, without case.
  HANDLE h = open(u"\\\\prtsrv\\shared 4150");
  ASSERT_NE(h, nullptr);
  auto info = printerInfo(h, 2);
  EXPECT_EQ(str(reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPrinterName), kConnection);
}

TEST_F(Spooler, EnumerationOfAnEmptyMachineReturnsNothing) {
  ASSERT_TRUE(sim::removePrinter(kPrinter));
  DWORD needed = 5, returned = 5;
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST_F(Spooler, PrinterDataSizesAndMissingValues) {
  HANDLE h = openAdmin();
  ASSERT_NE(h, nullptr);
  BYTE capability[16] = {0xEA, 0xFE, 0x2B, 0x00};
  ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"OEMSupportCapability"), REG_BINARY, capability, 16),
            static_cast<DWORD>(ERROR_SUCCESS));
  struct Case {
    const char16_t* name;
    DWORD size;
    DWORD result;
    DWORD needed;
  };
  const Case cases[] = {
      {u"OEMSupportCapability", 0, ERROR_MORE_DATA, 16},  {u"OEMSupportCapability", 15, ERROR_MORE_DATA, 16},
      {u"OEMSupportCapability", 16, ERROR_SUCCESS, 16},   {u"oemsupportcapability", 64, ERROR_SUCCESS, 16},
      {u"OEMSupportCapabilityX", 64, ERROR_FILE_NOT_FOUND, 0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(sim::toUtf8(c.name) + " " + std::to_string(c.size));
    std::vector<BYTE> buffer(64, 0xCC);
    DWORD type = 0xFFFF, needed = 0xFFFF;
    EXPECT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(c.name), &type, buffer.data(), c.size, &needed), c.result);
    EXPECT_EQ(needed, c.needed);
    if (c.result == ERROR_SUCCESS) {
      EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
      EXPECT_EQ(std::memcmp(buffer.data(), capability, 16), 0);
    } else {
      EXPECT_EQ(buffer[0], 0xCC);
    }
  }
  EXPECT_EQ(DeletePrinterDataW(h, const_cast<LPWSTR>(u"oemSupportCapability")), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(u"OEMSupportCapability"), nullptr, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(DeletePrinterDataW(h, const_cast<LPWSTR>(u"OEMSupportCapability")),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Spooler, StoredTypesComeBack) {
  HANDLE h = openAdmin();
  ASSERT_NE(h, nullptr);
  struct Case {
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {REG_SZ, {'A', 0, 0, 0}},
      {REG_EXPAND_SZ, {'%', 0, 'T', 0, '%', 0, 0, 0}},
      {REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
      {REG_DWORD, {0x10, 0, 0, 0}},
      {REG_BINARY, {1, 2, 3}},
      {REG_BINARY, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto data = c.data;
    ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"Value"), c.type, data.data(), static_cast<DWORD>(data.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<BYTE> buffer(32);
    DWORD type = 0, needed = 0;
    ASSERT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(u"VALUE"), &type, buffer.data(), 32, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(type, c.type);
    buffer.resize(needed);
    EXPECT_EQ(buffer, c.data);
  }
}

// Under code page 932 the A forms carry Shift_JIS; the store keeps UTF-16.
TEST_F(Spooler, AnsiFormsConvertTextsWithTheCodePage) {
  HANDLE h = openAdmin();
  ASSERT_NE(h, nullptr);
  const std::u16string wide = u"テスト";
  const std::string sjis = "\x83\x65\x83\x58\x83\x67";
  ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"OEMJobOwnerName"), REG_SZ, (LPBYTE)wide.c_str(), 8),
            static_cast<DWORD>(ERROR_SUCCESS));
  char name[] = "oemjobownername";
  DWORD type = 0, needed = 0;
  EXPECT_EQ(GetPrinterDataA(h, name, &type, nullptr, 0, &needed), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 7u);
  char buffer[16] = {};
  EXPECT_EQ(GetPrinterDataA(h, name, &type, (LPBYTE)buffer, sizeof buffer, &needed), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(needed, 7u);
  EXPECT_EQ(std::string(buffer), sjis);

  char other[] = "OEMMailAddress";
  ASSERT_EQ(SetPrinterDataA(h, other, REG_SZ, (LPBYTE)sjis.c_str(), 7), static_cast<DWORD>(ERROR_SUCCESS));
  auto stored = sim::printerDataValue(kPrinter, u"OEMMailAddress");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data.size(), 8u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(stored->data.data())), wide);

  // Binary data passes unchanged.
  BYTE bytes[] = {0x83, 0x65};
  char raw[] = "Raw";
  ASSERT_EQ(SetPrinterDataA(h, raw, REG_BINARY, bytes, 2), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(sim::printerDataValue(kPrinter, u"Raw")->data, (std::vector<BYTE>{0x83, 0x65}));
}

TEST_F(Spooler, SetPrinterLevel2ChangesAttributes) {
  HANDLE use = open();
  auto info = printerInfo(use, 2);
  auto* p2 = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
  EXPECT_EQ(p2->Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL));
  p2->Attributes |= PRINTER_ATTRIBUTE_RAW_ONLY;
  EXPECT_FALSE(SetPrinterW(use, 2, info.data(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  HANDLE admin = openAdmin();
  ASSERT_TRUE(SetPrinterW(admin, 2, info.data(), 0));
  auto after = printerInfo(use, 4);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_4W*>(after.data())->Attributes,
            static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_RAW_ONLY));
  auto again = printerInfo(use, 2);
  EXPECT_EQ(str(reinterpret_cast<PRINTER_INFO_2W*>(again.data())->pPortName), u"IP_192.168.0.5");

  // The machine's registry shows the change.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\KALP 4150", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"Attributes", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(value, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_RAW_ONLY));

  EXPECT_TRUE(SetPrinterW(admin, 0, nullptr, PRINTER_CONTROL_PAUSE));
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(printerInfo(use, 2).data())->Status,
            static_cast<DWORD>(PRINTER_STATUS_PAUSED));
  EXPECT_FALSE(SetPrinterW(admin, 0, nullptr, 99));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_COMMAND));
}

TEST_F(Spooler, DriverFilesAreFullPathsInTheDriverDirectory) {
  HANDLE h = open();
  auto buffer = fetch([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverW(h, nullptr, 3, b, cb, n); });
  auto* d = reinterpret_cast<DRIVER_INFO_3W*>(buffer.data());
  const std::u16string dir = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
  EXPECT_EQ(d->cVersion, 3u);
  EXPECT_EQ(str(d->pName), kDriver);
  EXPECT_EQ(str(d->pEnvironment), u"Windows x64");
  EXPECT_EQ(str(d->pDriverPath), dir + u"PSCRIPT5.DLL");
  EXPECT_EQ(str(d->pDataFile), dir + u"KAL4150D.PPD");
  EXPECT_EQ(str(d->pConfigFile), dir + u"PS5UI.DLL");
  EXPECT_EQ(str(d->pHelpFile), dir + u"PSCRIPT.HLP");
  const std::u16string deps(d->pDependentFiles, 2 * dir.size() + 27);
  EXPECT_EQ(deps, dir + u"kalpdrvu.dll" + u'\0' + dir + u"kalpdrvr.dll" + u'\0' + u'\0');
  EXPECT_EQ(str(d->pDefaultDataType), u"RAW");

  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(h, const_cast<LPWSTR>(u"Windows NT x86"), 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));

  auto ansi = fetch([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverA(h, nullptr, 2, b, cb, n); });
  EXPECT_EQ(str(reinterpret_cast<DRIVER_INFO_2A*>(ansi.data())->pDataFile),
            "C:\\Windows\\System32\\spool\\drivers\\x64\\3\\KAL4150D.PPD");
}

TEST_F(Spooler, JobsBelongToTheirPrinter) {
  DWORD local = sim::addJob(kPrinter, {.document = u"Local.txt"});
  DWORD remote = sim::addJob(kPrinter, {.document = u"Remote.txt", .userName = u"suzuki", .machineName = u"\\\\PC02"});
  ASSERT_NE(local, 0u);
  ASSERT_TRUE(sim::addPrinter({.name = u"Other", .driverName = kDriver}));
  DWORD elsewhere = sim::addJob(u"Other", {.document = u"Other.txt"});
  HANDLE h = open();
  struct Case {
    DWORD job;
    const char* machine;
    const char* user;
    DWORD position;
  };
  const Case cases[] = {{local, "(null)", "sato", 1}, {remote, "\\\\PC02", "suzuki", 2}};
  for (const auto& c : cases) {
    auto buffer = fetch([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetJobA(h, c.job, 1, b, cb, n); });
    auto* j = reinterpret_cast<JOB_INFO_1A*>(buffer.data());
    EXPECT_EQ(j->JobId, c.job);
    EXPECT_EQ(str(j->pMachineName), c.machine);
    EXPECT_EQ(str(j->pUserName), c.user);
    EXPECT_EQ(str(j->pPrinterName), "KALP 4150");
    EXPECT_EQ(j->Position, c.position);
    EXPECT_EQ(j->Submitted.wYear, 2026);  // the machine's clock, in UTC
    EXPECT_EQ(j->Submitted.wMonth, 4);
    EXPECT_EQ(j->Submitted.wDay, 1);
  }
  for (DWORD bad : {elsewhere, 0u, 999u}) {
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(h, bad, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << bad;
  }
}

TEST_F(Spooler, DefaultDevModeComesBackInBothForms) {
  DEVMODEW dm{};
  std::memcpy(dm.dmDeviceName, u"KALP 4150", 20);
  std::memcpy(dm.dmFormName, u"A4", 6);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmDriverExtra = 4;
  dm.dmFields = DM_PAPERSIZE | DM_FORMNAME;
  dm.dmPaperSize = DMPAPER_A4;
  std::vector<BYTE> bytes(sizeof dm + 4);
  std::memcpy(bytes.data(), &dm, sizeof dm);
  std::memcpy(bytes.data() + sizeof dm, "DFBF", 4);
  ASSERT_TRUE(sim::addPrinter({.name = u"WithDevMode", .driverName = kDriver, .devMode = bytes}));
  HANDLE h = open(u"WithDevMode");

  auto wide = printerInfo(h, 2);
  const DEVMODEW* w = reinterpret_cast<PRINTER_INFO_2W*>(wide.data())->pDevMode;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::memcmp(w, bytes.data(), bytes.size()), 0);

  auto ansi = fetch([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterA(h, 2, b, cb, n); });
  const DEVMODEA* a = reinterpret_cast<PRINTER_INFO_2A*>(ansi.data())->pDevMode;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->dmSize, sizeof(DEVMODEA));
  EXPECT_EQ(a->dmDriverExtra, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->dmDeviceName)), "KALP 4150");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->dmFormName)), "A4");
  EXPECT_EQ(a->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const BYTE*>(a) + sizeof(DEVMODEA), "DFBF", 4), 0);

  // A printer without one answers NULL.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(printerInfo(open(), 2).data())->pDevMode, nullptr);
}

TEST_F(Spooler, RemovedPrinterIsGone) {
  HANDLE h = open();
  ASSERT_TRUE(sim::removePrinter(u"kalp 4150"));
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(h, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(sim::printerDataValue(kPrinter, u"Anything").has_value());
}

}  // namespace
