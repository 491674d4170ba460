// Features: values read and written where they live (public DEVMODE, the
// private part, the core driver's working options, printer data under the
// data source), defaults, snapshot and revert, and the stored-job PIN.
#include <objbase.h>
#include <sim/com.h>
#include <sim/modules.h>

#include "common/pdvalue.h"
#include "common/scrambler.h"
#include "features_fixture.h"
#include "host/components/authtool/authtool.h"

namespace {

using featuretest::FeaturesTest;
using featuretest::kAllCapabilities;

// Returns the text kept under a keyword in the private part, read as ANSI. A failed read is
// recorded but does not stop the test, because gtest's ASSERT macros need a function returning
// void. The stored type comes back in a local that goes unchecked, so use this for text keywords
// only.
std::string privateText(OemDevmode* oem, const char* keyword) {
  char text[256] = {};
  DWORD type = 0;
  EXPECT_TRUE(getDevmodeField(oem, keyword, &type, text, sizeof(text))) << keyword;
  return text;
}

// One round trip of a public field: setField puts a raw value into the DEVMODE, read is the
// selection the model must then report, write is the option index or plain number to store, and
// written is the raw value that field must then find. For "#Color", a raw 1 reads as option 0, and
// storing option 1 leaves a raw 2.
struct PublicCase {
  const char* keyword;
  void (*setField)(DEVMODEW* dm);
  LONG read;
  LONG write;
  DWORD (*field)(const DEVMODEW* dm);
  DWORD written;
};

// Selections count from 0 while most of these DEVMODE values count from 1: an ICM method of 3
// reads as option 2, and storing option 0 writes 1. Raw methods 0 and 5 have no option of their
// own and read as option 0. The TrueType options run the other way, raw 3 being option 0 and raw 2
// option 1. Copies and scale are plain numbers and pass through unchanged.
const PublicCase kPublicCases[] = {
    {"#ICMMethod", [](DEVMODEW* dm) { dm->dmICMMethod = 0; }, 0, 1, [](const DEVMODEW* dm) { return dm->dmICMMethod; },
     2},
    {"#ICMMethod", [](DEVMODEW* dm) { dm->dmICMMethod = 5; }, 0, 3, [](const DEVMODEW* dm) { return dm->dmICMMethod; },
     4},
    {"#ICMMethod", [](DEVMODEW* dm) { dm->dmICMMethod = 3; }, 2, 0, [](const DEVMODEW* dm) { return dm->dmICMMethod; },
     1},
    {"#ICMIntent", [](DEVMODEW* dm) { dm->dmICMIntent = 4; }, 3, 1, [](const DEVMODEW* dm) { return dm->dmICMIntent; },
     2},
    {"#Color", [](DEVMODEW* dm) { dm->dmColor = 1; }, 0, 1,
     [](const DEVMODEW* dm) { return static_cast<DWORD>(dm->dmColor); }, 2},
    {"#Color", [](DEVMODEW* dm) { dm->dmColor = 2; }, 1, 0,
     [](const DEVMODEW* dm) { return static_cast<DWORD>(dm->dmColor); }, 1},
    {"#TTOption", [](DEVMODEW* dm) { dm->dmTTOption = 2; }, 1, 0,
     [](const DEVMODEW* dm) { return static_cast<DWORD>(dm->dmTTOption); }, 3},
    {"#TTOption", [](DEVMODEW* dm) { dm->dmTTOption = 3; }, 0, 1,
     [](const DEVMODEW* dm) { return static_cast<DWORD>(dm->dmTTOption); }, 2},
    {"#Copies", [](DEVMODEW* dm) { dm->dmCopies = 7; }, 7, 12,
     [](const DEVMODEW* dm) { return static_cast<DWORD>(dm->dmCopies); }, 12},
    {"#Scale", [](DEVMODEW* dm) { dm->dmScale = 250; }, 250, 90,
     [](const DEVMODEW* dm) { return static_cast<DWORD>(dm->dmScale); }, 90},
};

TEST_F(FeaturesTest, PublicFieldsReadAndWritten) {
  install();
  for (const PublicCase& c : kPublicCases) {
    SCOPED_TRACE(c.keyword + std::string(" from ") + std::to_string(c.read));
    // The raw value has to be in place before build(), so that the model made for this row starts
    // from it.
    c.setField(dm());
    build();
    EXPECT_EQ(f().getSelection(c.keyword), c.read);
    const KeywordList* options = f().optionList(c.keyword);
    // A keyword with an option list is stored by the option's name, looked up at the index in
    // write. One with no list, or an empty one, is stored as a number, so there write is the value
    // itself.
    if (options != nullptr && options->count() > 0) {
      EXPECT_TRUE(f().storeOption(c.keyword, options->at(c.write)));
    } else {
      EXPECT_TRUE(f().storeNumber(c.keyword, c.write));
    }
    EXPECT_EQ(c.field(dm()), c.written);
    // Both flags must be set after a store. The mask leaves the item's other flags out of the
    // comparison.
    EXPECT_EQ(f().findItem(c.keyword)->Flags & (OPTIF_CHANGED | OPTIF_CHANGEONCE),
              static_cast<DWORD>(OPTIF_CHANGED | OPTIF_CHANGEONCE));
  }
}

class CoreValuesTest : public FeaturesTest, public testing::WithParamInterface<const char*> {};

// Runs once for each printer description named in the suite below. Every store is read back
// through coreOption(), not just through the model, so a value held only in the model would fail.
TEST_P(CoreValuesTest, TheCoreKeepsTheWorkingOptions) {
  install({}, kAllCapabilities, GetParam());
  build();
  EXPECT_STREQ(f().getOptionKeyword("Duplex"), coreOption("Duplex").c_str());
  ASSERT_TRUE(f().storeOption("Duplex", "DuplexTumble"));
  EXPECT_EQ(coreOption("Duplex"), "DuplexTumble");
  EXPECT_STREQ(f().getOptionKeyword("Duplex"), "DuplexTumble");
  ASSERT_TRUE(f().storeOption("QVStaple", "TopDoublePort"));
  EXPECT_EQ(coreOption("QVStaple"), "TopDoublePort");
  ASSERT_TRUE(f().storeOption("%Orientation", "Landscape"));
  EXPECT_EQ(coreOption("%Orientation"), "Landscape");
  // The selection of this item is the level itself and not an option index, so the core's text is
  // converted to a number before comparing. Going the other way, storing the number 2 must reach
  // the core as the text "2".
  EXPECT_EQ(f().getSelection("%OutputPSLevel"), std::stol(coreOption("%OutputPSLevel")));
  ASSERT_TRUE(f().storeNumber("%OutputPSLevel", 2));
  EXPECT_EQ(coreOption("%OutputPSLevel"), "2");
}

INSTANTIATE_TEST_SUITE_P(Descriptions, CoreValuesTest, testing::Values("QVTEST.PPD", "TVLP4150.PPD"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores, so the dot
                           // of the file name has to go. The first four characters give "QVTE" and
                           // "TVLP"; a further description must differ within its first four,
                           // since names must be unique.
                           return std::string(info.param).substr(0, 4);
                         });

TEST_F(FeaturesTest, PrivateValuesLiveInThePrivatePart) {
  install();
  // Written straight into the private part before build(), which shows that the model reads its
  // value from there. The stores that follow are then checked in the opposite direction.
  ASSERT_TRUE(setDevmodeField(oem(), "$ImageRotation", OEMDM_TYPE_ANSI, "LandOnly"));
  build();
  EXPECT_STREQ(f().getOptionKeyword("$ImageRotation"), "LandOnly");
  ASSERT_TRUE(f().storeOption("$ImageRotation", "All"));
  EXPECT_EQ(privateText(oem(), "$ImageRotation"), "All");
  ASSERT_TRUE(f().storeNumber("$StartPrintTime", 0x0A1E));
  DWORD type = 0;
  // The number is read back into two bytes, the size passed to getDevmodeField, so the value
  // tested has to fit a WORD.
  WORD time = 0;
  ASSERT_TRUE(getDevmodeField(oem(), "$StartPrintTime", &type, &time, sizeof(time)));
  EXPECT_EQ(time, 0x0A1E);
  ASSERT_TRUE(f().storeText("$DocumentName", u"Quarterly report"));
  WCHAR name[64] = {};
  // The size is given in bytes, not characters: 128 for these 64 WCHARs.
  ASSERT_TRUE(getDevmodeField(oem(), "$DocumentName", &type, name, sizeof(name)));
  EXPECT_EQ(std::u16string(name), u"Quarterly report");
}

TEST_F(FeaturesTest, StoresRefuseWhatHasNoItemOrOption) {
  install();
  build();
  // Kept to show that a refused store leaves the item alone: neither its selection nor its
  // OPTIF_CHANGED flag may move. The first refusal has a known item but an unknown option; the
  // other three name keywords without an item, one for each kind of store.
  const LONG before = f().getSelection("Duplex");
  EXPECT_FALSE(f().storeOption("Duplex", "Sideways"));
  EXPECT_FALSE(f().storeOption("QVNoSuchFeature", "None"));
  EXPECT_FALSE(f().storeNumber("$NoSuchNumber", 3));
  EXPECT_FALSE(f().storeText("$NoSuchText", u"x"));
  EXPECT_EQ(f().getSelection("Duplex"), before);
  EXPECT_EQ(f().findItem("Duplex")->Flags & OPTIF_CHANGED, 0u);
  // The log is searched for this exact wording, so the text here and the text logged must change
  // together.
  EXPECT_NE(logText().find("There is not corresponding option keyword."), std::string::npos);
}

// An option longer than the caller's buffer is no answer: the buffer stays.
TEST_F(FeaturesTest, ACoreOptionThatDoesNotFitAnswersFalse) {
  install();
  build();
  ASSERT_TRUE(f().storeOption("Duplex", "DuplexNoTumble"));
  // Eight bytes cannot hold "DuplexNoTumble", which takes 14 characters and a terminator. The call
  // must therefore fail and report 15 in needed.
  char buffer[8];
  // The filler makes a partial copy visible. As it leaves no terminator, the check below builds
  // its string from the buffer's full length.
  std::memset(buffer, '#', sizeof(buffer));
  DWORD needed = 0;
  EXPECT_FALSE(f().readCoreOption("Duplex", buffer, sizeof(buffer), &needed));
  EXPECT_EQ(needed, sizeof("DuplexNoTumble"));
  EXPECT_EQ(std::string(buffer, sizeof(buffer)), std::string(8, '#'));
  // Sixteen bytes are enough for the 15 needed, and the call also works without asking for the
  // needed size.
  char room[16] = {};
  EXPECT_TRUE(f().readCoreOption("Duplex", room, sizeof(room)));
  EXPECT_STREQ(room, "DuplexNoTumble");
}

TEST_F(FeaturesTest, ValuesAreLoadedOnce) {
  install();
  build();
  PDValue value(printer_->get());
  ASSERT_TRUE(value.setSecurePrintUserName(u"first", PDSOURCE_USER));
  // The first call picks up "first", although that was written after build(). The second call must
  // not read the printer data again, so "second" stays unseen by this model.
  f().initValues(nullptr, 0, TRUE);
  ASSERT_TRUE(value.setSecurePrintUserName(u"second", PDSOURCE_USER));
  f().initValues(nullptr, 0, TRUE);
  EXPECT_EQ(std::u16string(f().getText("$StoredJobUserId")), u"first");
}

// One printer set-up for a stored "Proof" job: disk says whether the printer data reports a hard
// disk, preConfig is the administrator's setting handed to install(), and after is the job type
// left once the values are loaded.
struct JobTypeCase {
  const char* what;
  bool disk;
  const char* preConfig;
  const char* after;
};

TEST_F(FeaturesTest, AJobTypeNeedingTheDiskFallsBackWithoutOne) {
  const JobTypeCase kCases[] = {
      {"no disk", false, "", "Normal"},
      {"a disk", true, "", "Proof"},
      {"no disk, but the administrator's", false, "JobType.default=proof_print", "Proof"},
  };
  for (const JobTypeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    restart();
    install({}, kAllCapabilities, "QVTEST.PPD", c.preConfig);
    if (c.disk) {
      // The disk is announced through two values that belong together, the records and their
      // length in bytes. Both must be written before build() for isHardDiskPresent() to see them.
      const std::string records = featuretest::featureRecords({{"TVHardDisk", "True"}});
      printer_->setData(u"FeatureKeyword", REG_BINARY, records.data(), static_cast<DWORD>(records.size()));
      printer_->setDword(u"FeatureKeywordSize", static_cast<DWORD>(records.size()));
    }
    // Every row starts from "Proof", so "Normal" in the first row can only come from the fallback.
    // The third row has no disk either, yet keeps "Proof" because the administrator's default asks
    // for it.
    ASSERT_TRUE(setDevmodeField(oem(), "$JobType", OEMDM_TYPE_ANSI, "Proof"));
    build();
    EXPECT_EQ(f().isHardDiskPresent() != FALSE, c.disk);
    f().initValues(nullptr, 0, TRUE);
    EXPECT_STREQ(f().getOptionKeyword("$JobType"), c.after);
    // The next row installs everything anew, so this row's model is released and then its proxy.
    // The pointer is cleared because the fixture lives on into the next pass.
    features_.reset();
    delete proxy_;
    proxy_ = nullptr;
  }
}

TEST_F(FeaturesTest, MixedSizeFlagsNeedAFinisher) {
  const struct {
    const char* outputOptions;
    bool after;
  } kCases[] = {{"OffsetCatchTrayFinisher", true}, {"Finisher2Holes", true}, {"None", false}};
  install();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.outputOptions);
    // The core takes keyword and value each ended by a NUL, with one more NUL closing the list.
    // The NULs are added as single characters because a C string would end at the first; size()
    // counts them, giving 22 bytes for "None".
    const std::string pair = std::string("QVOutputOptions") + '\0' + c.outputOptions + '\0' + '\0';
    DWORD result = 0;
    ASSERT_EQ(core_->SetOptions(core_->session(), SETOPTIONS_FLAG_KEEP_CONFLICT, pair.data(),
                                static_cast<DWORD>(pair.size()), &result),
              S_OK);
    // Switched on again for each row, before build(), so that an off flag at the end is the work
    // of loading the values and not a leftover.
    const BOOL on = TRUE;
    ASSERT_TRUE(setDevmodeField(oem(), "$MixSizedStapleDocument", OEMDM_TYPE_BOOL, &on));
    build();
    f().initValues(nullptr, 0, TRUE);
    BOOL flag = 0;
    DWORD type = 0;
    ASSERT_TRUE(getDevmodeField(oem(), "$MixSizedStapleDocument", &type, &flag, sizeof(flag)));
    EXPECT_EQ(flag != 0, c.after);
  }
}

