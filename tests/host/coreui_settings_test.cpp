// The session's working options through GetOptions, SetOptions and
// DrvGetDriverSetting: the PPD's defaults, the driver features' values, the
// custom page size and what SetOptions refuses.
#include <array>

#include "coreui_fixture.h"

namespace coreui_test {
namespace {

using CoreUISettings = CoreUITest;

// One expected default. The test skips a row whose description is not the one under test, so a
// feature that only one description has can share the table.
struct DefaultCase {
  unsigned where;
  const char* feature;
  const char* option;
};
// The custom size follows from A4: 210 x 297 mm is 595.28 x 841.89 points, rounded to 595 x 842.
constexpr DefaultCase kDefaults[] = {
    {kBoth, "PageSize", "A4"},
    {kBoth, "InputSlot", "*UseFormTrayTable"},
    {kBoth, "Duplex", "None"},
    {kBoth, "QVStaple", "None"},
    {kBoth, "QVDuplexOption", "True"},
    {kModel, "QVMSILeadingEdge", "ShortEdge"},
    {kBoth, "%Orientation", "Portrait"},
    {kBoth, "%OutputFormat", "Speed"},
    {kBoth, "%OutputPSLevel", "3"},
    {kBoth, "%PSErrorHandler", "True"},
    {kBoth, "%MetafileSpooling", "True"},
    {kBoth, "%PageOrder", "FrontToBack"},
    {kBoth, "%PagePerSheet", "1"},
    // The default paper in whole points, fed short edge first.
    {kBoth, "%CustomPageSize", "595 842 0 0 ShortEdge"},
};

TEST_P(CoreUISettings, GetOptionsAnswersThePpdDefaultsAndTheDriverFeatures) {
  for (const DefaultCase& c : kDefaults) {
    if (has(c.where)) {
      EXPECT_EQ(option(c.feature), word(c.option)) << c.feature;
    }
  }
}

TEST_P(CoreUISettings, GetOptionsLeavesUnknownFeaturesOutOfTheReply) {
  // The known feature stands between two unknown ones, so the reply shows that an unknown name
  // neither fails the call nor ends the reading of the list.
  const std::string request = multiSz({"NoSuchFeature", "Duplex", "%Nothing"});
  Answer a = twoCalls([&](char* buf, DWORD cb, DWORD* needed) {
    return ui()->GetOptions(obj(), 0, request.data(), static_cast<DWORD>(request.size()), buf, cb, needed);
  });
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.bytes, multiSz({"Duplex", "None"}));
}

TEST_P(CoreUISettings, GetOptionsOfAllFeaturesPairsEveryFeatureOnce) {
  Answer features = twoCalls([&](char* b, DWORD cb, DWORD* n) { return ui()->EnumFeatures(obj(), 0, b, cb, n); });
  // A null request of length 0 asks for all features.
  Answer all = twoCalls([&](char* b, DWORD cb, DWORD* n) { return ui()->GetOptions(obj(), 0, nullptr, 0, b, cb, n); });
  ASSERT_EQ(all.hr, S_OK);
  const Strings pairs = stringsOf(all.bytes);
  Strings keywords;
  // The reply alternates feature and option, so the even places hold the features. Comparing whole
  // lists also checks that the order is the one EnumFeatures gives.
  for (size_t i = 0; i < pairs.size(); i += 2) keywords.push_back(pairs[i]);
  EXPECT_EQ(keywords, stringsOf(features.bytes));
}

// What is read back may name features that were not set, and may differ in spelling or value from
// what was set.
struct SetCase {
  Strings pairs;     // set in one call
  Strings expected;  // feature, option read back
};
// In the range case the width 100 is raised to 255, the height 2000 lowered to 1296 and the offset
// 5 brought to 0. The last case shows that spaces and tabs around the fields are accepted and that
// a fractional length is read back with two decimals, 283.5 as 283.50.
const std::vector<SetCase> kSetCases = {
    {{"PageSize", "QV8-KAI", "QVStaple", "TopDoublePort"}, {"PageSize", "QV8-KAI", "QVStaple", "TopDoublePort"}},
    {{"%Orientation", "RotatedLandscape"}, {"%Orientation", "RotatedLandscape"}},
    {{"%PagePerSheet", "Booklet"}, {"%PagePerSheet", "Booklet"}},
    {{"%OutputPSLevel", "2"}, {"%OutputPSLevel", "2"}},
    // A custom size chooses the custom paper size too.
    {{"%CustomPageSize", "300 400 0 0 ShortEdge"},
     {"%CustomPageSize", "300 400 0 0 ShortEdge", "PageSize", "CustomPageSize"}},
    // Lengths outside the PPD's ranges are brought into them.
    {{"%CustomPageSize", "100 2000 5 0 LongEdge"}, {"%CustomPageSize", "255 1296 0 0 LongEdge"}},
    {{"%CustomPageSize", "  283.5\t842 0 0 ShortEdgeFlip "}, {"%CustomPageSize", "283.50 842 0 0 ShortEdgeFlip"}},
};

TEST_P(CoreUISettings, SetOptionsChangesTheWorkingOptions) {
  for (const SetCase& c : kSetCases) {
    SCOPED_TRACE(c.pairs[0] + " " + c.pairs[1]);
    // Each case starts from the defaults; otherwise a custom page size chosen by one case would
    // still be in force in the next.
    core_->settings().reset();
    ASSERT_EQ(set(c.pairs), S_OK);
    for (size_t i = 0; i < c.expected.size(); i += 2) EXPECT_EQ(option(c.expected[i]), word(c.expected[i + 1]));
  }
}

TEST_P(CoreUISettings, SetOptionsRefusesWhatItDoesNotKnowAndChangesNothing) {
  struct Refusal {
    const char* name;
    std::string list;
    DWORD flags;
  };
  // Several lists open with a valid change of Duplex, so a call that applied pairs one by one
  // would leave DuplexTumble behind. The unclosed list counts 6 + 1 + 12 = 19 characters, which
  // ends it before the NUL of its last string. The last case has a valid list and fails for its
  // flags alone.
  const Refusal kRefusals[] = {
      {"unknown feature", multiSz({"Duplex", "DuplexTumble", "NoSuchFeature", "x"}), SETOPTIONS_FLAG_KEEP_CONFLICT},
      {"unknown option", multiSz({"Duplex", "DuplexTumble", "PageSize", "A0"}), SETOPTIONS_FLAG_KEEP_CONFLICT},
      {"feature without option", multiSz({"Duplex"}), SETOPTIONS_FLAG_KEEP_CONFLICT},
      {"bad custom size", multiSz({"%CustomPageSize", "300 400 0 0 Sideways"}), SETOPTIONS_FLAG_KEEP_CONFLICT},
      {"bad custom number", multiSz({"%CustomPageSize", "300 4x0 0 0 ShortEdge"}), SETOPTIONS_FLAG_KEEP_CONFLICT},
      {"unclosed list", std::string("Duplex\0DuplexTumble", 19), SETOPTIONS_FLAG_KEEP_CONFLICT},
      {"no flags", multiSz({"Duplex", "DuplexTumble"}), 0},
  };
  for (const Refusal& r : kRefusals) {
    // A marker value: finding it unchanged afterwards shows that a refused call does not write the
    // result.
    DWORD result = 0x55;
    EXPECT_EQ(ui()->SetOptions(obj(), r.flags, r.list.data(), static_cast<DWORD>(r.list.size()), &result), E_INVALIDARG)
        << r.name;
    EXPECT_EQ(result, 0x55u) << r.name;
    EXPECT_EQ(option("Duplex"), "None") << r.name;
    // Checked for every case, since two of them fail inside the custom size itself.
    EXPECT_EQ(option("%CustomPageSize"), "595 842 0 0 ShortEdge") << r.name;
  }
}

TEST_P(CoreUISettings, KeepConflictLeavesBothOptionsAndSaysTheConflictRemained) {
  DWORD result = 0;
  // The finisher goes in first and without conflict, so the conflict reported next comes from
  // Legal paper together with the staple position.
  ASSERT_EQ(set({"QVOutputOptions", "Finisher2and4Holes"}, &result), S_OK);
  EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_NO_CONFLICT));
  ASSERT_EQ(set({"PageSize", "Legal", "QVStaple", "UpperLeftSinglePort"}, &result), S_OK);
  EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_CONFLICT_REMAINED));
  EXPECT_EQ(option("PageSize"), "Legal");
  EXPECT_EQ(option("QVStaple"), word("UpperLeftSinglePort"));
}

