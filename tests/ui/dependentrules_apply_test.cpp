// Applying dependent actions: stores without rules, unchangeable targets
// passed over, defaults, the 14-action bound and the change summary.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/dependentrules.h"

namespace {

using rulestest::RulesFixture;

// Checks what DependentRules::apply does with the actions that DependentRules::collect finds for a
// changed setting. A test first puts the fake features into a starting state, since the rules read
// those settings to decide whether they fire. The collect helper then gathers the actions and
// empties features.stores, so that after apply the list holds just what apply wrote, in order.
// Change summaries arrive separately in features.notices.
class DependentApply : public RulesFixture {
 protected:
  DependentActions collect(const char* kw, const char* option) {
    DependentActions actions;
    EXPECT_TRUE(DependentRules::collect(&features, kw, option, nullptr, &actions));
    features.stores.clear();
    return actions;
  }
};

TEST_F(DependentApply, DefaultsResolvedAndUnchangeableTargetsPassedOver) {
  features.set("$ColorBalanceAdjustment", "True");
  features.set("QVOutputMode", "Fine");
  features.set("QVRGBInputProfile", "AdobeRGB");
  features.fixed.insert("QVBrightness");
  features.set("QVBrightness", "Light");
  features.listed.erase("QVColorTemperature");
  DependentActions actions = collect("#ICMMethod", "System");
  // The fixed and the unlisted target are still collected. It is apply that passes over them,
  // which leaves the ten stores below from twelve actions.
  EXPECT_EQ(actions.dwCount, 12u);
  ASSERT_TRUE(DependentRules::apply(&features, &actions));
  EXPECT_EQ(features.stores,
            (std::vector<std::string>{"$ColorBalanceAdjustment=False", "QVOutputMode=Normal", "$GraphicsMode=General",
                                      "QVRGBImageType=Photo", "QVRGBCorrection=None", "QVCMYKCorrectionSTD=None",
                                      "QVEngineScreen=Auto", "QVRGBInputProfile=sRGB", "QVRGBGammaCorrection=Off",
                                      "QVCMYKCorrectionTarget=Standard"}));
  EXPECT_EQ(features.current("QVBrightness"), "Light");
  EXPECT_TRUE(features.notices.empty());
}

TEST_F(DependentApply, MissingDefaultStopsWithEarlierActionsKept) {
  features.set("$ColorBalanceAdjustment", "True");
  features.item("$GraphicsMode")->defaultOption = "";
  DependentActions actions = collect("#ICMMethod", "Device");
  EXPECT_FALSE(DependentRules::apply(&features, &actions));
  // Stores made before the failure are not rolled back, and none of the actions from $GraphicsMode
  // onward is stored.
  EXPECT_EQ(features.stores, (std::vector<std::string>{"$ColorBalanceAdjustment=False", "QVOutputMode=Normal",
                                                       "QVBrightness=Normal"}));
}

TEST_F(DependentApply, MoreThanFourteenActionsRefusedBeforeAny) {
  DependentActions actions = collect("#ICMMethod", "System");
  const RuleAction extra = {"QVFold", "ZFoldLeft", 0};
  for (DWORD n : {14u, 15u}) {
    DependentActions padded = actions;
    while (padded.dwCount < n) padded.apActions[padded.dwCount++] = &extra;
    features.stores.clear();
    // The count is checked before the first store: 14 actions go through, while 15 fail with the
    // store list still empty.
    EXPECT_EQ(DependentRules::apply(&features, &padded), n <= 14) << n;
    EXPECT_EQ(features.stores.empty(), n > 14) << n;
  }
}

TEST_F(DependentApply, SummaryListsEachStoredSummaryAction) {
  struct Case {
    const char* name;
    bool restoring;
    bool rotationFixed;
    std::u16string summary;
  };
  const Case cases[] = {
      {"both lines", false, false, u"\tN:QVMixSizePrint : O:False\n\tN:$ImageRotation : O:None\n"},
      {"unchangeable target leaves its line out", false, true, u"\tN:QVMixSizePrint : O:False\n"},
      {"nothing while restoring", true, false, u""},
  };
  for (const Case& c : cases) {
    features.notices.clear();
    // The starting values are set again for each case, because the case before has already stored
    // QVMixSizePrint=False through apply.
    features.set("$UIStaple", "MixStapleSingle");
    features.set("QVMixSizePrint", "True");
    features.set("$ImageRotation", "All");
    features.restoring = c.restoring;
    if (c.rotationFixed) features.fixed.insert("$ImageRotation");
    DependentActions actions = collect("$UIStaple", "None");
    ASSERT_TRUE(DependentRules::apply(&features, &actions)) << c.name;
    features.fixed.clear();
    // While restoring, apply still succeeds but raises no notice at all, rather than one with an
    // empty summary.
    if (c.summary.empty()) {
      EXPECT_TRUE(features.notices.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(features.notices.size(), 1u) << c.name;
    EXPECT_EQ(features.notices[0].uMessageId, 23301u);
    EXPECT_EQ(features.notices[0].uIcon, 0x40u);
    EXPECT_EQ(std::u16string(features.notices[0].szSummary), c.summary) << c.name;
  }
}

TEST_F(DependentApply, SummaryWithoutAnyStoreShowsNothing) {
  features.set("$UIStaple", "MixStapleSingle");
  features.set("QVMixSizePrint", "True");
  features.fixed = {"QVMixSizePrint", "$ImageRotation"};
  DependentActions actions = collect("$UIStaple", "None");
  // Passing over both targets still counts as success. With nothing stored there is no line to
  // show, and so no notice is raised.
  ASSERT_TRUE(DependentRules::apply(&features, &actions));
  EXPECT_TRUE(features.notices.empty());
}

}  // namespace
