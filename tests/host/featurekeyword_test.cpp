// The printer-sticky settings in "FeatureKeyword": the records as they are
// stored and refused, and what the core driver's rendering side answers from
// them whatever the DEVMODE says.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/coreui/devmode.h"
#include "host/coreui/featurekeyword.h"
#include "host/coreui/multisz.h"
#include "host/render/printdc.h"
#include "printer_fixture.h"

namespace {

using host::coreui::FeatureOption;
using namespace std::string_literals;

struct ParseCase {
  const char* what;
  std::string bytes;
  std::optional<std::vector<FeatureOption>> records;  // nullopt: refused
};

const ParseCase kParseCases[] = {
    {"two records and the closing NUL", "A\0x\0\nB\0y\0\n\0"s, std::vector<FeatureOption>{{"A", "x"}, {"B", "y"}}},
    {"the end of the data closes the list", "A\0x\0\n"s, std::vector<FeatureOption>{{"A", "x"}}},
    {"nothing behind the closing NUL counts", "A\0x\0\n\0B\0"s, std::vector<FeatureOption>{{"A", "x"}}},
    {"an empty option is a record", "A\0\0\n"s, std::vector<FeatureOption>{{"A", ""}}},
    {"no records", "\0"s, std::vector<FeatureOption>{}},
    {"a record without its line feed", "A\0x\0B\0y\0\n"s, std::nullopt},
    {"a damaged record after a good one", "A\0x\0\nB\0y\0\0"s, std::nullopt},
    {"an option cut by the end", "A\0x"s, std::nullopt},
    {"a keyword cut by the end", "A"s, std::nullopt},
};

TEST(FeatureKeywordTest, ParsesWholeRecordsOrRefusesTheSet) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    EXPECT_EQ(host::coreui::parseFeatureKeywords(c.bytes, problem), c.records);
    EXPECT_EQ(problem.empty(), c.records.has_value()) << problem;
  }
}

TEST(FeatureKeywordTest, FormatsWhatItParses) {
  const std::vector<FeatureOption> records = {{"TVHardDisk", "True"}, {"%CtrlDAfter", "False"}};
  const std::string bytes = host::coreui::formatFeatureKeywords(records);
  EXPECT_EQ(bytes, "TVHardDisk\0True\0\n%CtrlDAfter\0False\0\n\0"s);
  std::string problem;
  EXPECT_EQ(host::coreui::parseFeatureKeywords(bytes, problem), records);
}

class StickyTest : public printer_test::OpenedPrinterTest {
 protected:
  void store(const std::string& records, std::optional<DWORD> size = std::nullopt) {
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"FeatureKeyword"), REG_BINARY,
                              reinterpret_cast<BYTE*>(const_cast<char*>(records.data())),
                              static_cast<DWORD>(records.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
    DWORD value = size.value_or(static_cast<DWORD>(records.size()));
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"FeatureKeywordSize"), REG_DWORD,
                              reinterpret_cast<BYTE*>(&value), sizeof value),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  std::optional<std::vector<FeatureOption>> read(std::string& problem) {
    return host::coreui::readFeatureKeywords(printer_, problem);
  }

  // What the core's helper answers for each feature, over a DEVMODE with `devmodeFeatures` set.
  std::vector<std::string> answers(const std::vector<std::string>& features,
                                   const std::vector<FeatureOption>& devmodeFeatures = {}) {
    host::render::PrintDCOptions options{.renderPlugin = false};
    options.adjustDevmode = [&](std::vector<BYTE>& devmode, const host::coreui::PpdModel& model, std::string& why) {
      auto parts = host::coreui::partsOf(devmode);
      if (!parts.pub || !parts.core) return false;
      host::coreui::FeatureSettings settings(std::shared_ptr<const host::coreui::PpdModel>(std::shared_ptr<void>(), &model));
      host::coreui::readSettings(*parts.pub, devmode.size(), parts.core, settings);
      for (const auto& [feature, option] : devmodeFeatures) {
        if (!settings.set(feature, option)) {
          why = "cannot set " + feature;
          return false;
        }
      }
      host::coreui::writeSettings(settings, *parts.pub, *parts.core);
      return true;
    };
    std::string error;
    auto dc = host::render::PrintDC::create(printer_test::kPrinter, nullptr, 0, std::move(options), error);
    EXPECT_TRUE(dc) << error;
    std::vector<std::string> out;
    if (!dc) return out;
    for (const std::string& feature : features) {
      const std::string request = host::coreui::joinMultiSz({feature});
      char answer[256] = {};
      DWORD needed = 0;
      const HRESULT hr = dc->driver().helper().GetOptions(dc->pdev().devobj(), 0, request.data(),
                                                          static_cast<DWORD>(request.size()), answer, sizeof answer,
                                                          &needed);
      auto pair = SUCCEEDED(hr) ? host::coreui::readMultiSz(answer, needed) : std::nullopt;
      out.push_back(pair && pair->size() == 2 ? (*pair)[1] : "(failed)");
    }
    return out;
  }
};

struct ReadCase {
  const char* what;
  std::string records;
  std::optional<DWORD> size;  // nullopt: the records' size
  bool refused;
};