// Reverse order and the authentication component's job do not go together.
TEST_F(FeaturesTest, PageOrderTurnsForwardWhileTheAuthenticationToolIsInUse) {
  const struct {
    bool inUse;
    const char* after;
  } kCases[] = {{true, "FrontToBack"}, {false, "BackToFront"}};
  install({}, kAllCapabilities | 0x100000);
  // The component must be both present as a module and registered under its class at the same path
  // before the first row loads its values.
  const std::u16string path = machine_->systemDir() + KALZAUTH_FILE_NAME;
  ASSERT_TRUE(sim::installModule("kalzauth.dll", machine_->systemDir()));
  ASSERT_TRUE(sim::registerComServer(CLSID_ExternalAuthenticator, path));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.inUse);
    ASSERT_TRUE(PDValue(printer_->get()).setAuthToolInUse(c.inUse, PDSOURCE_USER));
    // Set afresh in each row, since the first one ends with "FrontToBack". Without this the second
    // row could not show that the reverse order survives when the tool is not in use.
    const std::string pair = std::string("%PageOrder") + '\0' + "BackToFront" + '\0' + '\0';
    DWORD result = 0;
    ASSERT_EQ(core_->SetOptions(core_->session(), SETOPTIONS_FLAG_KEEP_CONFLICT, pair.data(),
                                static_cast<DWORD>(pair.size()), &result),
              S_OK);
    build();
    f().initValues(nullptr, 0, TRUE);
    // The turned order has to reach the core as well as the model, as the core holds the working
    // option.
    EXPECT_STREQ(f().getOptionKeyword("%PageOrder"), c.after);
    EXPECT_EQ(coreOption("%PageOrder"), c.after);
  }
}

}  // namespace
