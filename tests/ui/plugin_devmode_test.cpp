// The plug-in's private DEVMODE part through DevMode and QueryJobAttributes
// of the built plug-in: sizes, defaults, conversion, merge and job attributes.
#include <gtest/gtest.h>
#include <prcomoem.h>
#include <windows.h>
#include <wingdi.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "common/devmode.h"
#include "common/devmode_convert.h"
#include "fake_coreui.h"
#include "ui_support.h"

namespace {

using namespace uitest;

constexpr BYTE kFill = 0xCC;

class DevModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::setAdministrator(true);
    addModelPrinter(kModelPpd);
    printer.emplace();
    plugin.load();
    object.p = plugin.create();
    ASSERT_NE(object.p, nullptr);
  }

  OEMDMPARAM param(PVOID out, PVOID in = nullptr, DWORD size = OEMDEVMODE_SIZE) const {
    OEMDMPARAM p{};
    p.cbSize = sizeof(p);
    p.hPrinter = printer->get();
    p.pOEMDMOut = out;
    p.pOEMDMIn = in;
    p.cbBufSize = size;
    return p;
  }
  OemDevmode defaults() {
    OemDevmode record;
    std::memset(&record, kFill, sizeof(record));
    OEMDMPARAM p = param(&record);
    EXPECT_EQ(object->DevMode(OEMDM_DEFAULT, &p), S_OK);
    return record;
  }

  FreshMachine machine;
  Plugin plugin;
  std::optional<Printer> printer;
  Released<IPrintOemUI2> object;
};

std::u16string guidText(const BYTE* bytes) {
  GUID guid;
  std::memcpy(&guid, bytes, sizeof(guid));
  char text[40];
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return sim::toUtf16(text);
}

TEST_F(DevModeTest, SizeIsThePrivatePart) {
  OEMDMPARAM p = param(nullptr, nullptr, 0);
  EXPECT_EQ(object->DevMode(OEMDM_SIZE, &p), S_OK);
  EXPECT_EQ(p.cbBufSize, 328u);
}

TEST_F(DevModeTest, DefaultsCarryThePrinterTypeAndItsId) {
  OemDevmode record = defaults();
  EXPECT_EQ(record.dwSize, 328u);
  EXPECT_EQ(record.dwSignature, 0x46424644u);
  EXPECT_EQ(record.dwVersion, 0x30343130u);
  EXPECT_EQ(record.wPrinterType, 9011);
  EXPECT_EQ(record.wPaperSource, 0) << "the model answers a document-server type";
  EXPECT_EQ(record.dwFlags, static_cast<DWORD>(OEMDM_FLAG_USEDOCMON));
  EXPECT_EQ(record.bSpecifyDocName, 1) << "Input";
  auto id = textData(u"OEMPrinterID");
  ASSERT_TRUE(id) << "the default is the first writer of the printer ID";
  EXPECT_EQ(guidText(record.abPrinterId), *id);
  EXPECT_EQ(std::memcmp(defaults().abPrinterId, record.abPrinterId, sizeof(record.abPrinterId)), 0)
      << "the ID is made once";
  EXPECT_EQ(textData(u"OEMPrinterID"), id);
}

TEST_F(DevModeTest, DocumentNameDefaultFollowsSecurePrintSupport) {
  const struct {
    DWORD support;
    BYTE option;  // 0 Auto, 1 Input
  } cases[] = {{2, 0}, {5, 0}, {6, 0}, {1, 1}, {7, 1}};
  for (const auto& c : cases) {
    printer->setDword(u"OEMSupportSecurePrint", c.support);
    EXPECT_EQ(defaults().bSpecifyDocName, c.option) << c.support;
  }
}

TEST_F(DevModeTest, DefaultFailsWithoutAPrinterType) {
  // A description of a product the model library does not serve.
  std::filesystem::path ppd = hostPath(machine->driverDir() + sim::toUtf16(kModelPpd));
  std::filesystem::resize_file(ppd, 0);
  OemDevmode record;
  OEMDMPARAM p = param(&record);
  EXPECT_EQ(object->DevMode(OEMDM_DEFAULT, &p), E_FAIL);
  EXPECT_FALSE(data(u"OEMPrinterID"));
}

TEST_F(DevModeTest, ConvertBringsAnOlderRecordUp) {
  std::vector<BYTE> older(OEMDEVMODE_HEADER_SIZE + OEMDEVMODE_BODY_0040, 0);
  const OemDevmodeHeader header{static_cast<DWORD>(older.size()), OEMDEVMODE_SIGNATURE, OEMDEVMODE_VERSION_0040};
  std::memcpy(older.data(), &header, sizeof(header));
  older.resize(OEMDEVMODE_SIZE, 0);
  OemDevmode record = defaults();
  OEMDMPARAM p = param(&record, older.data());
  EXPECT_EQ(object->DevMode(OEMDM_CONVERT, &p), S_OK);
  EXPECT_TRUE(isCurrentOemDevmode(&record));
}

TEST_F(DevModeTest, MergeCopiesTheSettingsOfACurrentRecord) {
  OemDevmode in = defaults();
  in.bBannerSheet = 2;
  in.dwFlags |= OEMDM_FLAG_BOOKLET;
  OemDevmode out = defaults();
  OEMDMPARAM p = param(&out, &in);
  EXPECT_EQ(object->DevMode(OEMDM_MERGE, &p), S_OK);
  EXPECT_EQ(out.bBannerSheet, 2);
  EXPECT_NE(out.dwFlags & OEMDM_FLAG_BOOKLET, 0u);
}

