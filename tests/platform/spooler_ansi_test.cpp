// The ANSI spooler calls an installer's helper relies on: EnumPrintersA at
// level 5 and GetPrinterDriverA at level 3 with its dependent-files list, texts
// in the machine's code page and sized in its bytes.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_machine.h"

namespace {

constexpr char16_t kDriver[] = u"KALP 4150 PS";
constexpr char16_t kJapanese[] = u"テスト 4150";
constexpr char kJapaneseSjis[] = "\x83\x65\x83\x58\x83\x67 4150";
constexpr char kDir[] = "C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";

std::string str(const CHAR* text) { return text ? std::string(text) : "(null)"; }

class SpoolerAnsi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(addDriver({u"kalpdrvu.dll", u"テスト.ini", u"kalpdrvj.fpl"}));
    ASSERT_TRUE(sim::addPrinter({.name = u"KALP 4150", .driverName = kDriver, .portName = u"IP_192.168.0.5"}));
    ASSERT_TRUE(sim::addPrinter({.name = kJapanese, .driverName = kDriver}));
    ASSERT_TRUE(sim::addPrinterConnection(u"PRTSRV", u"Shared 4150", kDriver));
  }
  void TearDown() override {
    for (HANDLE h : m_handles) ClosePrinter(h);
  }
  static bool addDriver(std::vector<std::u16string> files) {
    return sim::addDriver({.name = kDriver, .dataFile = u"qvc4150.ppd", .dependentFiles = std::move(files)});
  }
  HANDLE open(const char* name) {
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(name), &h, nullptr)) return nullptr;
    m_handles.push_back(h);
    return h;
  }
  // Asks for the size, checks that one byte less is refused, then fills exactly that size.
  template <class Call>
  static std::vector<BYTE> fetchExact(Call call) {
    DWORD needed = 0;
    EXPECT_FALSE(call(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(needed);
    DWORD again = 0;
    EXPECT_FALSE(call(buffer.data(), needed - 1, &again));
    EXPECT_EQ(again, needed);
    EXPECT_TRUE(call(buffer.data(), needed, &again));
    return buffer;
  }
  std::vector<BYTE> driverInfo3(const char* printer) {
    HANDLE h = open(printer);
    EXPECT_NE(h, nullptr);
    return fetchExact([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetPrinterDriverA(h, nullptr, 3, b, cb, n); });
  }
  // The dependent-files list up to and with its final terminator, which must lie inside the block.
  static std::string multiString(const std::vector<BYTE>& block) {
    const CHAR* list = reinterpret_cast<const DRIVER_INFO_3A*>(block.data())->pDependentFiles;
    if (!list) return "(null)";
    const CHAR* end = reinterpret_cast<const CHAR*>(block.data() + block.size());
    EXPECT_GE(list, reinterpret_cast<const CHAR*>(block.data()));
    const CHAR* p = list;
    while (p < end && *p) p += std::string(p).size() + 1;
    EXPECT_LT(p, end);
    return std::string(list, p - list + 1);
  }

  FreshMachine m_machine;
  std::vector<HANDLE> m_handles;
};

TEST_F(SpoolerAnsi, EnumPrintersLevel5ListsLocalPrintersInTheCodePage) {
  DWORD returned = 0;
  auto buffer = fetchExact([&](LPBYTE b, DWORD cb, LPDWORD n) {
    return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, b, cb, n, &returned);
  });
  ASSERT_EQ(returned, 2u);  // the connection is not a local printer
  auto* infos = reinterpret_cast<const PRINTER_INFO_5A*>(buffer.data());
  struct Expected {
    const char* name;
    const char* port;
  } const expected[] = {{"KALP 4150", "IP_192.168.0.5"}, {kJapaneseSjis, "FILE:"}};
  for (DWORD i = 0; i < returned; ++i) {
    EXPECT_EQ(str(infos[i].pPrinterName), expected[i].name);
    EXPECT_EQ(str(infos[i].pPortName), expected[i].port);
    EXPECT_EQ(infos[i].Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL));
  }
  // The converted name opens the printer again.
  EXPECT_NE(open(infos[1].pPrinterName), nullptr);
}

TEST_F(SpoolerAnsi, EnumPrintersOfNoLocalPrinterNeedsNothing) {
  ASSERT_TRUE(sim::removePrinter(u"KALP 4150"));
  ASSERT_TRUE(sim::removePrinter(kJapanese));
  DWORD needed = 7, returned = 7;
  EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST_F(SpoolerAnsi, DependentFilesAreADoubleTerminatedListOfFullPaths) {
  auto block = driverInfo3("KALP 4150");
  const std::string dir = kDir;
  EXPECT_EQ(multiString(block), dir + "kalpdrvu.dll" + '\0' + dir + "\x83\x65\x83\x58\x83\x67.ini" + '\0' + dir +
                                    "kalpdrvj.fpl" + '\0' + '\0');
  EXPECT_EQ(str(reinterpret_cast<const DRIVER_INFO_3A*>(block.data())->pDataFile), dir + "qvc4150.ppd");
}

TEST_F(SpoolerAnsi, EmptyDependentFilesListIsOneTerminator) {
  ASSERT_TRUE(addDriver({}));
  EXPECT_EQ(multiString(driverInfo3(kJapaneseSjis)), std::string(1, '\0'));
}

TEST_F(SpoolerAnsi, DriverOfAnUnknownLevelOrHandleIsRefused) {
  HANDLE h = open("KALP 4150");
  ASSERT_NE(h, nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverA(h, nullptr, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_FALSE(GetPrinterDriverA(nullptr, nullptr, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
