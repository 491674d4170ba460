#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"

namespace {

TEST(LstrTest, LengthCountsUnitsAndNullIsZero) {
  FreshMachine machine;
  EXPECT_EQ(lstrlenW(u"abc"), 3);
  EXPECT_EQ(lstrlenW(u""), 0);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenA("\x93\xfa"), 2);
  EXPECT_EQ(lstrlenA(nullptr), 0);
}

TEST(LstrTest, CopyAndConcatenate) {
  FreshMachine machine;
  WCHAR buf[16] = {};
  EXPECT_EQ(lstrcpyW(buf, u"Print"), buf);
  EXPECT_EQ(lstrcatW(buf, u"er"), buf);
  EXPECT_EQ(std::u16string(buf), u"Printer");
  EXPECT_EQ(lstrcpyW(nullptr, u"x"), nullptr);
  EXPECT_EQ(lstrcatW(buf, nullptr), nullptr);
  char narrow[8] = {};
  lstrcpyA(narrow, "ab");
  lstrcatA(narrow, "cd");
  EXPECT_STREQ(narrow, "abcd");
}

TEST(LstrTest, CopyNKeepsRoomForTheTerminator) {
  FreshMachine machine;
  struct Case {
    int max;
    std::u16string expected;
  };
  const Case kCases[] = {{1, u""}, {2, u"a"}, {4, u"abc"}, {5, u"abcd"}, {6, u"abcd"}, {100, u"abcd"}};
  for (const auto& c : kCases) {
    WCHAR buf[8];
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(lstrcpynW(buf, u"abcd", c.max), buf);
    EXPECT_EQ(std::u16string(buf), c.expected) << c.max;
  }
  WCHAR untouched[2] = {u'#', 0};
  EXPECT_EQ(lstrcpynW(untouched, u"abc", 0), untouched);
  EXPECT_EQ(untouched[0], u'#');
  char narrow[4];
  lstrcpynA(narrow, "abcdef", 4);
  EXPECT_STREQ(narrow, "abc");
}

TEST(LstrTest, CompareOrdersLikeTheWordSort) {
  FreshMachine machine;
  struct Case {
    const WCHAR* a;
    const WCHAR* b;
    int cmp;
    int cmpi;
  };
  const Case kCases[] = {
      {u"abc", u"abc", 0, 0},        {u"abc", u"ABC", -1, 0},  {u"ABC", u"abc", 1, 0}, {u"abc", u"abd", -1, -1},
      {u"abc", u"ABD", -1, -1},      {u"ab", u"abc", -1, -1},  {u"b", u"A", 1, 1},     {u"_a", u"a", -1, -1},
      {u"1", u"a", -1, -1},          {nullptr, nullptr, 0, 0}, {nullptr, u"", -1, -1}, {u"", nullptr, 1, 1},
      {u"\u00e9", u"\u00c9", -1, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(lstrcmpW(c.a, c.b), c.cmp);
    EXPECT_EQ(lstrcmpiW(c.a, c.b), c.cmpi);
  }
  EXPECT_EQ(lstrcmpiA("Tray1", "TRAY1"), 0);
  EXPECT_EQ(lstrcmpA("a", "B"), -1);
  EXPECT_EQ(lstrcmpA(nullptr, "a"), -1);
}

}  // namespace
