// The helper calls of the plug-in's feature model, made as it makes them: its
// buffer sizes, the "%" settings it writes with SetOptions (flag 2) and reads
// back with GetOptions, and the driver settings it asks for.
#include <array>

#include "coreui_fixture.h"

namespace coreui_test {
namespace {

using CoreUIHelper = CoreUITest;

// The feature model's reply buffer for lists and one-feature requests.
constexpr DWORD kListBuffer = 2048;
// The user paper-size item reads a feature's option into this many bytes.
constexpr DWORD kSettingBuffer = 65;

struct PercentCase {
  const char* feature;
  const char* initial;  // GetOptions before any change
  Strings options;      // EnumOptions; empty: a value the feature has no list for
  const char* written;  // SetOptions with flag 2, then read back
};

const std::vector<PercentCase> kPercentCases = {
    {"%Orientation", "Portrait", {"Portrait", "Landscape", "RotatedLandscape"}, "Landscape"},
    {"%OutputFormat", "Speed", {"Speed", "Portability", "EPS", "Archive"}, "Portability"},
    {"%TTDownloadFormat", "Automatic", {"Automatic", "Outline", "Bitmap", "NativeTrueType"}, "Outline"},
    // A number item writes its value as decimal text.
    {"%OutputPSLevel", "3", {"1", "2", "3"}, "2"},
    {"%PSErrorHandler", "True", {"True", "False"}, "False"},
    {"%Mirroring", "False", {"True", "False"}, "True"},
    {"%Negative", "False", {"True", "False"}, "True"},
    {"%MetafileSpooling", "True", {"True", "False"}, "False"},
    {"%PageOrder", "FrontToBack", {"FrontToBack", "BackToFront"}, "BackToFront"},
    {"%PagePerSheet", "1", {"1", "2", "4", "6", "9", "16", "Booklet"}, "Booklet"},
    {"%CustomPageSize", "595 842 0 0 ShortEdge", {}, "300 400 0 0 ShortEdge"},
};

// One feature through GetOptions into the feature model's buffer: the whole reply.
std::string reply(IPrintCoreUI2* ui, POEMUIOBJ obj, const std::string& feature, HRESULT* hr) {
  const std::string request = multiSz({feature});
  std::string buf(kListBuffer, '\x7f');
  DWORD needed = 0;
  *hr = ui->GetOptions(obj, 0, request.data(), static_cast<DWORD>(request.size()), buf.data(), kListBuffer, &needed);
  return SUCCEEDED(*hr) ? buf.substr(0, needed) : std::string();
}

TEST_P(CoreUIHelper, EveryPercentSettingIsListedReadAndWrittenAsTheFeatureModelDoesIt) {
  Answer features = twoCalls([&](char* b, DWORD cb, DWORD* n) { return ui()->EnumFeatures(obj(), 0, b, cb, n); });
  const Strings listed = stringsOf(features.bytes);
  for (const PercentCase& c : kPercentCases) {
    SCOPED_TRACE(c.feature);
    EXPECT_NE(std::find(listed.begin(), listed.end(), c.feature), listed.end());
    HRESULT hr = E_FAIL;
    EXPECT_EQ(reply(ui(), obj(), c.feature, &hr), multiSz({c.feature, c.initial}));
    EXPECT_EQ(hr, S_OK);
    char options[kListBuffer];
    DWORD needed = 0;
    hr = ui()->EnumOptions(obj(), 0, c.feature, options, sizeof options, &needed);
    if (c.options.empty()) {
      EXPECT_FALSE(SUCCEEDED(hr));
    } else {
      ASSERT_EQ(hr, S_OK);
      EXPECT_EQ(std::string(options, needed), multiSz(c.options));
    }
    DWORD result = 0x55;
    ASSERT_EQ(set({c.feature, c.written}, &result), S_OK);
    EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_NO_CONFLICT));
    EXPECT_EQ(option(c.feature), c.written);
  }
}

