// The worked cases that the rules alone decide, on the printer they start
// from: refusals with their notices, dependent settings, marks after a change.
#include <gtest/gtest.h>

#include "rules_support.h"

namespace {

using Strings = std::vector<std::string>;

// Puts a printer into a known state, asks the rules for a change through setOptionAndApply, and
// checks the answer against what the fixture's features object recorded. given() writes settings
// straight into features, refreshes the rules and then empties the store log, so stores afterwards
// holds what the change itself wrote, in order. Whatever the refresh must see, such as a
// capability or a fixed keyword, has to be in place before given() runs.
class WorkedCase : public rulestest::RulesFixture {
 protected:
  void given(const std::vector<std::pair<const char*, const char*>>& settings) {
    for (const auto& [kw, option] : settings) features.set(kw, option);
    rules->refreshItems();
    features.stores.clear();
  }
  // Reads the first notice; at() throws when there is none, so the cases assert the number of
  // notices before they call this.
  std::u16string fill(size_t i) { return std::u16string(features.notices.at(0).szFill[i]); }
};

TEST_F(WorkedCase, MixedStapleOnAnUnmixableSizeIsRefused) {
  given({{"PageSize", "Legal"}});
  EXPECT_FALSE(rules->setOptionAndApply("$UIStaple", "MixStapleSingle"));
  ASSERT_EQ(features.notices.size(), 1u);
  EXPECT_EQ(features.notices[0].uMessageId, 23143u);
  EXPECT_EQ(features.notices[0].uIcon, 0x30u);
  // Fills 0 and 1 name the refused setting and its option, fills 2 and 3 the setting that stands
  // in the way.
  EXPECT_EQ(fill(0), u"N:$UIStaple");
  EXPECT_EQ(fill(1), u"O:MixStapleSingle");
  EXPECT_EQ(fill(2), u"N:PageSize");
  EXPECT_EQ(fill(3), u"O:Legal");
  EXPECT_TRUE(features.stores.empty());
}

TEST_F(WorkedCase, BindingMarginRefusedWithTheDecidingTerm) {
  given({{"%PagePerSheet", "2"}});
  EXPECT_FALSE(rules->setOptionAndApply("$BindMarginLocation", "TopSef"));
  ASSERT_EQ(features.notices.size(), 1u);
  EXPECT_EQ(features.notices[0].uMessageId, 23143u);
  // given() set the pages per sheet, yet the notice names the orientation: Portrait comes from the
  // starting state and is the term that decides against TopSef.
  EXPECT_EQ(fill(2), u"N:%Orientation");
  EXPECT_EQ(fill(3), u"O:Portrait");
}

TEST_F(WorkedCase, StoredJobRefusedWithABannerSheet) {
  given({{"$BannerSheet", "PrintStartPage"}});
  EXPECT_FALSE(rules->setOptionAndApply("$JobType", "Secure"));
  ASSERT_EQ(features.notices.size(), 1u);
  EXPECT_EQ(features.notices[0].uMessageId, 23144u);
  EXPECT_EQ(features.current("$JobType"), "Normal");
}

TEST_F(WorkedCase, StoredJobRefusedWithoutHardDisk) {
  // Set ahead of given() so that its refresh runs without the disk; the empty settings list still
  // refreshes and clears the log.
  features.hardDisk = false;
  features.capability = 0x40;
  given({});
  EXPECT_FALSE(rules->setOptionAndApply("$JobType", "Proof"));
  ASSERT_EQ(features.notices.size(), 1u);
  EXPECT_EQ(features.notices[0].uMessageId, 23118u);
  char list[256];
  DWORD needed = 0;
  ASSERT_EQ(rules->constraints()->enumConstrainedOptionsAll("$JobType", list, sizeof(list), &needed), S_OK);
  // The list is NUL-separated with a second NUL at the end: 7 + 6 + 6 + 1 = 20 characters. The
  // explicit length is needed because a plain conversion of the literal would stop after "Secure".
  EXPECT_EQ(std::string(list, needed), std::string("Secure\0Proof\0Delay\0\0", 20));
}

TEST_F(WorkedCase, BookletTurnsOnSpoolingAndDuplexSilently) {
  given({{"%MetafileSpooling", "False"}});
  EXPECT_TRUE(rules->setOptionAndApply("%PagePerSheet", "Booklet"));
  // Dependent settings are stored ahead of the one asked for, so Booklet comes last.
  EXPECT_EQ(features.stores,
            (Strings{"%MetafileSpooling=True", "Duplex=DuplexNoTumble", "%PagePerSheet=Booklet"}));
  EXPECT_TRUE(features.notices.empty());
}

TEST_F(WorkedCase, LeavingMixedStapleTurnsMixedPrintOffWithASummary) {
  // Raised by hand, because the checks at the end that both flags are cleared would prove nothing
  // if they started out false.
  features.privateFlags["$MixSizedStapleDocument"] = true;
  features.privateFlags["$StapleNotificationForDocMon"] = true;
  given({{"$UIStaple", "MixStapleSingle"}, {"QVStaple", "UpperLeftSinglePort"}, {"QVMixSizePrint", "True"}});
  EXPECT_TRUE(rules->setOptionAndApply("$UIStaple", "None"));
  EXPECT_EQ(features.stores, (Strings{"QVMixSizePrint=False", "$ImageRotation=None", "$UIStaple=None",
                                      "QVStaple=None"}));
  ASSERT_EQ(features.notices.size(), 1u);
  EXPECT_EQ(features.notices[0].uMessageId, 23301u);
  EXPECT_EQ(features.notices[0].uIcon, 0x40u);
  // The summary has one line per reported setting: a tab, the name, " : ", the option and a
  // newline. Two of the four stores appear in it; the staple settings themselves do not.
  EXPECT_EQ(std::u16string(features.notices[0].szSummary),
            u"\tN:QVMixSizePrint : O:False\n\tN:$ImageRotation : O:None\n");
  EXPECT_FALSE(features.privateFlags["$MixSizedStapleDocument"]);
  EXPECT_FALSE(features.privateFlags["$StapleNotificationForDocMon"]);
}

TEST_F(WorkedCase, ColourManagementResetsTheColourSettings) {
  // Gives the reset a known target that differs from the Saturation set below, so the store of
  // None shows the default being used.
  features.item("QVRGBCorrection")->defaultOption = "None";
  given({{"$ColorBalanceAdjustment", "True"}, {"$GraphicsMode", "Expert"}, {"QVRGBCorrection", "Saturation"}});
  EXPECT_TRUE(rules->setOptionAndApply("#ICMMethod", "System"));
  // Twelve colour stores precede the requested one, including settings that given() left alone,
  // such as QVBrightness.
  EXPECT_EQ(features.stores,
            (Strings{"$ColorBalanceAdjustment=False", "QVOutputMode=Normal", "QVBrightness=Normal",
                     "$GraphicsMode=General", "QVRGBImageType=Photo", "QVRGBCorrection=None",
                     "QVCMYKCorrectionSTD=None", "QVEngineScreen=Auto", "QVRGBInputProfile=sRGB",
                     "QVRGBGammaCorrection=Off", "QVColorTemperature=6500K", "QVCMYKCorrectionTarget=Standard",
                     "#ICMMethod=System"}));
  EXPECT_TRUE(features.notices.empty());
  for (const char* kw : {"QVColorMode", "QVOutputMode", "QVBrightness", "QVEngineScreen"})
    EXPECT_EQ(features.item(kw)->state, 1u) << kw;
  EXPECT_EQ(rules->controlStates()->getControlState("!ColorBalance"), 1u);
  for (const char* kw : {"QVRGBCorrection", "QVCMYKCorrectionSTD"}) EXPECT_EQ(features.item(kw)->state, 2u) << kw;
}

TEST_F(WorkedCase, OrientationMovesTheBindingMarginAndItsMarks) {
  given({{"%PagePerSheet", "2"}, {"%Orientation", "Landscape"}, {"$BindMarginLocation", "BottomSef"}});
  EXPECT_TRUE(rules->setOptionAndApply("%Orientation", "Portrait"));
  // BottomSef belongs to the landscape start; the margin is moved to LeftSef before the new
  // orientation is stored.
  EXPECT_EQ(features.stores, (Strings{"$BindMarginLocation=LeftSef", "%Orientation=Portrait"}));
  EXPECT_TRUE(features.notices.empty());
  // The mask looks at bit 0x08 alone, whatever other flags an option has. After the change it
  // marks the four margins other than the current LeftSef.
  for (const char* option : {"LeftLef", "RightLef", "TopSef", "BottomSef"})
    EXPECT_EQ(features.optionFlags("$BindMarginLocation", option) & 0x08, 0x08) << option;
  EXPECT_EQ(features.optionFlags("$BindMarginLocation", "LeftSef") & 0x08, 0x00);
}

TEST_F(WorkedCase, MixedDoubleStapleFollowsThePaperSize) {
  given({{"PageSize", "A3"}});
  EXPECT_TRUE(rules->setOptionAndApply("$UIStaple", "MixStapleDouble"));
  EXPECT_EQ(features.stores, (Strings{"QVMixSizePrint=True", "$UIStaple=MixStapleDouble", "QVStaple=TopDoublePort"}));
  EXPECT_TRUE(features.privateFlags["$MixSizedStapleDocument"]);
  EXPECT_TRUE(features.privateFlags["$StapleNotificationForDocMon"]);
  // Without this the second expectation would also see the three stores of the first change.
  features.stores.clear();
  EXPECT_TRUE(rules->setOptionAndApply("PageSize", "A4"));
  // The same mixed double staple means TopDoublePort on A3 and LeftDoublePort on A4, so a new
  // paper size rewrites QVStaple while the choice read back below stays MixStapleDouble.
  EXPECT_EQ(features.stores, (Strings{"$ImageRotation=None", "QVStaple=LeftDoublePort", "PageSize=A4"}));
  char shown[64];
  ASSERT_TRUE(rules->mixSize()->readUiFinishing("$UIStaple", shown, sizeof(shown)));
  EXPECT_STREQ(shown, "MixStapleDouble");
}

TEST_F(WorkedCase, PreconfiguredJobTypeIsRefusedSilently) {
  features.fixed.insert("$JobType");
  features.item("$JobType")->state = 0x10000001;
  // features.set bypasses the rules, so Secure can be put in place although the keyword is already
  // fixed. The state value must survive this refresh as well as the refused change.
  given({{"$JobType", "Secure"}});
  EXPECT_FALSE(rules->setOptionAndApply("$JobType", "Normal"));
  EXPECT_TRUE(features.notices.empty());
  EXPECT_EQ(features.current("$JobType"), "Secure");
  EXPECT_EQ(features.item("$JobType")->state, 0x10000001u);
}

TEST_F(WorkedCase, PunchOffResetsTheHoleCountAndDimsIt) {
  given({{"$UIPunch", "LeftPort"}, {"QVPunch", "LeftPort"}});
  // Shows that the hole count starts out available with punching on, so the 1 at the end is an
  // effect of the change.
  EXPECT_EQ(features.item("QVNumPunchHoles")->state, 0u);
  EXPECT_TRUE(rules->setOptionAndApply("$UIPunch", "None"));
  EXPECT_EQ(features.stores, (Strings{"QVNumPunchHoles=2", "$UIPunch=None", "QVPunch=None"}));
  EXPECT_EQ(features.item("QVNumPunchHoles")->state, 1u);
}

}  // namespace
