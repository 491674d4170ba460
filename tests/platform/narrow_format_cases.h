// The narrow formatter's cases, one table for two formatters: the
// platform's _snprintf and the kernel-mode build's own (common/kernelformat.cpp).
// A case marked kPlatformOnly is one the kernel-mode build does not support:
// it has no floating point, so %e %f %g %a take their argument and print nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace format_cases {

struct Narrow {
  std::string text;
  int ret;
};

// A formatter of the _snprintf form over a 256-byte buffer filled with '#'.
template <int (*Snprintf)(char*, size_t, const char*, ...)>
struct Formatter {
  template <class... A>
  Narrow operator()(const char* f, A... a) const {
    char buf[256];
    std::memset(buf, '#', sizeof(buf));
    int r = Snprintf(buf, sizeof(buf), f, a...);
    return {buf, r};
  }
};

constexpr bool kPlatformOnly = true;

struct NarrowCase {
  const char* name;
  Narrow out;
  std::string expected;
  bool platformOnly = false;
};

template <class F>
std::vector<NarrowCase> integerCases(F crt) {
  return {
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
}

template <class F>
std::vector<NarrowCase> textCases(F crt) {
  const char* nullText = nullptr;
  const WCHAR* nullWide = nullptr;
  return {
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
}

template <class F>
std::vector<NarrowCase> floatingPointCases(F crt) {
  return {
      {"f", crt("%f", 1.5), "1.500000", kPlatformOnly},
      {"f width precision", crt("[%5.1f|%-7.2f]", 3.14159, 2.5), "[  3.1|2.50   ]", kPlatformOnly},
      {"f zero pad", crt("%08.2f", -3.5), "-0003.50", kPlatformOnly},
      {"f sign", crt("%+.1f % .1f", 1.0, 1.0), "+1.0  1.0", kPlatformOnly},
      {"e", crt("%e %E", 12345.678, 12345.678), "1.234568e+04 1.234568E+04", kPlatformOnly},
      {"g", crt("%g %g %G", 0.0001, 1234567.0, 1e-10), "0.0001 1.23457e+06 1E-10", kPlatformOnly},
      {"alt g", crt("%#g", 1.0), "1.00000", kPlatformOnly},
      {"a", crt("%a", 1.0), "0x1.0000000000000p+0", kPlatformOnly},
      {"star precision", crt("%.*f", 2, 2.0 / 3.0), "0.67", kPlatformOnly},
      {"large", crt("%.0f", 1e20), "100000000000000000000", kPlatformOnly},
      {"mixed", crt("%d %.1f %s", 1, 2.0, "three"), "1 2.0 three", kPlatformOnly},
  };
}

// _snprintf(buf, count, "%s", "abcd"): what it answers and leaves in buf.
struct Truncation {
  size_t count;
  int ret;
  std::string text;
};
inline const Truncation kTruncations[] = {{6, 4, "abcd"}, {5, 4, "abcd"}, {4, -1, "abc"}, {2, -1, "a"}, {1, -1, ""}};

}  // namespace format_cases
