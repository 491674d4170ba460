// The Paper/Output page's picture tables and the hole count of its punch
// pictures, over the feature model of a test description.
#include "features_fixture.h"
#include "ui/paperoutputpictures.h"

namespace {

// An option's name and the bitmap expected for it; 0 means that the option has no picture.
struct Row {
  const char* option;
  DWORD picture;
};

// Names are compared exactly, so duplextumble gives 0 like an unknown name, and a null in either
// argument gives 0 as well. RotatedLandscape shares the landscape picture: DuplexTumble gives
// 12105 for both.
TEST(PaperOutputPictures, DuplexByOptionAndOrientation) {
  const struct {
    const char* duplex;
    const char* orientation;
    DWORD picture;
  } kCases[] = {
      {"None", "Portrait", 12102},           {"None", "Landscape", 12103},
      {"DuplexNoTumble", "Portrait", 12100}, {"DuplexNoTumble", "Landscape", 12101},
      {"DuplexTumble", "Portrait", 12104},   {"DuplexTumble", "Landscape", 12105},
      {"DuplexTumble", "RotatedLandscape", 12105},
      {"duplextumble", "Portrait", 0},       {"Other", "Portrait", 0},
      {nullptr, "Portrait", 0},              {"None", nullptr, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(duplexPictureId(c.duplex, c.orientation), c.picture)
        << (c.duplex ? c.duplex : "<null>") << " " << (c.orientation ? c.orientation : "<null>");
  }
}

// Each table must map a name to its own bitmap and answer 0 for a name it does not hold, such as
// Unknown, TriFold or Hold. The bitmap numbers do not follow the order of the options, so a new
// option needs its own row and cannot be counted on from its neighbour.
TEST(PaperOutputPictures, StapleFoldAndJobTypeTables) {
  const Row kStaple[] = {
      {"None", 12144},
      {"LeftDoublePort", 12152},
      {"LeftDoubleLand", 12153},
      {"UpperLeftSinglePort", 12160},
      {"UpperLeftSingleLand", 12161},
      {"TopDoublePort", 12158},
      {"TopDoubleLand", 12159},
      {"UpperRightSinglePort", 12162},
      {"UpperRightSingleLand", 12163},
      {"MixStapleSingle", 12154},
      {"RightDoublePort", 12156},
      {"RightDoubleLand", 12157},
      {"LowerRightSinglePort", 12149},
      {"LowerRightSingleLand", 12150},
      {"BottomDoublePort", 12145},
      {"BottomDoubleLand", 12146},
      {"LowerLeftSinglePort", 12147},
      {"LowerLeftSingleLand", 12148},
      {"SaddleStaple", 12151},
      {"MixStapleDouble", 12155},
      {"Unknown", 0},
  };
  for (const Row& r : kStaple) EXPECT_EQ(staplePictureId(r.option), r.picture) << r.option;
  // BiFold and BiFoldInside are two names for one picture, 12107; the other folds listed here have
  // one each.
  const Row kFold[] = {
      {"None", 12106},          {"ZFoldLeft", 12112},    {"ZFoldRight", 12113},    {"ZLFoldInside", 12114},
      {"ZLFoldOutside", 12115}, {"CLFoldInside", 12110}, {"CLFoldOutside", 12111}, {"BiFoldInside", 12107},
      {"BiFoldOutside", 12109}, {"BiFoldMulti", 12108},  {"BiFold", 12107},        {"TriFold", 0},
  };
  for (const Row& r : kFold) EXPECT_EQ(foldPictureId(r.option), r.picture) << r.option;
  const Row kJobType[] = {{"Normal", 12166}, {"Secure", 12167}, {"Proof", 12168}, {"Delay", 12169}, {"Hold", 0}};
  for (const Row& r : kJobType) EXPECT_EQ(jobTypePictureId(r.option), r.picture) << r.option;
  // A null option, as when the model has no value for the keyword, has to give 0 and not be
  // compared as a name.
  EXPECT_EQ(staplePictureId(nullptr), 0u);
  EXPECT_EQ(foldPictureId(nullptr), 0u);
  EXPECT_EQ(jobTypePictureId(nullptr), 0u);
}

// These two functions choose between two pictures and have no answer for an unknown name: only the
// exact Color gives 12164 and only the exact LongEdge 12170, and another name falls to the second
// picture. So Auto and the lower-case color both give 12165. Null alone gives 0.
TEST(PaperOutputPictures, ColourAndLeadingEdgeHaveTwoPictures) {
  const Row kColor[] = {{"Color", 12164}, {"Black", 12165}, {"Auto", 12165}, {"color", 12165}};
  for (const Row& r : kColor) EXPECT_EQ(colorModePictureId(r.option), r.picture) << r.option;
  const Row kEdge[] = {{"LongEdge", 12170}, {"ShortEdge", 12171}, {"longedge", 12171}};
  for (const Row& r : kEdge) EXPECT_EQ(leadingEdgePictureId(r.option), r.picture) << r.option;
  EXPECT_EQ(colorModePictureId(nullptr), 0u);
  EXPECT_EQ(leadingEdgePictureId(nullptr), 0u);
}

// For a punched side the bitmap moves on by two for each further hole, as portrait and landscape
// alternate: LeftPort is 12123, 12125, 12127 and LeftLand 12124, 12126, 12128. MixPunch has no
// orientation and moves by one, from 12129 to 12131. None ignores the count.
TEST(PaperOutputPictures, PunchByHoleCount) {
  const struct {
    const char* punch;
    DWORD two, three, four;
  } kCases[] = {
      {"None", 12116, 12116, 12116},     {"LeftPort", 12123, 12125, 12127},   {"LeftLand", 12124, 12126, 12128},
      {"TopPort", 12138, 12140, 12142},  {"TopLand", 12139, 12141, 12143},    {"RightPort", 12132, 12134, 12136},
      {"RightLand", 12133, 12135, 12137}, {"BottomPort", 12117, 12119, 12121}, {"BottomLand", 12118, 12120, 12122},
      {"MixPunch", 12129, 12130, 12131}, {"CenterPort", 0, 0, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(punchPictureId(c.punch, 2), c.two) << c.punch;
    EXPECT_EQ(punchPictureId(c.punch, 3), c.three) << c.punch;
    EXPECT_EQ(punchPictureId(c.punch, 4), c.four) << c.punch;
  }
  // A count outside two to four has no picture, even for a side that is known.
  EXPECT_EQ(punchPictureId("LeftPort", 1), 0u);
  EXPECT_EQ(punchPictureId(nullptr, 2), 0u);
}

// The installed punch settings are defaults of the description's installable options.
class HoleCountTest : public featuretest::FeaturesTest {
 protected:
  // The description with a 4-hole option, the punch unit as the output
  // option's default, and an installable hole setting when settings is not null.
  void installWith(DWORD capability, const char* outputOption, const char* settings) {
    // install() puts the description in the driver directory first; the text is then changed on
    // disk, and the model, core and proxy are made again from it.
    install({}, capability);
    const std::u16string dir = sim::Machine::current().driverDir();
    const std::filesystem::path ppd = uitest::hostPath(dir + u"QVTEST.PPD");
    std::string text = featuretest::readFile(ppd.string());
    const std::string key = "*DefaultQVOutputOptions: None";
    // The key must occur in the description word for word: replace() throws std::out_of_range when
    // find() has no match.
    text.replace(text.find(key), key.size(), std::string("*DefaultQVOutputOptions: ") + outputOption);
    // Inserted just before the closing line, so that 4Holes becomes one more option of the
    // hole-count list.
    text.insert(text.find("*CloseUI: *QVNumPunchHoles"), "*QVNumPunchHoles 4Holes/4 Holes: \"\"\n");
    // With null the keyword is left out altogether, which is a different case from a setting with
    // some default: the count then has to come from the punch unit.
    if (settings != nullptr) {
      const std::string block = std::string("*OpenUI *QVHolePunchingSettings/Hole Settings: PickOne\n") +
                                "*DefaultQVHolePunchingSettings: " + settings + "\n" +
                                "*QVHolePunchingSettings 2_Holes/2 Holes: \"\"\n" +
                                "*QVHolePunchingSettings 3_Holes/3 Holes: \"\"\n" +
                                "*CloseUI: *QVHolePunchingSettings\n\n";
      text.insert(text.find("*OpenUI *QVDuplexOption"), block);
    }
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before PpdModel::open() reads it.
    std::ofstream(ppd, std::ios::binary) << text;
    std::string error;
    model_ = host::coreui::PpdModel::open(ppd.string(), error);
    ASSERT_TRUE(model_) << error;
    // The proxy was made over the core that is about to be replaced, so it goes first and a new
    // one is made over the new core.
    delete proxy_;
    core_ = std::make_unique<host::coreui::CoreUI>(model_);
    proxy_ = CoreUIHelperProxy::create(printer_->get(), core_.get());
    // Comes last, so that the feature model is built over the changed description.
    build();
  }
};

// The rows fix the order of precedence. The capability bit 0x400000 gives 2 even against 4Holes, a
// 3-hole unit and a 3-hole setting. Next comes a count chosen outright: 2Holes wins over
// Finisher3Holes. Auto then asks the installed setting, so 2_Holes gives 2 on a 3-hole unit, and
// only without a setting does the unit decide: 3 for Finisher3Holes, 2 for Finisher2Holes.
TEST_F(HoleCountTest, TheCountFollowsTheOptionThenThePunchUnit) {
  const struct {
    const char* what;
    DWORD capability;
    const char* holes;
    const char* outputOption;
    const char* settings;
    int count;
  } kCases[] = {
      {"two-hole capability", featuretest::kAllCapabilities | 0x400000, "4Holes", "Finisher3Holes", "3_Holes", 2},
      {"4Holes", featuretest::kAllCapabilities, "4Holes", "None", nullptr, 4},
      {"3Holes", featuretest::kAllCapabilities, "3Holes", "None", nullptr, 3},
      {"2Holes", featuretest::kAllCapabilities, "2Holes", "Finisher3Holes", nullptr, 2},
      {"Auto with a 3-hole setting", featuretest::kAllCapabilities, "Auto", "None", "3_Holes", 3},
      {"Auto with a 2-hole setting", featuretest::kAllCapabilities, "Auto", "Finisher3Holes", "2_Holes", 2},
      {"Auto without a setting, 3-hole unit", featuretest::kAllCapabilities, "Auto", "Finisher3Holes", nullptr, 3},
      {"Auto without a setting, other unit", featuretest::kAllCapabilities, "Auto", "Finisher2Holes", nullptr, 2},
  };
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (!first) restart();
    first = false;
    installWith(c.capability, c.outputOption, c.settings);
    // Stored after installWith(), which builds the feature model anew; a choice made earlier would
    // belong to the model before it.
    ASSERT_TRUE(f().storeOption("QVNumPunchHoles", c.holes));
    EXPECT_EQ(punchHoleCount(&f()), c.count);
  }
}

}  // namespace
