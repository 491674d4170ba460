// The kernel-mode build's own _snprintf over the platform formatter's table:
// the same cases, less those the table marks as the platform's only.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"
#include "tests/kernel/formatter/probe.h"
#include "tests/platform/narrow_format_cases.h"

namespace {

using namespace format_cases;

constexpr Formatter<kalpKernelSnprintf> kernel;

void check(const std::vector<NarrowCase>& cases) {
  for (const auto& c : cases) {
    if (c.platformOnly) continue;
    EXPECT_EQ(c.out.text, c.expected) << c.name;
    EXPECT_EQ(c.out.ret, static_cast<int>(c.expected.size())) << c.name;
  }
}

class KernelFormatTest : public ::testing::Test {
 protected:
  FreshMachine machine;
};

TEST_F(KernelFormatTest, NarrowIntegers) { check(integerCases(kernel)); }

TEST_F(KernelFormatTest, NarrowTextAndCharacters) { check(textCases(kernel)); }

// No floating point in a driver: the conversion takes its argument and prints nothing.
TEST_F(KernelFormatTest, FloatingPointPrintsNothing) {
  Narrow out = kernel("%d [%.1f|%e|%g] %s", 1, 2.0, 3.0, 4.0, "three");
  EXPECT_EQ(out.text, "1 [||] three");
  EXPECT_EQ(out.ret, 12);
}

TEST_F(KernelFormatTest, SnprintfTruncation) {
  for (const auto& c : kTruncations) {
    char buf[8];
    std::memset(buf, '#', sizeof(buf));
    EXPECT_EQ(kalpKernelSnprintf(buf, c.count, "%s", "abcd"), c.ret) << c.count;
    EXPECT_EQ(std::string(buf), c.text) << c.count;
    EXPECT_EQ(buf[c.count], '#') << c.count;
  }
}

}  // namespace
