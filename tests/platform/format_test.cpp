#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"

namespace {

struct Narrow {
  std::string text;
  int ret;
};
struct Wide {
  std::u16string text;
  int ret;
};

template <class... A>
Narrow crt(const char* f, A... a) {
  char buf[256];
  memset(buf, '#', sizeof(buf));
  int r = _snprintf(buf, sizeof(buf), f, a...);
  return {buf, r};
}

template <class... A>
Wide crtW(const WCHAR* f, A... a) {
  WCHAR buf[256];
  std::fill(std::begin(buf), std::end(buf), u'#');
  int r = _snwprintf(buf, 256, f, a...);
  return {buf, r};
}

template <class... A>
Wide ws(const WCHAR* f, A... a) {
  WCHAR buf[1100];
  std::fill(std::begin(buf), std::end(buf), u'#');
  int r = wsprintfW(buf, f, a...);
  return {buf, r};
}

template <class... A>
Narrow wsA(const char* f, A... a) {
  char buf[1100];
  memset(buf, '#', sizeof(buf));
  int r = wsprintfA(buf, f, a...);
  return {buf, r};
}

struct NarrowCase {
  const char* name;
  Narrow out;
  std::string expected;
};
struct WideCase {
  const char* name;
  Wide out;
  std::u16string expected;
};

void check(const NarrowCase& c) {
  EXPECT_EQ(c.out.text, c.expected) << c.name;
  EXPECT_EQ(c.out.ret, static_cast<int>(c.expected.size())) << c.name;
}

void check(const WideCase& c) {
  EXPECT_EQ(c.out.text, c.expected) << c.name;
  EXPECT_EQ(c.out.ret, static_cast<int>(c.expected.size())) << c.name;
}

class FormatTest : public ::testing::Test {
 protected:
  FreshMachine machine;
};

TEST_F(FormatTest, NarrowIntegers) {
  const NarrowCase kCases[] = {
      {"d", crt("%d", 42), "42"},
      {"width", crt("%5d|%-5d|", 42, 42), "   42|42   |"},
      {"zero pad", crt("%04d-%02d-%02d", 2026, 4, 1), "2026-04-01"},
      {"hex pad", crt("%08x", 0xBEEF), "0000beef"},
      {"alt", crt("%#x %#X %#o %#x", 255, 255, 8, 0), "0xff 0XFF 010 0"},
      {"signs", crt("%+d % d %+d", 5, 5, -5), "+5  5 -5"},
      {"precision", crt("%.3d|%6.3d|%06.3d", 5, -5, 5), "005|  -005|   005"},
      {"zero precision zero", crt("[%.0d]", 0), "[]"},
      {"negative hex", crt("%x %X", -1, 0xABCu), "ffffffff ABC"},
      {"zero pad negative", crt("%06d", -42), "-00042"},
      {"long is 32 bits", crt("%ld %lu %lx", LONG(0x89ABCDEF), LONG(0x89ABCDEF), LONG(0x89ABCDEF)),
       "-1985229329 2309737967 89abcdef"},
      {"short", crt("%hd %hu", 70000, -1), "4464 65535"},
      {"char size", crt("%hhd %hhx", 300, 511), "44 ff"},
      {"I64", crt("%I64d %I64u %I64x", INT64_C(-1234567890123), UINT64_MAX, UINT64_C(0x123456789ABCDEF0)),
       "-1234567890123 18446744073709551615 123456789abcdef0"},
      {"ll", crt("%lld %llu", INT64_MIN, UINT64_C(10000000000)), "-9223372036854775808 10000000000"},
      {"I32", crt("%I32d %I32x", -5, 0xFFFFFFFFu), "-5 ffffffff"},
      {"I pointer sized", crt("%Iu %Id %Ix", size_t(1) << 40, ptrdiff_t(-1), size_t(0xABCDEF012)),
       "1099511627776 -1 abcdef012"},
      {"z", crt("%zu", size_t(7)), "7"},
      {"star", crt("%*d|%-*d|%*d", 4, 7, 3, 1, -3, 2), "   7|1  |2  "},
      {"star precision", crt("%.*d", 3, 7), "007"},
      {"pointer", crt("%p", reinterpret_cast<void*>(0x1234ABCD)), "000000001234ABCD"},
      {"pointer width", crt("[%20p]", reinterpret_cast<void*>(0x1)), "[    0000000000000001]"},
      {"percent", crt("100%% %d%%", 5), "100% 5%"},
      {"unknown type", crt("a%qb"), "aqb"},
  };
  for (const auto& c : kCases) check(c);
}

TEST_F(FormatTest, NarrowTextAndCharacters) {
  const char* nullText = nullptr;
  const WCHAR* nullWide = nullptr;
  const NarrowCase kCases[] = {
      {"s", crt("[%s]", "abc"), "[abc]"},
      {"s width", crt("[%5s|%-5s]", "ab", "cd"), "[   ab|cd   ]"},
      {"s precision", crt("[%.2s|%.*s]", "abcdef", 3, "uvwxyz"), "[ab|uvw]"},
      {"null", crt("%s %S", nullText, nullWide), "(null) (null)"},
      {"S is wide", crt("%S", u"wide"), "wide"},
      {"S through the ANSI page", crt("%S", u"\u65e5\u672c"), "\x93\xfa\x96\x7b"},
      {"S unmappable", crt("%S", u"a\u00e9b"), "a?b"},
      {"ls and hs", crt("%ls %hs %ws", u"w", "n", u"x"), "w n x"},
      {"S precision keeps characters whole", crt("[%.3S]", u"\u65e5\u672c"), "[\x93\xfa]"},
      {"c", crt("%c%c", 'a', 'b'), "ab"},
      {"C is wide", crt("%C|%lc|%hC", u'\u65e5', u'x', 'y'), "\x93\xfa|x|y"},
      {"c width", crt("[%3c|%-3c]", 'a', 'b'), "[  a|b  ]"},
  };
  for (const auto& c : kCases) check(c);
}

TEST_F(FormatTest, NarrowFloatingPoint) {
  const NarrowCase kCases[] = {
      {"f", crt("%f", 1.5), "1.500000"},
      {"f width precision", crt("[%5.1f|%-7.2f]", 3.14159, 2.5), "[  3.1|2.50   ]"},
      {"f zero pad", crt("%08.2f", -3.5), "-0003.50"},
      {"f sign", crt("%+.1f % .1f", 1.0, 1.0), "+1.0  1.0"},
      {"e", crt("%e %E", 12345.678, 12345.678), "1.234568e+04 1.234568E+04"},
      {"g", crt("%g %g %G", 0.0001, 1234567.0, 1e-10), "0.0001 1.23457e+06 1E-10"},
      {"alt g", crt("%#g", 1.0), "1.00000"},
      {"a", crt("%a", 1.0), "0x1.0000000000000p+0"},
      {"star precision", crt("%.*f", 2, 2.0 / 3.0), "0.67"},
      {"large", crt("%.0f", 1e20), "100000000000000000000"},
      {"mixed", crt("%d %.1f %s", 1, 2.0, "three"), "1 2.0 three"},
  };
  for (const auto& c : kCases) check(c);
}

TEST_F(FormatTest, PercentNWritesNothing) {
  int count = 99;
  Narrow out = crt("ab%ncd%d", &count, 5);
  EXPECT_EQ(out.text, "abcd5");
  EXPECT_EQ(out.ret, 5);
  EXPECT_EQ(count, 99);
}

TEST_F(FormatTest, WideSwapsSAndS) {
  const WCHAR* nullWide = nullptr;
  const char* nullText = nullptr;
  const WideCase kCases[] = {
      {"s is wide", crtW(u"[%s]", u"\u65e5\u672c"), u"[\u65e5\u672c]"},
      {"S is narrow", crtW(u"[%S]", "\x93\xfa"), u"[\u65e5]"},
      {"hs and ls", crtW(u"%hs|%ls|%ws", "n", u"w", u"x"), u"n|w|x"},
      {"null", crtW(u"%s %S", nullWide, nullText), u"(null) (null)"},
      {"precision", crtW(u"[%.2s|%-4.1S]", u"abc", "xyz"), u"[ab|x   ]"},
      {"c is wide", crtW(u"%c%C%hc", u'\u65e5', 'a', 'b'), u"\u65e5ab"},
      {"integers", crtW(u"%d %08X %lu %I64d", -7, 0xBEEFu, LONG(-1), INT64_C(1) << 40),
       u"-7 0000BEEF 4294967295 1099511627776"},
      {"floating", crtW(u"%.2f %e", 0.126, 1.0), u"0.13 1.000000e+00"},
      {"pointer", crtW(u"%p", reinterpret_cast<void*>(0xFF)), u"00000000000000FF"},
  };
  for (const auto& c : kCases) check(c);
}

TEST_F(FormatTest, SnprintfTruncation) {
  struct Case {
    size_t count;
    int ret;
    std::string text;
  };
  const Case kCases[] = {{6, 4, "abcd"}, {5, 4, "abcd"}, {4, -1, "abc"}, {2, -1, "a"}, {1, -1, ""}};
  for (const auto& c : kCases) {
    char buf[8];
    memset(buf, '#', sizeof(buf));
    EXPECT_EQ(_snprintf(buf, c.count, "%s", "abcd"), c.ret) << c.count;
    EXPECT_EQ(std::string(buf), c.text) << c.count;
    EXPECT_EQ(buf[c.count], '#') << c.count;
    WCHAR wbuf[8];
    std::fill(std::begin(wbuf), std::end(wbuf), u'#');
    EXPECT_EQ(_snwprintf(wbuf, c.count, u"%s", u"abcd"), c.ret) << c.count;
    EXPECT_EQ(std::u16string(wbuf), std::u16string(c.text.begin(), c.text.end())) << c.count;
    EXPECT_EQ(wbuf[c.count], u'#') << c.count;
  }
}

TEST_F(FormatTest, CountZeroWritesNothing) {
  char buf[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(_snprintf(buf, 0, "%d", 12), -1);
  EXPECT_EQ(buf[0], '#');
  WCHAR wbuf[2] = {u'#', u'#'};
  EXPECT_EQ(_snwprintf(wbuf, 0, u"%d", 12), -1);
  EXPECT_EQ(wbuf[0], u'#');
  EXPECT_EQ(_snprintf(nullptr, 0, "%d", 12345), 5);
  EXPECT_EQ(_snwprintf(nullptr, 0, u"%s", u"abc"), 3);
}

TEST_F(FormatTest, SwprintfHasNoCount) {
  WCHAR buf[32];
  EXPECT_EQ(swprintf(buf, u"%s-%d", u"tray", 2), 6);
  EXPECT_EQ(std::u16string(buf), u"tray-2");
}

TEST_F(FormatTest, Wsprintf) {
  const WCHAR* nullWide = nullptr;
  const WideCase kCases[] = {
      {"integers", ws(u"%d %u %x %X %i", -1, 4000000000u, 255, 255, 7), u"-1 4000000000 ff FF 7"},
      {"long", ws(u"%ld %lu %lx %lX", LONG(0x89ABCDEF), LONG(-1), LONG(0xBEEF), LONG(0xBEEF)),
       u"-1985229329 4294967295 beef BEEF"},
      {"pads", ws(u"%04d|%02d|%08lX|%-4d|%5d", 7, 3, 0xBEEF, 1, -2), u"0007|03|0000BEEF|1   |   -2"},
      {"alt", ws(u"%#x %#X", 255, 255), u"0xff 0XFF"},
      {"precision at least one digit", ws(u"[%.0d|%.d|%.3d]", 0, 0, 5), u"[0|0|005]"},
      {"I64", ws(u"%I64d %I64u", INT64_C(-5000000000), UINT64_C(5000000000)), u"-5000000000 5000000000"},
      {"short", ws(u"%hd %hu", 70000, 70000), u"4464 4464"},
      {"s and S", ws(u"%s|%S|%hs|%ls", u"\u65e5", "\x93\xfa", "n", u"w"), u"\u65e5|\u65e5|n|w"},
      {"string precision", ws(u"[%.2s|%5s|%-5s]", u"abc", u"ab", u"cd"), u"[ab|   ab|cd   ]"},
      {"null", ws(u"%s", nullWide), u"(null)"},
      {"characters", ws(u"%c%C%hc%lc", u'\u65e5', 'a', 'b', u'c'), u"\u65e5abc"},
      {"zero characters print nothing", ws(u"[%hc%lc]", 0, 0), u"[]"},
      {"no floating point", ws(u"%f|%d", 1.5, 7), u"f|7"},
      {"no plus flag", ws(u"%+d", 5), u"+d"},
      {"pointer", ws(u"%p", reinterpret_cast<void*>(0xABC)), u"0000000000000ABC"},
  };
  for (const auto& c : kCases) check(c);
  const NarrowCase kNarrow[] = {
      {"A forms", wsA("%s %S %d", "a", u"\u65e5", 5), "a \x93\xfa 5"},
      {"A precision", wsA("%.2s|%04x", "abc", 0x1F), "ab|001f"},
  };
  for (const auto& c : kNarrow) check(c);
}

TEST_F(FormatTest, WsprintfCutsAt1024) {
  std::u16string longText(2000, u'x');
  WCHAR buf[1100];
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(wsprintfW(buf, u"%s", longText.c_str()), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(buf[1024], u'#');
  EXPECT_EQ(std::u16string(buf), longText.substr(0, 1023));
  std::string narrow(1023, 'y');
  char nbuf[1100];
  EXPECT_EQ(wsprintfA(nbuf, "%s", narrow.c_str()), 1023);
  EXPECT_EQ(wsprintfA(nbuf, "%s!", narrow.c_str()), 1023);
  EXPECT_EQ(nbuf[1023], 0);
}

}  // namespace
