// DEVMODE values by keyword: conversions, the owned default and enforced pre-configuration values.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "common/preconfig.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

using coretest::CoreHarness;
using coretest::countOf;
using Bytes = std::vector<BYTE>;

const coretest::Settings kLogErrors = coretest::logAt(4);

OemDevmode freshRecord() {
  OemDevmode dm;
  EXPECT_TRUE(initOemDevmode(&dm));
  return dm;
}

// A pre-configuration holding the given lines, as if read from the file.
struct Lines {
  std::vector<PreConfigLine> lines;
  Lines& add(const char* feature, const char* attribute, const char* value) {
    PreConfigLine line = {};
    std::strcpy(line.szFeature, feature);
    std::strcpy(line.szAttribute, attribute);
    std::strcpy(line.szValue, value);
    lines.push_back(line);
    return *this;
  }
};

void configure(PreConfig& config, const Lines& lines) {
  ASSERT_TRUE(config.buildRecords(lines.lines.data(), static_cast<DWORD>(lines.lines.size())));
}

Bytes asBytes(const void* p, size_t size) { return Bytes(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + size); }
template <typename T>
Bytes bytesOf(T value) {
  return asBytes(&value, sizeof(value));
}
Bytes ansi(const char* text) { return asBytes(text, std::strlen(text) + 1); }
Bytes wide(const std::u16string& text) { return asBytes(text.c_str(), (text.size() + 1) * 2); }

// Every keyword of the table, written with its own type and read back.
struct RoundTrip {
  const char* keyword;
  DWORD type;
  Bytes value;
  Bytes enforced;  // what an enforced pre-configuration text answers as this type
  const char* enforcedText;
};

const RoundTrip kRoundTrips[] = {
    {"$JobType", 9, ansi("Proof"), ansi("Secure"), "Secure"},
    {"$ImageRotation", 9, ansi("PortOnly"), ansi("All"), "All"},
    {"$SpecifyDocName", 9, ansi("Input"), ansi("Auto"), "Auto"},
    {"$BannerSheet", 9, ansi("PrintStartPage"), ansi("None"), "None"},
    {"$BindMarginLocation", 9, ansi("RightLef"), ansi("TopSef"), "TopSef"},
    {"$MixSizedOrientation", 9, ansi("Landscape"), ansi("Portrait"), "Portrait"},
    {"$UseDocumentMonitor", 2, bytesOf<DWORD>(0), bytesOf<DWORD>(1), "True"},
    {"$StapleNotificationForDocMon", 2, bytesOf<DWORD>(2), bytesOf<DWORD>(0), "False"},
    {"$IntUserSize", 2, bytesOf<DWORD>(0x10), bytesOf<DWORD>(1), "1"},
    {"$DisableFrameNup", 2, bytesOf<DWORD>(0x200), bytesOf<DWORD>(0), "False"},
    {"$SaddleMargin", 2, bytesOf<DWORD>(0x400), bytesOf<DWORD>(0), "False"},
    {"$MixSizedStapleDocument", 2, bytesOf<DWORD>(0x800), bytesOf<DWORD>(0), "False"},
    {"$MixSizedPunchDocument", 2, bytesOf<DWORD>(0x1000), bytesOf<DWORD>(0), "False"},
    {"$StartPrintTime", 4, bytesOf<WORD>(0x171E), bytesOf<WORD>(0x0800), "2048"},
    {"$IntUserPtWidth", 5, bytesOf<DWORD>(210000), bytesOf<DWORD>(297000), "297000"},
    {"$IntUserPtHeight", 5, bytesOf<DWORD>(297000), bytesOf<DWORD>(420000), "420000"},
    {"$BindMarginFrontWidth", 5, bytesOf<DWORD>(12500), bytesOf<DWORD>(5000), "5000"},
    {"$BindMarginBackWidth", 5, bytesOf<DWORD>(7000), bytesOf<DWORD>(0), "0"},
    {"$SaddleMarginWidth", 5, bytesOf<DWORD>(3000), bytesOf<DWORD>(1000), "1000"},
    {"$DocumentName", 10, wide(u"Quarterly report"), wide(u"Fixed name"), "Fixed name"},
    {"$IntUserSizeName", 10, wide(u"Postcard"), wide(u"Banner"), "Banner"},
    {"$LineCorrection", 2, bytesOf<DWORD>(0x8000), bytesOf<DWORD>(0), "False"},
    {"$BookletSetting", 2, bytesOf<DWORD>(0x10000), bytesOf<DWORD>(1), "on"},
    {"$GraphicsMode", 9, ansi("Expert"), ansi("General"), "General"},
    {"$ColorBalanceAdjustment", 2, bytesOf<DWORD>(0x2000), bytesOf<DWORD>(0), "False"},
    {"$ColorBalanceTarget", 9, ansi("Magenta"), ansi("Cyan"), "Cyan"},
    {"$ColorDensity_BlackLow", 6, bytesOf<signed char>(-3), bytesOf<signed char>(3), "3"},
    {"$ColorDensity_BlackMiddle", 6, bytesOf<signed char>(-2), bytesOf<signed char>(-3), "-3"},
    {"$ColorDensity_BlackHigh", 6, bytesOf<signed char>(-1), bytesOf<signed char>(0), "0"},
    {"$ColorDensity_CyanLow", 6, bytesOf<signed char>(1), bytesOf<signed char>(-1), "-1"},
    {"$ColorDensity_CyanMiddle", 6, bytesOf<signed char>(2), bytesOf<signed char>(1), "1"},
    {"$ColorDensity_CyanHigh", 6, bytesOf<signed char>(3), bytesOf<signed char>(2), "2"},
    {"$ColorDensity_MagentaLow", 6, bytesOf<signed char>(-3), bytesOf<signed char>(-2), "-2"},
    {"$ColorDensity_MagentaMiddle", 6, bytesOf<signed char>(-2), bytesOf<signed char>(3), "3"},
    {"$ColorDensity_MagentaHigh", 6, bytesOf<signed char>(-1), bytesOf<signed char>(1), "1"},
    {"$ColorDensity_YellowLow", 6, bytesOf<signed char>(1), bytesOf<signed char>(-1), "-1"},
    {"$ColorDensity_YellowMiddle", 6, bytesOf<signed char>(2), bytesOf<signed char>(0), "0"},
    {"$ColorDensity_YellowHigh", 6, bytesOf<signed char>(3), bytesOf<signed char>(-3), "-3"},
};

