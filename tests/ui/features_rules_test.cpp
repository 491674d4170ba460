// The worked cases of the setting rules on a real feature model over the core
// driver's user-interface side, for both keyword prefixes of the printer
// descriptions: refusals and change summaries as the message boxes the user
// sees, dependent settings, states and marks after the change.
#include <tuple>

#include "features_rules_fixture.h"
#include "ui/featurerules.h"
#include "ui/mixsizemap.h"

namespace {

using featuretest::kStartCapabilities;
using featuretest::RulesOverFeatures;
using Settings = std::vector<std::pair<std::string, std::string>>;
using Words = std::vector<std::string>;

// Runs single setting changes through the rules of a real Features and checks what the user and
// the core driver would see. A table row gives the starting settings, the change and the expected
// outcome; RulesDecide plays it by calling start, then given, then setOptionAndApply, and reads
// back message boxes, options and state bits. The order matters, because given clears the boxes
// that setting up may have raised. PrefixTest covers what the table does not hold: the core
// driver's own option, option marks, the DEVMODE, restoring and texts. Both suites run on a QV and
// a TV printer description.
struct WorkedCase {
  const char* what;
  Settings given;
  const char* keyword;
  const char* option;
  bool accepted;
  UINT box = 0;  // the message id shown; 0: no box
  Words named = {};  // settings whose item names the conflict box shows
  int summaryLines = 0;
  Settings after = {};
  Words defaulted = {};  // now at their default option
  Words disabled = {};   // state bit 1 after the refresh
  Words hidden = {};     // state bit 2 after the refresh
  DWORD capability = kStartCapabilities;
  bool hardDisk = true;
  const char* preConfig = "";
  DWORD fixedState = 0;  // state bits the keyword keeps
};

// For a refused row, after names the value that stands. In the fixed job type row the
// pre-configuration makes the type Secure, so asking for Normal is refused without a box and
// Secure remains. Fields left out at a row's end take the defaults of the struct, among them the
// starting capabilities and a hard disk.
const WorkedCase kCases[] = {
    {"mixed staple on a size outside the mixed sizes", {{"PageSize", "Legal"}}, "$UIStaple", "MixStapleSingle",
     false, 23143, {"$UIStaple", "PageSize"}, 0, {{"$UIStaple", "None"}, {"PageSize", "Legal"}}},
    {"binding margin against two up in portrait", {{"%PagePerSheet", "2"}}, "$BindMarginLocation", "TopSef", false,
     23143, {"$BindMarginLocation", "%Orientation"}, 0, {{"$BindMarginLocation", "None"}}},
    {"stored job with a banner sheet", {{"$BannerSheet", "PrintStartPage"}}, "$JobType", "Secure", false, 23144, {},
     0, {{"$JobType", "Normal"}}},
    {"stored job without hard disk", {}, "$JobType", "Proof", false, 23118, {}, 0, {{"$JobType", "Normal"}}, {}, {},
     {}, 0x40, false},
    {"booklet turns spooling and duplex on", {{"Duplex", "None"}, {"%MetafileSpooling", "False"}}, "%PagePerSheet",
     "Booklet", true, 0, {}, 0,
     {{"%MetafileSpooling", "True"}, {"Duplex", "DuplexNoTumble"}, {"%PagePerSheet", "Booklet"}}},
    {"leaving mixed staple", {{"PageSize", "A4"}, {"$UIStaple", "MixStapleSingle"}, {"QVMixSizePrint", "True"}},
     "$UIStaple", "None", true, 23301, {}, 2,
     {{"QVMixSizePrint", "False"}, {"$ImageRotation", "None"}, {"$UIStaple", "None"}}},
    {"colour matching by the system", {{"$ColorBalanceAdjustment", "True"}, {"$GraphicsMode", "Expert"}},
     "#ICMMethod", "System", true, 0, {}, 0,
     {{"$ColorBalanceAdjustment", "False"}, {"$GraphicsMode", "General"}, {"QVCMYKCorrectionSTD", "None"},
      {"QVRGBCorrection", "None"}, {"#ICMMethod", "System"}},
     {"QVEngineScreen"}, {"QVColorMode", "QVOutputMode", "QVBrightness", "QVEngineScreen"},
     {"QVRGBCorrection", "QVCMYKCorrectionSTD"}},
    {"portrait moves the binding margin",
     {{"%PagePerSheet", "2"}, {"%Orientation", "Landscape"}, {"$BindMarginLocation", "BottomSef"}}, "%Orientation",
     "Portrait", true, 0, {}, 0, {{"$BindMarginLocation", "LeftSef"}, {"%Orientation", "Portrait"}}},
    {"a job type the administrator fixed", {}, "$JobType", "Normal", false, 0, {}, 0, {{"$JobType", "Secure"}}, {},
     {}, {}, kStartCapabilities, true, "JobType=secure_print", ITEMSTATE_FIXED | ITEMSTATE_DISABLED},
    {"punch off resets the holes", {{"$UIPunch", "LeftPort"}}, "$UIPunch", "None", true, 0, {}, 0,
     {{"$UIPunch", "None"}}, {"QVNumPunchHoles"}, {"QVNumPunchHoles"}},
};

// Each row is paired with each description file, so the ten rows make twenty tests.
class WorkedCaseTest : public RulesOverFeatures,
                       public testing::WithParamInterface<std::tuple<WorkedCase, const char*>> {};

size_t count(const std::u16string& text, char16_t c) { return std::count(text.begin(), text.end(), c); }

TEST_P(WorkedCaseTest, RulesDecide) {
  const auto& [c, file] = GetParam();
  start(file, c.capability, c.hardDisk, c.preConfig);
  given(c.given);
  // The answer has to be queued before the change that raises the box. The check for unused
  // answers below then proves that the box took it.
  if (c.box != 0) sim::answerMessageBox(IDOK);
  EXPECT_EQ(f().setOptionAndApply(c.keyword, c.option) != FALSE, c.accepted);
  const auto boxes = sim::messageBoxes();
  if (c.box == 0) {
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // box, so at(0) does not throw.
    EXPECT_TRUE(boxes.empty()) << sim::toUtf8(boxes.at(0).text);
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(sim::unusedMessageBoxAnswers(), 0u);
    EXPECT_EQ(boxes[0].owner, owner_);
    EXPECT_EQ(boxes[0].caption, modelString(23100));
    // The change summary is information about an accepted change; the other boxes explain a
    // refusal and carry the warning icon.
    EXPECT_EQ(boxes[0].style, c.box == 23301 ? UINT(MB_ICONINFORMATION) : UINT(MB_ICONWARNING));
    // The three kinds of box are compared differently. A conflict text has item names filled in,
    // so it is searched for them; a summary must begin with its model string and hold one tab for
    // each expected line; any other text must equal its model string.
    if (c.box == 23143) {
      for (const auto& kw : c.named) EXPECT_NE(boxes[0].text.find(itemName(kw.c_str())), std::u16string::npos) << kw;
    } else if (c.box == 23301) {
      EXPECT_EQ(boxes[0].text.rfind(modelString(23301), 0), 0u);
      EXPECT_EQ(count(boxes[0].text, u'\t'), size_t(c.summaryLines));
    } else {
      EXPECT_EQ(boxes[0].text, modelString(c.box));
    }
  }
  for (const auto& [kw, value] : c.after) EXPECT_EQ(option(kw.c_str()), value) << kw;
  // The default is asked of the model, so a row need not spell it out and holds for both
  // description files.
  for (const auto& kw : c.defaulted) {
    char def[128] = {};
    ASSERT_TRUE(f().getDefaultOption(kw.c_str(), def, sizeof(def))) << kw;
    EXPECT_EQ(option(kw.c_str()), def) << kw;
  }
  // Both low bits are compared, so a setting that is disabled and hidden at once gives 3 and fails
  // here as well as in the hidden check below.
  for (const auto& kw : c.disabled) EXPECT_EQ(f().getState(kw.c_str()) & 3u, 1u) << kw;
  for (const auto& kw : c.hidden) EXPECT_EQ(f().getState(kw.c_str()) & 3u, 2u) << kw;
  if (c.fixedState != 0) {
    // The bits in fixedState must all be set; others may be set beside them.
    EXPECT_EQ(f().getState(c.keyword) & c.fixedState, c.fixedState);
  }
}

void PrintTo(const std::tuple<WorkedCase, const char*>& p, std::ostream* os) {
  *os << std::get<0>(p).what << " on " << std::get<1>(p);
}

INSTANTIATE_TEST_SUITE_P(BothPrefixes, WorkedCaseTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values("QVTEST.PPD", "TVLP4150.PPD")));