TEST_P(CoreUIHelper, EveryFeatureAnswersItsGroupItsNameAndItsDefault) {
  Answer features = twoCalls([&](char* b, DWORD cb, DWORD* n) { return ui()->EnumFeatures(obj(), 0, b, cb, n); });
  for (const std::string& f : stringsOf(features.bytes)) {
    for (const char* attribute : {"OpenGroupType", "DisplayName", "DefaultOption"}) {
      SCOPED_TRACE(f + " " + attribute);
      DWORD type = 0;
      Answer a = twoCalls([&](char* b, DWORD cb, DWORD* n) {
        return ui()->GetFeatureAttribute(obj(), 0, f.c_str(), attribute, &type, reinterpret_cast<BYTE*>(b), cb, n);
      });
      EXPECT_EQ(a.hr, S_OK);
      const bool wide = std::string_view(attribute) == "DisplayName";
      EXPECT_EQ(type, static_cast<DWORD>(wide ? kADT_UNICODE : kADT_ASCII));
      ASSERT_FALSE(a.bytes.empty());
      EXPECT_EQ(a.bytes.back(), '\0');
      if (wide) {
        EXPECT_FALSE(wideOf(a.bytes).empty());
      }
    }
  }
}

TEST_P(CoreUIHelper, TheGroupBufferHoldsTheInstallableOptionsAndRefusesALongerName) {
  BYTE group[19];
  DWORD type = 0;
  DWORD needed = 0;
  const std::string disk = word("QVHardDisk");
  ASSERT_EQ(ui()->GetFeatureAttribute(obj(), 0, disk.c_str(), "OpenGroupType", &type, group, sizeof group, &needed),
            S_OK);
  EXPECT_EQ(needed, sizeof group);
  EXPECT_STREQ(reinterpret_cast<const char*>(group), "InstallableOptions");
  if (!has(kFixture)) return;  // only the test description has a longer group name
  std::fill(std::begin(group), std::end(group), 0x7f);
  EXPECT_EQ(ui()->GetFeatureAttribute(obj(), 0, "QVTonerSaver", "OpenGroupType", &type, group, sizeof group, &needed),
            E_OUTOFMEMORY);
  EXPECT_EQ(needed, sizeof("PrinterSpecificSettings"));
  EXPECT_EQ(group[0], 0x7f);
}

struct SettingCase {
  Strings pairs;  // set first, with flag 2
  const char* feature;
  const char* expected;
};
const std::vector<SettingCase> kSettingCases = {
    {{}, "PageSize", "A4"},
    {{"PageSize", "Legal"}, "PageSize", "Legal"},
    {{"QVStaple", "TopDoublePort"}, "QVStaple", "TopDoublePort"},
    {{"InputSlot", "Tray1"}, "InputSlot", "Tray1"},
    {{}, "%PagePerSheet", "1"},
    {{"%OutputFormat", "EPS"}, "%OutputFormat", "EPS"},
    {{"%CustomPageSize", "288 432 0 0 LongEdge"}, "%CustomPageSize", "288 432 0 0 LongEdge"},
};

TEST_P(CoreUIHelper, DrvGetDriverSettingGivesAFeaturesCurrentOptionInTheItemsBuffer) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.feature);
    core_->settings().reset();
    ASSERT_EQ(set(c.pairs), S_OK);
    char out[kSettingBuffer];
    DWORD needed = 0;
    DWORD returned = 0;
    const std::string feature = word(c.feature);
    ASSERT_EQ(ui()->DrvGetDriverSetting(obj(), feature.c_str(), out, sizeof out, &needed, &returned), S_OK);
    EXPECT_EQ(std::string(out), word(c.expected));
    EXPECT_EQ(needed, word(c.expected).size() + 1);
    EXPECT_EQ(returned, 1u);
  }
}

TEST_P(CoreUIHelper, ThePredefinedCustomSizeIsFiveValuesInMicrometresCountedAsOne) {
  ASSERT_EQ(set({"%CustomPageSize", "595 842 0 0 ShortEdge"}), S_OK);
  std::array<DWORD, 5> out{};
  DWORD needed = 0;
  DWORD returned = 0;
  ASSERT_EQ(ui()->DrvGetDriverSetting(obj(), reinterpret_cast<PCSTR>(OEMGDS_PSDM_CUSTOMSIZE), out.data(), 20, &needed,
                                      &returned),
            S_OK);
  EXPECT_EQ(needed, 20u);
  EXPECT_EQ(returned, 1u);
  // 595 x 842 points; the user paper size turns them back into points.
  EXPECT_EQ(out, (std::array<DWORD, 5>{209903, 297039, 0, 0, 1}));
  EXPECT_EQ((out[0] * 72 + 12700) / 25400, 595u);
  EXPECT_EQ((out[1] * 72 + 12700) / 25400, 842u);
}

