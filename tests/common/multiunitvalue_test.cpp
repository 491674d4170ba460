// Multi-unit length values: what each unit holds after a set, reads and texts
// at fixed decimals with and without rounding, exact parsing of typed
// lengths, the longest length, refused texts and unknown units.
#include "common/multiunitvalue.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/debuglog.h"
#include "core_harness.h"

namespace {

using coretest::countOf;

constexpr int kMicro = MULTIUNIT_MICROMETRE;
constexpr int kMilli = MULTIUNIT_MILLIMETRE;
constexpr int kInch = MULTIUNIT_INCH;
constexpr int kPoint = MULTIUNIT_POINT;
constexpr DWORD kMaxInches = MULTIUNIT_MAX_INCHES;

struct Held {
  DWORD micrometres;
  DWORD inches;
};

Held held(const MultiUnitValue& value) { return {value.get(0, kMicro), value.get(5, kInch)}; }

std::string text(const MultiUnitValue& value, int decimals, int unit) {
  char buffer[MULTIUNIT_TEXT_BYTES];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_TRUE(value.format(buffer, decimals, unit));
  return std::string(buffer);
}

TEST(MultiUnitValueTest, SetHoldsBothScalesInEveryUnit) {
  FreshMachine machine;
  struct Case {
    DWORD value;
    int unit;
    Held expected;
  } const kCases[] = {
      {210, kMilli, {210000, 826771}},       // 826771.65 truncated
      {210000, kMicro, {210000, 826771}},
      {1000, kMicro, {1000, 3937}},
      {850000, kInch, {215900, 850000}},     // 8.5 inches
      {61200000, kPoint, {215900, 850000}},  // 612 points
      {59500000, kPoint, {209902, 826388}},  // 595 points: 826388.8 truncated
      {1, kInch, {0, 1}},
      {0, kMilli, {0, 0}},
  };
  for (const Case& c : kCases) {
    MultiUnitValue value;
    ASSERT_TRUE(value.set(c.value, c.unit)) << c.value << " in unit " << c.unit;
    Held got = held(value);
    EXPECT_EQ(got.micrometres, c.expected.micrometres) << c.value << " in unit " << c.unit;
    EXPECT_EQ(got.inches, c.expected.inches) << c.value << " in unit " << c.unit;
  }
}

TEST(MultiUnitValueTest, ReadsAndTextsAtFixedDecimals) {
  FreshMachine machine;
  struct Case {
    DWORD value;
    int setUnit;
    BOOL rounding;
    int decimals;
    int readUnit;
    DWORD read;
    const char* text;
  } const kCases[] = {
      {210, kMilli, TRUE, 1, kMilli, 210050, "210.0"},
      {210, kMilli, FALSE, 1, kMilli, 210000, "210.0"},
      {850000, kInch, FALSE, 2, kPoint, 61200000, "612.00"},
      {826771, kInch, TRUE, 2, kInch, 827271, "8.27"},
      {826771, kInch, FALSE, 2, kInch, 826771, "8.26"},
      {850000, kInch, TRUE, 0, kInch, 900000, "9"},  // half up
      {850000, kInch, FALSE, 0, kInch, 850000, "8"},
      {210500, kMicro, TRUE, 0, kMilli, 211000, "211"},
      {210499, kMicro, TRUE, 0, kMilli, 210999, "210"},
      {210500, kMicro, TRUE, 4, kMilli, 210500, "210.5000"},  // past the scale's digits: zeros
      {210500, kMicro, FALSE, 5, kMilli, 210500, "210.50000"},
      {210500, kMicro, TRUE, 3, kMicro, 210500, "210500.000"},
      {59500000, kPoint, TRUE, 0, kPoint, 59549936, "595"},   // 826388 x 72 = 59499936
      {59500000, kPoint, TRUE, 3, kPoint, 59499986, "594.999"},  // points drift below 1/100000 inch
      {5, kMilli, TRUE, 5, kInch, 19685, "0.19685"},
      {0, kMilli, TRUE, 2, kPoint, 500, "0.00"},
  };
  for (const Case& c : kCases) {
    MultiUnitValue value(c.rounding);
    ASSERT_TRUE(value.set(c.value, c.setUnit));
    EXPECT_EQ(value.getRounded(c.decimals, c.readUnit), c.read) << c.text;
    EXPECT_EQ(value.get(c.decimals, c.readUnit), c.read) << c.text;
    EXPECT_EQ(text(value, c.decimals, c.readUnit), c.text);
  }
}

TEST(MultiUnitValueTest, TypedLengthsConvertExactlyRoundingToNearest) {
  FreshMachine machine;
  struct Case {
    const char16_t* text;
    int unit;
    Held expected;
  } const kCases[] = {
      {u"0.7", kMilli, {700, 2755}},  // not 699
      {u"210", kMilli, {210000, 826771}},
      {u"  210.5mm", kMilli, {210500, 828740}},
      {u"\t+297", kMilli, {297000, 1169291}},
      {u"0.0005", kMilli, {1, 3}},  // half a micrometre goes up
      {u"0.00049999", kMilli, {0, 0}},
      {u"000000000000000000000000000000000000000001", kMilli, {1000, 3937}},
      {u"1e2", kMilli, {100000, 393700}},
      {u"2.5E-1", kMilli, {250, 984}},
      {u"1e", kMilli, {1000, 3937}},  // an exponent needs digits
      {u"0.7", kInch, {17780, 70000}},
      {u"8.5", kInch, {215900, 850000}},
      {u"8.267715", kInch, {210000, 826772}},
      {u"612", kPoint, {215900, 850000}},
      {u"595.3", kPoint, {210008, 826805}},
      {u"-0", kMilli, {0, 0}},
      {u"-0.0004", kMilli, {0, 0}},
      {u"", kMilli, {0, 0}},  // no number sets 0
      {u"abc", kMilli, {0, 0}},
      {u".", kInch, {0, 0}},
      {u"-", kPoint, {0, 0}},
  };
  for (const Case& c : kCases) {
    MultiUnitValue value;
    ASSERT_TRUE(value.set(123, kMilli));
    ASSERT_TRUE(value.parse(reinterpret_cast<LPCWSTR>(c.text), c.unit)) << sim::toUtf8(c.text);
    Held got = held(value);
    EXPECT_EQ(got.micrometres, c.expected.micrometres) << sim::toUtf8(c.text);
    EXPECT_EQ(got.inches, c.expected.inches) << sim::toUtf8(c.text);
  }
}

TEST(MultiUnitValueTest, DamagedOrUnrepresentableTextsAreRefusedAndChangeNothing) {
  FreshMachine machine;
  const std::u16string longNumber(MULTIUNIT_PARSE_CHARS, u'1');
  const std::u16string longSpaces = std::u16string(MULTIUNIT_PARSE_CHARS, u' ') + u"5";
  const std::u16string longFraction = u"1." + std::u16string(MULTIUNIT_PARSE_CHARS, u'0');
  struct Case {
    const char16_t* text;
    int unit;
  } const kCases[] = {
      {u"-1", kMilli},
      {u"-0.7", kInch},
      {u"-0.0005", kMilli},
      {u"4294967.296", kMilli},  // one micrometre past 32 bits
      {u"99999999999", kMilli},
      {u"15151.514", kMilli},    // past the longest length
      {u"596.51629", kInch},
      {u"42949.67296", kPoint},
      {u"1e10", kMilli},
      {u"1e99999999999", kInch},
      {longNumber.c_str(), kMilli},
      {longSpaces.c_str(), kMilli},
      {longFraction.c_str(), kInch},
      {nullptr, kMilli},
  };
  for (const Case& c : kCases) {
    MultiUnitValue value;
    ASSERT_TRUE(value.set(123, kMilli));
    std::string shown = c.text ? sim::toUtf8(c.text) : "(null)";
    EXPECT_FALSE(value.parse(reinterpret_cast<LPCWSTR>(c.text), c.unit)) << shown;
    EXPECT_EQ(value.get(0, kMicro), 123000u) << shown;
    EXPECT_EQ(value.get(5, kInch), 484251u) << shown;
  }
}

TEST(MultiUnitValueTest, TheLongestLengthReadsInEveryUnitAndOneMoreIsRefused) {
  FreshMachine machine;
  struct Case {
    DWORD value;
    int unit;
    bool accepted;
  } const kCases[] = {
      {kMaxInches, kInch, true},
      {kMaxInches + 1, kInch, false},
      {15151513, kMicro, true},
      {15151514, kMicro, false},
      {15151, kMilli, true},
      {15152, kMilli, false},
      {0xFFFFFFFF, kMilli, false},
      {kMaxInches * 72 + 71, kPoint, true},
      {(kMaxInches + 1) * 72, kPoint, false},
  };
  for (const Case& c : kCases) {
    MultiUnitValue value(TRUE);
    ASSERT_TRUE(value.set(1, kInch));
    EXPECT_EQ(value.set(c.value, c.unit), c.accepted ? TRUE : FALSE) << c.value << " in unit " << c.unit;
    if (!c.accepted) {
      EXPECT_EQ(held(value).inches, 1u);
      continue;
    }
    // Rounded at no decimals, every unit still reads below 2^31 units of its scale.
    for (int unit : {kMicro, kMilli, kInch, kPoint}) {
      DWORD read = value.getRounded(0, unit);
      EXPECT_GE(read, value.getRounded(5, unit));
      EXPECT_EQ(text(value, 0, unit), std::to_string(MultiUnitValue::integerPart(read, unit)));
    }
  }
}

TEST(MultiUnitValueTest, DecimalsOutsideTheFormatsGiveAnEmptyText) {
  FreshMachine machine;
  MultiUnitValue value;
  ASSERT_TRUE(value.set(210, kMilli));
  for (int decimals : {-1, MULTIUNIT_MAX_DECIMALS + 1, 100}) {
    char buffer[MULTIUNIT_TEXT_BYTES] = "old";
    EXPECT_FALSE(value.format(buffer, decimals, kMilli)) << decimals;
    EXPECT_STREQ(buffer, "") << decimals;
  }
  EXPECT_FALSE(value.format(nullptr, 1, kMilli));
}

TEST(MultiUnitValueTest, AnUnknownUnitIsLoggedAndChangesNothing) {
  coretest::CoreHarness core(coretest::logAt(DBG_ERROR));
  ASSERT_TRUE(core.attached());
  const std::string kLine = "Unknown aUnit(4).";
  // Each operation answers whether it refused the unit.
  struct Case {
    const char* operation;
    size_t lines;
    std::function<bool(MultiUnitValue&)> refuses;
  } const kCases[] = {
      {"set", 1, [](MultiUnitValue& v) { return !v.set(5, 4); }},
      {"parse", 2, [](MultiUnitValue& v) { return !v.parse(reinterpret_cast<LPCWSTR>(u"5"), 4); }},
      {"get", 1, [](MultiUnitValue& v) { return v.get(1, 4) == 0; }},
      {"format", 1,
       [](MultiUnitValue& v) {
         char buffer[MULTIUNIT_TEXT_BYTES] = "old";
         return !v.format(buffer, 1, 4) && buffer[0] == '\0';
       }},
  };
  MultiUnitValue value(TRUE);
  ASSERT_TRUE(value.set(210, kMilli));
  size_t before = 0;
  for (const Case& c : kCases) {
    EXPECT_TRUE(c.refuses(value)) << c.operation;
    size_t now = countOf(core.logText(), kLine);
    EXPECT_EQ(now - before, c.lines) << c.operation;
    before = now;
  }
  EXPECT_EQ(held(value).micrometres, 210000u);
  EXPECT_EQ(held(value).inches, 826771u);
}

TEST(MultiUnitValueTest, ParseTakesOnlyTypedUnits) {
  coretest::CoreHarness core(coretest::logAt(DBG_ERROR));
  ASSERT_TRUE(core.attached());
  MultiUnitValue value;
  ASSERT_TRUE(value.set(210, kMilli));
  // Micrometres are never typed: logged once, as no set follows.
  EXPECT_FALSE(value.parse(reinterpret_cast<LPCWSTR>(u"5"), kMicro));
  EXPECT_EQ(countOf(core.logText(), "Unknown aUnit(0)."), 1u);
  EXPECT_EQ(held(value).micrometres, 210000u);
}

}  // namespace