struct RefusedCase {
  const char* what;
  DWORD mode;
  bool withRecord;
  bool withOut;
  bool withIn;
  DWORD size;
  DWORD inVersion;    // version of the input header
  DWORD inSignature;  // signature of the input header
};

const RefusedCase kRefusedCases[] = {
    {"mode 0", 0, true, true, true, 328, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"mode 5", 5, true, true, true, 328, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"no parameter record", OEMDM_SIZE, false, true, true, 328, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"defaults without an output", OEMDM_DEFAULT, true, false, true, 328, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"conversion into a short buffer", OEMDM_CONVERT, true, true, true, 327, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"conversion without an input", OEMDM_CONVERT, true, true, false, 328, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"merge into a short buffer", OEMDM_MERGE, true, true, true, 12, OEMDEVMODE_VERSION, OEMDEVMODE_SIGNATURE},
    {"merge of an older version", OEMDM_MERGE, true, true, true, 328, OEMDEVMODE_VERSION_0040, OEMDEVMODE_SIGNATURE},
    {"merge of another plug-in's part", OEMDM_MERGE, true, true, true, 328, OEMDEVMODE_VERSION, 0x4F544852},
};

TEST_F(DevModeTest, RefusedRequestsLeaveTheOutputAlone) {
  for (const RefusedCase& c : kRefusedCases) {
    OemDevmode in = defaults();
    in.dwVersion = c.inVersion;
    in.dwSignature = c.inSignature;
    in.bBannerSheet = 2;
    OemDevmode out = defaults();
    const OemDevmode before = out;
    OEMDMPARAM p = param(c.withOut ? &out : nullptr, c.withIn ? &in : nullptr, c.size);
    EXPECT_EQ(object->DevMode(c.mode, c.withRecord ? &p : nullptr), E_FAIL) << c.what;
    EXPECT_EQ(std::memcmp(&out, &before, sizeof(out)), 0) << c.what;
  }
}

// A public DEVMODE with the plug-in's part as its only driver extra.
std::vector<BYTE> devmodeWith(const OemDevmode& part) {
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + sizeof(OemDevmode), 0);
  DEVMODEW* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  dm->dmSpecVersion = 0x0401;
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = sizeof(OemDevmode);
  std::memcpy(bytes.data() + sizeof(DEVMODEW), &part, sizeof(part));
  return bytes;
}
DWORD privateFlags(const std::vector<BYTE>& bytes) {
  OemDevmode part;
  std::memcpy(&part, bytes.data() + sizeof(DEVMODEW), sizeof(part));
  return part.dwFlags;
}

struct JobCase {
  DWORD level;
  DWORD pageOrder;
  bool booklet;
};

const JobCase kJobCases[] = {
    {1, BOOKLET_PRINT, true}, {2, BOOKLET_PRINT | REVERSE_PRINT, true},
    {3, NORMAL_PRINT, false}, {4, REVERSE_PRINT, false},
    {4, BOOKLET_PRINT, true},
};

TEST_F(DevModeTest, QueryJobAttributesStoresTheBookletOrder) {
  for (const JobCase& c : kJobCases) {
    OemDevmode part = defaults();
    if (!c.booklet) part.dwFlags |= OEMDM_FLAG_BOOKLET;  // the answer must also clear it
    std::vector<BYTE> dm = devmodeWith(part);
    ATTRIBUTE_INFO_4 info{};
    info.dwDrvPageOrderFlags = c.pageOrder;
    info.dwJobPageOrderFlags = c.booklet ? NORMAL_PRINT : BOOKLET_PRINT;  // not the one that counts
    EXPECT_EQ(object->QueryJobAttributes(printer->get(), reinterpret_cast<PDEVMODEW>(dm.data()), c.level,
                                         reinterpret_cast<LPBYTE>(&info)),
              S_OK);
    EXPECT_EQ((privateFlags(dm) & OEMDM_FLAG_BOOKLET) != 0, c.booklet) << "level " << c.level;
  }
}

TEST_F(DevModeTest, QueryJobAttributesWithoutPartOrInformation) {
  std::vector<BYTE> bare(sizeof(DEVMODEW), 0);
  reinterpret_cast<DEVMODEW*>(bare.data())->dmSize = sizeof(DEVMODEW);
  const std::vector<BYTE> before = bare;
  ATTRIBUTE_INFO_1 info{};
  info.dwDrvPageOrderFlags = BOOKLET_PRINT;
  EXPECT_EQ(object->QueryJobAttributes(printer->get(), reinterpret_cast<PDEVMODEW>(bare.data()), 1,
                                       reinterpret_cast<LPBYTE>(&info)),
            S_OK);
  EXPECT_EQ(bare, before) << "no private part: nothing to write";
  std::vector<BYTE> dm = devmodeWith(defaults());
  EXPECT_EQ(object->QueryJobAttributes(printer->get(), reinterpret_cast<PDEVMODEW>(dm.data()), 1, nullptr), E_FAIL);
  EXPECT_EQ(object->QueryJobAttributes(printer->get(), nullptr, 1, reinterpret_cast<LPBYTE>(&info)), E_FAIL);
}

}  // namespace