// A flag reads back as its masked word; everything else as written.
Bytes storedForm(const RoundTrip& c) {
  if (c.type != 2) return c.value;
  return bytesOf<DWORD>(c.value != bytesOf<DWORD>(0) ? findOemField(c.keyword)->dwMask : 0);
}

Bytes readAs(DevmodeValues& values, const char* keyword, DWORD type, size_t size, BOOL useDefault = FALSE) {
  Bytes buffer(256, 0);
  if (!values.getValue(keyword, type, buffer.data(), static_cast<DWORD>(buffer.size()), useDefault)) return {};
  buffer.resize(size);
  return buffer;
}

TEST(DmValueTest, EveryKeywordRoundTrips) {
  CoreHarness core(kLogErrors);
  EXPECT_EQ(std::size(kRoundTrips), 38u) << "every row but the raw $ColorDensity";
  for (const auto& c : kRoundTrips) {
    OemDevmode dm = freshRecord();
    DevmodeValues values(&dm, nullptr, nullptr);
    ASSERT_TRUE(values.setValue(c.keyword, c.type, c.value.data())) << c.keyword;
    const Bytes expected = storedForm(c);
    EXPECT_EQ(readAs(values, c.keyword, c.type, expected.size()), expected) << c.keyword;
  }
  EXPECT_FALSE(core.logExists());
}

TEST(DmValueTest, EnforcedValuesWinOverTheRecord) {
  CoreHarness core(kLogErrors);
  for (const auto& c : kRoundTrips) {
    for (const char* attribute : {"enforced", "default"}) {
      PreConfig config(nullptr);
      configure(config, Lines().add(c.keyword, attribute, c.enforcedText));
      OemDevmode dm = freshRecord();
      DevmodeValues values(&dm, &config, nullptr);
      ASSERT_TRUE(values.setValue(c.keyword, c.type, c.value.data())) << c.keyword;
      const bool enforced = std::strcmp(attribute, "enforced") == 0;
      const Bytes fromRecord = storedForm(c);
      EXPECT_EQ(readAs(values, c.keyword, c.type, enforced ? c.enforced.size() : fromRecord.size()),
                enforced ? c.enforced : fromRecord)
          << c.keyword << " " << attribute;
      EXPECT_EQ(readAs(values, c.keyword, c.type, c.enforced.size(), TRUE), c.enforced) << c.keyword << " " << attribute;
    }
  }
}

