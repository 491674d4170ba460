// The private DEVMODE record: layout, table, finding it, fields by keyword, merge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;
using coretest::countOf;

const coretest::Settings kLogErrors = coretest::logAt(4);

OemDevmode freshRecord() {
  OemDevmode dm;
  EXPECT_TRUE(initOemDevmode(&dm));
  return dm;
}

const BYTE* bytes(const OemDevmode& dm) { return reinterpret_cast<const BYTE*>(&dm); }

DWORD dwordAt(const OemDevmode& dm, size_t offset) {
  DWORD value;
  std::memcpy(&value, bytes(dm) + offset, sizeof(value));
  return value;
}

// A public DEVMODE followed by dmDriverExtra bytes: the host's part, then ours at recordAt.
std::vector<BYTE> devmodeWith(WORD driverExtra, size_t recordAt, const OemDevmode* record, size_t recordBytes = 328) {
  std::vector<BYTE> buffer(sizeof(DEVMODEW) + driverExtra, 0xA5);
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  std::memset(dm, 0, sizeof(DEVMODEW));
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = driverExtra;
  if (record != nullptr) std::memcpy(buffer.data() + sizeof(DEVMODEW) + recordAt, record, recordBytes);
  return buffer;
}

TEST(DevmodeTest, InitGivesOnlyHeaderAndMonitorFlag) {
  OemDevmode dm = freshRecord();
  const BYTE header[] = {0x48, 0x01, 0, 0, 'D', 'F', 'B', 'F', '0', '1', '4', '0'};
  EXPECT_EQ(std::memcmp(bytes(dm), header, sizeof(header)), 0);
  for (size_t i = sizeof(header); i < sizeof(dm); ++i) EXPECT_EQ(bytes(dm)[i], i == 32 ? 1 : 0) << "offset " << i;
  EXPECT_FALSE(initOemDevmode(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DevmodeTest, SizeQuery) {
  DWORD size = 0;
  EXPECT_TRUE(getOemDevmodeSize(&size));
  EXPECT_EQ(size, 328u);
  EXPECT_FALSE(getOemDevmodeSize(nullptr));
}

TEST(DevmodeTest, TableRowsInOrder) {
  struct Row {
    const char* keyword;
    DWORD type;
    DWORD offset;
    DWORD size;
  } const expected[] = {
      {"$JobType", 9, 20, 0},
      {"$ImageRotation", 9, 166, 0},
      {"$SpecifyDocName", 9, 26, 0},
      {"$BannerSheet", 9, 164, 0},
      {"$BindMarginLocation", 9, 168, 0},
      {"$MixSizedOrientation", 9, 184, 0},
      {"$UseDocumentMonitor", 2, 20, 4},
      {"$StapleNotificationForDocMon", 2, 20, 4},
      {"$IntUserSize", 2, 20, 4},
      {"$DisableFrameNup", 2, 20, 4},
      {"$SaddleMargin", 2, 20, 4},
      {"$MixSizedStapleDocument", 2, 20, 4},
      {"$MixSizedPunchDocument", 2, 20, 4},
      {"$StartPrintTime", 4, 78, 2},
      {"$IntUserPtWidth", 5, 144, 4},
      {"$IntUserPtHeight", 5, 148, 4},
      {"$BindMarginFrontWidth", 5, 172, 4},
      {"$BindMarginBackWidth", 5, 176, 4},
      {"$SaddleMarginWidth", 5, 180, 4},
      {"$DocumentName", 10, 28, 50},
      {"$IntUserSizeName", 10, 80, 64},
      {"$LineCorrection", 2, 20, 4},
      {"$BookletSetting", 2, 20, 4},
      {"$GraphicsMode", 9, 188, 0},
      {"$ColorBalanceAdjustment", 2, 20, 4},
      {"$ColorBalanceTarget", 9, 189, 0},
      {"$ColorDensity", 1, 190, 12},
      {"$ColorDensity_BlackLow", 6, 190, 1},
      {"$ColorDensity_BlackMiddle", 6, 191, 1},
      {"$ColorDensity_BlackHigh", 6, 192, 1},
      {"$ColorDensity_CyanLow", 6, 193, 1},
      {"$ColorDensity_CyanMiddle", 6, 194, 1},
      {"$ColorDensity_CyanHigh", 6, 195, 1},
      {"$ColorDensity_MagentaLow", 6, 196, 1},
      {"$ColorDensity_MagentaMiddle", 6, 197, 1},
      {"$ColorDensity_MagentaHigh", 6, 198, 1},
      {"$ColorDensity_YellowLow", 6, 199, 1},
      {"$ColorDensity_YellowMiddle", 6, 200, 1},
      {"$ColorDensity_YellowHigh", 6, 201, 1},
  };
  const OemDevmodeField* row = getOemFieldTable();
  for (const auto& e : expected) {
    ASSERT_NE(row->pszKeyword, nullptr) << e.keyword;
    EXPECT_STREQ(row->pszKeyword, e.keyword);
    EXPECT_EQ(row->dwType, e.type) << e.keyword;
    EXPECT_EQ(row->dwOffset, e.offset) << e.keyword;
    EXPECT_EQ(getOemFieldSize(row), e.size) << e.keyword;
    EXPECT_EQ(findOemField(e.keyword), row);
    ++row;
  }
  EXPECT_EQ(row->pszKeyword, nullptr);
  EXPECT_EQ(findOemField("$jobtype"), nullptr);
}

TEST(DevmodeTest, FindsTheRecordBehindTheHostsPart) {
  OemDevmode record = freshRecord();
  record.wPrinterType = 9011;
  struct Case {
    WORD extra;
    size_t at;
    bool found;
  } const cases[] = {{328, 0, true}, {428, 100, true}, {400, 37, true}, {327, 0, false}, {0, 0, false}};
  for (const auto& c : cases) {
    auto buffer = devmodeWith(c.extra, c.at, c.found ? &record : nullptr);
    OemDevmode* found = findOemDevmode(reinterpret_cast<DEVMODEW*>(buffer.data()));
    if (!c.found) {
      EXPECT_EQ(found, nullptr) << c.extra;
      continue;
    }
    EXPECT_EQ(reinterpret_cast<BYTE*>(found), buffer.data() + sizeof(DEVMODEW) + c.at);
    EXPECT_EQ(getPrinterType(found), 9011);
  }
  EXPECT_EQ(findOemDevmode(nullptr), nullptr);
}

TEST(DevmodeTest, RefusesDamagedRecordsWithALogLine) {
  OemDevmode wrongSize = freshRecord();
  wrongSize.dwSize = 300;
  OemDevmode whole = freshRecord();
  struct Case {
    const char* what;
    WORD extra;
    size_t at;
    const OemDevmode* record;
    size_t recordBytes;
    WORD dmSize;
    const char* logged;
  } const cases[] = {
      {"size field", 400, 10, &wrongSize, 328, sizeof(DEVMODEW), "extra byte 10: dwSize(300), not 328."},
      {"cut at the end", 200, 50, &whole, 150, sizeof(DEVMODEW), "extra byte 50: only 150 of 328 bytes."},
      {"public part", 400, 0, &whole, 328, 8, "DEVMODE dmSize(8) is smaller than its header."},
  };
  for (const auto& c : cases) {
    CoreHarness core(kLogErrors);
    auto buffer = devmodeWith(c.extra, c.at, c.record, c.recordBytes);
    auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
    dm->dmSize = c.dmSize;
    const auto before = buffer;
    EXPECT_EQ(findOemDevmode(dm), nullptr) << c.what;
    EXPECT_EQ(buffer, before) << c.what;
    const std::string log = core.logText();
    EXPECT_EQ(countOf(log, "QVPS[ERROR]: devmode("), 1u) << log;
    EXPECT_EQ(countOf(log, c.logged), 1u) << log;
  }
}

TEST(DevmodeTest, FieldsWriteTheirBytes) {
  struct Case {
    const char* keyword;
    std::vector<BYTE> value;
    size_t offset;
    std::vector<BYTE> stored;
  } const cases[] = {
      {"$SpecifyDocName", {'I', 'n', 'p', 'u', 't', 0}, 38, {1}},
      {"$BannerSheet", {'N', 'o', 'n', 'e', 0}, 176, {2}},
      {"$BindMarginLocation", {'B', 'o', 't', 't', 'o', 'm', 'L', 'e', 'f', 0}, 180, {8}},
      {"$MixSizedOrientation", {'L', 'a', 'n', 'd', 's', 'c', 'a', 'p', 'e', 0}, 196, {1}},
      {"$GraphicsMode", {'E', 'x', 'p', 'e', 'r', 't', 0}, 200, {1}},
      {"$ColorBalanceTarget", {'Y', 'e', 'l', 'l', 'o', 'w', 0}, 201, {3}},
      {"$StapleNotificationForDocMon", {1, 0, 0, 0}, 32, {0x03, 0, 0, 0}},
      {"$BookletSetting", {7, 0, 0, 0}, 32, {0x01, 0, 0x01, 0}},
      {"$UseDocumentMonitor", {0, 0, 0, 0}, 32, {0, 0, 0, 0}},
      {"$StartPrintTime", {0x1E, 0x17}, 90, {0x1E, 0x17}},
      {"$IntUserPtWidth", {0x10, 0x27, 0, 0}, 156, {0x10, 0x27, 0, 0}},
      {"$SaddleMarginWidth", {0xE8, 0x03, 0, 0}, 192, {0xE8, 0x03, 0, 0}},
      {"$ColorDensity_CyanHigh", {0xFE}, 207, {0xFE}},
      {"$ColorDensity", {1, 2, 3, 0xFD, 0xFE, 0xFF, 0, 1, 2, 3, 2, 1}, 202, {1, 2, 3, 0xFD, 0xFE, 0xFF, 0, 1, 2, 3, 2, 1}},
      {"$IntUserSizeName", {'A', 0, 'B', 0, 0, 0, 0x55, 0x55}, 92, {'A', 0, 'B', 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    OemDevmode dm = freshRecord();
    std::memset(dm.szUserSizeName, 0x77, sizeof(dm.szUserSizeName));
    EXPECT_TRUE(setDevmodeField(&dm, c.keyword, 0, c.value.data())) << c.keyword;
    EXPECT_EQ(std::vector<BYTE>(bytes(dm) + c.offset, bytes(dm) + c.offset + c.stored.size()), c.stored) << c.keyword;
    BYTE back[256] = {};
    DWORD type = 0;
    EXPECT_TRUE(getDevmodeField(&dm, c.keyword, &type, back, sizeof(back))) << c.keyword;
    EXPECT_EQ(type, findOemField(c.keyword)->dwType);
  }
}

TEST(DevmodeTest, WideTextOfFullLengthReadsTerminated) {
  OemDevmode dm = freshRecord();
  const std::u16string name = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26: one too many
  ASSERT_TRUE(setDevmodeField(&dm, "$DocumentName", 10, name.c_str()));
  EXPECT_EQ(dwordAt(dm, 90), 0u) << "nothing written behind the field";
  WCHAR text[26];
  std::memset(text, 0x55, sizeof(text));
  DWORD type = 0;
  EXPECT_FALSE(getDevmodeField(&dm, "$DocumentName", &type, text, 50)) << "no room for the terminator";
  EXPECT_EQ(text[0], 0x5555);
  ASSERT_TRUE(getDevmodeField(&dm, "$DocumentName", &type, text, sizeof(text)));
  EXPECT_EQ(std::u16string(text), name.substr(0, 25));
}

TEST(DevmodeTest, KeywordOptionsAreExact) {
  OemDevmode dm = freshRecord();
  dm.bBindMarginLocation = 3;
  const OemDevmode before = dm;
  for (const char* value : {"topsef", "TopSef ", ""}) {
    EXPECT_FALSE(setDevmodeField(&dm, "$BindMarginLocation", 9, value)) << value;
  }
  EXPECT_EQ(std::memcmp(&dm, &before, sizeof(dm)), 0);
  EXPECT_FALSE(setDevmodeField(&dm, "$NoSuchKeyword", 9, "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
  DWORD type = 0;
  EXPECT_FALSE(getDevmodeField(&dm, nullptr, &type, nullptr, 0));
  EXPECT_FALSE(getDevmodeField(&dm, "$JobType", nullptr, nullptr, 0));
  EXPECT_TRUE(getDevmodeField(&dm, "$JobType", &type, nullptr, 0));
  EXPECT_EQ(type, 9u);
}

TEST(DevmodeTest, OptionIndexOutsideTheListIsRefusedAndLogged) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  dm.bBannerSheet = 7;
  char text[32] = "unchanged";
  DWORD type = 0;
  EXPECT_FALSE(getDevmodeField(&dm, "$BannerSheet", &type, text, sizeof(text)));
  EXPECT_STREQ(text, "unchanged");
  EXPECT_EQ(countOf(core.logText(), "$BannerSheet: option index 7 is outside its list."), 1u);
}

TEST(DevmodeTest, SmallBuffersFailAndStayUnchanged) {
  OemDevmode dm = freshRecord();
  struct Case {
    const char* keyword;
    DWORD size;
  } const cases[] = {{"$BannerSheet", 17}, {"$JobType", 6}, {"$UseDocumentMonitor", 3}, {"$IntUserPtWidth", 3},
                     {"$ColorDensity", 11}, {"$IntUserSizeName", 64}};
  for (const auto& c : cases) {
    BYTE buffer[80];
    std::memset(buffer, 0x5A, sizeof(buffer));
    DWORD type = 0;
    EXPECT_FALSE(getDevmodeField(&dm, c.keyword, &type, buffer, c.size)) << c.keyword;
    for (BYTE b : buffer) ASSERT_EQ(b, 0x5A) << c.keyword;
  }
}

TEST(DevmodeTest, JobTypeKeepsOneOfItsFlags) {
  struct Case {
    DWORD flags;
    const char* read;
  } const reads[] = {{0x4C, "Secure"}, {0x48, "Proof"}, {0x41, "Delay"}, {0x01, "Normal"}};
  for (const auto& c : reads) {
    OemDevmode dm = freshRecord();
    dm.dwFlags = c.flags;
    char text[16] = {};
    DWORD type = 0;
    ASSERT_TRUE(getDevmodeField(&dm, "$JobType", &type, text, sizeof(text)));
    EXPECT_STREQ(text, c.read);
  }
  OemDevmode dm = freshRecord();
  ASSERT_TRUE(setDevmodeField(&dm, "$JobType", 9, "Delay"));
  EXPECT_EQ(dm.dwFlags, 0x41u);
  ASSERT_TRUE(setDevmodeField(&dm, "$JobType", 9, "Secure"));
  EXPECT_EQ(dm.dwFlags, 0x05u);
  EXPECT_FALSE(setDevmodeField(&dm, "$JobType", 9, "Stored"));
  EXPECT_EQ(dm.dwFlags, 0x05u);
  ASSERT_TRUE(setDevmodeField(&dm, "$JobType", 9, "Normal"));
  EXPECT_EQ(dm.dwFlags, 0x01u);
}

TEST(DevmodeTest, ImageRotationKeepsItsWord) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  char text[16] = {};
  DWORD type = 0;
  ASSERT_TRUE(setDevmodeField(&dm, "$ImageRotation", 9, "LandOnly"));
  EXPECT_EQ(dm.wImageRotation, 2);
  EXPECT_EQ(dm.dwFlags, 0x21u);
  ASSERT_TRUE(getDevmodeField(&dm, "$ImageRotation", &type, text, sizeof(text)));
  EXPECT_STREQ(text, "LandOnly");
  ASSERT_TRUE(setDevmodeField(&dm, "$ImageRotation", 9, "None"));
  EXPECT_EQ(dm.dwFlags, 0x01u);
  EXPECT_EQ(dm.wImageRotation, 2);
  ASSERT_TRUE(getDevmodeField(&dm, "$ImageRotation", &type, text, sizeof(text)));
  EXPECT_STREQ(text, "None");
  EXPECT_FALSE(core.logExists());

  EXPECT_FALSE(setDevmodeField(&dm, "$ImageRotation", 9, "Upside"));
  EXPECT_EQ(countOf(core.logText(), "QVPS[ERROR]: devmode("), 1u);
  EXPECT_EQ(countOf(core.logText(), "Invalid Option Keyword."), 1u);
  dm.dwFlags |= 0x20;
  dm.wImageRotation = 3;
  EXPECT_FALSE(getDevmodeField(&dm, "$ImageRotation", &type, text, sizeof(text)));
}

TEST(DevmodeTest, MergeTakesReadableFieldsAndKeepsReserved) {
  OemDevmode in = freshRecord();
  in.bBannerSheet = 7;  // unreadable: out keeps its own
  in.bGraphicsMode = 1;
  in.dwFlags = 0x10004;
  in.wPaperSource = 0x0203;
  in.wPrinterType = 9011;
  std::memset(in.abPrinterId, 0x11, sizeof(in.abPrinterId));
  in.acColorDensity[4] = -3;
  std::memset(in.abReserved7, 0x99, sizeof(in.abReserved7));
  in.szDocumentName[0] = u'D';

  struct Case {
    WORD outType;
    BYTE outIdByte;
    WORD expectedType;
    BYTE expectedIdByte;
  } const cases[] = {{0, 0, 9011, 0x11}, {5, 0x22, 5, 0x22}};
  for (const auto& c : cases) {
    OemDevmode out = freshRecord();
    out.bBannerSheet = 1;
    out.wPrinterType = c.outType;
    std::memset(out.abPrinterId, c.outIdByte, sizeof(out.abPrinterId));
    out.abReserved3[0] = 0x42;
    ASSERT_TRUE(mergeOemDevmode(&out, &in));
    EXPECT_EQ(out.bBannerSheet, 1);
    EXPECT_EQ(out.bGraphicsMode, 1);
    EXPECT_EQ(out.dwFlags, 0x10004u);
    EXPECT_EQ(out.wPaperSource, 0x0203);
    EXPECT_EQ(out.wPrinterType, c.expectedType);
    EXPECT_EQ(out.abPrinterId[15], c.expectedIdByte);
    EXPECT_EQ(out.acColorDensity[4], -3);
    EXPECT_EQ(out.szDocumentName[0], u'D');
    EXPECT_EQ(out.abReserved3[0], 0x42);
    EXPECT_EQ(out.abReserved7[0], 0);
  }
}

TEST(DevmodeTest, MergeRefusesARecordOfAnotherVersion) {
  CoreHarness core(kLogErrors);
  OemDevmode in = freshRecord();
  in.dwVersion = 0x30343030;
  OemDevmode out = freshRecord();
  const OemDevmode before = out;
  EXPECT_FALSE(mergeOemDevmode(&out, &in));
  EXPECT_EQ(std::memcmp(&out, &before, sizeof(out)), 0);
  EXPECT_EQ(countOf(core.logText(), "mergeOemDevmode: input record header 00000148 46424644 30343030 is not current."),
            1u);
}

TEST(DevmodeTest, PrinterIdentity) {
  OemDevmode dm = freshRecord();
  const GUID id = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_TRUE(setPrinterGuid(&dm, &id));
  GUID back = {};
  ASSERT_TRUE(getPrinterGuid(&dm, &back));
  EXPECT_TRUE(IsEqualGUID(id, back));
  EXPECT_EQ(dwordAt(dm, 16), 0x12345678u);
  ASSERT_TRUE(setPrinterType(&dm, 9011));
  ASSERT_TRUE(setPaperSourceCode(&dm, 0x0102));
  EXPECT_EQ(getPrinterType(&dm), 9011);
  EXPECT_EQ(getPaperSourceCode(&dm), 0x0102);
  EXPECT_EQ(bytes(dm)[36], 0x02);
  EXPECT_FALSE(setPrinterType(nullptr, 1));
  EXPECT_FALSE(setPrinterGuid(&dm, nullptr));
}

}  // namespace