class PrefixTest : public RulesOverFeatures, public testing::WithParamInterface<const char*> {};

TEST_P(PrefixTest, MixedStapleFollowsTheSize) {
  start(GetParam());
  given({{"PageSize", "A3"}});
  EXPECT_TRUE(f().setOptionAndApply("$UIStaple", "MixStapleDouble"));
  EXPECT_EQ(option("QVMixSizePrint"), "True");
  EXPECT_TRUE(f().rules()->mixSize()->isMixedOn("$UIStaple"));
  // coreOption swaps the QV prefix for that of the description in use, so one name serves both
  // files.
  EXPECT_EQ(coreOption("QVStaple"), "TopDoublePort");
  EXPECT_TRUE(f().setOptionAndApply("PageSize", "A4"));
  EXPECT_EQ(option("$ImageRotation"), "None");
  // The size change alone moves the core driver's staple from TopDoublePort to LeftDoublePort,
  // while "$UIStaple" keeps the user's choice, MixStapleDouble.
  EXPECT_EQ(coreOption("QVStaple"), "LeftDoublePort");
  EXPECT_EQ(option("$UIStaple"), "MixStapleDouble");
  EXPECT_TRUE(sim::messageBoxes().empty());
}

TEST_P(PrefixTest, TheMarginsThatTheNewOrientationRefusesAreMarked) {
  start(GetParam());
  given({{"%PagePerSheet", "2"}, {"%Orientation", "Landscape"}, {"$BindMarginLocation", "BottomSef"}});
  ASSERT_TRUE(f().setOptionAndApply("%Orientation", "Portrait"));
  // These four must carry bit 0x08 once the page is portrait at two up. The stored BottomSef is
  // among them, so the change also has to move the selection.
  for (const char* margin : {"LeftLef", "RightLef", "TopSef", "BottomSef"}) {
    EXPECT_EQ(optionFlags("$BindMarginLocation", margin) & 0x08, 0x08) << margin;
  }
  // The margin that stays allowed must lack the mark. optionFlags answers 0xFF for an option it
  // cannot find, so a missing LeftSef would fail here too.
  EXPECT_EQ(optionFlags("$BindMarginLocation", "LeftSef") & 0x08, 0);
}

