// The model's printer descriptions as the host's parser (the CUPS PPD API)
// reads them: the features, options and defaults the plug-ins name, the
// installable options, the page sizes and the constraints.
#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr unsigned kModel = 0x1;
constexpr unsigned kFixture = 0x2;
constexpr unsigned kBoth = kModel | kFixture;

struct Description {
  const char* file;
  const char* prefix;           // the first two letters of the file name
  unsigned bit;                 // kModel or kFixture
  const char* longGroupMember;  // the one feature whose group name is too long, or ""
};

constexpr Description kDescriptions[] = {
    {"TVLP4150.PPD", "TV", kModel, ""},
    {"QVTEST.PPD", "QV", kFixture, "QVTonerSaver"},
};

// Names the parameter in test names and messages.
void PrintTo(const Description& desc, std::ostream* os) { *os << desc.file; }

constexpr std::string_view kInternalPrefix = "QV";
constexpr std::string_view kProduct = "(Color Lumaprint 4150D)";
constexpr std::string_view kInstallableGroup = "InstallableOptions";
// Buffers of the plug-ins: a feature's group name, and all feature keywords.
constexpr size_t kGroupNameBuffer = 19;
constexpr size_t kKeywordListBuffer = 2048;
// The core driver lists these after the description's own features.
constexpr std::string_view kSynthesisedFeatures[] = {
    "%Orientation",    "%OutputFormat", "%TTDownloadFormat", "%OutputPSLevel",
    "%PSErrorHandler", "%Mirroring",    "%Negative",         "%MetafileSpooling",
    "%PageOrder",      "%PagePerSheet", "%CustomPageSize"};

// The plug-ins' "QV" keywords and options, spelled with the description's prefix.
std::string spelled(std::string_view word, const Description& desc) {
  if (word.starts_with(kInternalPrefix)) {
    return std::string(desc.prefix) + std::string(word.substr(kInternalPrefix.size()));
  }
  return std::string(word);
}

std::string pathOf(const Description& desc) { return std::string(KALP_PPD_DIR) + "/" + desc.file; }

