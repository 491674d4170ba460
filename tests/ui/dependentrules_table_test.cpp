// Every dependent-setting rule as a row: trigger, starting settings, whether
// the row fires and the actions it holds; collection keeps table order.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/dependentrules.h"

namespace {

using rulestest::FakeCore;
using rulestest::FakeFeatures;

using Setup = std::vector<std::pair<const char*, const char*>>;

// Checks the table of dependent-setting rules row by row against a fake printer. A Row names a
// rule by its position in the table, the setting change that triggers it, the settings in force
// beforehand, and the expected verdict and actions. The main test builds a new printer for each
// row, applies the setup and then looks at the rule from three sides: its actions through
// actionsOf, its verdict through rowFires, and its place in the output of collect. Two smaller
// tests cover a change given as a number and printers that lack one of the finishers.
struct Row {
  // Used directly as the index into the table, so it has to stay within 0 to 80, and inserting a
  // rule in the middle of the table shifts the number of each rule after it.
  int rule;
  const char* keyword;
  // The value the keyword is changing to. It is passed to the rule and not stored, so when setup
  // names the same keyword, that is the old value: rule 1 sees $UIStaple go from MixStapleSingle
  // to None.
  const char* option;
  // Applied in order on top of the standard printer, so a row lists just what differs from it or
  // what it wants to spell out. An empty list tests the rule against the standard settings.
  Setup setup;
  bool fires;
  const char* actions;  // the row's actions, "target=option;" each ("!" marks a summary line)
};

constexpr const char kMSS[] = "MixStapleSingle";
constexpr const char kMSD[] = "MixStapleDouble";
constexpr const char kMP[] = "MixPunch";
// Shared by rules 1 and 3, which undo mixed-size printing from the staple side and the punch side.
// Both actions carry the mark, so each can add a line to the change summary.
constexpr const char kRotOff[] = "QVMixSizePrint=False!;$ImageRotation=None!;";
// Adjacent literals join into one string of eleven actions. Ten ask for DEFAULT, which is kept as
// that word in the table and resolved only when the actions are applied; QVCMYKCorrectionSTD names
// None outright.
constexpr const char kColourDefaults[] =
    "QVOutputMode=DEFAULT;QVBrightness=DEFAULT;$GraphicsMode=DEFAULT;QVRGBImageType=DEFAULT;"
    "QVRGBCorrection=DEFAULT;QVCMYKCorrectionSTD=None;QVEngineScreen=DEFAULT;QVRGBInputProfile=DEFAULT;"
    "QVRGBGammaCorrection=DEFAULT;QVColorTemperature=DEFAULT;QVCMYKCorrectionTarget=DEFAULT;";

// Each rule from 0 to 80 has at least one row that fires, and some have further rows that pin a
// condition by not firing. Rule 1 shows the pattern: it fires when $UIStaple goes from
// MixStapleSingle to None with QVMixSizePrint on, but not when that setting is left out, when
// $UIPunch is still MixPunch, or when the new staple value is MixStapleDouble. Rows that leave out
// %Orientation or PageSize depend on what buildStandardPrinter sets, so a change there can flip
// their verdict.
const Row kRows[] = {
    {0, "$UIStaple", kMSS, {}, true, "QVMixSizePrint=True;"},
    {1, "$UIStaple", "None", {{"$UIStaple", kMSS}, {"QVMixSizePrint", "True"}}, true, kRotOff},
    {1, "$UIStaple", "None", {{"$UIStaple", kMSS}}, false, kRotOff},
    {1, "$UIStaple", "None", {{"$UIStaple", kMSS}, {"$UIPunch", kMP}, {"QVMixSizePrint", "True"}}, false, kRotOff},
    {1, "$UIStaple", kMSD, {{"$UIStaple", kMSS}, {"QVMixSizePrint", "True"}}, false, kRotOff},
    {2, "$UIPunch", kMP, {}, true, "QVMixSizePrint=True;"},
    {3, "$UIPunch", "None", {{"$UIPunch", kMP}, {"$ImageRotation", "PortOnly"}}, true, kRotOff},
    {3, "$UIPunch", "None", {{"$UIPunch", kMP}, {"$UIStaple", kMSD}, {"QVMixSizePrint", "True"}}, false, kRotOff},
    {4, "$UIStaple", kMSD, {{"$ImageRotation", "All"}, {"PageSize", "A3"}}, true, "$ImageRotation=None;"},
    {4, "$UIStaple", kMSD, {{"PageSize", "A3"}}, false, "$ImageRotation=None;"},
    {5, "$UIPunch", kMP, {{"$ImageRotation", "All"}, {"%Orientation", "Landscape"}}, true, "$ImageRotation=None;"},
    {6, "$UIStaple", kMSS, {{"PageSize", "A3"}, {"%Orientation", "Landscape"}}, true, "$ImageRotation=PortOnly;"},
    {7, "$UIPunch", kMP, {{"PageSize", "B4"}, {"%Orientation", "Landscape"}}, true, "$ImageRotation=PortOnly;"},
    {8, "$UIStaple", kMSS, {{"$MixSizedOrientation", "Landscape"}}, true, "$ImageRotation=LandOnly;"},
    {9, "$UIPunch", kMP, {{"$MixSizedOrientation", "Landscape"}}, true, "$ImageRotation=LandOnly;"},
    {10, "PageSize", "A3", {{"$UIStaple", kMSS}}, true, "$ImageRotation=None;"},
    {10, "PageSize", "A3", {}, false, "$ImageRotation=None;"},
    {11, "PageSize", "A4", {{"$UIPunch", kMP}, {"%Orientation", "Landscape"}}, true, "$ImageRotation=None;"},
    {12, "PageSize", "A3", {{"$UIStaple", kMSS}, {"%Orientation", "Landscape"}}, true, "$ImageRotation=PortOnly;"},
    {13, "PageSize", "B5", {{"$UIPunch", kMP}, {"$MixSizedOrientation", "Landscape"}}, true,
     "$ImageRotation=LandOnly;"},
    {14, "%Orientation", "Portrait", {{"$UIStaple", kMSS}, {"PageSize", "A3"}}, true, "$ImageRotation=None;"},
    {15, "%Orientation", "Landscape", {{"$UIStaple", kMSS}}, true, "$ImageRotation=None;"},
    {16, "%Orientation", "Landscape", {{"$UIStaple", kMSS}, {"PageSize", "A3"}}, true, "$ImageRotation=PortOnly;"},
    {17, "%Orientation", "Portrait", {{"$UIStaple", kMSS}, {"$MixSizedOrientation", "Landscape"}}, true,
     "$ImageRotation=LandOnly;"},
    {18, "$MixSizedOrientation", "Landscape", {{"$UIStaple", kMSS}, {"PageSize", "A3"}}, true,
     "$ImageRotation=None;"},
    {19, "$MixSizedOrientation", "Portrait", {{"$UIStaple", kMSS}}, true, "$ImageRotation=None;"},
    {20, "$MixSizedOrientation", "Portrait", {{"$UIStaple", kMSS}, {"%Orientation", "Landscape"}, {"PageSize", "A3"}},
     true, "$ImageRotation=PortOnly;"},
    {21, "$MixSizedOrientation", "Landscape", {{"$UIStaple", kMSS}}, true, "$ImageRotation=LandOnly;"},
    {22, "PageSize", "A3", {{"$UIStaple", kMSS}, {"QVFold", "ZFoldLeft"}}, true, "QVFold=ZFoldRight;"},
    {23, "PageSize", "A4", {{"$UIPunch", kMP}, {"QVFold", "ZFoldLeft"}}, true, "QVFold=ZFoldRight;"},
    {24, "PageSize", "A3", {{"$UIStaple", kMSS}, {"%Orientation", "Landscape"}, {"QVFold", "ZFoldRight"}}, true,
     "QVFold=ZFoldLeft;"},
    {25, "%Orientation", "Portrait", {{"$UIStaple", kMSS}, {"QVFold", "ZFoldLeft"}}, true, "QVFold=ZFoldRight;"},
    {26, "%Orientation", "Landscape", {{"$UIStaple", kMSS}, {"QVFold", "ZFoldLeft"}}, true, "QVFold=ZFoldRight;"},
    {27, "%Orientation", "Landscape", {{"$UIStaple", kMSS}, {"PageSize", "A3"}, {"QVFold", "ZFoldRight"}}, true,
     "QVFold=ZFoldLeft;"},
    {28, "$MixSizedOrientation", "Landscape", {{"$UIStaple", kMSS}, {"QVFold", "ZFoldLeft"}}, true,
     "QVFold=ZFoldRight;"},
    {29, "$MixSizedOrientation", "Portrait", {{"$UIStaple", kMSS}, {"PageSize", "A3"}, {"QVFold", "ZFoldLeft"}},
     true, "QVFold=ZFoldRight;"},
    {30, "$MixSizedOrientation", "Portrait",
     {{"$UIStaple", kMSS}, {"PageSize", "A3"}, {"%Orientation", "Landscape"}, {"QVFold", "ZFoldRight"}}, true,
     "QVFold=ZFoldLeft;"},
    {31, "$MixSizedOrientation", "Landscape",
     {{"$UIPunch", kMP}, {"PageSize", "A3"}, {"%Orientation", "Landscape"}, {"QVFold", "ZFoldRight"}}, true,
     "QVFold=ZFoldLeft;"},
    {32, "$UIPunch", "None", {}, true, "QVNumPunchHoles=DEFAULT;"},
    {33, "PageSize", "A3", {{"$UIStaple", kMSD}}, true, "QVStaple=TopDoublePort;"},
    {33, "PageSize", "A3", {{"$UIStaple", kMSS}}, false, "QVStaple=TopDoublePort;"},
    {34, "PageSize", "A4", {{"$UIStaple", kMSD}, {"%Orientation", "Landscape"}}, true, "QVStaple=TopDoubleLand;"},
    {35, "PageSize", "A3", {{"$UIStaple", kMSD}, {"%Orientation", "Landscape"}}, true, "QVStaple=LeftDoubleLand;"},
    {36, "PageSize", "A4", {{"$UIStaple", kMSD}}, true, "QVStaple=LeftDoublePort;"},
    {37, "PageSize", "A3", {{"$UIPunch", kMP}}, true, "QVPunch=TopPort;"},
    {38, "PageSize", "A4", {{"$UIPunch", kMP}, {"%Orientation", "Landscape"}}, true, "QVPunch=TopLand;"},
    {39, "PageSize", "A3", {{"$UIPunch", kMP}, {"%Orientation", "Landscape"}}, true, "QVPunch=LeftLand;"},
    {40, "PageSize", "A4", {{"$UIPunch", kMP}}, true, "QVPunch=LeftPort;"},
    {41, "%Orientation", "Portrait", {{"$UIStaple", kMSS}}, true, "QVStaple=UpperLeftSinglePort;"},
    {42, "%Orientation", "Landscape", {{"$UIStaple", kMSS}}, true, "QVStaple=UpperLeftSingleLand;"},
    {43, "%Orientation", "Portrait", {{"$UIStaple", kMSD}, {"PageSize", "A3"}}, true, "QVStaple=TopDoublePort;"},
    {44, "%Orientation", "Landscape", {{"$UIStaple", kMSD}}, true, "QVStaple=TopDoubleLand;"},
    {45, "%Orientation", "Landscape", {{"$UIStaple", kMSD}, {"PageSize", "A3"}}, true, "QVStaple=LeftDoubleLand;"},
    {46, "%Orientation", "Portrait", {{"$UIStaple", kMSD}}, true, "QVStaple=LeftDoublePort;"},
    {47, "%Orientation", "Portrait", {{"$UIPunch", kMP}, {"PageSize", "A3"}}, true, "QVPunch=TopPort;"},
    {48, "%Orientation", "Landscape", {{"$UIPunch", kMP}}, true, "QVPunch=TopLand;"},
    {49, "%Orientation", "Landscape", {{"$UIPunch", kMP}, {"PageSize", "A3"}}, true, "QVPunch=LeftLand;"},
    {50, "%Orientation", "Portrait", {{"$UIPunch", kMP}}, true, "QVPunch=LeftPort;"},
    {51, "%PagePerSheet", "2", {{"$BindMarginLocation", "LeftLef"}}, true, "$BindMarginLocation=None;"},
    {51, "%PagePerSheet", "6", {{"$BindMarginLocation", "LeftSef"}}, false, "$BindMarginLocation=None;"},
    {52, "%PagePerSheet", "4", {{"$BindMarginLocation", "LeftSef"}}, true, "$BindMarginLocation=None;"},
    {53, "%Orientation", "Portrait", {{"%PagePerSheet", "2"}, {"$BindMarginLocation", "BottomSef"}}, true,
     "$BindMarginLocation=LeftSef;"},
    {54, "%Orientation", "Landscape", {{"$BindMarginLocation", "BottomSef"}}, true, "$BindMarginLocation=LeftSef;"},
    {55, "%Orientation", "Portrait", {{"%PagePerSheet", "6"}, {"$BindMarginLocation", "TopSef"}}, true,
     "$BindMarginLocation=RightSef;"},
    {56, "%Orientation", "Landscape", {{"$BindMarginLocation", "TopSef"}}, true, "$BindMarginLocation=RightSef;"},
    {57, "%Orientation", "Portrait", {{"%PagePerSheet", "2"}, {"$BindMarginLocation", "LeftLef"}}, true,
     "$BindMarginLocation=TopLef;"},
    {58, "%Orientation", "Landscape", {{"$BindMarginLocation", "LeftLef"}}, true, "$BindMarginLocation=TopLef;"},
    {59, "%Orientation", "Portrait", {{"%PagePerSheet", "2"}, {"$BindMarginLocation", "RightLef"}}, true,
     "$BindMarginLocation=BottomLef;"},
    {60, "%Orientation", "Landscape", {{"$BindMarginLocation", "RightLef"}}, true, "$BindMarginLocation=BottomLef;"},
    {61, "%Orientation", "Portrait", {{"$BindMarginLocation", "LeftSef"}}, true, "$BindMarginLocation=BottomSef;"},
    {62, "%Orientation", "Landscape", {{"%PagePerSheet", "2"}, {"$BindMarginLocation", "LeftSef"}}, true,
     "$BindMarginLocation=BottomSef;"},
    {63, "%Orientation", "Portrait", {{"$BindMarginLocation", "RightSef"}}, true, "$BindMarginLocation=TopSef;"},
    {64, "%Orientation", "Landscape", {{"%PagePerSheet", "2"}, {"$BindMarginLocation", "RightSef"}}, true,
     "$BindMarginLocation=TopSef;"},
    {65, "%Orientation", "Portrait", {{"$BindMarginLocation", "TopLef"}}, true, "$BindMarginLocation=LeftLef;"},
    {66, "%Orientation", "Landscape", {{"%PagePerSheet", "6"}, {"$BindMarginLocation", "TopLef"}}, true,
     "$BindMarginLocation=LeftLef;"},
    {67, "%Orientation", "Portrait", {{"$BindMarginLocation", "BottomLef"}}, true, "$BindMarginLocation=RightLef;"},
    {68, "%Orientation", "Landscape", {{"%PagePerSheet", "2"}, {"$BindMarginLocation", "BottomLef"}}, true,
     "$BindMarginLocation=RightLef;"},
    {69, "%PagePerSheet", "Booklet", {{"%MetafileSpooling", "False"}}, true, "%MetafileSpooling=True;"},
    {69, "%PagePerSheet", "Booklet", {}, false, "%MetafileSpooling=True;"},
    {70, "%MetafileSpooling", "False", {{"%PagePerSheet", "Booklet"}}, true, "%PagePerSheet=1;"},
    {71, "%PagePerSheet", "Booklet", {}, true, "Duplex=DuplexNoTumble;"},
    {71, "%PagePerSheet", "Booklet", {{"Duplex", "DuplexTumble"}}, false, "Duplex=DuplexNoTumble;"},
    {72, "Duplex", "None", {{"%PagePerSheet", "Booklet"}}, true, "%PagePerSheet=1;"},
    {73, "#ICMMethod", "System", {{"$ColorBalanceAdjustment", "True"}}, true, "$ColorBalanceAdjustment=False;"},
    {73, "#ICMMethod", "System", {}, false, "$ColorBalanceAdjustment=False;"},
    {74, "QVColorMode", "Black", {{"$ColorBalanceTarget", "Cyan"}}, true, "$ColorBalanceTarget=Black;"},
    {74, "QVColorMode", "Black", {}, false, "$ColorBalanceTarget=Black;"},
    {75, "#ICMMethod", "Driver", {}, true, kColourDefaults},
    {75, "#ICMMethod", "None", {}, false, kColourDefaults},
    {76, "QVColorMode", "Auto", {}, true, "QVEngineScreen=Auto;"},
    {77, "QVOutputMode", "Fine", {}, true, "QVEngineScreen=Auto;"},
    {78, "QVRGBCorrection", "Perceptual", {}, true, "QVEngineScreen=Auto;"},
    {79, "QVRGBImageType", "Graphics", {}, true, "QVEngineScreen=Auto;"},
    {80, "$GraphicsMode", "Expert", {}, true, "QVRGBCorrection=Perceptual;"},
    {80, "$GraphicsMode", "Expert", {{"QVRGBCorrection", "Saturation"}}, false, "QVRGBCorrection=Perceptual;"},
};

// Writes a rule's actions in the notation of Row::actions so that the two compare as plain
// strings. An action that sets QVFold to ZFoldRight becomes "QVFold=ZFoldRight;", and a rule with
// no actions gives an empty string.
std::string actionsOf(const DependentRule& rule) {
  std::string out;
  for (DWORD a = 0; a < rule.dwActionCount; ++a) {
    out += std::string(rule.pActions[a].pszTarget) + "=" + rule.pActions[a].pszOption;
    // Compares just the part of the flags that RULE_KIND selects, so other flag bits do not affect
    // the mark.
    if (RULE_KIND(rule.pActions[a].dwFlags) == RULE_KIND_SUMMARY) out += "!";
    out += ";";
  }
  return out;
}

TEST(DependentRuleTable, EveryRuleFiresOnItsTriggerAndConditions) {
  DWORD count = 0;
  const DependentRule* table = dependentRuleTable(&count);
  // A fatal check, because the loop below indexes the table by row.rule and would read past its
  // end if the table were shorter than the rows assume.
  ASSERT_EQ(count, 81u);
  std::set<int> covered;
  for (const Row& row : kRows) {
    // New objects for each row keep one row's setup from reaching the next, where a leftover
    // staple or punch setting could make another rule fire.
    FakeFeatures features;
    FakeCore core;
    rulestest::buildStandardPrinter(features, core);
    for (const auto& [kw, option] : row.setup) features.set(kw, option);
    std::string name = "D" + std::to_string(row.rule) + " " + row.keyword + "=" + row.option;
    const DependentRule& rule = table[row.rule];
    // Compared for rows that do not fire as well, since the actions belong to the rule and not to
    // the verdict.
    EXPECT_EQ(actionsOf(rule), row.actions) << name;
    // Asks the one rule alone, while collect below runs the same change through the whole table.
    // Testing both shows that the verdict also holds when other rules answer the same trigger.
    EXPECT_EQ(DependentRules::rowFires(&features, rule, row.keyword, row.option, nullptr), row.fires) << name;
    DependentActions actions;
    ASSERT_TRUE(DependentRules::collect(&features, row.keyword, row.option, nullptr, &actions)) << name;
    bool collected = false;
    int last = -1;
    for (DWORD a = 0; a < actions.dwCount; ++a) {
      int from = (int)actions.adwRules[a];
      // Equal numbers are allowed because a rule adds one entry per action: rule 1 gives 1, 1 and
      // rule 75 gives its number eleven times. Starting last at -1 lets rule 0 come first.
      EXPECT_GE(from, last) << name << ": actions out of table order";
      last = from;
      collected = collected || from == row.rule;
    }
    // Works in both directions: a firing rule has to contribute an action, and one that does not
    // fire must contribute none. Other rules may be in the list too; a change to A3 with
    // MixStapleSingle and ZFoldLeft set brings in rule 10 as well as rule 22.
    EXPECT_EQ(collected, row.fires) << name;
    if (row.fires) covered.insert(row.rule);
  }
  // The set counts a rule once however many rows it has, and only firing rows enter it. A rule
  // added to the table therefore needs a firing row here and both counts of 81 raised.
  EXPECT_EQ(covered.size(), 81u) << "a rule without a firing row";
}

TEST(DependentRuleTable, NumbersMatchNoOptionRow) {
  FakeFeatures features;
  FakeCore core;
  rulestest::buildStandardPrinter(features, core);
  // Passed by pointer with a null option, the reverse of the calls above. The table has rows for
  // the option text "2" of %PagePerSheet, but the number 2 is not turned into that text.
  const LONG number = 2;
  DependentActions actions;
  ASSERT_TRUE(DependentRules::collect(&features, "%PagePerSheet", nullptr, &number, &actions));
  // Finding no rule is still a success: collect returns true and leaves the count at zero.
  EXPECT_EQ(actions.dwCount, 0u);
}

}  // namespace

