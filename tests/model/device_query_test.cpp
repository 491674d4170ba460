// The device option query (id 1003) in both builds, against the stand-in
// device-communication library: the pairs and the address each answer gives.
#include <gtest/gtest.h>
#include <sim/modules.h>
#include <windows.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/modelquery.h"
#include "fresh_machine.h"
#include "host/components/devcomm/devcomm.h"
#include "host/components/devcomm/devices.h"

namespace {

using Entry = void(WINAPI*)(DWORD, DWORD, PVOID, PVOID);
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr DWORD k4150D = 9011;
constexpr char kLibraryPath[] = "C:\\Model\\kalzdev.dll";
constexpr char kAddress[] = "192.168.1.20";
constexpr char kPort[] = "IP_192.168.1.20";

template <class F>
F exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct Build {
  const char* builtPath;
  const char* name;
  bool communityName;
};
void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }
const Build kBuilds[] = {{"kalpdrvj.fpl", "Newer64", true}, {"w32x86/kalpdrvj.fpl", "Older32", false}};

class DeviceQuery : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule(GetParam().builtPath, u"C:\\Model\\"));
    ASSERT_TRUE(sim::installModule("kalzdev.dll", u"C:\\Model\\"));
    model = LoadLibraryW(u"C:\\Model\\kalpdrvj.fpl");
    device = LoadLibraryW(u"C:\\Model\\kalzdev.dll");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(device, nullptr);
    entry = exportOf<Entry>(model, "OupmFunction");
    ASSERT_NE(entry, nullptr);
  }

  // A printer at kAddress answering these values besides its address.
  static void describe(const std::vector<std::pair<std::string, std::string>>& values) {
    ASSERT_TRUE(kalzdev::createDevice(kAddress));
    for (const auto& [name, text] : values) {
      std::string reason;
      auto value = kalzdev::parseValue(name, text, reason);
      ASSERT_TRUE(value) << reason;
      ASSERT_TRUE(kalzdev::writeValue(kAddress, *value));
    }
  }

  // A connection selected at the port's printer, as the plug-in makes it.
  HANDLE connect() {
    HANDLE handle = exportOf<PFN_QVZADC_OPENDEVICE>(device, "QVZADC_OpenDevice")("kalzaux32.dll", "kalzm03.dll", 0);
    if (handle) {
      exportOf<PFN_QVZADC_SELECTDEVICE>(device, "QVZADC_SelectDevice")(handle, nullptr, kPort, "Color Lumaprint 4150D",
                                                                       "oid");
    }
    return handle;
  }

  Pairs ask(HANDLE handle, const char* path = kLibraryPath, DWORD cbSize = sizeof(DeviceOptionQuery)) {
    std::memset(addressText, 'x', sizeof(addressText));
    addressText[sizeof(addressText) - 1] = '\0';
    DeviceOptionPair pairs[4] = {};
    DeviceOptionList list{0xCCCCCCCC, pairs, addressText};
    DeviceOptionQuery query{cbSize, path, handle, nullptr};
    entry(OPMP_FUNCID_GETDEVICEOPTION, k4150D, &query, &list);
    EXPECT_LE(list.dwCount, 4u);
    Pairs answered;
    for (DWORD i = 0; i < list.dwCount && i < 4; ++i) answered.emplace_back(pairs[i].pszKeyword, pairs[i].pszOption);
    return answered;
  }

  FreshMachine machine;
  HMODULE model = nullptr;
  HMODULE device = nullptr;
  Entry entry = nullptr;
  char addressText[84] = {};
};

INSTANTIATE_TEST_SUITE_P(Builds, DeviceQuery, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> values;
  Pairs pairs;
};

