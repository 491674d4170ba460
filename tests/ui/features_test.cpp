// Features: the keyword list with its availability tests, and the items built
// from the table and the core driver's features, on printers of the model's
// descriptions with and without colour, finishing, signature and capabilities.
#include "features_fixture.h"

#include <algorithm>

#include "fake_coreui.h"

namespace {

using featuretest::FeaturesTest;
using featuretest::kAllCapabilities;
using featuretest::PpdVariant;
using Words = std::vector<std::string>;

bool has(const Words& list, const std::string& word) { return std::find(list.begin(), list.end(), word) != list.end(); }

// Declared ahead of the struct for googletest, which finds PrintTo by argument-dependent lookup
// and then shows a case by its text instead of a dump of its bytes.
struct ListCase;
void PrintTo(const ListCase& c, std::ostream* os);

// listed and absent are samples, as other keywords may be present unchecked. items is the exact
// item count with group headers included, and 0 leaves it unchecked, as for TVLP4150.PPD. disk
// adds a hard disk to the printer's data before the build.
struct ListCase {
  const char* what;
  PpdVariant variant;
  DWORD capability;
  Words listed;
  Words absent;
  WORD items;
  const char* file = "QVTEST.PPD";
  bool disk = false;
};

// Present on the colour device and absent on the mono one. Not the full set: mono has 92 items
// against 117, 25 fewer, while these are 12 keywords; group headers or keywords not named here
// make up the rest.
const Words kColorWords = {"#Color", "#ICMMethod", "#ICMIntent", "$GraphicsMode", "$ColorDensity_BlackLow",
                           "$ColorDensity_YellowHigh", "!ColorBalance", "!ImageBalance", "!RgbDetailsBitmap",
                           "$ColorBalanceAdjustment", "$ColorBalanceTarget", "!ColorIndicator"};
// Listed when either the secure print or the delayed print capability is there. Without job types
// the count falls from 117 to 110: these five, $StartPrintTime, and the header of the group that
// is left without members.
const Words kSecureWords = {"$JobType", "$StoredJobUserId", "$StoredJobPassword", "$SpecifyDocName",
                            "$DocumentName"};

Words join(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// kColorWords and kSecureWords are copied in while the program starts, in order of definition, so
// they must stay above this table. The counts follow from the words: without a stapler QVStaple,
// $UIStaple and !StapleBitmap go, 117 - 3 = 114, and $MixSizedStapleDocument costs nothing because
// it has no item.
const ListCase kListCases[] = {
    {"colour with every capability", {}, kAllCapabilities,
     join(join(kColorWords, kSecureWords),
          {"$BannerSheet", "$MailNotify", "$MailAddress", "$StartPrintTime", "$UIStaple", "$UIPunch",
           "$MixSizedStapleDocument", "$MixSizedPunchDocument", "!StapleBitmap", "!PunchBitmap", "!MixSizeButton",
           "!FoldBitmap", "!ColorModeBitmap", "QVStaple", "QVTonerSaver", "QVUnknownFeature", "%PagePerSheet"}),
     {"$SaddleMargin", "$SaddleMarginWidth", "$UseDocumentMonitor"}, 117},
    {"mono", {.color = false}, kAllCapabilities, {"#TTOption", "#Scale", "QVOutputMode"}, kColorWords, 92},
    {"no staple", {.staple = false}, kAllCapabilities, {"$UIPunch", "$MixSizedPunchDocument", "!MixSizeButton"},
     {"QVStaple", "$UIStaple", "$MixSizedStapleDocument", "!StapleBitmap"}, 114},
    {"no staple, no punch", {.staple = false, .punch = false}, kAllCapabilities, {"!FoldBitmap"},
     {"$UIPunch", "$MixSizedPunchDocument", "!PunchBitmap", "!MixSizeButton"}, 110},
    {"no fold", {.fold = false}, kAllCapabilities, {"$UIStaple"}, {"QVFold", "!FoldBitmap"}, 115},
    {"signature", {.signature = true}, kAllCapabilities, {"QVSignature", "$SaddleMargin", "$SaddleMarginWidth"}, {},
     120},
    {"no banner sheet", {}, kAllCapabilities & ~0x8000u, {"$MailNotify"}, {"$BannerSheet"}, 116},
    {"no mail", {}, kAllCapabilities & ~0x4000u, {"$BannerSheet"}, {"$MailNotify", "$MailAddress"}, 115},
    {"secure print only", {}, (kAllCapabilities & ~0xE0u) | 0x20, kSecureWords, {"$StartPrintTime"}, 116},
    {"delayed print only", {}, (kAllCapabilities & ~0xE0u) | 0x80, join(kSecureWords, {"$StartPrintTime"}), {},
     117},
    {"no job types", {}, kAllCapabilities & ~0xE0u, {"%Orientation"}, join(kSecureWords, {"$StartPrintTime"}),
     110},
    {"monitor capability without a monitor", {}, kAllCapabilities | 0x2, {"#Copies"}, {"$UseDocumentMonitor"}, 117},
    {"the model's description (prefix TV)", {}, kAllCapabilities, {"QVStaple", "$UIStaple", "#Color"},
     {"TVStaple", "QVHardDisk"}, 0, "TVLP4150.PPD"},
    {"a hard disk installed", {}, kAllCapabilities, kSecureWords, {"QVHardDisk"}, 117, "QVTEST.PPD", true},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class KeywordListTest : public FeaturesTest, public testing::WithParamInterface<ListCase> {};

TEST_P(KeywordListTest, ListedKeywordsAndItemCount) {
  const ListCase& c = GetParam();
  install(c.variant, c.capability, c.file);
  // The disk is written as a feature record, with the record's length in a second value, and both
  // are set before build(). It shows in isHardDiskPresent() and not in the keyword list, where
  // QVHardDisk stays absent.
  if (c.disk) {
    const std::string records = featuretest::featureRecords({{"TVHardDisk", "True"}});
    printer_->setData(u"FeatureKeyword", REG_BINARY, records.data(), static_cast<DWORD>(records.size()));
    printer_->setDword(u"FeatureKeywordSize", static_cast<DWORD>(records.size()));
  }
  build();
  EXPECT_EQ(f().isHardDiskPresent() != FALSE, c.disk);
  const Words words = listed();
  for (const auto& w : c.listed) EXPECT_TRUE(has(words, w)) << w;
  for (const auto& w : c.absent) EXPECT_FALSE(has(words, w)) << w;
  if (c.items != 0) {
    EXPECT_EQ(f().getItemCount(), c.items);
  }
  // Every listed keyword has its item but the mixed-size flags; the rest are groups.
  WORD keywordItems = 0;
  for (WORD w = 0; w < f().getItemCount(); ++w) {
    const std::string k = keyword(f().items()[w]);
    if (k.empty()) continue;
    ++keywordItems;
    EXPECT_TRUE(has(words, k)) << k;
  }
  // has() adds 0 or 1, so mixed counts the listed keywords without an item. The 2 is for
  // !DefaultButton, one keyword with three items. With stapler and punch the two terms cancel out;
  // without the stapler mixed is 1 and there is one item more than there are words.
  const WORD mixed = has(words, "$MixSizedStapleDocument") + has(words, "$MixSizedPunchDocument");
  EXPECT_EQ(keywordItems, words.size() + 2 - mixed);
}

// Test names may hold only letters, digits and underscores, so a case is named by its index and
// not by its text. Inserting a row renumbers the cases after it.
INSTANTIATE_TEST_SUITE_P(Devices, KeywordListTest, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(FeaturesTest, ExcludedInstallableAndUnnamedFeaturesAreNotListed) {
  install();
  build();
  const Words words = listed();
  for (const char* w : {"Resolution", "PageRegion", "LeadingEdge", "Color", "QVHardDisk", "QVOutputOptions",
                        "QVDuplexOption", "%CustomPageSize"}) {
    EXPECT_FALSE(has(words, w)) << w;
  }
  // Its group's name does not fit the attribute's 19 bytes: not installable, so listed.
  EXPECT_TRUE(has(words, "QVTonerSaver"));
}

// The common property sheet UI goes by cbSize in each record, so the nested ones need their own as
// well. Group headers have no option type and are done after the user data.
TEST_F(FeaturesTest, EveryRecordCarriesItsOwnSize) {
  install();
  build();
  for (WORD w = 0; w < f().getItemCount(); ++w) {
    const OPTITEM& item = f().items()[w];
    SCOPED_TRACE(keyword(item));
    EXPECT_EQ(item.cbSize, sizeof(OPTITEM));
    EXPECT_EQ(reinterpret_cast<const ItemUserData*>(item.UserData)->dwSize, sizeof(ItemUserData));
    if (item.pOptType == nullptr) continue;
    EXPECT_EQ(item.pOptType->cbSize, sizeof(OPTTYPE));
    for (WORD p = 0; p < item.pOptType->Count; ++p) EXPECT_EQ(item.pOptType->pOptParam[p].cbSize, sizeof(OPTPARAM));
  }
  // pExtChkBox and pExtPush share one union in OPTITEM, and OPTIF_EXT_IS_EXTPUSH tells which is
  // meant, so each is read only on an item of its kind.
  EXPECT_EQ(f().findItem("#Copies")->pExtChkBox->cbSize, sizeof(EXTCHKBOX));
  EXPECT_EQ(f().findItem("$MailNotify")->pExtPush->cbSize, sizeof(EXTPUSH));
}

// set and clear are masks, and bits in neither go unchecked. color picks the run in which the row
// counts, as QVOutputMode is hidden on a colour device and shown in the tree on a mono one.
struct FlagCase {
  const char* keyword;
  bool color;
  DWORD set;
  DWORD clear;
};

const FlagCase kFlagCases[] = {
    {"#Copies", true, OPTIF_CALLBACK, OPTIF_HIDE},
    {"Collate", true, OPTIF_HIDE, OPTIF_CALLBACK},
    {"QVOutputMode", true, OPTIF_HIDE, OPTIF_CALLBACK},
    {"QVOutputMode", false, OPTIF_CALLBACK, OPTIF_HIDE},
    {"$StoredJobPassword", true, OPTIF_HIDE, OPTIF_CALLBACK},
    {"$MailAddress", true, OPTIF_HIDE, OPTIF_CALLBACK},
    {"$MailNotify", true, OPTIF_CALLBACK | OPTIF_EXT_IS_EXTPUSH, OPTIF_HIDE},
    {"QVUnknownFeature", true, OPTIF_CALLBACK, OPTIF_HIDE},
    {"!HelpButton", true, OPTIF_CALLBACK, OPTIF_HIDE},
    {"!HelpButton", false, OPTIF_CALLBACK, OPTIF_HIDE},
};

class ItemFlagsTest : public FeaturesTest, public testing::WithParamInterface<bool> {};

TEST_P(ItemFlagsTest, TreeItemsAreCalledBackAndPageItemsHidden) {
  const bool color = GetParam();
  install({.color = color});
  build();
  for (const FlagCase& c : kFlagCases) {
    if (c.color != color) continue;
    SCOPED_TRACE(c.keyword);
    const POPTITEM item = f().findItem(c.keyword);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Flags & c.set, c.set);
    EXPECT_EQ(item->Flags & c.clear, 0u);
  }
}

// testing::Bool() gives false first, so instance 0 is the mono device and 1 the colour one.
INSTANTIATE_TEST_SUITE_P(ColourAndMono, ItemFlagsTest, testing::Bool());

TEST_F(FeaturesTest, ItemKindsTakeTheirRecordForms) {
  install();
  build();
  const POPTITEM copies = f().findItem("#Copies");
  ASSERT_NE(copies->pOptType, nullptr);
  EXPECT_EQ(copies->pOptType->Type, TVOT_UDARROW);
  // An up-down arrow keeps its range in the second OPTPARAM, the lowest number in IconID and the
  // highest in lParam: 1 to 9999 copies.
  EXPECT_EQ(copies->pOptType->pOptParam[1].IconID, 1u);
  EXPECT_EQ(copies->pOptType->pOptParam[1].lParam, 9999);
  EXPECT_EQ(copies->pOptType->pOptParam[0].IconID, 64046u);
  EXPECT_EQ(copies->pExtChkBox->pSeparator, reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(64710)));
  EXPECT_EQ(copies->pExtChkBox->IconID, 64030u);

  const POPTITEM pin = f().findItem("$StoredJobPassword");
  EXPECT_EQ(pin->pOptType->Type, TVOT_EDITBOX);
  // 128 characters and the terminator. Code that goes through the PIN's whole buffer can take its
  // length from here.
  EXPECT_EQ(pin->pOptType->pOptParam[1].IconID, 129u);
  EXPECT_NE(pin->pSel, nullptr);

  const POPTITEM help = f().findItem("!HelpButton");
  EXPECT_EQ(help->pOptType->Type, TVOT_PUSHBUTTON);
  EXPECT_EQ(help->pOptType->pOptParam[0].Style, PUSHBUTTON_TYPE_CALLBACK);
  EXPECT_EQ(reinterpret_cast<const ItemUserData*>(help->UserData)->dwCaptionId, 21408u);
  const POPTITEM version = f().findItem("!VersionButton");
  EXPECT_EQ(version->pOptType->Style, OTS_PUSH_ENABLE_ALWAYS);
  EXPECT_EQ(version->pOptType->Flags & 0x80, 0x80);

  // Headers hold their icon; a header below the top collapses.
  EXPECT_EQ(f().items()[1].Sel, 64009);
  EXPECT_EQ(f().items()[1].pOptType, nullptr);
  EXPECT_TRUE(f().findItem("!DeviceBitmap")->Flags & OPTIF_COLLAPSE);

  // The OPTPARAMs and the KeywordList run in the same order, so one index names the same option in
  // both: 1 is Landscape here. Tests that look up an option's record by indexOf() depend on it.
  const POPTITEM orientation = f().findItem("%Orientation");
  EXPECT_EQ(orientation->pOptType->Type, TVOT_LISTBOX);
  EXPECT_EQ(orientation->pOptType->Count, 2);
  EXPECT_EQ(orientation->pOptType->pOptParam[1].IconID, 64023u);
  EXPECT_EQ(f().optionList("%Orientation")->at(1), std::string("Landscape"));
}

// Three items share one keyword and findItem() returns the first match, so the tree's item has to
// be built before the other two to be reachable by keyword. A null keyword gives the very first
// item, not null.
TEST_F(FeaturesTest, DefaultButtonHasThreeItemsAndTheTreeOneComesFirst) {
  install();
  build();
  int count = 0;
  for (WORD w = 0; w < f().getItemCount(); ++w) count += keyword(f().items()[w]) == "!DefaultButton";
  EXPECT_EQ(count, 3);
  const POPTITEM first = f().findItem("!DefaultButton");
  EXPECT_EQ(first->Level, 0);
  EXPECT_TRUE(first->Flags & OPTIF_CALLBACK);
  EXPECT_EQ(f().findItem(nullptr), &f().items()[0]);
}

// A core feature that the plug-in's table does not know still gets an item. It follows the details
// group's !DefaultButton and is the last before the next header, whose keyword is empty. Having no
// row, it has no help index.
TEST_F(FeaturesTest, FeaturesWithoutARowCloseTheDetailsGroup) {
  install();
  build();
  const POPTITEM items = f().items();
  const POPTITEM details = f().findItem("QVUnknownFeature");
  ASSERT_NE(details, nullptr);
  const WORD at = static_cast<WORD>(details - items);
  EXPECT_EQ(keyword(items[at - 1]), "!DefaultButton");
  EXPECT_EQ(keyword(items[at + 1]), "");
  EXPECT_EQ(details->Level, 2);
  EXPECT_EQ(details->HelpIndex, 0u);
  EXPECT_NE(details->pName, nullptr);
  EXPECT_EQ(std::u16string(details->pName), u"Unknown Feature");
}

// The core's own positions come first and unchanged, so an index below core->count() means the
// same option in both lists. The added entries start at core->count(): two for staples, one for
// punch. The mixed-size keyword itself is listed but has no item.
TEST_F(FeaturesTest, FinishingListsThePositionsThenTheMixedSizeOptions) {
  install();
  build();
  const KeywordList* staple = f().optionList("$UIStaple");
  const KeywordList* core = f().optionList("QVStaple");
  ASSERT_NE(staple, nullptr);
  ASSERT_NE(core, nullptr);
  ASSERT_EQ(staple->count(), core->count() + 2);
  for (LONG l = 0; l < core->count(); ++l) EXPECT_STREQ(staple->at(l), core->at(l));
  EXPECT_STREQ(staple->at(core->count()), "MixStapleSingle");
  EXPECT_STREQ(staple->at(core->count() + 1), "MixStapleDouble");
  EXPECT_EQ(f().optionList("$UIPunch")->count(), f().optionList("QVPunch")->count() + 1);
  EXPECT_EQ(f().findItem("$MixSizedStapleDocument"), nullptr);
  EXPECT_TRUE(f().isListed("$MixSizedStapleDocument"));
}

// A header is an item with an empty keyword and stands right before its first member, hence
// user[-1]. Switching the job types on must add exactly one header, so an empty group may not
// leave its header behind.
TEST_F(FeaturesTest, AGroupWithoutVisibleMembersHasNoItem) {
  auto groups = [this]() {
    int n = 0;
    for (WORD w = 0; w < f().getItemCount(); ++w) n += keyword(f().items()[w]).empty();
    return n;
  };
  install({}, kAllCapabilities & ~0xE0u);
  build();
  EXPECT_EQ(f().findItem("$StoredJobUserId"), nullptr);
  const int without = groups();
  features_.reset();
  printer_->setCapability(kAllCapabilities);
  build();
  const POPTITEM user = f().findItem("$StoredJobUserId");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(keyword(user[-1]), "");
  EXPECT_EQ(groups(), without + 1);
}

// When the core cannot give its features the object still exists and must answer what is asked
// here: no items, a count of 0, and a state of fixed and hidden, the same as for an unknown
// keyword.
TEST_F(FeaturesTest, NoFeatureListNoModel) {
  install();
  uitest::FakeCore fake;
  fake.answer = E_FAIL;
  Features features(&fake, core_->session(), printer_->get());
  EXPECT_FALSE(features.isReady());
  EXPECT_EQ(features.createOptItems(dm()), nullptr);
  EXPECT_EQ(features.getItemCount(), 0);
  EXPECT_EQ(features.findItem("#Copies"), nullptr);
  EXPECT_EQ(features.getState("#Copies"), ITEMSTATE_FIXED | ITEMSTATE_HIDDEN);
}

// The feature list is read at the size the core names, and a group name too
// long for the attribute's buffer keeps its feature: every feature is listed.
TEST_F(FeaturesTest, ALongFeatureListIsReadWhole) {
  install();
  uitest::FakeCore fake;
  Words features;
  for (int i = 0; i < 200; ++i) features.push_back("QVExtraFeature" + std::to_string(i));
  // The reply is a list of NUL-terminated names closed by one more NUL. Names of 15, 16 and 17
  // characters come 10, 90 and 100 times: 160 + 1530 + 1800 + 1 = 3491 characters, well over 2048.
  for (const auto& w : features) fake.reply += w + '\0';
  fake.reply += '\0';
  ASSERT_GT(fake.reply.size(), 2048u);
  features_ = std::make_unique<Features>(&fake, core_->session(), printer_->get());
  ASSERT_TRUE(f().isReady());
  const Words words = listed();
  for (const auto& w : features) EXPECT_TRUE(has(words, w)) << w;
  EXPECT_TRUE(has(words, "$LineCorrection")) << "the last of the plug-in's keywords";
  ASSERT_GE(fake.calls.size(), 2u);
  EXPECT_EQ(fake.calls[1].method, "EnumFeatures");
  EXPECT_EQ(fake.calls[2].method, "EnumFeatures");
  EXPECT_EQ(logText().find("not added to the list"), std::string::npos);
}

// build() has already made the items, and a second call returns null instead of a second array.
TEST_F(FeaturesTest, ItemsAreBuiltOnce) {
  install();
  build();
  EXPECT_EQ(f().createOptItems(dm()), nullptr);
}

}  // namespace

namespace {

struct LeadingEdgeCase {
  const char* what;
  PpdVariant variant;
  DWORD capability;
  bool inTree;
};

// A page shows the leading edge only on a device with the capability and no finishing.
TEST_F(FeaturesTest, LeadingEdgeIsATreeItemUnlessItsPageShowsIt) {
  // The last two rows differ in bit 0x200000 alone: with it the item is hidden from the tree, and
  // without it no page shows the edge, so the tree has to.
  const LeadingEdgeCase kCases[] = {
      {"finishing", {}, kAllCapabilities, true},
      {"no finishing", {.staple = false, .punch = false}, kAllCapabilities, false},
      {"no finishing, no capability", {.staple = false, .punch = false}, kAllCapabilities & ~0x200000u, true},
  };
  for (const LeadingEdgeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    restart();
    install(c.variant, c.capability, "TVLP4150.PPD");
    build();
    const POPTITEM item = f().findItem("QVMSILeadingEdge");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((item->Flags & OPTIF_CALLBACK) != 0, c.inTree);
    EXPECT_EQ((item->Flags & OPTIF_HIDE) != 0, !c.inTree);
    features_.reset();
    delete proxy_;
    proxy_ = nullptr;
  }
}

}  // namespace

namespace {

TEST_F(FeaturesTest, DeviceQuestions) {
  install();
  build();
  ASSERT_NE(f().getNickName(), nullptr);
  EXPECT_EQ(std::u16string(f().getNickName()), u"Tevra Color Lumaprint 4150D Test");
  EXPECT_EQ(f().getNickName(), f().getNickName()) << "read once and kept";
  EXPECT_TRUE(f().isColorDevice());
  EXPECT_FALSE(f().hasNoStapleOrPunch());
  EXPECT_EQ(f().getCorrectionKinds(), static_cast<DWORD>(CORRECTION_RGB | CORRECTION_CMYK));
  EXPECT_EQ(f().isMetafileSpoolingOn() != FALSE, coreOption("%MetafileSpooling") == "True");
  WCHAR feature[64] = {}, option[64] = {};
  ASSERT_TRUE(f().getDisplayNames("%Orientation", "Landscape", feature, sizeof(feature), option, sizeof(option)));
  EXPECT_EQ(std::u16string(option), std::u16string(f().findItem("%Orientation")->pOptType->pOptParam[1].pData));
  ASSERT_TRUE(f().getDisplayNames("QVHardDisk", "True", feature, sizeof(feature), option, sizeof(option)));
  EXPECT_EQ(std::u16string(feature), u"Hard Disk") << "an unlisted feature asks the core";
}

// kind goes into setOptionState(), flags are the OPTPF_ bits it must leave on the option, and
// answer is what getOptionState() then reports. Kind 0 sets all three bits at once, and of these
// hidden is the one reported.
struct OptionStateCase {
  DWORD kind;
  BYTE flags;
  DWORD answer;
};

TEST_F(FeaturesTest, OptionItemAndExtensionStates) {
  install();
  build();
  const OptionStateCase kCases[] = {{OPTSTATE_HIDDEN, OPTPF_HIDE, OPTSTATE_HIDDEN},
                                    {OPTSTATE_DISABLED, OPTPF_DISABLED, OPTSTATE_DISABLED},
                                    {OPTSTATE_WARNING, OPTPF_OVERLAY_WARNING_ICON, OPTSTATE_WARNING},
                                    {0, OPTPF_HIDE | OPTPF_DISABLED | OPTPF_OVERLAY_WARNING_ICON, OPTSTATE_HIDDEN}};
  const POPTPARAM tumble = &f().findItem("Duplex")->pOptType->pOptParam[f().optionList("Duplex")->indexOf("DuplexTumble")];
  for (const OptionStateCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(f().setOptionState("Duplex", "DuplexTumble", c.kind, TRUE));
    EXPECT_EQ(tumble->Flags, c.flags);
    EXPECT_EQ(f().getOptionState("Duplex", "DuplexTumble"), c.answer);
    // Each pass takes back what it set, as the checks compare the option's whole flags and the
    // same option serves every case.
    ASSERT_TRUE(f().setOptionState("Duplex", "DuplexTumble", c.kind, FALSE));
    EXPECT_EQ(tumble->Flags, 0);
  }
  EXPECT_FALSE(f().setOptionState("Duplex", "Sideways", OPTSTATE_HIDDEN, TRUE));

  const POPTITEM copies = f().findItem("#Copies");
  EXPECT_TRUE(f().setExtState("#Copies", EXTSTATE_CHECK));
  EXPECT_TRUE(copies->Flags & OPTIF_ECB_CHECKED);
  EXPECT_TRUE(f().setExtState("#Copies", EXTSTATE_UNCHECK));
  EXPECT_FALSE(copies->Flags & OPTIF_ECB_CHECKED);
  EXPECT_TRUE(f().setExtState("#Copies", EXTSTATE_DISABLE));
  EXPECT_TRUE(copies->Flags & OPTIF_EXT_DISABLED);
  EXPECT_TRUE(f().setExtState("#Copies", EXTSTATE_CHANGED));
  EXPECT_EQ(copies->Flags & (OPTIF_CHANGED | OPTIF_CHANGEONCE), static_cast<DWORD>(OPTIF_CHANGED | OPTIF_CHANGEONCE));
  EXPECT_FALSE(f().setExtState("$MailNotify", EXTSTATE_CHECK)) << "an extended push button has no check";
  EXPECT_TRUE(f().setExtState("$MailNotify", EXTSTATE_DISABLE));
  EXPECT_FALSE(f().setExtState("Duplex", EXTSTATE_DISABLE)) << "no extension";
  EXPECT_FALSE(f().setExtState("#Copies", 9));

  // Marking $JobType marks its picture too, so one call on the item's keyword dims both.
  EXPECT_TRUE(f().markState("$JobType", ITEMSTATE_DISABLED, TRUE));
  EXPECT_EQ(f().getState("$JobType"), static_cast<DWORD>(ITEMSTATE_DISABLED));
  EXPECT_EQ(f().getState("!JobTypeBitmap"), static_cast<DWORD>(ITEMSTATE_DISABLED));
  EXPECT_EQ(f().getState("QVNoSuchFeature"), static_cast<DWORD>(ITEMSTATE_FIXED | ITEMSTATE_HIDDEN));
  EXPECT_EQ(f().optionList("QVNoSuchFeature"), nullptr);
  EXPECT_EQ(f().findKeywordInfo("QVNoSuchFeature"), nullptr);
}

}  // namespace