TEST(DmValueTest, DefaultAttributeIsUsedOnlyWithUseDefault) {
  CoreHarness core(kLogErrors);
  PreConfig config(nullptr);
  configure(config, Lines().add("$JobType", "default", "Delay").add("$BannerSheet", "display", "0"));
  OemDevmode dm = freshRecord();
  dm.dwFlags |= 0x8;
  DevmodeValues values(&dm, &config, nullptr);
  EXPECT_EQ(readAs(values, "$JobType", 9, 6), ansi("Proof"));
  EXPECT_EQ(readAs(values, "$JobType", 9, 6, TRUE), ansi("Delay"));
  EXPECT_EQ(readAs(values, "$BannerSheet", 9, 18, TRUE), ansi("UsePrinterSetting"))
      << "a record with only a display gives no value";
}

TEST(DmValueTest, ConversionTable) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  dm.dwFlags = 0x10005;
  dm.acColorDensity[5] = -2;
  dm.wStartPrintTime = 0x171E;
  dm.dwUserPtWidth = 100000;
  dm.bBannerSheet = 1;
  std::memcpy(dm.szDocumentName, u"Doc", 6);
  struct Case {
    const char* keyword;
    DWORD type;
    Bytes expected;
  } const cases[] = {
      {"$JobType", 9, ansi("Secure")},
      {"$JobType", 2, bytesOf<DWORD>(1)},
      {"$JobType", 5, bytesOf<DWORD>(0)},
      {"$JobType", 10, wide(u"Secure")},
      {"$ColorDensity_CyanHigh", 8, bytesOf<LONG>(-2)},
      {"$ColorDensity_CyanHigh", 5, bytesOf<DWORD>(254)},
      {"$ColorDensity_CyanHigh", 4, bytesOf<WORD>(254)},
      {"$ColorDensity_CyanHigh", 7, bytesOf<SHORT>(-2)},
      {"$ColorDensity_CyanHigh", 3, bytesOf<BYTE>(254)},
      {"$ColorDensity_CyanHigh", 9, ansi("-2")},
      {"$ColorDensity_CyanHigh", 10, wide(u"-2")},
      {"$ColorDensity_CyanHigh", 2, bytesOf<DWORD>(1)},
      {"$UseDocumentMonitor", 9, ansi("True")},
      {"$UseDocumentMonitor", 8, bytesOf<LONG>(1)},
      {"$StapleNotificationForDocMon", 10, wide(u"False")},
      {"$BookletSetting", 2, bytesOf<DWORD>(0x10000)},
      {"$BookletSetting", 3, bytesOf<BYTE>(1)},
      {"$StartPrintTime", 9, ansi("5918")},
      {"$StartPrintTime", 3, bytesOf<BYTE>(0x1E)},
      {"$StartPrintTime", 8, bytesOf<LONG>(0x171E)},
      {"$IntUserPtWidth", 10, wide(u"100000")},
      {"$IntUserPtWidth", 4, bytesOf<WORD>(100000 & 0xFFFF)},
      {"$IntUserPtWidth", 7, bytesOf<SHORT>(static_cast<SHORT>(100000 & 0xFFFF))},
      {"$DocumentName", 9, ansi("Doc")},
      {"$DocumentName", 2, bytesOf<DWORD>(1)},
      {"$BannerSheet", 10, wide(u"PrintStartPage")},
  };
  DevmodeValues values(&dm, nullptr, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(readAs(values, c.keyword, c.type, c.expected.size()), c.expected) << c.keyword << " as " << c.type;
  }
  EXPECT_FALSE(core.logExists());
}

TEST(DmValueTest, TextsAreDecimalsAndOnlyFalseIsFalse) {
  CoreHarness core(kLogErrors);
  struct Case {
    const char* text;
    DWORD type;
    Bytes expected;
  } const cases[] = {
      {"false", 2, bytesOf<DWORD>(1)}, {"False", 2, bytesOf<DWORD>(0)}, {"", 2, bytesOf<DWORD>(1)},
      {"12abc", 5, bytesOf<DWORD>(12)}, {"-7", 8, bytesOf<LONG>(-7)},  {"-7", 3, bytesOf<BYTE>(0xF9)},
      {"x12", 4, bytesOf<WORD>(0)},     {"70000", 4, bytesOf<WORD>(70000 & 0xFFFF)},
  };
  DevmodeValues values(static_cast<OemDevmode*>(nullptr), nullptr, nullptr);
  for (const auto& c : cases) {
    Bytes out(c.expected.size(), 0xEE);
    ASSERT_TRUE(values.convertValue("$Any", 9, c.text, c.type, out.data(), static_cast<DWORD>(out.size()))) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
    const std::u16string wideText(c.text, c.text + std::strlen(c.text));
    ASSERT_TRUE(values.convertValue("$Any", 10, wideText.c_str(), c.type, out.data(), static_cast<DWORD>(out.size())));
    EXPECT_EQ(out, c.expected) << c.text << " (UTF-16)";
  }
}

