#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"

namespace {

constexpr DWORD kSentinel = 0xBEEF;

std::u16string toWide(UINT cp, const std::string& bytes, DWORD flags = 0) {
  WCHAR buf[64] = {};
  int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), buf, 64);
  return std::u16string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string toBytes(UINT cp, const std::u16string& wide, BOOL* used = nullptr, DWORD flags = 0) {
  char buf[64] = {};
  int n = WideCharToMultiByte(cp, flags, wide.data(), static_cast<int>(wide.size()), buf, 64, nullptr, used);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(CodePageTest, AnsiCodePageFollowsTheMachine) {
  FreshMachine machine;
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(GetOEMCP(), 932u);
  machine->setAnsiCodePage(1252);
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
}

TEST(CodePageTest, ValidCodePages) {
  FreshMachine machine;
  struct Case {
    UINT cp;
    BOOL valid;
  };
  const Case kCases[] = {{932, TRUE}, {1252, TRUE}, {65001, TRUE}, {20127, TRUE}, {437, TRUE},
                         {0, FALSE},  {1, FALSE},   {1200, FALSE}, {12345, FALSE}};
  for (const auto& c : kCases) EXPECT_EQ(IsValidCodePage(c.cp), c.valid) << c.cp;
  machine->setCp932Installed(false);
  EXPECT_FALSE(IsValidCodePage(932));
  SetLastError(kSentinel);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePageTest, LeadBytes) {
  FreshMachine machine;
  struct Case {
    UINT cp;
    BYTE b;
    BOOL lead;
  };
  const Case kCases[] = {{932, 0x80, FALSE}, {932, 0x81, TRUE},   {932, 0x9F, TRUE},   {932, 0xA0, FALSE},
                         {932, 0xDF, FALSE}, {932, 0xE0, TRUE},   {932, 0xFC, TRUE},   {932, 0xFD, FALSE},
                         {932, 0x41, FALSE}, {1252, 0x81, FALSE}, {65001, 0xE3, FALSE}};
  for (const auto& c : kCases) EXPECT_EQ(IsDBCSLeadByteEx(c.cp, c.b), c.lead) << c.cp << " " << int(c.b);
  EXPECT_TRUE(IsDBCSLeadByte(0x93));
  machine->setAnsiCodePage(1252);
  EXPECT_FALSE(IsDBCSLeadByte(0x93));
  SetLastError(kSentinel);
  EXPECT_FALSE(IsDBCSLeadByteEx(4242, 0x81));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePageTest, Cp932RoundTrips) {
  FreshMachine machine;
  struct Case {
    std::string bytes;
    std::u16string wide;
  };
  const Case kCases[] = {
      {"\x93\xfa", u"\u65e5"}, {"\x81\x60", u"\uff5e"}, {"\x81\x61", u"\u2225"}, {"\x81\x5c", u"\u2015"},
      {"\x81\x7c", u"\uff0d"}, {"\x87\x40", u"\u2460"}, {"\xfa\x40", u"\u2170"}, {"\xb1", u"\uff71"},
      {"\x5c", u"\\"},         {"\x80", u"\u0080"},     {"\xa0", u"\uf8f0"},     {"A\x82\xa0Z", u"A\u3042Z"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(toWide(932, c.bytes), c.wide);
    EXPECT_EQ(toBytes(932, c.wide), c.bytes);
    EXPECT_EQ(toWide(CP_ACP, c.bytes), c.wide);
  }
}

TEST(CodePageTest, Cp932BestFitAndNoBestFit) {
  FreshMachine machine;
  struct Case {
    std::u16string wide;
    std::string bestFit;
  };
  const Case kCases[] = {
      {u"\u301c", "\x81\x60"}, {u"\u2016", "\x81\x61"}, {u"\u2212", "\x81\x7c"}, {u"\u00a5", "\x5c"}};
  for (const auto& c : kCases) {
    BOOL used = TRUE;
    EXPECT_EQ(toBytes(932, c.wide, &used), c.bestFit);
    EXPECT_FALSE(used);
    EXPECT_EQ(toBytes(932, c.wide, &used, WC_NO_BEST_FIT_CHARS), "?");
    EXPECT_TRUE(used);
  }
}

TEST(CodePageTest, SizeQueriesAndTerminator) {
  FreshMachine machine;
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a\x93\xfa", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a\x93\xfa", 3, nullptr, 0), 2);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"a\u65e5", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"a\u65e5", 2, nullptr, 0, nullptr, nullptr), 3);
  WCHAR wide[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, wide, 4), 3);
  EXPECT_EQ(std::u16string(wide), u"ab");
}