TEST_P(CoreUISettings, ResolveConflictMovesTheOtherFeatureToAFreeOption) {
  // The later call sets only the staple position. That makes Legal the older choice, and the older
  // choice is the one that has to give way.
  ASSERT_EQ(set({"QVOutputOptions", "Finisher2and4Holes", "PageSize", "Legal"}), S_OK);
  const std::string list = multiSz({word("QVStaple"), word("UpperLeftSinglePort")});
  DWORD result = 0;
  // Called directly because this test needs the resolving flag; the option named in the call is
  // kept and the paper size moves back to A4.
  ASSERT_EQ(
      ui()->SetOptions(obj(), SETOPTIONS_FLAG_RESOLVE_CONFLICT, list.data(), static_cast<DWORD>(list.size()), &result),
      S_OK);
  EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_CONFLICT_RESOLVED));
  EXPECT_EQ(option("QVStaple"), word("UpperLeftSinglePort"));
  EXPECT_EQ(option("PageSize"), "A4");
}

struct SettingCase {
  const char* name;
  Strings pairs;  // set first
  UINT_PTR index;
  std::vector<DWORD> expected;
};
// A point is 25400 / 72 micrometres: 595 gives 209902.8, rounded to 209903, and 842 gives 297039.
// 288 x 432 points are 4 x 6 inches, so 101600 x 152400. The fifth number is 1 for ShortEdge and 0
// for LongEdge. The pages-per-sheet answer is a code, not the page count: 4 pages answer 3 and
// Booklet 7.
const std::vector<SettingCase> kPredefined = {
    // 595 x 842 points in micrometres.
    {"custom size", {}, OEMGDS_PSDM_CUSTOMSIZE, {209903, 297039, 0, 0, 1}},
    {"custom size set", {"%CustomPageSize", "288 432 0 0 LongEdge"}, OEMGDS_PSDM_CUSTOMSIZE, {101600, 152400, 0, 0, 0}},
    {"language level", {}, OEMGDS_PSDM_PSLEVEL, {3}},
    {"pages per sheet", {"%PagePerSheet", "4"}, OEMGDS_PSDM_NUP, {3}},
    {"booklet", {"%PagePerSheet", "Booklet"}, OEMGDS_PSDM_NUP, {7}},
    {"output format", {"%OutputFormat", "EPS"}, OEMGDS_PSDM_DIALECT, {2}},
};

