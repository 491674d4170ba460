#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"

namespace {

constexpr size_t kFailed = static_cast<size_t>(-1);

TEST(LocaleTest, SetAndQuery) {
  FreshMachine machine;
  EXPECT_EQ(std::u16string(_wsetlocale(LC_ALL, nullptr)), u"C");
  EXPECT_EQ(std::u16string(_wsetlocale(LC_CTYPE, u"")), u"Japanese_Japan.932");
  EXPECT_EQ(std::u16string(_wsetlocale(LC_CTYPE, nullptr)), u"Japanese_Japan.932");
  EXPECT_EQ(std::u16string(_wsetlocale(LC_ALL, u"C")), u"C");
  EXPECT_EQ(_wsetlocale(LC_ALL, u"Klingon_Qo'noS.4242"), nullptr);
  EXPECT_EQ(_wsetlocale(12345, u""), nullptr);
  EXPECT_EQ(std::u16string(_wsetlocale(LC_ALL, u".1252")), u"English_United States.1252");
  machine->setAnsiCodePage(1252);
  EXPECT_EQ(std::u16string(_wsetlocale(LC_ALL, u"")), u"English_United States.1252");
}

TEST(LocaleTest, CLocaleConvertsAsciiOnly) {
  FreshMachine machine;
  struct Case {
    const char* narrow;
    size_t ret;
  };
  const Case kCases[] = {{"Tray 1", 6}, {"", 0}, {"\x93\xfa", kFailed}, {"a\x80", kFailed}};
  for (const auto& c : kCases) {
    EXPECT_EQ(mbstowcs(nullptr, c.narrow, 0), c.ret) << c.narrow;
    WCHAR buf[8];
    EXPECT_EQ(mbstowcs(buf, c.narrow, 8), c.ret) << c.narrow;
  }
  EXPECT_EQ(wcstombs(nullptr, u"abc", 0), 3u);
  EXPECT_EQ(wcstombs(nullptr, u"\u65e5", 0), kFailed);
  char out[4];
  EXPECT_EQ(wcstombs(out, u"\u00e9", 4), kFailed);
}

TEST(LocaleTest, AnsiCodePageAfterSetlocale) {
  FreshMachine machine;
  _wsetlocale(LC_CTYPE, u"");
  WCHAR wide[8] = {};
  EXPECT_EQ(mbstowcs(wide,
                     "\x93\xfa"
                     "A",
                     8),
            2u);
  EXPECT_EQ(std::u16string(wide), u"\u65e5A");
  char narrow[8] = {};
  EXPECT_EQ(wcstombs(narrow, u"\u65e5A", 8), 3u);
  EXPECT_STREQ(narrow,
               "\x93\xfa"
               "A");
  EXPECT_EQ(wcstombs(nullptr, u"\u65e5\u672c", 0), 4u);
  EXPECT_EQ(wcstombs(narrow, u"\u00e9", 8), kFailed);
  EXPECT_EQ(mbstowcs(wide, "\x85\x40", 8), kFailed);
  _wsetlocale(LC_ALL, u"C");
  EXPECT_EQ(mbstowcs(nullptr, "\x93\xfa", 0), kFailed);
}

TEST(LocaleTest, CountLimitsAndTerminator) {
  FreshMachine machine;
  _wsetlocale(LC_ALL, u"");
  struct Case {
    size_t count;
    size_t ret;
    std::string text;
    bool terminated;
  };
  // "A" + U+65E5 (two bytes) + "B": a character that does not fit stays out.
  const Case kCases[] = {{8, 4,
                          "A\x93\xfa"
                          "B",
                          true},
                         {4, 4,
                          "A\x93\xfa"
                          "B",
                          false},
                         {2, 1, "A", true},
                         {3, 3, "A\x93\xfa", false},
                         {1, 1, "A", false}};
  for (const auto& c : kCases) {
    char buf[8];
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(wcstombs(buf, u"A\u65e5B", c.count), c.ret) << c.count;
    EXPECT_EQ(std::string(buf, c.ret), c.text) << c.count;
    EXPECT_EQ(buf[c.ret], c.terminated ? '\0' : '#') << c.count;
  }
  WCHAR wide[4];
  std::fill(std::begin(wide), std::end(wide), u'#');
  EXPECT_EQ(mbstowcs(wide, "abcd", 2), 2u);
  EXPECT_EQ(wide[2], u'#');
  EXPECT_EQ(mbstowcs(wide, "ab", 4), 2u);
  EXPECT_EQ(wide[2], 0);
}

}  // namespace