TEST_P(PrefixTest, ColourMatchingIsWrittenToThePublicPart) {
  start(GetParam());
  ASSERT_TRUE(f().setOptionAndApply("#ICMMethod", "System"));
  // The fixture's DEVMODE starts with 1 in this field, so a 2 shows that the change itself wrote
  // it.
  EXPECT_EQ(dm()->dmICMMethod, 2u);
}

TEST_P(PrefixTest, BookletIsLeftOnAPrinterWithSignature) {
  start(GetParam(), kStartCapabilities, true, "", {.signature = true});
  // storeOption runs no rules and takes Booklet as it is. The refresh that follows must bring the
  // setting back to 1 and set bit 0x01 on the option.
  ASSERT_TRUE(f().storeOption("%PagePerSheet", "Booklet"));
  f().refreshItems();
  EXPECT_EQ(option("%PagePerSheet"), "1");
  EXPECT_EQ(optionFlags("%PagePerSheet", "Booklet") & 0x01, 0x01);
}

TEST_P(PrefixTest, RestoringDefaultsRunsTheRulesSilently) {
  start(GetParam());
  // "QVMixSizePrint" is set here but left out of the keywords below, so its return to False can
  // come only from a rule and not from the restore list.
  given({{"PageSize", "A4"}, {"$UIStaple", "MixStapleSingle"}, {"QVMixSizePrint", "True"},
         {"Duplex", "DuplexTumble"}, {"%Orientation", "Landscape"}});
  StringList keywords;
  for (const char* kw : {"$UIStaple", "Duplex", "%Orientation"}) keywords.add(kw);
  EXPECT_TRUE(f().restoreDefaults(&keywords));
  EXPECT_FALSE(f().isRestoring());
  EXPECT_EQ(option("$UIStaple"), "None");
  EXPECT_EQ(option("Duplex"), "None");
  EXPECT_EQ(option("%Orientation"), "Portrait");
  EXPECT_EQ(option("QVMixSizePrint"), "False") << "the rule of leaving mixed staple ran";
  EXPECT_FALSE(f().rules()->mixSize()->isMixedOn("$UIStaple"));
  EXPECT_TRUE(sim::messageBoxes().empty()) << "no change summary while restoring";
}

TEST_P(PrefixTest, TextsAreStoredWithoutRules) {
  start(GetParam());
  EXPECT_TRUE(f().setTextAndApply("$DocumentName", u"report"));
  EXPECT_EQ(std::u16string(f().getText("$DocumentName")), u"report");
  // A null text is refused, whereas the text above is stored and read back unchanged.
  EXPECT_FALSE(f().setTextAndApply("$DocumentName", nullptr));
}

INSTANTIATE_TEST_SUITE_P(BothPrefixes, PrefixTest, testing::Values("QVTEST.PPD", "TVLP4150.PPD"));

}  // namespace