const Case kCases[] = {
    {"full",
     {{"HardDisk", "True"},
      {"InTrayEx1", "True"},
      {"InTrayEx2", "True"},
      {"InTrayEx3", "True"},
      {"PaperSizeGroupSetting", "4"},
      {"MemorySizeInMByte", "384"}},
     {{"TVHardDisk", "True"},
      {"TVPaperTrayConfiguration", "4Tray"},
      {"TVRegionalPaperSetting", "Kai"},
      {"InstalledMemory", "384Meg"}}},
    {"address and one tray only", {{"InTrayEx2", "True"}}, {{"TVPaperTrayConfiguration", "3Tray"}}},
    {"no hard disk, two trays, inch, 256",
     {{"HardDisk", "False"},
      {"InTrayEx1", "True"},
      {"InTrayEx2", "False"},
      {"PaperSizeGroupSetting", "2"},
      {"MemorySizeInMByte", "256"}},
     {{"TVHardDisk", "False"},
      {"TVPaperTrayConfiguration", "2Tray"},
      {"TVRegionalPaperSetting", "Inch"},
      {"InstalledMemory", "256Meg"}}},
    {"257 MB and region 0",
     {{"PaperSizeGroupSetting", "0"}, {"MemorySizeInMByte", "257"}},
     {{"TVPaperTrayConfiguration", "None"}, {"InstalledMemory", "384Meg"}}},
    {"385 MB and region 6",
     {{"PaperSizeGroupSetting", "6"}, {"MemorySizeInMByte", "385"}},
     {{"TVPaperTrayConfiguration", "None"}, {"InstalledMemory", "640Meg"}}},
    {"region 5",
     {{"PaperSizeGroupSetting", "5"}},
     {{"TVPaperTrayConfiguration", "None"}, {"TVRegionalPaperSetting", "Legal"}}},
};

TEST_P(DeviceQuery, PairsOfEachAnswer) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kalzdev::removeValue(kAddress, "_QVZADC_NetworkAddress");
    for (const auto& known : kalzdev::valueNames()) kalzdev::removeValue(kAddress, known.name);
    describe(c.values);
    EXPECT_EQ(ask(connect()), c.pairs);
    EXPECT_STREQ(addressText, kAddress);
    if (GetParam().communityName) {
      EXPECT_STREQ(addressText + DEVICE_COMMUNITY_NAME_OFFSET, "public");
    }
  }
}

TEST_P(DeviceQuery, NoPrinterAtThePortGivesNothing) {
  EXPECT_EQ(ask(connect()), Pairs());
  EXPECT_EQ(ask(nullptr), Pairs());
  if (GetParam().communityName) {
    EXPECT_EQ(addressText[DEVICE_COMMUNITY_NAME_OFFSET], '\0');
  }
}

TEST_P(DeviceQuery, AnAddressTooLongForItsFieldGivesNoPairs) {
  describe({{"HardDisk", "True"}});
  std::string reason;
  auto longAddress = kalzdev::parseValue("_QVZADC_NetworkAddress", std::string(60, 'a'), reason);
  ASSERT_TRUE(longAddress);
  ASSERT_TRUE(kalzdev::writeValue(kAddress, *longAddress));
  EXPECT_EQ(ask(connect()), Pairs());
  EXPECT_EQ(addressText[0], 'x');
}

TEST_P(DeviceQuery, OnlyThisBuildsRecordAndTheFirstLibraryPath) {
  describe({{"HardDisk", "True"}});
  HANDLE handle = connect();
  EXPECT_EQ(ask(handle, kLibraryPath, 16), Pairs());
  EXPECT_EQ(ask(handle, kLibraryPath, sizeof(DeviceOptionQuery) + 4), Pairs());
  EXPECT_EQ(ask(handle, "kalzdev.dll"), Pairs()) << "a path through the search path";
  EXPECT_EQ(ask(handle, nullptr), Pairs());
  const Pairs expected = {{"TVHardDisk", "True"}, {"TVPaperTrayConfiguration", "None"}};
  EXPECT_EQ(ask(handle), expected);
  EXPECT_EQ(ask(handle, "C:\\Other\\kalzdev.dll"), Pairs());
  EXPECT_EQ(ask(handle), expected);
}

TEST_P(DeviceQuery, EachValueReadLoadsAndFreesTheLibrary) {
  describe({{"HardDisk", "True"}});
  ask(connect());
  char log[4096] = {};
  exportOf<PFN_KALZDEV_LOG>(device, "KalzDevLog")(log, sizeof(log));
  // The test holds one load; the model adds its own around each read.
  EXPECT_NE(std::string(log).find("GetValueBoolean 1 HardDisk 0 -> 0 1 loads 2\n"), std::string::npos) << log;
  EXPECT_EQ(sim::moduleLoadCount(u"C:\\Model\\kalzdev.dll"), 1);
}

}  // namespace