TEST_P(CoreUISettings, DrvGetDriverSettingAnswersThePredefinedSettings) {
  for (const SettingCase& c : kPredefined) {
    SCOPED_TRACE(c.name);
    core_->settings().reset();
    ASSERT_EQ(set(c.pairs), S_OK);
    // Room for eight values, more than the longest answer of five, so the size needed is checked
    // apart from the size offered.
    std::array<DWORD, 8> out{};
    DWORD needed = 0;
    DWORD returned = 99;
    // A predefined setting is named by a small number passed in the place of the string pointer,
    // hence the cast.
    ASSERT_EQ(
        ui()->DrvGetDriverSetting(obj(), reinterpret_cast<PCSTR>(c.index), out.data(), sizeof out, &needed, &returned),
        S_OK);
    EXPECT_EQ(needed, c.expected.size() * sizeof(DWORD));
    EXPECT_EQ(std::vector<DWORD>(out.begin(), out.begin() + c.expected.size()), c.expected);
  }
}

TEST_P(CoreUISettings, DrvGetDriverSettingAnswersAFeaturesOptionAsAnsiText) {
  ASSERT_EQ(set({"QVStaple", "TopDoublePort", "QVOutputOptions", "Finisher"}), S_OK);
  char out[65] = {};
  DWORD needed = 0;
  DWORD returned = 0;
  const std::string feature = word("QVStaple");
  ASSERT_EQ(ui()->DrvGetDriverSetting(obj(), feature.c_str(), out, sizeof out, &needed, &returned), S_OK);
  EXPECT_STREQ(out, word("TopDoublePort").c_str());
  // The size needed counts the closing NUL.
  EXPECT_EQ(needed, word("TopDoublePort").size() + 1);
  EXPECT_EQ(returned, 1u);
  // The older helper functions of OEMUIOBJ answer the same.
  std::fill(std::begin(out), std::end(out), '\0');
  // The older function returns a BOOL, not an HRESULT, so success is nonzero here. The buffer was
  // cleared before the call so that the first answer cannot pass for the second.
  EXPECT_TRUE(obj()->pOemUIProcs->DrvGetDriverSetting(obj(), feature.c_str(), out, sizeof out, &needed, &returned));
  EXPECT_STREQ(out, word("TopDoublePort").c_str());
}

TEST_P(CoreUISettings, DrvGetDriverSettingFailsForUnknownSettingsAndShortBuffers) {
  DWORD out[5] = {};
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_EQ(ui()->DrvGetDriverSetting(obj(), "NoSuchFeature", out, sizeof out, &needed, &returned), E_FAIL);
  // A setting number that the Windows headers define but the core does not answer fails just as an
  // unknown feature name does.
  EXPECT_EQ(
      ui()->DrvGetDriverSetting(obj(), reinterpret_cast<PCSTR>(OEMGDS_JOBTIMEOUT), out, sizeof out, &needed, &returned),
      E_FAIL);
  // 16 bytes hold four of the five values. The call fails rather than giving part of the answer,
  // and still reports the full 5 x 4 = 20 bytes.
  EXPECT_EQ(
      ui()->DrvGetDriverSetting(obj(), reinterpret_cast<PCSTR>(OEMGDS_PSDM_CUSTOMSIZE), out, 16, &needed, &returned),
      E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, 20u);
}

INSTANTIATE_TEST_SUITE_P(Model, CoreUISettings, testing::ValuesIn(kDescriptions), descriptionName);

}  // namespace
}  // namespace coreui_test
