// Keyword prefix translation between "QV" and the printer description's prefix.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <string>

#include "common/keywordprefix.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;

std::string toPpd(const KeywordPrefix& prefix, const char* keyword) {
  CHAR out[64] = {};
  EXPECT_TRUE(prefix.toPpdKeyword(keyword, out, sizeof(out)));
  return out;
}

std::string toInternal(const KeywordPrefix& prefix, const char* keyword) {
  CHAR text[64];
  lstrcpynA(text, keyword, sizeof(text));
  prefix.toInternalKeyword(text);
  return text;
}

KeywordPrefix fromFile(const char16_t* dataFile) {
  KeywordPrefix prefix;
  prefix.setFromDataFile(dataFile);
  return prefix;
}

TEST(KeywordPrefixTest, PrefixFromDataFileName) {
  CoreHarness core;
  struct Case {
    const char16_t* file;
    const char* prefix;  // "" unknown
  } const cases[] = {
      {u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\tvC4150.ppd", "TV"},
      {u"TVC4150.PPD", "TV"},
      {u"C:\\drv.dir\\qvc4150", "QV"},
      {u"C:\\dir\\a.ppd", ""},
      {u"C:\\dir\\", ""},
  };
  for (const auto& c : cases) {
    KeywordPrefix prefix = fromFile(c.file);
    std::string got = prefix.isKnown() ? std::string{prefix.prefixChar(0), prefix.prefixChar(1)} : "";
    EXPECT_EQ(got, c.prefix);
  }
}

TEST(KeywordPrefixTest, TranslationBothWays) {
  CoreHarness core;
  KeywordPrefix tv = fromFile(u"tvC4150.ppd");
  KeywordPrefix qv = fromFile(u"qvC4150.ppd");
  KeywordPrefix unknown;
  struct Case {
    const KeywordPrefix* prefix;
    const char* internal;
    const char* ppd;
  } const cases[] = {
      {&tv, "QVHardDisk", "TVHardDisk"},
      {&tv, "Qvx", "Qvx"},
      {&tv, "qvx", "qvx"},
      {&tv, "PageSize", "PageSize"},
      {&tv, "Q", "Q"},
      {&tv, "", ""},
      {&qv, "QVHardDisk", "QVHardDisk"},
      {&unknown, "QVHardDisk", "QVHardDisk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toPpd(*c.prefix, c.internal), c.ppd);
    EXPECT_EQ(toInternal(*c.prefix, c.ppd), c.internal);
  }
  EXPECT_EQ(toInternal(tv, "tvHardDisk"), "tvHardDisk");
  CHAR text[] = "TVStaple";
  EXPECT_EQ(tv.toInternalKeyword(text), 0);
  EXPECT_NE(tv.toInternalKeyword(text), 0);
  EXPECT_TRUE(isNotInternalPrefixed("Qvx"));
  EXPECT_FALSE(isNotInternalPrefixed("QVx"));
}

TEST(KeywordPrefixTest, Lists) {
  CoreHarness core;
  KeywordPrefix tv = fromFile(u"tv.ppd");
  const char list[] = "QVStaple\0PageSize\0QVPunch\0";
  const char ppd[] = "TVStaple\0PageSize\0TVPunch\0";
  CHAR out[sizeof(list)];
  memset(out, 'x', sizeof(out));
  ASSERT_TRUE(tv.toPpdKeywordList(list, out, sizeof(out)));
  EXPECT_EQ(std::string(out, sizeof(out)), std::string(ppd, sizeof(ppd)));
  EXPECT_FALSE(tv.toPpdKeywordList(list, out, sizeof(out) - 1));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  tv.toInternalKeywordList(out);
  EXPECT_EQ(std::string(out, sizeof(out)), std::string(list, sizeof(list)));

  CHAR empty[2] = {'x', 'x'};
  ASSERT_TRUE(tv.toPpdKeywordList("\0", empty, sizeof(empty)));
  EXPECT_EQ(empty[0], '\0');
  EXPECT_EQ(empty[1], 'x');

  std::string tooLong(2048, 'Q');
  tooLong += std::string(2, '\0');
  std::string dest(4096, 'x');
  EXPECT_FALSE(tv.toPpdKeywordList(tooLong.c_str(), dest.data(), (DWORD)dest.size()));
  EXPECT_EQ(dest, std::string(4096, 'x'));
}

TEST(KeywordPrefixTest, FromThePrinterDriver) {
  CoreHarness core;
  ASSERT_TRUE(sim::addDriver({.name = u"TV C4150 PS", .dataFile = u"tvC4150.ppd"}));
  ASSERT_TRUE(sim::addPrinter({.name = u"TV C4150", .driverName = u"TV C4150 PS"}));
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"TV C4150"), &printer, nullptr));
  KeywordPrefix prefix(printer);
  EXPECT_EQ(toPpd(prefix, "QVHardDisk"), "TVHardDisk");
  ClosePrinter(printer);

  KeywordPrefix none(nullptr);
  EXPECT_FALSE(none.isKnown());
}

}  // namespace