TEST(CodePageTest, TooSmallBufferFails) {
  FreshMachine machine;
  WCHAR wide[2];
  SetLastError(kSentinel);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "abc", -1, wide, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  char bytes[2];
  SetLastError(kSentinel);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65e5", -1, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

struct Outcome {
  int result;
  DWORD error;
};

Outcome mb(UINT cp, DWORD flags, const char* s, int n, WCHAR* out, int cch) {
  SetLastError(kSentinel);
  int r = MultiByteToWideChar(cp, flags, s, n, out, cch);
  return {r, GetLastError()};
}

Outcome wc(UINT cp, DWORD flags, const WCHAR* s, int n, char* out, int cb, BOOL* used) {
  SetLastError(kSentinel);
  int r = WideCharToMultiByte(cp, flags, s, n, out, cb, nullptr, used);
  return {r, GetLastError()};
}

TEST(CodePageTest, InvalidArgumentsFail) {
  FreshMachine machine;
  WCHAR wide[4];
  char bytes[4];
  BOOL used;
  struct Case {
    const char* name;
    Outcome outcome;
    DWORD error;
  };
  const Case kCases[] = {
      {"bad page", mb(4242, 0, "a", 1, wide, 4), ERROR_INVALID_PARAMETER},
      {"null input", mb(932, 0, nullptr, 1, wide, 4), ERROR_INVALID_PARAMETER},
      {"empty input", mb(932, 0, "a", 0, wide, 4), ERROR_INVALID_PARAMETER},
      {"negative output", mb(932, 0, "a", 1, wide, -1), ERROR_INVALID_PARAMETER},
      {"null output", mb(932, 0, "a", 1, nullptr, 4), ERROR_INVALID_PARAMETER},
      {"utf8 flags", mb(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 4), ERROR_INVALID_FLAGS},
      {"unknown flags", mb(932, 0x8000, "a", 1, wide, 4), ERROR_INVALID_FLAGS},
      {"wc bad page", wc(4242, 0, u"a", 1, bytes, 4, nullptr), ERROR_INVALID_PARAMETER},
      {"wc null output", wc(932, 0, u"a", 1, nullptr, 4, nullptr), ERROR_INVALID_PARAMETER},
      {"wc empty input", wc(932, 0, u"a", 0, bytes, 4, nullptr), ERROR_INVALID_PARAMETER},
      {"utf8 used default", wc(CP_UTF8, 0, u"a", 1, bytes, 4, &used), ERROR_INVALID_PARAMETER},
      {"utf8 wc flags", wc(CP_UTF8, WC_NO_BEST_FIT_CHARS, u"a", 1, bytes, 4, nullptr), ERROR_INVALID_FLAGS},
      {"err flag off utf8", wc(932, WC_ERR_INVALID_CHARS, u"a", 1, bytes, 4, nullptr), ERROR_INVALID_FLAGS},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.outcome.result, 0) << c.name;
    EXPECT_EQ(c.outcome.error, c.error) << c.name;
  }
}

TEST(CodePageTest, UnmappableCharactersUseTheDefault) {
  FreshMachine machine;
  struct Case {
    UINT cp;
    std::u16string wide;
    const char* defaultChar;
    std::string expected;
    BOOL used;
  };
  const Case kCases[] = {
      {932, u"a\u00e9b", nullptr, "a?b", TRUE},       {932, u"a\u00e9b", "*", "a*b", TRUE},
      {932, u"\u00e9", "\x81\x45", "\x81\x45", TRUE}, {1252, u"\u00e9\u65e5", nullptr, "\xe9?", TRUE},
      {1252, u"\u20ac", nullptr, "\x80", FALSE},      {932, u"\xd800", nullptr, "?", TRUE},
      {932, u"abc", nullptr, "abc", FALSE},
  };
  for (const auto& c : kCases) {
    char buf[16] = {};
    BOOL used = 7;
    int n = WideCharToMultiByte(c.cp, 0, c.wide.data(), static_cast<int>(c.wide.size()), buf, 16, c.defaultChar, &used);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), c.expected);
    EXPECT_EQ(used, c.used);
  }
}

TEST(CodePageTest, InvalidBytesBecomeTheDefaultOrFail) {
  FreshMachine machine;
  struct Case {
    UINT cp;
    std::string bytes;
    std::u16string lenient;
  };
  const Case kCases[] = {
      {932, "a\x85\x40z", u"a\u30fbz"},  // unassigned double-byte code
      {932, "a\x81", u"a\u30fb"},        // lead byte without trail
      {CP_UTF8,
       "a\xff"
       "b",
       u"a\ufffdb"},
      {CP_UTF8, "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(toWide(c.cp, c.bytes), c.lenient);
    WCHAR buf[16];
    SetLastError(kSentinel);
    EXPECT_EQ(
        MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), buf, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST(CodePageTest, Utf8AndWindows1252) {
  FreshMachine machine;
  EXPECT_EQ(toWide(CP_UTF8, "\xe6\x97\xa5\xf0\x9f\x98\x80"), u"\u65e5\U0001F600");
  EXPECT_EQ(toBytes(CP_UTF8, u"\u65e5\U0001F600"), "\xe6\x97\xa5\xf0\x9f\x98\x80");
  EXPECT_EQ(toBytes(CP_UTF8, u"a\xdc00"), "a\xef\xbf\xbd");
  char buf[8];
  SetLastError(kSentinel);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xdc00", 2, buf, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(toWide(1252, "\x80\x81\xe9"), u"\u20ac\u0081\u00e9");
  machine->setAnsiCodePage(1252);
  EXPECT_EQ(toWide(CP_ACP, "\xe9"), u"\u00e9");
  EXPECT_EQ(toWide(CP_THREAD_ACP, "\xe9"), u"\u00e9");
}

}  // namespace