TEST(DmValueTest, GetBoolOfAFlagConfiguredAsText) {
  CoreHarness core(kLogErrors);
  struct Case {
    const char* text;
    BYTE expected;
  } const cases[] = {{"false", 1}, {"False", 0}, {"0", 1}, {"True", 1}};
  for (const auto& c : cases) {
    PreConfig config(nullptr);
    configure(config, Lines().add("$UseDocumentMonitor", "enforced", c.text));
    OemDevmode dm = freshRecord();
    DevmodeValues values(&dm, &config, nullptr);
    BYTE value = 0xEE;
    ASSERT_TRUE(values.getBool("$UseDocumentMonitor", &value, FALSE));
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(DmValueTest, TextsAreCutToTheBuffer) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  std::memcpy(dm.szDocumentName, u"ABCDEFGHIJKLMNOPQRSTUVWXY", 50);  // full field, no terminator
  DevmodeValues values(&dm, nullptr, nullptr);
  char text[4];
  ASSERT_TRUE(values.getValue("$DocumentName", 9, text, sizeof(text), FALSE));
  EXPECT_STREQ(text, "ABC");
  WCHAR wideText[26];
  std::memset(wideText, 0x55, sizeof(wideText));
  ASSERT_TRUE(values.getValue("$DocumentName", 10, wideText, sizeof(wideText), FALSE));
  EXPECT_EQ(std::u16string(wideText), u"ABCDEFGHIJKLMNOPQRSTUVWXY");
  ASSERT_TRUE(values.getValue("$DocumentName", 10, wideText, 8, FALSE));
  EXPECT_EQ(std::u16string(wideText), u"ABC");
}

TEST(DmValueTest, UseDefaultReadsTheOwnedDefault) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  dm.dwFlags = 0;
  DevmodeValues values(&dm, nullptr, nullptr);
  BYTE on = 0xEE;
  ASSERT_TRUE(values.getBool("$UseDocumentMonitor", &on, TRUE));
  EXPECT_EQ(on, 1);
  ASSERT_TRUE(values.getBool("$UseDocumentMonitor", &on, FALSE));
  EXPECT_EQ(on, 0);
  EXPECT_EQ(values.devmode(), &dm);
}

TEST(DmValueTest, SetValueRefusesAnOptionNotInTheList) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  DevmodeValues values(&dm, nullptr, nullptr);
  ASSERT_TRUE(values.setValue("$BannerSheet", 9, "PrintStartPage"));
  EXPECT_EQ(dm.bBannerSheet, 1);
  const OemDevmode before = dm;
  EXPECT_FALSE(values.setValue("$BannerSheet", 9, "Start"));
  EXPECT_FALSE(values.setValue("$NoSuchKeyword", 8, "\1\0\0\0"));
  EXPECT_FALSE(values.setDword("$JobType", 1)) << "\"1\" is no job type";
  EXPECT_EQ(std::memcmp(&dm, &before, sizeof(dm)), 0);
  ASSERT_TRUE(values.setDword("$IntUserPtHeight", 420000));
  DWORD height = 0;
  ASSERT_TRUE(values.getDword("$IntUserPtHeight", &height, FALSE));
  EXPECT_EQ(height, 420000u);
  ASSERT_TRUE(values.setBool("$SaddleMargin", TRUE));
  EXPECT_EQ(dm.dwFlags, 0x401u);
  EXPECT_FALSE(core.logExists());
}

