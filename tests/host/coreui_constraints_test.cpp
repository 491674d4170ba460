// The PPDs' constraints under the session's working options: the options
// EnumConstrainedOptions excludes and the pairs WhyConstrained gives for them,
// including the short-form constraints that name no option.
#include "coreui_fixture.h"

namespace coreui_test {
namespace {

using CoreUIConstraints = CoreUITest;

// Every installable option present, so that only the pair under test constrains.
const Strings kFullyEquipped = {
    "QVOutputOptions", "Finisher2and4Holes", "QVDuplexOption", "True", "QVHardDisk", "True"};
const Strings kModelTrays = {"QVPaperTrayConfiguration", "4Tray"};

const Strings kStaplesButNone = {
    "UpperLeftSinglePort", "UpperLeftSingleLand", "UpperRightSinglePort", "UpperRightSingleLand",
    "LowerLeftSinglePort", "LowerLeftSingleLand", "LowerRightSinglePort", "LowerRightSingleLand",
    "TopDoublePort",       "TopDoubleLand",       "LeftDoublePort",       "LeftDoubleLand",
    "RightDoublePort",     "RightDoubleLand",     "BottomDoublePort",     "BottomDoubleLand"};

struct ConstraintCase {
  unsigned where;
  bool equipped;  // start from the fully equipped printer
  Strings pairs;  // then set these
  const char* feature;
  Strings excluded;    // EnumConstrainedOptions of the feature
  const char* option;  // WhyConstrained of this option ...
  Strings reasons;     // ... answers these pairs
};

const std::vector<ConstraintCase> kCases = {
    {kBoth,
     true,
     {"PageSize", "Legal"},
     "QVStaple",
     {"UpperLeftSinglePort"},
     "UpperLeftSinglePort",
     {"PageSize", "Legal"}},
    {kBoth,
     true,
     {"QVStaple", "UpperLeftSinglePort"},
     "PageSize",
     {"Legal"},
     "Legal",
     {"QVStaple", "UpperLeftSinglePort"}},
    {kFixture,
     true,
     {"MediaType", "Transparency"},
     "Duplex",
     {"DuplexTumble"},
     "DuplexTumble",
     {"MediaType", "Transparency"}},
    // "*Duplex" without an option stands for every option but None.
    {kModel,
     true,
     {"MediaType", "Transparency"},
     "Duplex",
     {"DuplexNoTumble", "DuplexTumble"},
     "DuplexNoTumble",
     {"MediaType", "Transparency"}},
    {kModel,
     true,
     {"Duplex", "DuplexTumble"},
     "MediaType",
     {"Transparency", "Labels", "Envelope"},
     "Labels",
     {"Duplex", "DuplexTumble"}},
    {kModel,
     true,
     {"QVDuplexOption", "False"},
     "Duplex",
     {"DuplexNoTumble", "DuplexTumble"},
     "DuplexTumble",
     {"QVDuplexOption", "False"}},
    {kModel, true, {"Duplex", "DuplexNoTumble"}, "QVDuplexOption", {"False"}, "False", {"Duplex", "DuplexNoTumble"}},
    // The printer as delivered: no finisher, one tray.
    {kModel, false, {}, "QVStaple", kStaplesButNone, "TopDoublePort", {"QVOutputOptions", "None"}},
    {kModel, false, {}, "InputSlot", {"Tray2", "Tray3", "Tray4"}, "Tray3", {"QVPaperTrayConfiguration", "None"}},
    {kModel, false, {}, "OutputBin", {"FinisherUpper", "FinisherLower"}, "FinisherLower", {"QVOutputOptions", "None"}},
    {kModel,
     true,
     {"QVPaperTrayConfiguration", "2Tray"},
     "InputSlot",
     {"Tray3", "Tray4"},
     "Tray4",
     {"QVPaperTrayConfiguration", "2Tray"}},
    {kModel,
     true,
     {"QVOutputOptions", "Finisher3Holes"},
     "QVNumPunchHoles",
     {"2Holes", "4Holes"},
     "2Holes",
     {"QVOutputOptions", "Finisher3Holes"}},
    {kModel,
     true,
     {"QVOutputOptions", "Finisher"},
     "QVPunch",
     {"TopPort", "TopLand", "LeftPort", "LeftLand", "RightPort", "RightLand", "BottomPort", "BottomLand"},
     "TopPort",
     {"QVOutputOptions", "Finisher"}},
    // Two features exclude the option: each is named once, in the PPD's order.
    {kModel,
     true,
     {"QVDuplexOption", "False", "MediaType", "Transparency"},
     "Duplex",
     {"DuplexNoTumble", "DuplexTumble"},
     "DuplexTumble",
     {"QVDuplexOption", "False", "MediaType", "Transparency"}},
    // Nothing constrains the defaults of the equipped printer, nor the driver's features.
    {kBoth, true, {}, "PageSize", {}, "Legal", {}},
    {kBoth, true, {}, "QVStaple", {}, "TopDoublePort", {}},
    {kBoth, true, {}, "%Orientation", {}, "Landscape", {}},
};

TEST_P(CoreUIConstraints, TheWorkingOptionsExcludeOptionsAndSayWhy) {
  for (const ConstraintCase& c : kCases) {
    if (!has(c.where)) continue;
    core_->settings().reset();
    if (c.equipped) {
      ASSERT_EQ(set(kFullyEquipped), S_OK);
      if (has(kModel)) {
        ASSERT_EQ(set(kModelTrays), S_OK);
      }
    }
    ASSERT_EQ(set(c.pairs), S_OK);
    SCOPED_TRACE((c.pairs.empty() ? std::string("defaults") : c.pairs[0] + " " + c.pairs[1]) + " -> " + c.feature);
    const std::string feature = word(c.feature);
    Answer excluded = twoCalls(
        [&](char* b, DWORD cb, DWORD* n) { return ui()->EnumConstrainedOptions(obj(), 0, feature.c_str(), b, cb, n); });
    ASSERT_EQ(excluded.hr, S_OK);
    Strings expected;
    for (const auto& o : c.excluded) expected.push_back(word(o));
    EXPECT_EQ(excluded.bytes, multiSz(expected));
    const std::string opt = word(c.option);
    Answer why = twoCalls([&](char* b, DWORD cb, DWORD* n) {
      return ui()->WhyConstrained(obj(), 0, feature.c_str(), opt.c_str(), b, cb, n);
    });
    ASSERT_EQ(why.hr, S_OK);
    Strings reasons;
    for (const auto& r : c.reasons) reasons.push_back(word(r));
    EXPECT_EQ(why.bytes, multiSz(reasons));
  }
}

TEST_P(CoreUIConstraints, AnUnconstrainedAnswerIsOneNul) {
  DWORD needed = 0;
  char buf[4] = {'x', 'x', 'x', 'x'};
  ASSERT_EQ(ui()->WhyConstrained(obj(), 0, "PageSize", "A4", buf, sizeof buf, &needed), S_OK);
  EXPECT_EQ(needed, 1u);
  EXPECT_EQ(std::string(buf, 2), std::string("\0x", 2));
  ASSERT_EQ(ui()->EnumConstrainedOptions(obj(), 0, "%PagePerSheet", buf, sizeof buf, &needed), S_OK);
  EXPECT_EQ(needed, 1u);
}

INSTANTIATE_TEST_SUITE_P(Model, CoreUIConstraints, testing::ValuesIn(kDescriptions), descriptionName);

}  // namespace
}  // namespace coreui_test
