// The Initial Settings page's query of the printer against the stand-in
// device library: the printer tree's installable options, the address shown
// and kept, and what storing the pairs leaves in "FeatureKeyword".
#include "ui/devicequery.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "device_fixture.h"
#include "ui/featurekeywordstore.h"

namespace devicetest {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class DeviceQueryTest : public DeviceTest {
 protected:
  void TearDown() override {
    freeDevicePairs(&state_);
    DeviceTest::TearDown();
  }
  BOOL query() { return queryPrinterInformation(&state_, page_, printer_->get(), core_->session(), &context_); }
  Pairs kept() const {
    Pairs pairs;
    for (DWORD i = 0; i < state_.cPairs; ++i) pairs.emplace_back(state_.pPairs[i].szKeyword, state_.pPairs[i].szOption);
    return pairs;
  }
  std::u16string shownAddress() const {
    WCHAR text[80] = {};
    GetWindowTextW(GetDlgItem(page_, 10112), text, 80);
    return text;
  }
  void storeRecords(const Pairs& records) {
    std::string bytes = featuretest::featureRecords(records);
    printer_->setData(u"FeatureKeyword", REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    printer_->setDword(u"FeatureKeywordSize", static_cast<DWORD>(bytes.size()));
  }
  std::string storedRecords() const {
    auto value = uitest::data(u"FeatureKeyword");
    return value ? std::string(value->data.begin(), value->data.end()) : std::string("<none>");
  }

  DeviceQueryState state_{};
};

struct Case {
  const char* name;
  bool described;
  std::vector<std::pair<std::string, std::string>> values;
  bool answered;
  Pairs pairs;
};

const Case kCases[] = {
    {"full answer",
     true,
     {{"HardDisk", "True"},
      {"InTrayEx1", "True"},
      {"InTrayEx2", "True"},
      {"PaperSizeGroupSetting", "4"},
      {"MemorySizeInMByte", "640"}},
     true,
     {{"TVHardDisk", "True"},
      {"TVPaperTrayConfiguration", "3Tray"},
      {"TVRegionalPaperSetting", "Kai"},
      {"InstalledMemory", "640Meg"}}},
    {"partial answer", true, {{"InTrayEx2", "True"}}, true, {{"TVPaperTrayConfiguration", "3Tray"}}},
    {"no printer at the port", false, {}, false, {}},
};

TEST_F(DeviceQueryTest, TheTreeAndThePairsFollowTheAnswer) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& known : kalzdev::valueNames()) kalzdev::removeValue(kAddress, known.name);
    if (c.described) describe(c.values);
    const std::string hardDiskBefore = treeOption("TVHardDisk");
    const std::u16string addressBefore = shownAddress();
    EXPECT_EQ(query(), c.answered ? TRUE : FALSE);
    EXPECT_EQ(kept(), c.pairs);
    for (const auto& [keyword, option] : c.pairs) EXPECT_EQ(treeOption(keyword), option) << keyword;
    if (!c.answered) {
      EXPECT_EQ(treeOption("TVHardDisk"), hardDiskBefore);
    }
    // A printer that does not answer leaves the address as it was.
    EXPECT_EQ(shownAddress(), c.answered ? u"192.168.1.20" : addressBefore);
    EXPECT_EQ(std::u16string(state_.szNetAddress), c.answered ? u"192.168.1.20" : addressBefore);
  }
}

TEST_F(DeviceQueryTest, AFailingOpenStillAsksTheModelAndGetsNothing) {
  describe({{"HardDisk", "True"}});
  failOpen();
  const std::string hardDiskBefore = treeOption("TVHardDisk");
  EXPECT_FALSE(query());
  EXPECT_EQ(state_.cPairs, 0u);
  EXPECT_EQ(treeOption("TVHardDisk"), hardDiskBefore);
  const std::string log = deviceLog();
  EXPECT_EQ(log.find("OpenDevice kalzaux32.dll kalzm03.dll 0 -> 0"), 0u) << log;
  EXPECT_EQ(log.find("SelectDevice"), std::string::npos) << log;
  EXPECT_EQ(log.find("CloseDevice"), std::string::npos) << log;
}

TEST_F(DeviceQueryTest, TheConnectionIsMadeAsTheQueryAsks) {
  describe({{"HardDisk", "False"}});
  ASSERT_TRUE(query());
  const std::string log = deviceLog();
  char select[160];
  std::snprintf(select, sizeof(select), "SelectDevice 1 %p \"IP_192.168.1.20\" \"Color Lumaprint 4150D\"",
                static_cast<void*>(page_));
  for (const std::string& line : std::vector<std::string>{
           "OpenDevice kalzaux32.dll kalzm03.dll 0 -> 1 loads 2\n", "SetAttribute 1 _QVZADC_LangId 1041 -> 0 loads 2\n",
           "SetAttribute 1 _QVZADC_Mode 1 -> 0 loads 2\n", std::string(select),
           "GetValueString 1 _QVZADC_NetworkAddress 0 -> 0 \"192.168.1.20\" loads 3\n",
           "GetValueString 1 _QVZADC_CommunityName 0 -> 0 \"public\" loads 3\n", "CloseDevice 1 -> 0 loads 2\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
  }
  EXPECT_EQ(log.find("_QVZADC_EWSTryAddress"), std::string::npos) << log;
  EXPECT_EQ(sim::moduleLoadCount(libraryPath()), 1) << "the test's own load only";
}

TEST_F(DeviceQueryTest, StoringThePairsReplacesOnlyTheirOwnRecords) {
  storeRecords({{"TVHardDisk", "False"},
                {"TVOutputOptions", "Finisher"},
                {"TVPaperTrayConfiguration", "None"},
                {"TVDuplexOption", "True"},
                {"%CtrlDAfter", "True"}});
  describe({{"HardDisk", "True"}, {"InTrayEx1", "True"}, {"MemorySizeInMByte", "384"}});
  ASSERT_TRUE(query());
  ASSERT_TRUE(storeFeatureKeywords(printer_->get(), state_.pPairs, state_.cPairs));
  const std::string expected = featuretest::featureRecords({{"TVHardDisk", "True"},
                                                            {"TVOutputOptions", "Finisher"},
                                                            {"TVPaperTrayConfiguration", "2Tray"},
                                                            {"TVDuplexOption", "True"},
                                                            {"%CtrlDAfter", "True"}});
  EXPECT_EQ(storedRecords(), expected);
  EXPECT_EQ(uitest::dwordData(u"FeatureKeywordSize"), static_cast<DWORD>(expected.size()));
}

TEST_F(DeviceQueryTest, DamagedOrMissingRecordsAreLeftAsTheyAre) {
  DevicePairRecord pair{"TVHardDisk", "True"};
  EXPECT_TRUE(storeFeatureKeywords(printer_->get(), &pair, 1));
  EXPECT_EQ(storedRecords(), "<none>");
  const std::string damaged("TVHardDisk\0False\0", 17);
  printer_->setData(u"FeatureKeyword", REG_BINARY, damaged.data(), static_cast<DWORD>(damaged.size()));
  EXPECT_FALSE(storeFeatureKeywords(printer_->get(), &pair, 1));
  EXPECT_EQ(storedRecords(), damaged);
}

}  // namespace
}  // namespace devicetest