// Conflicts the feature model writes stay, and the queries see them at once.
struct WorkingCase {
  Strings pairs;
  const char* feature;
  Strings excluded;
  const char* option;
  Strings reasons;
};
const std::vector<WorkingCase> kWorkingCases = {
    {{"QVOutputOptions", "Finisher", "PageSize", "Legal", "QVStaple", "UpperLeftSinglePort"},
     "PageSize",
     {"Legal"},
     "Legal",
     {"QVStaple", "UpperLeftSinglePort"}},
    {{"QVOutputOptions", "Finisher", "PageSize", "Legal", "QVStaple", "UpperLeftSinglePort"},
     "QVStaple",
     {"UpperLeftSinglePort"},
     "UpperLeftSinglePort",
     {"PageSize", "Legal"}},
    // Back to a free size: nothing is constrained, the list is one NUL.
    {{"QVOutputOptions", "Finisher", "PageSize", "Legal", "QVStaple", "UpperLeftSinglePort", "PageSize", "A4"},
     "QVStaple",
     {},
     "UpperLeftSinglePort",
     {}},
};

TEST_P(CoreUIHelper, KeptConflictsAreWhatTheConstraintQueriesSee) {
  for (const WorkingCase& c : kWorkingCases) {
    SCOPED_TRACE(std::string(c.feature) + " " + c.option);
    core_->settings().reset();
    for (size_t i = 0; i < c.pairs.size(); i += 2) ASSERT_EQ(set({c.pairs[i], c.pairs[i + 1]}), S_OK);
    const std::string feature = word(c.feature);
    char buf[kListBuffer];
    DWORD needed = 0;
    ASSERT_EQ(ui()->EnumConstrainedOptions(obj(), 0, feature.c_str(), buf, sizeof buf, &needed), S_OK);
    Strings expected;
    for (const auto& o : c.excluded) expected.push_back(word(o));
    EXPECT_EQ(std::string(buf, needed), multiSz(expected));
    const std::string opt = word(c.option);
    ASSERT_EQ(ui()->WhyConstrained(obj(), 0, feature.c_str(), opt.c_str(), buf, sizeof buf, &needed), S_OK);
    Strings reasons;
    for (const auto& r : c.reasons) reasons.push_back(word(r));
    EXPECT_EQ(std::string(buf, needed), multiSz(reasons));
  }
}

TEST_P(CoreUIHelper, TheOptionAttributesTheItemsShow) {
  struct Case {
    const char* feature;
    const char* option;
    const char16_t* name;
  };
  const Case kCases[] = {
      {"%PagePerSheet", "Booklet", u"Booklet"},
      {"%OutputFormat", "Portability", u"Portability"},
      {"QVStaple", "TopDoublePort", nullptr},
      {"PageSize", "CustomPageSize", u"Custom Size"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.feature) + " " + c.option);
    const std::string feature = word(c.feature);
    const std::string opt = word(c.option);
    DWORD type = 0;
    Answer a = twoCalls([&](char* b, DWORD cb, DWORD* n) {
      return ui()->GetOptionAttribute(obj(), 0, feature.c_str(), opt.c_str(), "DisplayName", &type,
                                      reinterpret_cast<BYTE*>(b), cb, n);
    });
    ASSERT_EQ(a.hr, S_OK);
    EXPECT_EQ(type, static_cast<DWORD>(kADT_UNICODE));
    if (c.name) {
      EXPECT_EQ(wideOf(a.bytes), c.name);
    } else {
      EXPECT_FALSE(wideOf(a.bytes).empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Model, CoreUIHelper, testing::ValuesIn(kDescriptions), descriptionName);

}  // namespace
}  // namespace coreui_test
