// Ranges of the private settings that reach the device.
#include <gtest/gtest.h>

#include "common/dmvaluerange.h"
#include "core_harness.h"

namespace {

struct Case {
  const char* pszKeyword;
  LONG lValue;
  bool bInRange;
};

const Case kCases[] = {
    {"$StartPrintTime", 0, true},
    {"$StartPrintTime", 23 * 256 + 59, true},  // 5947, the last minute of the day
    {"$StartPrintTime", 9 * 256 + 60, false},  // 2364 is below 5947 but says 09:60
    {"$StartPrintTime", 8 * 256 + 255, false},
    {"$StartPrintTime", 24 * 256, false},
    {"$StartPrintTime", -1, false},
    {"$StartPrintTime", 0x10000 + 8 * 256, false},
    {"$ColorDensity_CyanHigh", -3, true},
    {"$ColorDensity_CyanHigh", 3, true},
    {"$ColorDensity_BlackLow", 4, false},
    {"$ColorDensity_YellowMiddle", -4, false},
    {"$ColorDensity_MagentaLow", 127, false},
    {"$IntUserPtWidth", -1, true},  // no range: written as the unsigned number it is
    {"$JobType", 12345, true},
};

TEST(DmValueRange, KeywordRanges) {
  for (const Case& c : kCases) {
    EXPECT_EQ(c.bInRange, isDmValueInRange(c.pszKeyword, c.lValue) != FALSE) << c.pszKeyword << " " << c.lValue;
  }
}

TEST(DmValueRange, AValueOutsideItsRangeIsLoggedOnce) {
  for (const Case& c : kCases) {
    coretest::CoreHarness core(coretest::logAt(4));
    ASSERT_TRUE(core.attached());
    EXPECT_EQ(c.bInRange, checkDmValueInRange(c.pszKeyword, c.lValue) != FALSE) << c.pszKeyword << " " << c.lValue;
    const std::string line = std::string(c.pszKeyword) + "(" + std::to_string(c.lValue) + ") is outside its range";
    EXPECT_EQ(coretest::countOf(core.logText(), "QVPS[ERROR]: dmvaluerange("), c.bInRange ? 0u : 1u) << line;
    EXPECT_EQ(coretest::countOf(core.logText(), line), c.bInRange ? 0u : 1u) << line;
  }
}

}  // namespace
