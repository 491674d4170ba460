// Features at sheet level: snapshot and revert, the stored-job PIN's stored
// form and its wiping, the administrator's display modes, the output bin's
// name at apply, and the defaults of every kind of keyword.
#include "common/pdvalue.h"
#include "common/scrambler.h"
#include "features_fixture.h"

namespace {

using featuretest::FeaturesTest;
using featuretest::kAllCapabilities;

constexpr char kPin[] = "$StoredJobPassword";

// The expected form comes from scramblePassword itself, so these tests check which form is stored,
// not the scrambling. The last argument counts characters with the terminator, while the PDValue
// getters take bytes.
std::u16string scrambled(const std::u16string& plain) {
  WCHAR out[SCRAMBLE_WIDE_CHARS + 1] = {};
  EXPECT_TRUE(scramblePassword(plain.c_str(), out, SCRAMBLE_WIDE_CHARS + 1));
  return out;
}

std::u16string storedPin(HANDLE printer) {
  PDValue value(printer);
  WCHAR pin[SCRAMBLE_WIDE_CHARS + 1] = {};
  if (!value.getSecurePrintPin(pin, sizeof(pin), PDSOURCE_USER)) return u"<none>";
  return pin;
}

// Each value is checked again where it was written: Duplex in the core driver, $ImageRotation in
// the devmode, $DocumentName in the item. A revert that reset only the items would leave the new
// options behind there.
TEST_F(FeaturesTest, RevertTakesBackEveryValueAndWritesItAgain) {
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  ASSERT_TRUE(f().storeText("$DocumentName", u"before"));
  const DWORD flags = f().findItem("Duplex")->Flags;
  f().snapshot();
  ASSERT_TRUE(f().storeOption("Duplex", "DuplexTumble"));
  ASSERT_TRUE(f().storeOption("$ImageRotation", "All"));
  ASSERT_TRUE(f().storeText("$DocumentName", u"after"));
  EXPECT_EQ(std::u16string(f().getSavedText("$DocumentName")), u"before");
  EXPECT_TRUE(f().revertAll());
  EXPECT_FALSE(f().isBulkWrite());
  EXPECT_STREQ(f().getOptionKeyword("Duplex"), "None");
  EXPECT_EQ(coreOption("Duplex"), "None");
  EXPECT_EQ(f().findItem("Duplex")->Flags, flags);
  EXPECT_STREQ(f().getOptionKeyword("$ImageRotation"), "None");
  char rotation[32] = {};
  DWORD type = 0;
  ASSERT_TRUE(getDevmodeField(oem(), "$ImageRotation", &type, rotation, sizeof(rotation)));
  EXPECT_STREQ(rotation, "None");
  EXPECT_EQ(std::u16string(f().getText("$DocumentName")), u"before");
}

struct PinCase {
  const char* what;
  DWORD capability;
  bool scrambledForm;
};

// The devices read the PIN in its stored form: scrambled under the capability.
TEST_F(FeaturesTest, ThePinKeepsItsStoredForm) {
  // The cases differ in bit 0x10000 alone: with it the stored text must equal
  // scrambled(u"pin-7531"), without it the plain pin-7531.
  const PinCase kCases[] = {{"scrambled", kAllCapabilities, true}, {"in clear", kAllCapabilities & ~0x10000u, false}};
  install();
  for (const PinCase& c : kCases) {
    SCOPED_TRACE(c.what);
    printer_->setCapability(c.capability);
    build();
    f().initValues(nullptr, 0, TRUE);
    ASSERT_TRUE(f().storeText(kPin, u"pin-7531"));
    EXPECT_EQ(storedPin(printer_->get()), u"") << "written only at apply";
    ASSERT_TRUE(f().applyUserTexts());
    EXPECT_EQ(storedPin(printer_->get()), c.scrambledForm ? scrambled(u"pin-7531") : u"pin-7531");
    // The model is built again over the stored value, so the text now comes from storage: in both
    // cases the item must show the PIN in clear.
    build();
    f().initValues(nullptr, 0, TRUE);
    EXPECT_EQ(std::u16string(f().getText(kPin)), u"pin-7531");
    features_.reset();
    // Empties the stored PIN for the next pass; otherwise the second case would find the first
    // one's scrambled PIN where it expects u"" before its apply.
    ASSERT_TRUE(PDValue(printer_->get()).setSecurePrintPin(u"", PDSOURCE_USER));
  }
  EXPECT_EQ(logText().find("pin-7531"), std::string::npos) << "never logged";
  EXPECT_EQ(logText().find(sim::toUtf8(scrambled(u"pin-7531"))), std::string::npos) << "never logged";
}

// The item takes 128 characters; a PIN whose scrambled form does not fit them is refused, not cut.
TEST_F(FeaturesTest, APinTooLongToScrambleIsRefused) {
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  // A short PIN is stored first so that a refusal can be told from a write: the long one must
  // leave scrambled(u"1234") in place, neither cut nor emptied.
  ASSERT_TRUE(f().storeText(kPin, u"1234"));
  ASSERT_TRUE(f().applyUserTexts());
  // 100 characters fit the item, so storeText takes them; it is the apply, which has to scramble,
  // that refuses.
  const std::u16string longPin(100, u'7');
  ASSERT_TRUE(f().storeText(kPin, longPin.c_str()));
  ASSERT_TRUE(f().storeText("$StoredJobUserId", u"someone"));
  // FALSE reports the one refused text, but the apply still goes through the rest, so the user
  // name stored beside it must arrive.
  EXPECT_FALSE(f().applyUserTexts());
  EXPECT_EQ(storedPin(printer_->get()), scrambled(u"1234"));
  WCHAR user[64] = {};
  ASSERT_TRUE(PDValue(printer_->get()).getSecurePrintUserName(user, sizeof(user), PDSOURCE_USER));
  EXPECT_EQ(std::u16string(user), u"someone") << "the other values are written";
  EXPECT_EQ(logText().find(sim::toUtf8(longPin)), std::string::npos);
}

// A revert wipes the PIN's snapshot copy once it is back in the item.
TEST_F(FeaturesTest, RevertWipesThePinsSnapshotCopy) {
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  ASSERT_TRUE(f().storeText(kPin, u"1111"));
  ASSERT_TRUE(f().storeText("$StoredJobUserId", u"kept"));
  f().snapshot();
  ASSERT_TRUE(f().storeText(kPin, u"9999"));
  EXPECT_EQ(std::u16string(f().getSavedText(kPin)), u"1111");
  ASSERT_TRUE(f().revertAll());
  EXPECT_EQ(std::u16string(f().getText(kPin)), u"1111");
  // An edit box keeps the size of its pSel buffer, in characters, in the second OPTPARAM's IconID.
  // All of it is checked, as a copy with just its first character cleared would already read as
  // empty.
  const POPTITEM saved = f().findSavedItem(kPin);
  const DWORD chars = static_cast<DWORD>(saved->pOptType->pOptParam[1].IconID);
  for (DWORD i = 0; i < chars; ++i) ASSERT_EQ(saved->pSel[i], 0) << i;
  EXPECT_EQ(std::u16string(f().getSavedText("$StoredJobUserId")), u"kept");
  ASSERT_TRUE(f().applyUserTexts());
  EXPECT_EQ(storedPin(printer_->get()), scrambled(u"1111")) << "the restored PIN is what the apply writes";
}

// flagsSet and flagsClear are masks over the item's flags, and bits in neither go unchecked.
// stateSet must equal the whole state, so 0 means that no state bit may remain. OPTIF_DISABLED in
// flagsClear also makes the test dim the item beforehand.
struct DisplayCase {
  const char* line;
  const char* keyword;
  DWORD flagsSet;
  DWORD flagsClear;
  DWORD stateSet;
  bool changeable;
};

TEST_F(FeaturesTest, TheAdministratorsDisplayModes) {
  const DisplayCase kCases[] = {
      // A page-only item stays out of the tree: show clears only its dimming.
      {"$StoredJobPassword.display=show", kPin, OPTIF_HIDE, OPTIF_DISABLED, 0, true},
      {"$MailAddress.display=show", "$MailAddress", OPTIF_HIDE, OPTIF_DISABLED, 0, true},
      {"Duplex.display=show", "Duplex", OPTIF_HIDE, OPTIF_DISABLED, 0, true},
      {"%PageOrder.display=show", "%PageOrder", OPTIF_CALLBACK, OPTIF_HIDE | OPTIF_DISABLED, 0, true},
      {"QVColorMode.display=dimout", "QVColorMode", OPTIF_DISABLED, 0, ITEMSTATE_FIXED | ITEMSTATE_DISABLED, false},
      {"Duplex.display=hide", "Duplex", OPTIF_HIDE, 0, ITEMSTATE_FIXED | ITEMSTATE_HIDDEN, false},
      {"%PageOrder.display=hide", "%PageOrder", OPTIF_HIDE, 0, ITEMSTATE_FIXED | ITEMSTATE_HIDDEN, false},
  };
  for (const DisplayCase& c : kCases) {
    SCOPED_TRACE(c.line);
    restart();
    install({}, kAllCapabilities, "QVTEST.PPD", c.line);
    build();
    POPTITEM item = f().findItem(c.keyword);
    ASSERT_NE(item, nullptr);
    // The show cases start from a dimmed item with the disabled and hidden states on; without this
    // the checks for cleared bits would pass even if initValues did nothing.
    if (c.flagsClear & OPTIF_DISABLED) {
      item->Flags |= OPTIF_DISABLED;
      f().markState(c.keyword, ITEMSTATE_DISABLED | ITEMSTATE_HIDDEN, TRUE);
    }
    f().initValues(nullptr, 0, TRUE);
    EXPECT_EQ(item->Flags & c.flagsSet, c.flagsSet);
    EXPECT_EQ(item->Flags & c.flagsClear, 0u);
    EXPECT_EQ(f().getState(c.keyword), c.stateSet);
    EXPECT_EQ(f().isChangeable(c.keyword) != FALSE, c.changeable);
    const KeywordList* options = f().optionList(c.keyword);
    // Only an item with a second option can try a change. For Duplex.display=hide the call must
    // return FALSE, as the item is fixed.
    if (options != nullptr && options->count() > 1) {
      EXPECT_EQ(f().setOptionAndApply(c.keyword, options->at(1)) != FALSE, c.changeable);
    }
    features_.reset();
    delete proxy_;
    proxy_ = nullptr;
  }
}

// The line names JobType alone, yet the state is read from !JobTypeBitmap: the picture has to
// become fixed and disabled along with the item.
TEST_F(FeaturesTest, DimmingTheJobTypeDimsItsPicture) {
  install({}, kAllCapabilities, "QVTEST.PPD", "JobType.display=dimout");
  build();
  f().initValues(nullptr, 0, TRUE);
  EXPECT_EQ(f().getState("!JobTypeBitmap"), static_cast<DWORD>(ITEMSTATE_FIXED | ITEMSTATE_DISABLED));
}

// Opening a sheet writes nothing; the name goes per user at apply, with permission.
TEST_F(FeaturesTest, TheOutputBinsNameIsStoredAtApplyOnly) {
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  PDValue value(printer_->get());
  auto stored = [&value]() {
    WCHAR name[256] = {};
    return value.getOutputDest(name, sizeof(name), PDSOURCE_USER) ? std::u16string(name) : u"<none>";
  };
  EXPECT_EQ(stored(), u"");
  // Without permission the call reports FALSE and leaves the stored name as it was.
  EXPECT_FALSE(f().storeOutputBinName(FALSE));
  EXPECT_EQ(stored(), u"");
  // What gets stored is the option's display name, not its keyword: FinisherUpper becomes Finisher
  // Upper Tray.
  ASSERT_TRUE(f().storeOption("OutputBin", "FinisherUpper"));
  EXPECT_TRUE(f().storeOutputBinName(TRUE));
  EXPECT_EQ(stored(), u"Finisher Upper Tray");
}

struct DefaultCase {
  const char* keyword;
  const char* option;  // nullptr: no default option
};

TEST_F(FeaturesTest, DefaultOptionsOfEveryKind) {
  const DefaultCase kCases[] = {
      {"%Orientation", "Portrait"}, {"%PagePerSheet", "1"}, {"InputSlot", "*UseFormTrayTable"},
      {"Duplex", "None"},           {"QVColorMode", "Auto"}, {"#TTOption", "SubDev"},
      {"#Color", "Color"},          {"$ImageRotation", "None"}, {"$SpecifyDocName", "Input"},
      {"$MailNotify", "False"},     {"QVRGBCorrection", "None"}, {"!HelpButton", nullptr},
      {"%OutputPSLevel", nullptr},  {"%CustomPageSize", nullptr},
  };
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  // The value is moved off its default first, so "None" in the table shows that the default is
  // returned and not the present "All". After the loop "All" must still be in both the item and
  // the devmode.
  ASSERT_TRUE(f().storeOption("$ImageRotation", "All"));
  for (const DefaultCase& c : kCases) {
    SCOPED_TRACE(c.keyword);
    char option[64] = {};
    const BOOL found = f().getDefaultOption(c.keyword, option, sizeof(option));
    EXPECT_EQ(found != FALSE, c.option != nullptr);
    if (c.option != nullptr) {
      EXPECT_STREQ(option, c.option);
    }
  }
  EXPECT_STREQ(f().getOptionKeyword("$ImageRotation"), "All") << "a default read leaves the value";
  char rotation[32] = {};
  DWORD type = 0;
  ASSERT_TRUE(getDevmodeField(oem(), "$ImageRotation", &type, rotation, sizeof(rotation)));
  EXPECT_STREQ(rotation, "All");
}

// With OEMSupportSecurePrint at 2 the default of $SpecifyDocName turns from Input, as in the table
// above, to Auto. The item is put on Input so that the default and the current option differ.
TEST_F(FeaturesTest, ADocumentNameIsPickedByDefaultWhereSecurePrintSupportsIt) {
  install();
  printer_->setDword(u"OEMSupportSecurePrint", 2);
  build();
  f().initValues(nullptr, 0, TRUE);
  ASSERT_TRUE(f().storeOption("$SpecifyDocName", "Input"));
  char option[64] = {};
  ASSERT_TRUE(f().getDefaultOption("$SpecifyDocName", option, sizeof(option)));
  EXPECT_STREQ(option, "Auto");
  EXPECT_STREQ(f().getOptionKeyword("$SpecifyDocName"), "Input");
}

// The default follows the current $GraphicsMode at each call: Expert gives Perceptual, and going
// back to General gives None again without a rebuild.
TEST_F(FeaturesTest, InExpertModeTheRgbCorrectionDefaultsToPerceptual) {
  install();
  build();
  ASSERT_TRUE(f().storeOption("$GraphicsMode", "Expert"));
  char option[64] = {};
  ASSERT_TRUE(f().getDefaultOption("QVRGBCorrection", option, sizeof(option)));
  EXPECT_STREQ(option, "Perceptual");
  ASSERT_TRUE(f().storeOption("$GraphicsMode", "General"));
  ASSERT_TRUE(f().getDefaultOption("QVRGBCorrection", option, sizeof(option)));
  EXPECT_STREQ(option, "None");
}

TEST_F(FeaturesTest, DefaultNumbersAndTexts) {
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  const struct {
    const char* keyword;
    LONG number;
  } kNumbers[] = {{"#Copies", 1}, {"#Scale", 100}, {"%OutputPSLevel", 3}, {"$StartPrintTime", 0}};
  for (const auto& c : kNumbers) {
    LONG number = -1;
    EXPECT_TRUE(f().getDefaultNumber(c.keyword, &number)) << c.keyword;
    EXPECT_EQ(number, c.number) << c.keyword;
  }
  LONG number = -1;
  EXPECT_FALSE(f().getDefaultNumber("!VersionButton", &number));
  ASSERT_TRUE(f().storeText("$DocumentName", u"mine"));
  // Starts non-empty, so the empty default proves that the buffer was written; the item's own text
  // must stay u"mine".
  WCHAR text[64] = {u'x'};
  EXPECT_TRUE(f().getDefaultText("$DocumentName", text, sizeof(text)));
  EXPECT_EQ(std::u16string(text), u"");
  EXPECT_EQ(std::u16string(f().getText("$DocumentName")), u"mine");
  EXPECT_FALSE(f().getDefaultText("#Copies", text, sizeof(text)));
}

}  // namespace