std::string readText(const Description& desc) {
  std::ifstream in(pathOf(desc), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct PpdClose {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using Ppd = std::unique_ptr<ppd_file_t, PpdClose>;

using Options = std::vector<std::string_view>;

const Options kMixSizes = {"A3",      "B4",      "A4",       "B5",          "Letter",
                           "Tabloid", "QV8-KAI", "QV16-KAI", "QV8-KAI-GCO", "QV16-KAI-GCO"};
const Options kPageSizes = [] {
  Options sizes = kMixSizes;
  sizes.push_back("Legal");
  return sizes;
}();

struct FeatureCase {
  std::string_view keyword;
  unsigned where;
  std::string_view defaultOption;  // empty: the description's own choice
  Options options;                 // the options the plug-ins name
  bool complete = false;           // they name every option, in order
  bool installable = false;        // in the InstallableOptions group
};

const std::vector<FeatureCase> kFeatures = {
    {"PageSize", kBoth, "A4", kPageSizes},
    {"PageRegion", kBoth, "A4", kPageSizes},
    {"InputSlot",
     kBoth,
     "*UseFormTrayTable",
     {"*UseFormTrayTable", "Tray1", "Tray2", "ManualFeed"}},
    {"MediaType", kBoth, "Plain", {"Plain", "Transparency"}},
    {"OutputBin", kBoth, "Standard", {"Standard", "FinisherUpper"}},
    {"Duplex", kBoth, "None", {"None", "DuplexNoTumble", "DuplexTumble"}, true},
    {"Collate", kBoth, "True", {"True", "False"}, true},
    {"Resolution", kBoth, "600dpi", {"600dpi"}},
    {"Jog", kBoth, "None", {"None"}},
    {"Smoothing", kBoth, "", {}},
    {"LeadingEdge", kFixture, "", {}},
    {"Color", kFixture, "", {}},
    {"QVStaple",
     kBoth,
     "None",
     {"None", "UpperLeftSinglePort", "UpperLeftSingleLand", "UpperRightSinglePort",
      "UpperRightSingleLand", "LowerLeftSinglePort", "LowerLeftSingleLand", "LowerRightSinglePort",
      "LowerRightSingleLand", "TopDoublePort", "TopDoubleLand", "LeftDoublePort", "LeftDoubleLand",
      "RightDoublePort", "RightDoubleLand", "BottomDoublePort", "BottomDoubleLand"},
     true},
    {"QVPunch",
     kBoth,
     "None",
     {"None", "TopPort", "TopLand", "LeftPort", "LeftLand", "RightPort", "RightLand", "BottomPort",
      "BottomLand"},
     true},
    {"QVNumPunchHoles", kBoth, "Auto", {"Auto", "2Holes", "3Holes"}},
    {"QVFold", kBoth, "None", {"None", "ZFoldLeft", "ZFoldRight"}, true},
    {"QVMixSizePrint", kBoth, "False", {"True", "False"}, true},
    {"QVColorMode", kBoth, "Auto", {"Auto", "Color", "Black"}},
    {"QVOutputMode", kBoth, "Standard", {"Standard", "HighQuality"}},
    // The Graphics page maps option index i to brightness 5 - i.
    {"QVBrightness",
     kBoth,
     "0",
     {"5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4", "-5"},
     true},
    {"QVRGBImageType", kBoth, "", {}},
    {"QVRGBCorrection", kBoth, "None", {"None", "Perceptual"}},
    {"QVCMYKCorrectionSTD", kBoth, "None", {"None"}},
    {"QVCMYKCorrectionTarget", kBoth, "", {}},
    {"QVEngineScreen", kBoth, "Auto", {"Auto"}},
    {"QVRGBInputProfile", kBoth, "", {}},
    {"QVRGBGammaCorrection", kBoth, "", {}},
    {"QVColorTemperature", kBoth, "", {}},
    {"QVTonerSaver", kBoth, "", {}},
    {"QVUnknownFeature", kFixture, "", {}},
    {"QVMSILeadingEdge", kModel, "", {"LongEdge"}},
    {"QVIntCoverSheet", kModel, "", {}},
    {"QVIntBackCoverSheet", kModel, "", {}},
    {"QVIntTabbedPaper", kModel, "", {}},
    {"QVSlipSheet", kModel, "", {}},
    {"QVSlipSheetPrint", kModel, "", {}},
    {"QVSlipSheetMediaType", kModel, "", {}},
    {"QVHalftone", kModel, "", {}},
    {"QVGrayBalance", kModel, "", {}},
    {"QVMTF", kModel, "", {}},
    {"QVSharpness", kModel, "", {}},
    {"QVTwoRepeatPrint", kModel, "", {}},
    {"QVSaveBlankSheet", kModel, "", {}},
    {"QVSubPaperSelection", kModel, "", {}},
    {"QVCustomPageSizeCorrection", kModel, "", {}},
    {"QVFType", kModel, "", {}},
    {"QV1BitMode", kModel, "", {}},
    {"QVForcedMediaType", kModel, "", {}},
    {"QVMonochromePriority", kModel, "", {}},
    {"QVHardDisk", kBoth, "False", {"True", "False"}, true, true},
    {"QVOutputOptions",
     kBoth,
     "None",
     {"None", "Finisher", "Finisher2Holes", "Finisher3Holes", "Finisher2and4Holes",
      "OffsetCatchTrayFinisher"},
     true,
     true},
    {"QVDuplexOption", kBoth, "True", {"True", "False"}, true, true},
    {"QVPaperTrayConfiguration", kModel, "None", {"None", "2Tray", "3Tray", "4Tray"}, true, true},
    {"QVRegionalPaperSetting", kModel, "Mm", {"Mm", "Inch", "Legal13", "Kai", "Legal"}, true, true},
    {"InstalledMemory", kModel, "256Meg", {"256Meg", "384Meg", "640Meg"}, true, true},
};

struct Mark {
  std::string_view keyword;
  std::string_view option;
};

// Every installable option present, so that only the pair under test conflicts.
constexpr Mark kFullyEquipped[] = {{"QVOutputOptions", "Finisher2and4Holes"},
                                   {"QVPaperTrayConfiguration", "4Tray"},
                                   {"QVDuplexOption", "True"},
                                   {"QVHardDisk", "True"}};

struct ConstraintCase {
  unsigned where;
  Mark first;
  Mark second;
  bool conflicts;
};

constexpr ConstraintCase kConstraints[] = {
    {kBoth, {"QVStaple", "UpperLeftSinglePort"}, {"PageSize", "Legal"}, true},
    {kBoth, {"QVStaple", "UpperLeftSingleLand"}, {"PageSize", "Legal"}, false},
    {kBoth, {"Duplex", "DuplexTumble"}, {"MediaType", "Transparency"}, true},
    {kFixture, {"Duplex", "DuplexNoTumble"}, {"MediaType", "Transparency"}, false},
    {kModel, {"Duplex", "DuplexNoTumble"}, {"MediaType", "Transparency"}, true},
    {kModel, {"QVDuplexOption", "False"}, {"Duplex", "DuplexNoTumble"}, true},
    {kModel, {"QVDuplexOption", "False"}, {"Duplex", "None"}, false},
    {kModel, {"QVOutputOptions", "None"}, {"QVStaple", "TopDoublePort"}, true},
    {kModel, {"QVOutputOptions", "None"}, {"QVStaple", "None"}, false},
    {kModel, {"QVOutputOptions", "OffsetCatchTrayFinisher"}, {"QVStaple", "TopDoublePort"}, false},
    {kModel, {"QVOutputOptions", "Finisher"}, {"QVPunch", "LeftPort"}, true},
    {kModel, {"QVOutputOptions", "Finisher2Holes"}, {"QVPunch", "LeftPort"}, false},
    {kModel, {"QVOutputOptions", "Finisher3Holes"}, {"QVNumPunchHoles", "2Holes"}, true},
    {kModel, {"QVOutputOptions", "Finisher2and4Holes"}, {"QVNumPunchHoles", "4Holes"}, false},
    {kModel, {"QVOutputOptions", "None"}, {"OutputBin", "FinisherUpper"}, true},
    {kModel, {"QVOutputOptions", "OffsetCatchTrayFinisher"}, {"OutputBin", "FinisherLower"}, true},
    {kModel, {"QVPaperTrayConfiguration", "2Tray"}, {"InputSlot", "Tray3"}, true},
    {kModel, {"QVPaperTrayConfiguration", "3Tray"}, {"InputSlot", "Tray3"}, false},
};

// Mixed-size pairs: the large size is the small one doubled.
constexpr std::pair<std::string_view, std::string_view> kMixPairs[] = {
    {"A3", "A4"},
    {"B4", "B5"},
    {"Tabloid", "Letter"},
    {"QV8-KAI", "QV16-KAI"},
    {"QV8-KAI-GCO", "QV16-KAI-GCO"}};

class PpdDescription : public testing::TestWithParam<Description> {
 protected:
  void SetUp() override {
    ppdSetConformance(PPD_CONFORM_STRICT);
    ppd_.reset(ppdOpenFile(pathOf(desc()).c_str()));
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    ASSERT_NE(ppd_, nullptr) << ppdErrorString(status) << " at line " << line;
  }

  const Description& desc() const { return GetParam(); }
  bool has(unsigned where) const { return (where & desc().bit) != 0; }
  std::string word(std::string_view w) const { return spelled(w, desc()); }
  ppd_option_t* option(std::string_view keyword) const {
    return ppdFindOption(ppd_.get(), word(keyword).c_str());
  }
  void mark(const Mark& m) const {
    ppdMarkOption(ppd_.get(), word(m.keyword).c_str(), word(m.option).c_str());
  }

  template <typename Visit>
  void forEachFeature(Visit visit) const {
    for (int g = 0; g < ppd_->num_groups; ++g) {
      const ppd_group_t& group = ppd_->groups[g];
      for (int o = 0; o < group.num_options; ++o) visit(group, group.options[o]);
    }
  }

  Ppd ppd_;
};

TEST_P(PpdDescription, OpensWithoutErrorUnderStrictConformance) {
  int line = 0;
  EXPECT_EQ(ppdLastError(&line), PPD_OK) << "line " << line;
}

TEST_P(PpdDescription, ProductNamesTheModelButNotOnTheFirstLine) {
  EXPECT_EQ(std::string_view(ppd_->product), kProduct);
  const std::string text = readText(desc());
  EXPECT_TRUE(text.starts_with("*PPD-Adobe: \"4.3\"\n"));
  // The core library takes the product behind the first "\n*Product".
  const size_t at = text.find("\n*Product");
  ASSERT_NE(at, std::string::npos);
  const std::string line = "\n*Product: \"" + std::string(kProduct) + "\"\n";
  EXPECT_EQ(text.compare(at, line.size(), line), 0);
}

TEST_P(PpdDescription, IsAColourDeviceWithNickNameAndPrefixedFileName) {
  EXPECT_TRUE(ppd_->color_device);
  EXPECT_EQ(ppd_->colorspace, PPD_CS_CMYK);
  EXPECT_EQ(ppd_->language_level, 3);
  ASSERT_NE(ppd_->nickname, nullptr);
  EXPECT_STRNE(ppd_->nickname, "");
  ASSERT_NE(ppd_->pcfilename, nullptr);
  EXPECT_STREQ(ppd_->pcfilename, desc().file);
  EXPECT_TRUE(std::string_view(desc().file).starts_with(desc().prefix));
}

TEST_P(PpdDescription, CarriesEveryFeatureAndOptionThePlugInsName) {
  for (const FeatureCase& c : kFeatures) {
    if (!has(c.where)) continue;
    SCOPED_TRACE(word(c.keyword));
    ppd_option_t* feature = option(c.keyword);
    ASSERT_NE(feature, nullptr);
    if (!c.defaultOption.empty()) {
      EXPECT_EQ(feature->defchoice, word(c.defaultOption));
    }
    EXPECT_NE(ppdFindChoice(feature, feature->defchoice), nullptr);
    if (c.complete) {
      ASSERT_EQ(feature->num_choices, static_cast<int>(c.options.size()));
      for (size_t i = 0; i < c.options.size(); ++i) {
        EXPECT_EQ(feature->choices[i].choice, word(c.options[i]));
      }
    } else {
      for (std::string_view o : c.options) {
        EXPECT_NE(ppdFindChoice(feature, word(o).c_str()), nullptr) << word(o);
      }
    }
  }
}

TEST_P(PpdDescription, InstallableOptionsGroupHoldsTheInstallableFeatures) {
  std::set<std::string> expected;
  for (const FeatureCase& c : kFeatures) {
    if (c.installable && has(c.where)) expected.insert(word(c.keyword));
  }
  std::set<std::string> found;
  forEachFeature([&](const ppd_group_t& group, const ppd_option_t& feature) {
    if (group.name == kInstallableGroup) found.insert(feature.keyword);
  });
  EXPECT_EQ(found, expected);
}

TEST_P(PpdDescription, OnlyTheLongGroupMemberMissesTheGroupNameBuffer) {
  std::vector<std::string> misfits;
  forEachFeature([&](const ppd_group_t& group, const ppd_option_t& feature) {
    if (std::strlen(group.name) >= kGroupNameBuffer) misfits.push_back(feature.keyword);
  });
  std::vector<std::string> expected;
  if (*desc().longGroupMember) expected.push_back(desc().longGroupMember);
  EXPECT_EQ(misfits, expected);
}

TEST_P(PpdDescription, KeywordListsFitThePlugInBuffers) {
  size_t features = 1;  // the list's closing terminator
  for (std::string_view s : kSynthesisedFeatures) features += s.size() + 1;
  forEachFeature([&](const ppd_group_t&, const ppd_option_t& feature) {
    features += std::strlen(feature.keyword) + 1;
    size_t options = 1;
    for (int i = 0; i < feature.num_choices; ++i) {
      options += std::strlen(feature.choices[i].choice) + 1;
    }
    EXPECT_LE(options, kKeywordListBuffer) << feature.keyword;
  });
  EXPECT_LE(features, kKeywordListBuffer);
}

TEST_P(PpdDescription, EveryFeatureAndOptionHasAnAsciiDisplayName) {
  const auto isAsciiText = [](const char* text) {
    if (*text == '\0') return false;
    for (; *text; ++text) {
      if (static_cast<unsigned char>(*text) >= 0x80) return false;
    }
    return true;
  };
  forEachFeature([&](const ppd_group_t&, const ppd_option_t& feature) {
    EXPECT_TRUE(isAsciiText(feature.text)) << feature.keyword;
    for (int i = 0; i < feature.num_choices; ++i) {
      EXPECT_TRUE(isAsciiText(feature.choices[i].text))
          << feature.keyword << " " << feature.choices[i].choice;
    }
  });
}

TEST_P(PpdDescription, EveryFeatureHasAnOrderDependency) {
  // CUPS gives a feature without one a default order, so read the lines.
  std::set<std::string> opened, ordered;
  std::istringstream lines(readText(desc()));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("*OpenUI *")) {
      opened.insert(line.substr(9, line.find_first_of("/:") - 9));
    } else if (line.starts_with("*OrderDependency:")) {
      ordered.insert(line.substr(line.rfind('*') + 1));
    }
  }
  EXPECT_FALSE(opened.empty());
  EXPECT_EQ(ordered, opened);
  ASSERT_NE(option("PageRegion"), nullptr);
  EXPECT_EQ(option("PageRegion")->order, option("PageSize")->order);
}

TEST_P(PpdDescription, EveryPageSizeHasRegionDimensionAndImageableArea) {
  const ppd_option_t* sizes = option("PageSize");
  ASSERT_NE(sizes, nullptr);
  for (int i = 0; i < sizes->num_choices; ++i) {
    const char* name = sizes->choices[i].choice;
    if (std::string_view(name) == "Custom") continue;
    SCOPED_TRACE(name);
    EXPECT_NE(ppdFindChoice(option("PageRegion"), name), nullptr);
    const ppd_size_t* size = ppdPageSize(ppd_.get(), name);
    ASSERT_NE(size, nullptr);
    EXPECT_GT(size->width, 0);
    EXPECT_GT(size->length, 0);
    EXPECT_GE(size->left, 0);
    EXPECT_GE(size->bottom, 0);
    EXPECT_LT(size->left, size->right);
    EXPECT_LT(size->bottom, size->top);
    EXPECT_LE(size->right, size->width);
    EXPECT_LE(size->top, size->length);
    // Every fixed size can also be asked for as a custom size.
    EXPECT_GE(size->width, ppd_->custom_min[0]);
    EXPECT_LE(size->width, ppd_->custom_max[0]);
    EXPECT_GE(size->length, ppd_->custom_min[1]);
    EXPECT_LE(size->length, ppd_->custom_max[1]);
  }
}

TEST_P(PpdDescription, MixedSizePairsAreTheSmallSizeDoubled) {
  for (const auto& [large, small] : kMixPairs) {
    SCOPED_TRACE(word(large));
    const ppd_size_t* l = ppdPageSize(ppd_.get(), word(large).c_str());
    const ppd_size_t* s = ppdPageSize(ppd_.get(), word(small).c_str());
    ASSERT_NE(l, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(l->width, s->length, 1.0);
    EXPECT_NEAR(l->length, 2 * s->width, 2.0);
  }
}

TEST_P(PpdDescription, CustomPageSizeHasTheFiveParameters) {
  EXPECT_TRUE(ppd_->variable_sizes);
  EXPECT_NE(ppdFindAttr(ppd_.get(), "CustomPageSize", "True"), nullptr);
  ppd_coption_t* custom = ppdFindCustomOption(ppd_.get(), "PageSize");
  ASSERT_NE(custom, nullptr);
  struct Param {
    std::string_view name;
    ppd_cptype_t type;
  };
  constexpr Param kParams[] = {{"Width", PPD_CUSTOM_POINTS},
                               {"Height", PPD_CUSTOM_POINTS},
                               {"WidthOffset", PPD_CUSTOM_POINTS},
                               {"HeightOffset", PPD_CUSTOM_POINTS},
                               {"Orientation", PPD_CUSTOM_INT}};
  for (int order = 1; const Param& p : kParams) {
    SCOPED_TRACE(p.name);
    ppd_cparam_t* param = ppdFindCustomParam(custom, std::string(p.name).c_str());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->order, order++);
    EXPECT_EQ(param->type, p.type);
  }
  const auto attrNumber = [&](const char* name) {
    const ppd_attr_t* attr = ppdFindAttr(ppd_.get(), name, nullptr);
    return attr && attr->value ? std::atof(attr->value) : -1.0;
  };
  EXPECT_EQ(ppdFindCustomParam(custom, "Width")->maximum.custom_points,
            attrNumber("MaxMediaWidth"));
  EXPECT_EQ(ppdFindCustomParam(custom, "Height")->maximum.custom_points,
            attrNumber("MaxMediaHeight"));
  EXPECT_LT(ppd_->custom_min[0], ppd_->custom_max[0]);
  EXPECT_LT(ppd_->custom_min[1], ppd_->custom_max[1]);
  for (float margin : ppd_->custom_margins) EXPECT_GT(margin, 0);
}

TEST_P(PpdDescription, DefaultsAndTheFullyEquippedPrinterAreFreeOfConflicts) {
  ppdMarkDefaults(ppd_.get());
  EXPECT_EQ(ppdConflicts(ppd_.get()), 0);
  for (const Mark& m : kFullyEquipped) mark(m);
  EXPECT_EQ(ppdConflicts(ppd_.get()), 0);
}

TEST_P(PpdDescription, ConstrainedPairsConflict) {
  for (const ConstraintCase& c : kConstraints) {
    if (!has(c.where)) continue;
    SCOPED_TRACE(word(c.first.keyword) + " " + word(c.first.option) + " / " +
                 word(c.second.keyword) + " " + word(c.second.option));
    ppdMarkDefaults(ppd_.get());
    for (const Mark& m : kFullyEquipped) mark(m);
    mark(c.first);
    mark(c.second);
    const int conflicts = ppdConflicts(ppd_.get());
    if (c.conflicts) {
      EXPECT_GT(conflicts, 0);
      EXPECT_TRUE(option(c.first.keyword)->conflicted);
      EXPECT_TRUE(option(c.second.keyword)->conflicted);
    } else {
      EXPECT_EQ(conflicts, 0);
    }
  }
}

TEST_P(PpdDescription, ConstraintsNameExistingOptionsAndAreWrittenBothWays) {
  const auto same = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
  for (int i = 0; i < ppd_->num_consts; ++i) {
    const ppd_const_t& c = ppd_->consts[i];
    SCOPED_TRACE(std::string(c.option1) + " " + c.choice1 + " / " + c.option2 + " " + c.choice2);
    for (const auto& [keyword, choice] :
         {std::pair{c.option1, c.choice1}, {c.option2, c.choice2}}) {
      ppd_option_t* feature = ppdFindOption(ppd_.get(), keyword);
      ASSERT_NE(feature, nullptr);
      // An empty choice stands for every choice but None, False and Off.
      if (*choice) {
        EXPECT_NE(ppdFindChoice(feature, choice), nullptr);
      }
    }
    bool reversed = false;
    for (int j = 0; j < ppd_->num_consts && !reversed; ++j) {
      const ppd_const_t& r = ppd_->consts[j];
      reversed = same(r.option1, c.option2) && same(r.choice1, c.choice2) &&
                 same(r.option2, c.option1) && same(r.choice2, c.choice1);
    }
    EXPECT_TRUE(reversed);
  }
}

INSTANTIATE_TEST_SUITE_P(Model, PpdDescription, testing::ValuesIn(kDescriptions),
                         [](const testing::TestParamInfo<Description>& info) {
                           const std::string_view file = info.param.file;
                           return std::string(file.substr(0, file.find('.')));
                         });

}  // namespace
