// The printer's DEVMODE as the core driver builds it with the real plug-in:
// public defaults from the PPD, the core's part, the plug-in's part from
// DevMode; a DEVMODE from outside merged, converted when its plug-in part is
// older; the default stored as the printer's.
#include <objbase.h>
#include <prcomoem.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "printer_fixture.h"

namespace printer_test {
namespace {

using host::coreui::CoreDevmode;
using host::coreui::DevmodeParts;
using host::coreui::partsOf;

// The plug-in's record: {size, signature, version}, then its fields at fixed offsets.
constexpr DWORD kOemSize = 328;
constexpr DWORD kOemSignature = 0x46424644;  // "DFBF"
constexpr DWORD kOemVersion = 0x30343130;    // "0140"
constexpr DWORD kOlderVersion = 0x30343030;  // "0040": the first 188 bytes of the current body
constexpr DWORD kOlderSize = 200;
constexpr size_t kPrinterTypeAt = 12;
constexpr size_t kPrinterIdAt = 16;
constexpr size_t kPaperSourceAt = 36;
constexpr size_t kBannerSheetAt = 176;
constexpr WORD kModelPrinterType = 9011;

template <class T>
T at(const BYTE* record, size_t offset) {
  T value{};
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

template <class T>
void put(BYTE* record, size_t offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

std::u16string nameOf(const WCHAR (&name)[CCHDEVICENAME]) {
  return std::u16string(name, std::find(std::begin(name), std::end(name), u'\0'));
}

class Devmodes : public PrinterTest {
 protected:
  std::vector<BYTE> defaults() {
    std::string error;
    auto devmode = ui_->defaultDevmode(error);
    EXPECT_TRUE(devmode) << error;
    return devmode.value_or(std::vector<BYTE>{});
  }
  std::vector<BYTE> merged(const std::vector<BYTE>& in) {
    std::string error;
    auto devmode = ui_->mergeDevmode(reinterpret_cast<const DEVMODEW*>(in.data()), in.size(), error);
    EXPECT_TRUE(devmode) << error;
    return devmode.value_or(std::vector<BYTE>{});
  }
  void set(const std::string& feature, const std::string& option) {
    ASSERT_TRUE(ui_->core().settings().set(feature, option)) << feature << " " << option;
  }
  std::string option(const std::string& feature) { return ui_->core().settings().value(feature).value_or(""); }
};

TEST_F(Devmodes, TheDefaultHasThePublicPartThenTheCoresThenThePlugInsRecord) {
  open();
  std::vector<BYTE> dm = defaults();
  ASSERT_EQ(dm.size(), sizeof(DEVMODEW) + sizeof(CoreDevmode) + kOemSize);
  DevmodeParts parts = partsOf(dm);
  ASSERT_TRUE(parts.pub && parts.core && parts.oem);
  EXPECT_EQ(parts.pub->dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(parts.pub->dmDriverExtra, sizeof(CoreDevmode) + kOemSize);
  EXPECT_EQ(parts.oemSize, kOemSize);
  EXPECT_EQ(at<DWORD>(parts.oem, 0), kOemSize);
  EXPECT_EQ(at<DWORD>(parts.oem, 4), kOemSignature);
  EXPECT_EQ(at<DWORD>(parts.oem, 8), kOemVersion);
  // OEMDM_DEFAULT gives the model's printer type and the printer's ID, which it stores.
  EXPECT_EQ(at<WORD>(parts.oem, kPrinterTypeAt), kModelPrinterType);
  GUID stored{};
  std::memcpy(&stored, parts.oem + kPrinterIdAt, sizeof stored);
  auto id = data(u"OEMPrinterID");
  ASSERT_TRUE(id);
  WCHAR text[64] = {};
  StringFromGUID2(stored, text, 64);
  std::u16string braced(text);
  std::u16string written(reinterpret_cast<const char16_t*>(id->data.data()), id->data.size() / 2 - 1);
  EXPECT_TRUE(sim::equalsNoCase(braced.substr(1, 36), written));
}

struct PublicCase {
  const char* name;
  size_t offset;
  int expected;
};
#define KALP_AT(member) offsetof(DEVMODEW, member)
const PublicCase kPublicDefaults[] = {
    {"orientation", KALP_AT(dmOrientation), DMORIENT_PORTRAIT},
    {"paper size", KALP_AT(dmPaperSize), DMPAPER_A4},
    {"paper width", KALP_AT(dmPaperWidth), 2099},
    {"paper length", KALP_AT(dmPaperLength), 2970},
    {"scale", KALP_AT(dmScale), 100},
    {"copies", KALP_AT(dmCopies), 1},
    {"print quality", KALP_AT(dmPrintQuality), 600},
    {"y resolution", KALP_AT(dmYResolution), 600},
    {"colour", KALP_AT(dmColor), DMCOLOR_COLOR},
    {"duplex", KALP_AT(dmDuplex), DMDUP_SIMPLEX},
    {"collate", KALP_AT(dmCollate), DMCOLLATE_TRUE},
    {"true type", KALP_AT(dmTTOption), DMTT_SUBDEV},
};
#undef KALP_AT

TEST_F(Devmodes, ThePublicDefaultsComeFromThePpd) {
  open();
  std::vector<BYTE> dm = defaults();
  const auto* pub = reinterpret_cast<const DEVMODEW*>(dm.data());
  for (const PublicCase& c : kPublicDefaults) EXPECT_EQ(at<short>(dm.data(), c.offset), c.expected) << c.name;
  EXPECT_EQ(nameOf(pub->dmDeviceName), kPrinter);
  EXPECT_EQ(nameOf(pub->dmFormName), u"A4");
  EXPECT_EQ(pub->dmSpecVersion, DM_SPECVERSION);
  const DWORD fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME | DM_COPIES |
                       DM_COLOR | DM_DUPLEX | DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION;
  EXPECT_EQ(pub->dmFields & fields, fields);
}

TEST_F(Devmodes, TheSettingsTravelInTheDevmodeAndComeBackFromIt) {
  open();
  set("PageSize", "A3");
  set("%Orientation", "Landscape");
  set("Duplex", "DuplexTumble");
  set("TVStaple", "TopDoublePort");
  set("%PagePerSheet", "Booklet");
  std::vector<BYTE> dm = defaults();
  const auto* pub = reinterpret_cast<const DEVMODEW*>(dm.data());
  EXPECT_EQ(pub->dmPaperSize, DMPAPER_A3);
  EXPECT_EQ(nameOf(pub->dmFormName), u"A3");
  EXPECT_EQ(pub->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(pub->dmDuplex, DMDUP_HORIZONTAL);
  ui_->core().settings().reset();
  merged(dm);
  EXPECT_EQ(option("PageSize"), "A3");
  EXPECT_EQ(option("%Orientation"), "Landscape");
  EXPECT_EQ(option("Duplex"), "DuplexTumble");
  EXPECT_EQ(option("TVStaple"), "TopDoublePort");
  EXPECT_EQ(option("%PagePerSheet"), "Booklet");
}

TEST_F(Devmodes, ACustomSizeIsThePostScriptCustomForm) {
  open();
  set("%CustomPageSize", "288 432 0 0 ShortEdge");
  std::vector<BYTE> dm = defaults();
  const auto* pub = reinterpret_cast<const DEVMODEW*>(dm.data());
  EXPECT_EQ(pub->dmPaperSize, DMPAPER_USER);
  EXPECT_EQ(pub->dmPaperWidth, 1016);
  EXPECT_EQ(pub->dmPaperLength, 1524);
  EXPECT_EQ(nameOf(pub->dmFormName), u"PostScript Custom Page Size");
  ui_->core().settings().reset();
  merged(dm);
  EXPECT_EQ(option("PageSize"), "CustomPageSize");
  EXPECT_EQ(option("%CustomPageSize"), "288 432 0 0 ShortEdge");
}

TEST_F(Devmodes, TheApplicationsPublicFieldsWinOverThePrivateParts) {
  open();
  std::vector<BYTE> in = defaults();
  auto* pub = reinterpret_cast<DEVMODEW*>(in.data());
  pub->dmCopies = 3;
  pub->dmOrientation = DMORIENT_LANDSCAPE;
  pub->dmPaperSize = DMPAPER_B4;
  pub->dmFields &= ~DM_FORMNAME;
  std::vector<BYTE> out = merged(in);
  const auto* result = reinterpret_cast<const DEVMODEW*>(out.data());
  EXPECT_EQ(result->dmCopies, 3);
  EXPECT_EQ(result->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(result->dmPaperSize, DMPAPER_B4);
  EXPECT_EQ(nameOf(result->dmFormName), u"B4 (JIS)");
  EXPECT_EQ(option("PageSize"), "B4");
}

struct MergeCase {
  const char* name;
  DWORD size;        // the plug-in record's size in the outside DEVMODE
  DWORD version;     // and its version
  BYTE banner;       // "$BannerSheet" in the outside record
  WORD paperSource;  // the paper-source code in the outside record
  BYTE expectedBanner;
  WORD expectedPaperSource;
};
const MergeCase kMerges[] = {
    {"current record: merged", kOemSize, kOemVersion, 2, 0x0203, 2, 0x0203},
    {"older record: converted, then merged", kOlderSize, kOlderVersion, 1, 0x0105, 1, 0x0105},
    {"unknown version: the defaults stay", kOemSize, 0x39393939, 2, 0x0203, 0, 0},
};

TEST_F(Devmodes, AnOutsidePlugInRecordIsConvertedWhenItDiffersThenMerged) {
  open();
  const std::vector<BYTE> fresh = defaults();
  for (const MergeCase& c : kMerges) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> in(fresh.begin(), fresh.begin() + sizeof(DEVMODEW) + sizeof(CoreDevmode));
    std::vector<BYTE> record(fresh.end() - kOemSize, fresh.end());
    record.resize(c.size);
    put<DWORD>(record.data(), 0, c.size);
    put<DWORD>(record.data(), 8, c.version);
    record[kBannerSheetAt] = c.banner;
    put<WORD>(record.data(), kPaperSourceAt, c.paperSource);
    in.insert(in.end(), record.begin(), record.end());
    reinterpret_cast<DEVMODEW*>(in.data())->dmDriverExtra = static_cast<WORD>(sizeof(CoreDevmode) + c.size);
    std::vector<BYTE> out = merged(in);
    DevmodeParts parts = partsOf(out);
    ASSERT_TRUE(parts.oem);
    EXPECT_EQ(at<DWORD>(parts.oem, 8), kOemVersion);
    EXPECT_EQ(parts.oem[kBannerSheetAt], c.expectedBanner);
    EXPECT_EQ(at<WORD>(parts.oem, kPaperSourceAt), c.expectedPaperSource);
    EXPECT_EQ(at<WORD>(parts.oem, kPrinterTypeAt), kModelPrinterType);
  }
}

TEST_F(Devmodes, ADevmodeOfAnotherDriverGivesOnlyItsPublicFields) {
  open();
  DEVMODEW other{};
  other.dmSize = sizeof other;
  other.dmFields = DM_COPIES | DM_ORIENTATION;
  other.dmCopies = 7;
  other.dmOrientation = DMORIENT_LANDSCAPE;
  std::vector<BYTE> in(reinterpret_cast<BYTE*>(&other), reinterpret_cast<BYTE*>(&other) + sizeof other);
  std::vector<BYTE> out = merged(in);
  DevmodeParts parts = partsOf(out);
  ASSERT_TRUE(parts.pub && parts.core && parts.oem);
  EXPECT_EQ(parts.pub->dmCopies, 7);
  EXPECT_EQ(parts.pub->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(at<DWORD>(parts.oem, 4), kOemSignature);
  std::string error;
  EXPECT_FALSE(ui_->mergeDevmode(&other, 40, error)) << "shorter than its own dmSize";
}

TEST_F(Devmodes, TheDefaultIsStoredAsThePrintersDevmode) {
  open();
  std::string error;
  auto stored = ui_->storeDefaultDevmode(error);
  ASSERT_TRUE(stored) << error;
  DWORD needed = 0;
  GetPrinterW(ui_->printer(), 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterW(ui_->printer(), 2, info.data(), needed, &needed));
  const DEVMODEW* dm = reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pDevMode;
  ASSERT_NE(dm, nullptr);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(dm);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + stored->size()), *stored);
}

}  // namespace
}  // namespace printer_test
