/*
 * Runs the platform's printf-style calls and compares the text they leave and the count they
 * return with expected values. The narrow cases come from generators shared with another
 * formatter, while the wide and wsprintf cases are tables built here through small wrappers. A
 * wrapper fills a local buffer with '#', makes one call and hands back text and count, and check
 * then compares both. The later tests call the functions directly, because they look at the buffer
 * beyond the text: truncation, a zero count and the 1024 limit.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"
#include "narrow_format_cases.h"

namespace {

using namespace format_cases;

// The text is taken from the buffer up to its first zero, so it covers what a caller would see;
// ret is the call's own result, kept apart so that the two can disagree.
struct Wide {
  std::u16string text;
  int ret;
};

// The platform's _snprintf; its cases are shared with the kernel-mode build's formatter.
constexpr Formatter<_snprintf> crt;

template <class... A>
Wide crtW(const WCHAR* f, A... a) {
  WCHAR buf[256];
  // With '#' everywhere, the zero that ends the text has to come from the call itself and not from
  // a buffer that happened to be clear.
  std::fill(std::begin(buf), std::end(buf), u'#');
  int r = _snwprintf(buf, 256, f, a...);
  return {buf, r};
}

template <class... A>
Wide ws(const WCHAR* f, A... a) {
  // wsprintfW takes no buffer size. 1100 units leave room beyond the 1024 at which it stops.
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

// The call in out runs while the table is being built, so a whole table is formatted before the
// first check; name is what identifies a failing row.
struct WideCase {
  const char* name;
  Wide out;
  std::u16string expected;
};

void check(const NarrowCase& c) {
  // A successful call returns the length without the terminator, in characters of the buffer's own
  // type, so the expected count is derived from the expected text.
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
  for (const auto& c : integerCases(crt)) check(c);
}

TEST_F(FormatTest, NarrowTextAndCharacters) {
  for (const auto& c : textCases(crt)) check(c);
}

TEST_F(FormatTest, NarrowFloatingPoint) {
  for (const auto& c : floatingPointCases(crt)) check(c);
}

// %n takes its pointer argument but stores nothing through it: count stays 99 and %d still picks
// up the 5. The result is "abcd5" with a count of 5.
TEST_F(FormatTest, PercentNWritesNothing) {
  int count = 99;
  Narrow out = crt("ab%ncd%d", &count, 5);
  EXPECT_EQ(out.text, "abcd5");
  EXPECT_EQ(out.ret, 5);
  EXPECT_EQ(count, 99);
}

TEST_F(FormatTest, WideSwapsSAndS) {
  // Typed nulls make the template deduce the pointer types that %s and %S read in a wide format.
  const WCHAR* nullWide = nullptr;
  const char* nullText = nullptr;
  // In a wide format %s takes wide text and %S narrow text. The two narrow bytes in the second row
  // become one wide character, so "[%S]" returns 3, not 4. In the precision row "%-4.1S" first
  // cuts "xyz" to "x", then pads it to four places. The %lu row gives 4294967295 because LONG has
  // 32 bits.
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
  for (const auto& c : kTruncations) {
    // Each count in kTruncations has to stay below 8, since the element at index count is read
    // back below.
    char buf[8];
    memset(buf, '#', sizeof(buf));
    EXPECT_EQ(_snprintf(buf, c.count, "%s", "abcd"), c.ret) << c.count;
    EXPECT_EQ(std::string(buf), c.text) << c.count;
    // The element just past the count must keep its '#', so the call may write at most count
    // elements, a terminator included.
    EXPECT_EQ(buf[c.count], '#') << c.count;
    WCHAR wbuf[8];
    std::fill(std::begin(wbuf), std::end(wbuf), u'#');
    EXPECT_EQ(_snwprintf(wbuf, c.count, u"%s", u"abcd"), c.ret) << c.count;
    // The same table serves the wide call; its text is widened one char at a time, which holds for
    // plain ASCII such as "abcd".
    EXPECT_EQ(std::u16string(wbuf), std::u16string(c.text.begin(), c.text.end())) << c.count;
    EXPECT_EQ(wbuf[c.count], u'#') << c.count;
  }
}

// A count of zero means two things. With a real buffer "12" does not fit, so the result is -1 and
// the buffer is untouched; with a null buffer the call measures, giving 5 for 12345.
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
  // This form has no size argument, so the buffer must be large enough beforehand; "tray-2" needs
  // 7 of the 32 units.
  EXPECT_EQ(swprintf(buf, u"%s-%d", u"tray", 2), 6);
  EXPECT_EQ(std::u16string(buf), u"tray-2");
}

TEST_F(FormatTest, Wsprintf) {
  const WCHAR* nullWide = nullptr;
  // Several rows differ from C's printf: "%.0d" of 0 still prints a digit, and %f and %+d come out
  // as the letters after the percent sign. %hd keeps the low 16 bits, so 70000 becomes 70000 -
  // 65536 = 4464. LONG(0x89ABCDEF) is negative as a signed 32-bit value, hence -1985229329.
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
  // In the A form the roles swap: %s is narrow and %S wide. The one wide character becomes two
  // bytes, so the first row returns 6.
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
  // The limit of 1024 includes the terminator: 1023 characters are kept, the zero lands at index
  // 1023 and index 1024 keeps its '#'.
  EXPECT_EQ(wsprintfW(buf, u"%s", longText.c_str()), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(buf[1024], u'#');
  EXPECT_EQ(std::u16string(buf), longText.substr(0, 1023));
  std::string narrow(1023, 'y');
  char nbuf[1100];
  EXPECT_EQ(wsprintfA(nbuf, "%s", narrow.c_str()), 1023);
  // 1023 characters fit exactly; the '!' would be the 1024th and is dropped, so both calls return
  // the same count.
  EXPECT_EQ(wsprintfA(nbuf, "%s!", narrow.c_str()), 1023);
  EXPECT_EQ(nbuf[1023], 0);
}

}  // namespace