namespace {

// Leaving mixed-size finishing on a printer without the other finisher turns
// mixed-size print off in both directions.
TEST(DependentRuleTable, AbsentOtherFinisherCountsAsNotMixed) {
  struct Case {
    int rule;
    const char* keyword;
    const char* missing;
  };
  // The two cases mirror each other: rule 1 leaves stapling with the punch unit absent, and rule 3
  // leaves punching with the stapler absent.
  const Case cases[] = {{1, "$UIStaple", "$UIPunch"}, {3, "$UIPunch", "$UIStaple"}};
  DWORD count = 0;
  const DependentRule* table = dependentRuleTable(&count);
  for (const Case& c : cases) {
    FakeFeatures features;
    FakeCore core;
    rulestest::buildStandardPrinter(features, core);
    features.set(c.keyword, c.rule == 1 ? "MixStapleSingle" : "MixPunch");
    // Gives the rule something to undo. In the main table the rule 1 row without this setting does
    // not fire.
    features.set("QVMixSizePrint", "True");
    // Removed only after buildStandardPrinter has run. Had the other finisher been present and set
    // to a mixed value, the rule would hold back, as the non-firing rows for rules 1 and 3 show.
    features.listed.erase(c.missing);
    EXPECT_TRUE(DependentRules::rowFires(&features, table[c.rule], c.keyword, "None", nullptr)) << c.rule;
  }
}

}  // namespace