TEST(DmValueTest, RefusalsLeaveTheBufferUnchanged) {
  CoreHarness core(kLogErrors);
  OemDevmode dm = freshRecord();
  dm.bBannerSheet = 9;
  DevmodeValues values(&dm, nullptr, nullptr);
  struct Case {
    const char* keyword;
    DWORD type;
    DWORD size;
    const char* logged;
  } const cases[] = {
      {"$NoSuchKeyword", 9, 16, nullptr},
      {"$IntUserPtWidth", 5, 3, nullptr},
      {"$ColorDensity", 9, 16, nullptr},
      {"$BannerSheet", 9, 16, "$BannerSheet: option index 9 is outside its list."},
      {"$IntUserPtWidth", 0, 16, "Unsupported dmTypeOut(0)."},
      {"$IntUserPtWidth", 11, 16, "Unsupported dmTypeOut(11)."},
      {"$IntUserPtWidth", 1, 16, "Unsupported dmTypeOut(1)."},
      {"$JobType", 9, 0, nullptr},
  };
  for (const auto& c : cases) {
    BYTE buffer[16];
    std::memset(buffer, 0x5A, sizeof(buffer));
    EXPECT_FALSE(values.getValue(c.keyword, c.type, buffer, c.size, FALSE)) << c.keyword;
    for (BYTE b : buffer) ASSERT_EQ(b, 0x5A) << c.keyword;
    if (c.logged) {
      EXPECT_EQ(countOf(core.logText(), c.logged), 1u) << c.logged;
    }
  }
  BYTE density[12] = {1, 2, 3};
  EXPECT_FALSE(values.setValue("$ColorDensity", 1, density)) << "raw bytes convert to nothing";
  EXPECT_FALSE(values.getValue(nullptr, 9, density, sizeof(density), FALSE));
  EXPECT_FALSE(values.getValue("$JobType", 9, nullptr, 16, FALSE));
}

TEST(DmValueTest, PublicDevmodeWithoutRecordUsesTheOwnedDefault) {
  CoreHarness core(kLogErrors);
  Bytes buffer(sizeof(DEVMODEW) + 64, 0);
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = 64;
  const Bytes before = buffer;
  DevmodeValues values(dm, nullptr, nullptr);
  ASSERT_NE(values.devmode(), nullptr);
  ASSERT_TRUE(values.setValue("$GraphicsMode", 9, "Expert"));
  EXPECT_EQ(readAs(values, "$GraphicsMode", 9, 7), ansi("Expert"));
  EXPECT_EQ(values.devmode()->bGraphicsMode, 1);
  EXPECT_EQ(buffer, before);
}

TEST(DmValueTest, PublicDevmodeWithRecordIsWrittenInPlace) {
  CoreHarness core(kLogErrors);
  Bytes buffer(sizeof(DEVMODEW) + 20 + 328, 0);
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = 20 + 328;
  OemDevmode record = freshRecord();
  std::memcpy(buffer.data() + sizeof(DEVMODEW) + 20, &record, sizeof(record));
  DevmodeValues values(dm, nullptr, nullptr);
  EXPECT_EQ(reinterpret_cast<BYTE*>(values.devmode()), buffer.data() + sizeof(DEVMODEW) + 20);
  ASSERT_TRUE(values.setValue("$JobType", 9, "Delay"));
  EXPECT_EQ(buffer[sizeof(DEVMODEW) + 20 + 32], 0x41);

  OemDevmode other = freshRecord();
  values.setDevmode(&other);
  EXPECT_EQ(readAs(values, "$JobType", 9, 7), ansi("Normal"));
  values.setDevmode(nullptr);
  ASSERT_NE(values.devmode(), nullptr);
  EXPECT_NE(values.devmode(), &other);
  EXPECT_EQ(readAs(values, "$JobType", 9, 7), ansi("Normal"));
}

TEST(DmValueTest, OwnedDefaultTakesTheSpecifyDocNameDefaultOfThePrinter) {
  CoreHarness core(kLogErrors);
  TestPrinter printer;
  struct Case {
    DWORD support;
    BYTE index;
    const char* text;
  } const cases[] = {{2, 0, "Auto"}, {1, 1, "Input"}};
  for (const auto& c : cases) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"OEMSupportSecurePrint"), REG_DWORD,
                              reinterpret_cast<BYTE*>(const_cast<DWORD*>(&c.support)), sizeof(DWORD)),
              static_cast<DWORD>(ERROR_SUCCESS));
    PDValueHolder holder(printer);
    DevmodeValues values(static_cast<OemDevmode*>(nullptr), nullptr, &holder);
    ASSERT_NE(values.devmode(), nullptr);
    EXPECT_EQ(values.devmode()->bSpecifyDocName, c.index);
    EXPECT_EQ(readAs(values, "$SpecifyDocName", 9, std::strlen(c.text) + 1, TRUE), ansi(c.text));
  }
}

}  // namespace