const ReadCase kReadCases[] = {
    {"good records", "TVHardDisk\0True\0\n\0"s, std::nullopt, false},
    {"a size larger than the records", "TVHardDisk\0True\0\n\0"s, 4096, false},
    {"a size smaller than the records", "TVHardDisk\0True\0\n\0"s, 8, true},
    {"a damaged record", "TVHardDisk\0True\0"s, std::nullopt, true},
};

TEST_F(StickyTest, ReadsTheRecordsWithinTheirSize) {
  std::string problem;
  EXPECT_EQ(read(problem), std::vector<FeatureOption>{}) << "neither value: nothing stored";
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    store(c.records, c.size);
    problem.clear();
    auto records = read(problem);
    EXPECT_EQ(!records, c.refused) << problem;
    if (records) {
      EXPECT_EQ(*records, (std::vector<FeatureOption>{{"TVHardDisk", "True"}}));
    }
  }
}

TEST_F(StickyTest, RecordsWithoutASizeDwordAreRefused) {
  store("TVHardDisk\0True\0\n\0"s);
  const char16_t kText[] = u"19";
  ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"FeatureKeywordSize"), REG_SZ,
                            reinterpret_cast<BYTE*>(const_cast<char16_t*>(kText)), sizeof kText),
            static_cast<DWORD>(ERROR_SUCCESS));
  std::string problem;
  EXPECT_EQ(read(problem), std::nullopt);
  EXPECT_NE(problem, "");
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"FeatureKeywordSize")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(read(problem), std::nullopt);
}

TEST_F(StickyTest, WrittenRecordsReadBack) {
  const std::vector<FeatureOption> records = {{"TVHardDisk", "True"}, {"%CtrlDAfter", "True"}};
  std::string error;
  ASSERT_TRUE(host::coreui::writeFeatureKeywords(printer_, records, error)) << error;
  EXPECT_EQ(read(error), records);
}

TEST_F(StickyTest, PrinterStickyOptionsTakeTheFirstValidRecord) {
  std::string error;
  auto model = host::coreui::PpdModel::open(KALP_PPD_DIR "/TVLP4150.PPD", error);
  ASSERT_TRUE(model) << error;
  const std::vector<FeatureOption> records = {
      {"TVHardDisk", "True"},   {"TVHardDisk", "False"},        {"TVOutputOptions", "NoSuchUnit"},
      {"PageSize", "Letter"},   {"%CtrlDAfter", "Maybe"},       {"%CtrlDAfter", "True"},
      {"QVHardDisk", "False"},  {"InstalledMemory", "640Meg"},
  };
  const std::vector<FeatureOption> expected = {
      {"TVHardDisk", "True"},
      {"TVOutputOptions", "None"},  // no such option: the default
      {"TVDuplexOption", "True"},
      {"TVPaperTrayConfiguration", "None"},
      {"TVRegionalPaperSetting", "Mm"},
      {"InstalledMemory", "640Meg"},
      {"%CtrlDAfter", "False"},  // the first record counts, and "Maybe" is no option
  };
  EXPECT_EQ(host::coreui::printerStickyOptions(*model, records), expected);
}

struct AnswerCase {
  const char* what;
  std::optional<std::string> records;  // nullopt: none stored
  std::vector<FeatureOption> devmode;
  std::vector<std::string> expected;  // TVHardDisk, InstalledMemory, %CtrlDAfter, Duplex
};

const AnswerCase kAnswerCases[] = {
    {"no records: the defaults, whatever the DEVMODE says",
     std::nullopt,
     {{"TVHardDisk", "True"}, {"InstalledMemory", "640Meg"}, {"Duplex", "DuplexTumble"}},
     {"False", "256Meg", "False", "DuplexTumble"}},
    {"the printer's records",
     "TVHardDisk\0True\0\nInstalledMemory\0" "640Meg\0\n%CtrlDAfter\0True\0\n\0"s,
     {{"TVHardDisk", "False"}},
     {"True", "640Meg", "True", "None"}},
    {"a record cannot change a document setting", "Duplex\0DuplexTumble\0\n\0"s, {}, {"False", "256Meg", "False", "None"}},
    {"damaged records: the defaults",
     "TVHardDisk\0True\0\n%CtrlDAfter\0True\0"s,
     {{"TVHardDisk", "True"}},
     {"False", "256Meg", "False", "None"}},
};

TEST_F(StickyTest, TheRenderingSideAnswersThePrintersOwnSettings) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.what);
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"FeatureKeyword"));
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"FeatureKeywordSize"));
    if (c.records) store(*c.records);
    EXPECT_EQ(answers({"TVHardDisk", "InstalledMemory", "%CtrlDAfter", "Duplex"}, c.devmode), c.expected);
  }
}

TEST_F(StickyTest, DamagedRecordsAreNamedAndKept) {
  const std::string damaged = "TVHardDisk\0True\0"s;
  store(damaged);
  testing::internal::CaptureStderr();
  EXPECT_EQ(answers({"TVHardDisk"}), std::vector<std::string>{"False"});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("FeatureKeyword"), std::string::npos) << said;
  auto kept = sim::printerDataValue(printer_test::kPrinter, u"FeatureKeyword");
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->data.begin(), kept->data.end()), damaged);
}

}  // namespace
