// Every constraint rule as a row: the option it concerns, the settings that
// put it in conflict (or not), and the reason kind with its deciding pair.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/constraintrules.h"

namespace {

using rulestest::FakeCore;
using rulestest::FakeFeatures;

using Setup = std::vector<std::pair<const char*, const char*>>;
using Pairs = std::vector<std::string>;

// Proves each of the 51 constraint rules with at least one setting that triggers it, and some with
// a setting that does not. A row names a rule by its index in the table, the option under test and
// the settings applied to a fresh standard printer. The test evaluates that rule on its own, then
// asks the whole plug-in for marked options and reasons, so that the table and the code reading it
// have to agree. The rows are tied to the order of the rule table: inserting or moving a rule
// shifts the numbers here.
struct Row {
  int rule;
  const char* keyword;
  const char* option;
  Setup setup;
  bool constrained;
  Pairs reason;  // checked when given
};

constexpr const char kMSS[] = "MixStapleSingle";
constexpr const char kMSD[] = "MixStapleDouble";
constexpr const char kMP[] = "MixPunch";
constexpr const char kBML[] = "$BindMarginLocation";

// A row with false needs settings under which no other rule marks the same option, since the
// plug-in's full list is checked as well. An empty setup relies on the standard printer's
// defaults: rule 32 blocks LeftSef there because the orientation is Portrait. For rule 31, two
// pages per sheet bring about the conflict, yet the pair reported first is the orientation. An
// empty reason list leaves the deciding pair unchecked.
const Row kRows[] = {
    {0, "PageSize", "Legal", {{"$UIStaple", kMSS}}, true, {"$UIStaple", kMSS}},
    {0, "PageSize", "Legal", {}, false, {}},
    {1, "$UIStaple", kMSS, {{"PageSize", "Legal"}}, true, {"PageSize", "Legal"}},
    {1, "$UIStaple", kMSD, {{"PageSize", "A3"}}, false, {}},
    {2, "$UIPunch", kMP, {{"PageSize", "CustomPageSize"}}, true, {"PageSize", "CustomPageSize"}},
    {3, "Duplex", "DuplexNoTumble", {{kBML, "TopSef"}}, true, {kBML, "TopSef"}},
    {4, "Duplex", "DuplexTumble", {{kBML, "LeftLef"}}, true, {kBML, "LeftLef"}},
    {4, "Duplex", "DuplexTumble", {{kBML, "LeftSef"}}, false, {}},
    {5, "$UIStaple", "LeftDoublePort", {{kBML, "TopSef"}}, true, {kBML, "TopSef"}},
    {5, "$UIStaple", "TopDoublePort", {{kBML, "TopSef"}}, false, {}},
    {6, "$UIStaple", "TopDoublePort", {{kBML, "LeftSef"}}, true, {}},
    {7, "$UIStaple", kMSS, {{kBML, "RightSef"}}, true, {}},
    {8, "$UIStaple", "UpperLeftSinglePort", {{kBML, "BottomSef"}}, true, {}},
    {9, "$UIStaple", "TopDoublePort", {{kBML, "TopLef"}}, true, {}},
    {10, "$UIStaple", "RightDoubleLand", {{kBML, "LeftLef"}}, true, {}},
    {11, "$UIStaple", "TopDoublePort", {{kBML, "RightLef"}}, true, {}},
    {12, "$UIStaple", kMSD, {{kBML, "BottomLef"}}, true, {}},
    {13, "$UIPunch", "LeftPort", {{kBML, "TopSef"}}, true, {kBML, "TopSef"}},
    {13, "$UIPunch", "TopPort", {{kBML, "TopSef"}}, false, {}},
    {14, "$UIPunch", "TopPort", {{kBML, "LeftSef"}}, true, {}},
    {15, "$UIPunch", kMP, {{kBML, "RightSef"}}, true, {}},
    {16, "$UIPunch", "TopLand", {{kBML, "BottomSef"}}, true, {}},
    {17, "$UIPunch", "TopPort", {{kBML, "TopLef"}}, true, {}},
    {18, "$UIPunch", "LeftLand", {{kBML, "LeftLef"}}, true, {}},
    {19, "$UIPunch", "TopPort", {{kBML, "RightLef"}}, true, {}},
    {20, "$UIPunch", "LeftPort", {{kBML, "BottomLef"}}, true, {}},
    {21, "QVMixSizePrint", "True", {{kBML, "TopSef"}}, true, {kBML, "TopSef"}},
    {22, kBML, "TopSef", {{"QVMixSizePrint", "True"}}, true, {"QVMixSizePrint", "True"}},
    {23, kBML, "TopSef", {{"$UIStaple", "LeftDoublePort"}}, true, {"$UIStaple", "LeftDoublePort"}},
    {23, kBML, "TopSef", {}, false, {}},
    {24, kBML, "LeftSef", {{"Duplex", "DuplexNoTumble"}}, true, {"Duplex", "DuplexNoTumble"}},
    {25, kBML, "RightSef", {{"$UIPunch", "LeftPort"}}, true, {"$UIPunch", "LeftPort"}},
    {26, kBML, "BottomSef", {{"$UIStaple", "TopDoublePort"}}, true, {}},
    {27, kBML, "TopLef", {{"Duplex", "DuplexTumble"}}, true, {}},
    {28, kBML, "LeftLef", {{"$UIPunch", "TopPort"}}, true, {}},
    {29, kBML, "RightLef", {{"$UIStaple", "LeftDoublePort"}}, true, {}},
    {30, kBML, "BottomLef", {{"Duplex", "DuplexTumble"}}, true, {}},
    {31, kBML, "TopSef", {{"%PagePerSheet", "2"}}, true, {"%Orientation", "Portrait"}},
    {31, kBML, "LeftLef", {{"%Orientation", "Landscape"}}, true, {"%Orientation", "Landscape"}},
    {31, kBML, "TopSef", {}, false, {}},
    {32, kBML, "LeftSef", {}, true, {"%Orientation", "Portrait"}},
    {32, kBML, "TopLef", {{"%PagePerSheet", "6"}}, false, {}},
    {33, "QVSignature", "Saddle", {{kBML, "TopSef"}}, true, {kBML, "TopSef"}},
    {34, kBML, "LeftLef", {{"QVSignature", "Saddle"}}, true, {"QVSignature", "Saddle"}},
    {35, "QVSignature", "Saddle", {{"%PagePerSheet", "4"}}, true, {"%PagePerSheet", "4"}},
    {35, "QVSignature", "Saddle", {}, false, {}},
    {36, "%PagePerSheet", "9", {{"QVSignature", "Saddle"}}, true, {"QVSignature", "Saddle"}},
    {37, "$JobType", "Secure", {{"$BannerSheet", "PrintStartPage"}}, true, {"$BannerSheet", "PrintStartPage"}},
    {37, "$JobType", "Delay", {}, false, {}},
    {38, "$UIStaple", kMSS, {{"$UIPunch", "TopPort"}}, true, {"$UIPunch", "TopPort"}},
    {39, "$UIStaple", "TopDoublePort", {{"$UIPunch", kMP}}, true, {"$UIPunch", kMP}},
    {40, "$UIPunch", kMP, {{"$UIStaple", "LeftDoublePort"}}, true, {"$UIStaple", "LeftDoublePort"}},
    {41, "$UIPunch", "TopLand", {{"$UIStaple", kMSD}}, true, {"$UIStaple", kMSD}},
    {42, kBML, "LeftSef", {{"%PagePerSheet", "Booklet"}}, true, {}},
    {43, "%PagePerSheet", "Booklet", {{kBML, "TopLef"}}, true, {kBML, "TopLef"}},
    {44, "%PagePerSheet", "Booklet", {{"$UIStaple", kMSS}}, true, {"$UIStaple", kMSS}},
    {45, "%PagePerSheet", "Booklet", {{"$UIPunch", kMP}}, true, {"$UIPunch", kMP}},
    {46, "$UIStaple", kMSD, {{"%PagePerSheet", "Booklet"}}, true, {"%PagePerSheet", "Booklet"}},
    {47, "$UIPunch", kMP, {{"%PagePerSheet", "Booklet"}}, true, {"%PagePerSheet", "Booklet"}},
    {48, "$UIStaple", kMSS, {{"%PagePerSheet", "2"}}, true, {"%PagePerSheet", "2"}},
    {49, "$UIPunch", kMP, {{"%PagePerSheet", "16"}}, true, {"%PagePerSheet", "16"}},
    {50, "%PagePerSheet", "4", {{"$UIPunch", kMP}}, true, {"$UIPunch", kMP}},
    {50, "%PagePerSheet", "1", {{"$UIPunch", kMP}}, false, {}},
};

// Copies the entries in order, because the test below compares the leading pair by position.
Pairs listOf(const StringList& list) {
  Pairs out;
  for (LONG l = 0; l < list.count(); ++l) out.emplace_back(list.at(l));
  return out;
}

TEST(ConstraintRuleTable, EveryRuleMarksItsOptionsWhileItsConditionsHold) {
  DWORD count = 0;
  const ConstraintRule* table = constraintRuleTable(&count);
  // Has to stop the test on a mismatch, because the rows index the table with numbers up to 50.
  ASSERT_EQ(count, 51u);
  std::set<int> covered;
  for (const Row& row : kRows) {
    // Each row gets its own fakes, so settings made for one rule cannot trigger another in a later
    // row.
    FakeFeatures features;
    FakeCore core;
    rulestest::buildStandardPrinter(features, core);
    // Rules 33 to 36 depend on this feature, so it is added before the row's settings select
    // Saddle.
    features.addList("QVSignature", {"None", "Saddle"}, "None", "None", 0x2);
    for (const auto& [kw, option] : row.setup) features.set(kw, option);
    FeatureRules rules(&features, &core);
    std::string name = "C" + std::to_string(row.rule) + " " + row.keyword + "=" + row.option;
    const ConstraintRule& rule = table[row.rule];
    EXPECT_STREQ(rule.pszKeyword, row.keyword) << name;
    // The comparison works as an exclusive or: a normal rule concerns the options in its list, an
    // inverted one those outside it. With wInvert at 1 and an option that is not listed, false !=
    // true gives true.
    bool concerned = (findInMultiSz(rule.pmszOptions, row.option, nullptr) != nullptr) != (rule.wInvert == 1);
    // Evaluates the conditions for their result alone; the null and zero arguments ask for no
    // reason list.
    bool holds = evaluateConditions(&features, rule.pConditions, rule.dwConditionCount, nullptr, 0, nullptr) != 0;
    EXPECT_EQ(concerned && holds, row.constrained) << name;
    StringList marked;
    ASSERT_EQ(rules.constraints()->pluginEnumConstrainedOptions(row.keyword, &marked), S_OK);
    // The check above covers this one rule, while this one goes through the complete plug-in
    // query. A row can fail here alone if a different rule also marks the option.
    EXPECT_EQ(marked.contains(row.option) != 0, row.constrained) << name;
    // Rows without a conflict stop here: they have no reason to compare and do not count towards
    // the coverage below.
    if (!row.constrained) continue;
    covered.insert(row.rule);
    StringList reasons;
    DWORD kind = 0;
    ASSERT_EQ(rules.constraints()->pluginWhyConstrained(row.keyword, row.option, &kind, &reasons), S_OK) << name;
    EXPECT_EQ(kind, rule.wReason) << name;
    // Pins the kind to a literal number as well, since the comparison above would follow any
    // change made in the table.
    EXPECT_EQ(kind, row.rule == 37 ? 23144u : 1u) << name;
    Pairs got = listOf(reasons);
    ASSERT_GE(got.size(), 2u) << name;
    if (!row.reason.empty()) {
      // More pairs may follow when a rule has several conditions, so just the first keyword and
      // option are compared.
      EXPECT_EQ(Pairs(got.begin(), got.begin() + 2), row.reason) << name;
    }
  }
  // The set counts a rule once however many rows it has, so 51 means that each index from 0 to 50
  // had a conflicting row. A new rule needs a new row here.
  EXPECT_EQ(covered.size(), 51u) << "a rule without a conflicting row";
}

}  // namespace
