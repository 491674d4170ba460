// Control states of whole settings, hidden options, and the refresh that
// writes them with the conflict marks into the items.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/controlstates.h"

namespace {

using rulestest::FakeCore;
using rulestest::FakeFeatures;
using rulestest::FakeItem;
using rulestest::RulesFixture;

// "+kw" adds an item with that option, "-kw" removes the item, "cap" sets the
// capability bits, "flag:kw" turns a private flag on; anything else sets an option.
using Setup = std::vector<std::pair<const char*, const char*>>;

// Checks which settings are shown, disabled or hidden, which of their options disappear, and how a
// refresh writes this into items and option marks. The two table tests build a standard printer
// for each case, use apply to change it entry by entry in the order given, and then query the
// control-state object directly. The Refresh tests change the fixture's features, call
// refreshItems and read the flags back. State 1 ends up as the disabled flag 0x20 on an item,
// state 2 as the hide flag 0x02, and state 0 as neither.
void apply(FakeFeatures& f, const Setup& setup) {
  for (const auto& [key, value] : setup) {
    std::string k = key;
    if (k == "cap") {
      // Base 0 lets strtoul read the 0x prefix, so "0x200000" is taken as hexadecimal.
      f.capability = (DWORD)strtoul(value, nullptr, 0);
    } else if (k.rfind("flag:", 0) == 0) {
      f.privateFlags[k.substr(5)] = true;
    } else if (k[0] == '+') {
      // Each added feature gets the same four options, enough for both the signature and the
      // True/False settings used in the tables.
      f.addList(k.substr(1), {"None", "Saddle", "True", "False"}, value, "None", 0x2);
    } else if (k[0] == '-') {
      for (auto it = f.items.begin(); it != f.items.end(); ++it)
        if ((*it)->keyword == k.substr(1)) {
          f.items.erase(it);
          // The erase invalidates the iterator, so the loop must end here; one entry is removed
          // even if the keyword occurred twice.
          break;
        }
      // The keyword is recorded here as well as in items, so both entries have to go for the
      // feature to count as absent.
      f.listed.erase(k.substr(1));
    } else {
      f.set(k, value);
    }
  }
}

struct StateCase {
  const char* keyword;
  Setup setup;
  DWORD expected;
};

// Neighbouring rows show which condition wins. QVRGBCorrection is hidden (2) by default, shown (0)
// in Expert mode, and disabled (1) in Expert mode with Black. If the $GraphicsMode item is
// missing, the hiding condition cannot hold and Black alone gives 1. Similarly, QVColorMode stays
// at 0 when #ICMMethod is removed. The bare prefix $ColorDensity_ gets 0, while a full name such
// as $ColorDensity_CyanHigh gets 1.
const StateCase kStates[] = {
    {"QVNumPunchHoles", {}, 1},
    {"QVNumPunchHoles", {{"QVPunch", "TopPort"}}, 0},
    {"QVNumPunchHoles", {{"-$UIPunch", ""}}, 0},
    {"!MixSizeButton", {}, 1},
    {"!MixSizeButton", {{"flag:$MixSizedPunchDocument", ""}}, 0},
    {"$BannerSheet", {{"$JobType", "Delay"}}, 1},
    {"$BannerSheet", {{"$JobType", "Proof"}}, 0},
    {"!PageSizeButton", {}, 2},
    {"!PageSizeButton", {{"cap", "0x200000"}}, 1},
    {"!PageSizeButton", {{"PageSize", "CustomPageSize"}}, 0},
    {"!JobTypeButton", {}, 1},
    {"!JobTypeButton", {{"$JobType", "Secure"}}, 0},
    {"$DisableFrameNup", {}, 1},
    {"$DisableFrameNup", {{"%PagePerSheet", "4"}}, 0},
    {"$SaddleMargin", {}, 0},
    {"$SaddleMargin", {{"+QVSignature", "None"}}, 1},
    {"$SaddleMarginWidth", {{"+QVSignature", "Saddle"}, {"+$SaddleMargin", "False"}}, 1},
    {"$SaddleMarginWidth", {{"+QVSignature", "Saddle"}, {"+$SaddleMargin", "True"}}, 0},
    {"$BindMarginFrontWidth", {}, 1},
    {"$BindMarginBackWidth", {{"$BindMarginLocation", "TopSef"}}, 0},
    {"#ICMIntent", {{"#Color", "Mono"}}, 1},
    {"#ICMMethod", {{"#Color", "Mono"}}, 1},
    {"#ICMMethod", {}, 0},
    {"QVColorMode", {{"#ICMMethod", "System"}}, 1},
    {"!ColorModeBitmap", {{"#ICMMethod", "Driver"}}, 1},
    {"QVOutputMode", {{"#ICMMethod", "Device"}}, 1},
    {"!OutputModeBitmap", {{"#ICMMethod", "System"}}, 1},
    {"QVBrightness", {{"#ICMMethod", "System"}}, 1},
    {"!ColorBalance", {{"#ICMMethod", "System"}}, 1},
    {"QVEngineScreen", {{"#ICMMethod", "System"}}, 1},
    {"QVEngineScreen", {}, 0},
    {"QVColorMode", {{"-#ICMMethod", ""}}, 0},
    {"QVColorTemperature", {{"QVColorMode", "Black"}}, 1},
    {"QVRGBGammaCorrection", {{"QVColorMode", "Black"}}, 1},
    {"QVRGBInputProfile", {{"QVColorMode", "Black"}}, 1},
    {"QVRGBInputProfile", {}, 0},
    {"QVRGBCorrection", {}, 2},
    {"QVCMYKCorrectionSTD", {}, 2},
    {"QVRGBCorrection", {{"$GraphicsMode", "Expert"}}, 0},
    {"QVRGBCorrection", {{"$GraphicsMode", "Expert"}, {"QVColorMode", "Black"}}, 1},
    {"QVCMYKCorrectionSTD", {{"$GraphicsMode", "Expert"}, {"#ICMMethod", "System"}}, 1},
    {"QVRGBCorrection", {{"-$GraphicsMode", ""}, {"QVColorMode", "Black"}}, 1},
    {"QVRGBImageType", {{"$GraphicsMode", "Expert"}}, 2},
    {"QVRGBImageType", {}, 0},
    {"QVRGBImageType", {{"#ICMMethod", "System"}}, 1},
    {"!ImageBalance", {{"QVColorMode", "Black"}}, 1},
    {"$GraphicsMode", {{"#ICMMethod", "System"}}, 1},
    {"$GraphicsMode", {}, 0},
    {"$ColorBalanceTarget", {}, 1},
    {"$ColorBalanceTarget", {{"$ColorBalanceAdjustment", "True"}}, 0},
    {"$ColorDensity_CyanHigh", {}, 1},
    {"$ColorDensity_", {}, 0},
    {"QVCMYKCorrectionTarget", {}, 1},
    {"QVCMYKCorrectionTarget", {{"QVCMYKCorrectionSTD", "Standard"}}, 0},
    {"QVFold", {{"#ICMMethod", "System"}}, 0},
};

TEST(ControlStateRules, FirstMatchingRowDecides) {
  for (const StateCase& c : kStates) {
    FakeFeatures features;
    FakeCore core;
    rulestest::buildStandardPrinter(features, core);
    // Runs after the standard printer is built, because entries with "-" remove items that it
    // created.
    apply(features, c.setup);
    FeatureRules rules(&features, &core);
    std::string name = std::string(c.keyword) + " setup " + std::to_string(c.setup.size());
    EXPECT_EQ(rules.controlStates()->getControlState(c.keyword), c.expected) << name;
  }
}

struct HideCase {
  const char* keyword;
  Setup setup;
  std::vector<std::string> hidden;
};

// Adding QVSignature hides Booklet even with the value None, so its presence is what counts. For
// the colour target the value matters: Black hides three colours, and a missing QVColorMode hides
// nothing.
const HideCase kHides[] = {
    {"%PagePerSheet", {}, {}},
    {"%PagePerSheet", {{"+QVSignature", "None"}}, {"Booklet"}},
    {"$ColorBalanceTarget", {{"QVColorMode", "Black"}}, {"Cyan", "Magenta", "Yellow"}},
    {"$ColorBalanceTarget", {}, {}},
    {"$ColorBalanceTarget", {{"-QVColorMode", ""}}, {}},
    {"QVRGBCorrection", {{"$GraphicsMode", "Expert"}}, {"None"}},
    {"QVFold", {}, {}},
};

TEST(HiddenOptionRules, OptionsHiddenByTheirSettings) {
  for (const HideCase& c : kHides) {
    FakeFeatures features;
    FakeCore core;
    rulestest::buildStandardPrinter(features, core);
    apply(features, c.setup);
    FeatureRules rules(&features, &core);
    StringList hidden;
    // S_OK is expected for an empty result too; a setting without hidden options is not a failure.
    ASSERT_EQ(rules.controlStates()->enumHideOptionsAll(c.keyword, &hidden), S_OK) << c.keyword;
    std::vector<std::string> got;
    for (LONG l = 0; l < hidden.count(); ++l) got.emplace_back(hidden.at(l));
    EXPECT_EQ(got, c.hidden) << c.keyword << " setup " << c.setup.size();
  }
}

class Refresh : public RulesFixture {
 protected:
  // Reduces the hidden list to the one option of interest, so other hidden options would not
  // disturb the comparisons.
  std::vector<std::string> hiddenBooklet() {
    StringList hidden;
    EXPECT_EQ(rules->controlStates()->enumHideOptionsAll("%PagePerSheet", &hidden), S_OK);
    return hidden.contains("Booklet") ? std::vector<std::string>{"Booklet"} : std::vector<std::string>{};
  }
};

// Booklet is hidden when the core reports the duplex unit as False or does not list Booklet
// itself. A missing duplex entry does not hide it. An empty core list, a missing one and an
// unknown keyword all give E_FAIL instead of a guess.
TEST_F(Refresh, BookletNeedsTheCoresOptionAndADuplexUnit) {
  using List = std::vector<std::string>;
  EXPECT_EQ(hiddenBooklet(), List{});
  features.coreOnly["QVDuplexOption"] = "False";
  EXPECT_EQ(hiddenBooklet(), List{"Booklet"});
  features.coreOnly.erase("QVDuplexOption");
  EXPECT_EQ(hiddenBooklet(), List{});
  // The duplex entry is already gone, so the missing Booklet in this list is the sole cause of the
  // hiding.
  core.options["%PagePerSheet"] = {"1", "2"};
  EXPECT_EQ(hiddenBooklet(), List{"Booklet"});
  StringList hidden;
  core.options["%PagePerSheet"] = {};
  EXPECT_EQ(rules->controlStates()->enumHideOptionsAll("%PagePerSheet", &hidden), E_FAIL);
  core.options.erase("%PagePerSheet");
  EXPECT_EQ(rules->controlStates()->enumHideOptionsAll("%PagePerSheet", &hidden), E_FAIL);
  EXPECT_EQ(rules->controlStates()->enumHideOptionsAll("QVNotThere", &hidden), E_FAIL);
}

TEST_F(Refresh, TreeItemsFollowTheirStatePageItemsStayHidden) {
  // Mask 0x22 picks out the hide flag 0x02 and the disabled flag 0x20. The state of this item
  // would be 0, yet its hide flag stays, because a page item is not meant to appear in the tree.
  EXPECT_EQ(features.item("QVEngineScreen")->flags & 0x22u, 0x02u);  // a page item keeps its hide
  EXPECT_EQ(features.item("#ICMIntent")->flags & 0x2Eu, 0x0Cu);      // a tree item: shown, changed
  features.set("#Color", "Mono");
  rules->refreshItems();
  // Mono gives state 1, so the disabled flag is set; going back to Color must clear it again, not
  // just stop setting it.
  EXPECT_EQ(features.item("#ICMIntent")->flags & 0x22u, 0x20u);
  EXPECT_EQ(features.item("#ICMIntent")->state, 1u);
  features.set("#Color", "Color");
  rules->refreshItems();
  EXPECT_EQ(features.item("#ICMIntent")->flags & 0x22u, 0x00u);
  EXPECT_EQ(features.item("#ICMIntent")->state, 0u);
  EXPECT_EQ(features.item("QVRGBCorrection")->state, 2u);
  EXPECT_EQ(features.item("QVRGBCorrection")->flags & 0x02u, 0x02u);
}

// One refresh must do three things: put the conflict mark 0x08 on DuplexNoTumble, put the hidden
// mark 0x01 on None of QVRGBCorrection, and remove the stale 0x02 planted on Duplex.
TEST_F(Refresh, OptionMarksHiddenConflictAndCleared) {
  features.set("$BindMarginLocation", "TopSef");
  features.item("Duplex")->params[0].Flags = 0x02;  // an old disabled mark
  rules->refreshItems();
  EXPECT_EQ(features.optionFlags("Duplex", "DuplexNoTumble"), 0x08);
  EXPECT_EQ(features.optionFlags("Duplex", "None"), 0x00);
  EXPECT_EQ(features.optionFlags("QVRGBCorrection", "None"), 0x01);
  features.set("$BindMarginLocation", "None");
  rules->refreshItems();
  EXPECT_EQ(features.optionFlags("Duplex", "DuplexNoTumble"), 0x00);
  features.item("QVRGBCorrection")->params[0].Flags |= 0x08;
  rules->refreshItems();
  // 0x09 is the hidden mark 0x01 together with the planted 0x08: conflict marks are not cleared on
  // an option that is hidden.
  EXPECT_EQ(features.optionFlags("QVRGBCorrection", "None"), 0x09);  // an old mark stays on a hidden option
}

TEST_F(Refresh, PreconfiguredItemKeepsItsStateButNotItsMarks) {
  FakeItem* banner = features.item("$BannerSheet");
  // The high bit 0x10000000 in the state makes the refresh leave the item's state and flags as
  // they are, here both the 2 and the flags 0x06.
  banner->state = 0x10000002;
  banner->flags = 0x06;
  features.set("$JobType", "Secure");
  rules->refreshItems();
  EXPECT_EQ(banner->state, 0x10000002u);
  EXPECT_EQ(banner->flags & 0x26u, 0x06u);
  features.item("$JobType")->state = 0x10000001;
  features.set("$JobType", "Normal");
  features.set("$BannerSheet", "None");
  rules->refreshItems();
  // The item's state is fixed in the same way, but its options are still marked: with $BannerSheet
  // at None, Secure is in conflict.
  EXPECT_EQ(features.optionFlags("$JobType", "Secure"), 0x08);
}

// A3 is blocked and mixed-size stapling is on, so the merge has to ask for a reason, and that
// query fails. Without a reliable list the refresh must not touch the marks: the old 0x08 on A3
// stays and B4 gets none.
TEST_F(Refresh, FailedConflictQueryLeavesTheOptionMarks) {
  core.constrained["PageSize"] = {"A3"};
  core.failWhy = true;
  features.privateFlags["$MixSizedStapleDocument"] = true;
  features.item("PageSize")->params[0].Flags = 0x08;
  rules->refreshItems();
  EXPECT_EQ(features.optionFlags("PageSize", "A3"), 0x08);
  EXPECT_EQ(features.optionFlags("PageSize", "B4"), 0x00);
}

// The signature feature hides Booklet while it is the current option. The refresh moves the
// setting to "1" and still marks Booklet as hidden, so the selection never rests on an option that
// the user cannot see.
TEST_F(Refresh, HiddenCurrentBookletBecomesOneOnce) {
  features.addList("QVSignature", {"None", "Saddle"}, "None", "None", 0x2);
  features.set("%PagePerSheet", "Booklet");
  rules->refreshItems();
  EXPECT_EQ(features.current("%PagePerSheet"), "1");
  EXPECT_EQ(features.optionFlags("%PagePerSheet", "Booklet"), 0x01);
}

TEST_F(Refresh, BookletThatCannotBeLeftEndsTheRefresh) {
  features.addList("QVSignature", {"None", "Saddle"}, "None", "None", 0x2);
  features.set("%PagePerSheet", "Booklet");
  // Takes away the option that the refresh would fall back to. Booklet then stays current although
  // it is hidden, and refreshItems has to return instead of trying again without end.
  features.item("%PagePerSheet")->options.remove("1");
  rules->refreshItems();
  EXPECT_EQ(features.current("%PagePerSheet"), "Booklet");
}

}  // namespace
