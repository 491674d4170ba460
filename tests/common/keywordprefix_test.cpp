// Keyword prefix translation between "QV" and the printer description's prefix.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/keywordprefix.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

using coretest::CoreHarness;

std::string toPpd(const KeywordPrefix& prefix, const char* keyword) {
  CHAR out[64] = {};
  EXPECT_TRUE(prefix.toPpdKeyword(keyword, out, sizeof(out)));
  return out;
}

// toInternalKeyword() rewrites its argument in place, so it gets a local copy. lstrcpynA cuts at
// 63 characters and always terminates, so test keywords have to be shorter than that.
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
  // The prefix is the first two characters of the name after the last backslash, in upper case. A
  // dot in a directory name does not matter and neither does a missing extension. "a.ppd" has one
  // character before its dot, which is too few.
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
    // The characters are asked for only when the prefix is known; otherwise the empty text stands
    // for unknown.
    std::string got = prefix.isKnown() ? std::string{prefix.prefixChar(0), prefix.prefixChar(1)} : "";
    EXPECT_EQ(got, c.prefix);
  }
}

TEST(KeywordPrefixTest, TranslationBothWays) {
  CoreHarness core;
  KeywordPrefix tv = fromFile(u"tvC4150.ppd");
  KeywordPrefix qv = fromFile(u"qvC4150.ppd");
  KeywordPrefix unknown;
  // Read in both directions. The comparison is case-sensitive, so "Qvx" and "qvx" pass unchanged,
  // and so does "Q", which is shorter than a prefix. An unknown prefix translates nothing.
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
  // Returns 0 when it has translated. The text then reads "QVStaple", so the same call finds
  // nothing to replace the second time and returns a nonzero value.
  EXPECT_EQ(tv.toInternalKeyword(text), 0);
  EXPECT_NE(tv.toInternalKeyword(text), 0);
  EXPECT_TRUE(isNotInternalPrefixed("Qvx"));
  EXPECT_FALSE(isNotInternalPrefixed("QVx"));
}

TEST(KeywordPrefixTest, Lists) {
  CoreHarness core;
  KeywordPrefix tv = fromFile(u"tv.ppd");
  // The written \0 ends the last keyword and the literal's own terminator ends the list, so
  // sizeof(list) is the full size: 9 + 9 + 8 + 1 = 27 bytes.
  const char list[] = "QVStaple\0PageSize\0QVPunch\0";
  const char ppd[] = "TVStaple\0PageSize\0TVPunch\0";
  CHAR out[sizeof(list)];
  // Filled with "x" so that a terminator the call failed to write would show in the comparison.
  memset(out, 'x', sizeof(out));
  DWORD cbOut = 0;
  ASSERT_TRUE(tv.toPpdKeywordList(list, sizeof(list), out, sizeof(out), &cbOut));
  EXPECT_EQ(std::string(out, sizeof(out)), std::string(ppd, sizeof(ppd)));
  EXPECT_EQ(cbOut, sizeof(list));
  // One byte short is refused. The count pointer may be NULL.
  EXPECT_FALSE(tv.toPpdKeywordList(list, sizeof(list), out, sizeof(out) - 1, nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  // Works in place on the result of the first call. Both prefixes have two characters, so the list
  // keeps its size in either direction.
  tv.toInternalKeywordList(out, sizeof(out));
  EXPECT_EQ(std::string(out, sizeof(out)), std::string(list, sizeof(list)));

  CHAR empty[2] = {'x', 'x'};
  // Two NULs go in but a single one comes out: an empty list is just its final terminator, and the
  // second byte of the buffer stays untouched.
  ASSERT_TRUE(tv.toPpdKeywordList("\0", 2, empty, sizeof(empty), nullptr));
  EXPECT_EQ(empty[0], '\0');
  EXPECT_EQ(empty[1], 'x');

  // The list is properly ended and dest has room for it, so the refusal comes from the length of
  // the list itself, and nothing may have been written.
  std::string tooLong(2048, 'Q');
  tooLong += std::string(2, '\0');
  std::string dest(4096, 'x');
  EXPECT_FALSE(tv.toPpdKeywordList(tooLong.c_str(), (DWORD)tooLong.size(), dest.data(), (DWORD)dest.size(), nullptr));
  EXPECT_EQ(dest, std::string(4096, 'x'));
}

// Appends a NUL as a character after each text and one more for the list, as in "QVx\0\0". With no
// texts the result is a single NUL.
std::string multiSz(std::initializer_list<const char*> texts) {
  std::string list;
  for (const char* text : texts) list += std::string(text) + '\0';
  return list + '\0';
}

// One translation step as a helper proxy takes it: a keyword or a list out to
// the core driver, or the core driver's answer back in place.
enum class Step { KeywordOut, ListOut, ListBack };

// A row describes one call. Fields its step does not use are 0 or S_OK, and accepted is true for
// ListBack, which returns nothing.
struct BoundCase {
  const char* what;
  char prefix;  // 'T': "TV", 'Q': "QV", 0: unknown
  Step step;
  std::optional<std::string> input;  // nullopt: NULL
  DWORD cbIn;                        // the caller's count (ListOut, ListBack); 0: the input's size
  DWORD cbBuf;                       // the translation buffer (out)
  HRESULT hr;                        // the core driver's answer (back)
  bool accepted;
  std::optional<std::string> result;  // sent (out) or the caller's buffer after (back); nullopt: NULL
  bool asGiven;                       // the caller's own pointer went out
  DWORD cbSent;                       // 0: not checked
};

// These strings have to stay above kBoundCases: globals in one source file are initialized in
// order of definition, and the table copies them.
const std::string kList = multiSz({"QVStaple", "PageSize", "QVPunch"});
const std::string kListTv = multiSz({"TVStaple", "PageSize", "TVPunch"});
const std::string kLongest = "QV" + std::string(1021, 'k');  // 1024 bytes with its terminator
const std::string kTooLong = kLongest + "k";
const std::string kOverList = std::string(2048, 'Q') + std::string(2, '\0');

// A prefix that needs no translation hands the caller's pointer on unread, so an overlong keyword
// or a count of 3 is accepted. Otherwise a list must end within its count, and what follows its
// end is not sent: 30 bytes counted, 27 sent. On the way back a failed call's answer stays as it
// is, and a keyword not ended within the count is left alone, such as "TVCD" in the 9 bytes of
// "TVAB\0TVCD".
const BoundCase kBoundCases[] = {
    {"a keyword out", 'T', Step::KeywordOut, "QVStaple", 0, 1024, S_OK, true, "TVStaple", false, 0},
    {"a keyword without the prefix", 'T', Step::KeywordOut, "PageSize", 0, 1024, S_OK, true, "PageSize", false, 0},
    {"a NULL keyword", 'T', Step::KeywordOut, std::nullopt, 0, 1024, S_OK, true, std::nullopt, true, 0},
    {"the longest keyword", 'T', Step::KeywordOut, kLongest, 0, 1024, S_OK, true, "TV" + kLongest.substr(2), false,
     0},
    {"a keyword too long", 'T', Step::KeywordOut, kTooLong, 0, 1024, S_OK, false, std::nullopt, false, 0},
    {"a buffer too small", 'T', Step::KeywordOut, "QVStaple", 0, 8, S_OK, false, std::nullopt, false, 0},
    {"a buffer just large enough", 'T', Step::KeywordOut, "QVStaple", 0, 9, S_OK, true, "TVStaple", false, 0},
    {"a keyword under QV", 'Q', Step::KeywordOut, "QVStaple", 0, 1024, S_OK, true, "QVStaple", true, 0},
    {"a keyword under no prefix", 0, Step::KeywordOut, kTooLong, 0, 8, S_OK, true, kTooLong, true, 0},
    {"a list out", 'T', Step::ListOut, kList, 0, 1024, S_OK, true, kListTv, false, (DWORD)kList.size()},
    {"a list counted longer", 'T', Step::ListOut, kList + "QVx", (DWORD)kList.size() + 3, 1024, S_OK, true, kListTv,
     false, (DWORD)kList.size()},
    {"a list not ended within its count", 'T', Step::ListOut, kList, (DWORD)kList.size() - 1, 1024, S_OK, false,
     std::nullopt, false, 0},
    {"a list into a buffer too small", 'T', Step::ListOut, kList, 0, (DWORD)kList.size() - 1, S_OK, false,
     std::nullopt, false, 0},
    {"a list into a buffer just large enough", 'T', Step::ListOut, kList, 0, (DWORD)kList.size(), S_OK, true, kListTv,
     false, (DWORD)kList.size()},
    {"an empty list", 'T', Step::ListOut, std::string(1, '\0'), 0, 1024, S_OK, true, std::string(1, '\0'), false, 1},
    {"a NULL list", 'T', Step::ListOut, std::nullopt, 7, 1024, S_OK, true, std::nullopt, true, 7},
    {"a list over the string list's capacity", 'T', Step::ListOut, kOverList, 0, 4096, S_OK, false, std::nullopt,
     false, 0},
    {"a list under QV is not read", 'Q', Step::ListOut, kList, 3, 1024, S_OK, true, kList, true, 3},
    {"an answer back", 'T', Step::ListBack, multiSz({"TVStaple", "TVSaddle", "PageSize"}), 0, 0, S_OK, true,
     multiSz({"QVStaple", "QVSaddle", "PageSize"}), false, 0},
    {"an answer cut by its buffer", 'T', Step::ListBack, std::string("TVAB\0TVCD", 9), 0, 0, S_OK, true,
     std::string("QVAB\0TVCD", 9), false, 0},
    {"an answer within its count only", 'T', Step::ListBack, multiSz({"TVAB", "TVCD"}), 5, 0, S_OK, true,
     multiSz({"QVAB", "TVCD"}), false, 0},
    {"a failed call's answer", 'T', Step::ListBack, multiSz({"TVStaple"}), 0, 0, E_FAIL, true, multiSz({"TVStaple"}),
     false, 0},
    {"an answer in other case", 'T', Step::ListBack, multiSz({"tvStaple", "Tvx", "T"}), 0, 0, S_OK, true,
     multiSz({"tvStaple", "Tvx", "T"}), false, 0},
    {"no answer buffer", 'T', Step::ListBack, std::nullopt, 64, 0, S_OK, true, std::nullopt, false, 0},
    {"an answer under QV", 'Q', Step::ListBack, multiSz({"QVx", "TVx"}), 0, 0, S_OK, true, multiSz({"QVx", "TVx"}),
     false, 0},
};

TEST(KeywordPrefixTest, BoundedTranslationForTheHelperProxies) {
  CoreHarness core;
  const KeywordPrefix tv = fromFile(u"tvC4150.ppd");
  const KeywordPrefix qv = fromFile(u"qvC4150.ppd");
  const KeywordPrefix unknown;
  EXPECT_TRUE(tv.translates());
  // "QV" is known but is already the internal prefix, so there is nothing to translate.
  EXPECT_FALSE(qv.translates());
  EXPECT_FALSE(unknown.translates());
  for (const BoundCase& c : kBoundCases) {
    SCOPED_TRACE(c.what);
    const KeywordPrefix& prefix = c.prefix == 'T' ? tv : c.prefix == 'Q' ? qv : unknown;
    // A copy for each row, since listBack() writes into it.
    std::string input = c.input.value_or("");
    LPSTR pszInput = c.input ? input.data() : nullptr;
    const DWORD cbIn = c.cbIn != 0 ? c.cbIn : (DWORD)input.size();
    // One byte more than the call is told about. It must still be "#" afterwards, which shows that
    // the bound was kept; with a size of 0 it is the whole buffer.
    std::vector<CHAR> buffer(c.cbBuf + 1, '#');
    // Neither NULL nor the input, so the call has to set the pointer itself even where NULL is the
    // expected result.
    LPCSTR pszSent = "unset";
    DWORD cbSent = 0;
    bool accepted = true;
    switch (c.step) {
      case Step::KeywordOut:
        accepted = prefix.keywordOut(pszInput, buffer.data(), c.cbBuf, &pszSent);
        break;
      case Step::ListOut:
        accepted = prefix.listOut(pszInput, cbIn, buffer.data(), c.cbBuf, &pszSent, &cbSent);
        break;
      case Step::ListBack:
        prefix.listBack(c.hr, pszInput, cbIn);
        break;
    }
    EXPECT_EQ(accepted, c.accepted);
    if (!accepted) {
      EXPECT_EQ(buffer.back(), '#') << "nothing past the buffer";
      // After a refusal the sent pointer and count are not looked at, as nothing is to be passed
      // on.
      continue;
    }
    if (c.step == Step::ListBack) {
      if (c.result) {
        // Compares the whole buffer, including what lies beyond cbIn, so a change past the count
        // would be noticed.
        EXPECT_EQ(input, *c.result);
      }
      continue;
    }
    EXPECT_EQ(pszSent == pszInput, c.asGiven);
    if (!c.result) {
      EXPECT_EQ(pszSent, nullptr);
    } else if (c.step == Step::ListOut) {
      // When the caller's pointer went out, the count is the caller's too and may be less than the
      // list, as with the 3 above; the expected size is used instead. A translated list is read by
      // the count the call reported.
      EXPECT_EQ(std::string(pszSent, c.asGiven ? c.result->size() : cbSent), *c.result);
    } else {
      EXPECT_EQ(std::string(pszSent), *c.result);
    }
    if (c.cbSent != 0) {
      EXPECT_EQ(cbSent, c.cbSent);
    }
    EXPECT_EQ(buffer.back(), '#') << "nothing past the buffer";
  }
}

TEST(KeywordPrefixTest, FromThePrinterDriver) {
  CoreHarness core;
  {
    // The prefix comes from the data file named for this printer's driver, here opened as a plain
    // user. The inner block closes the printer before the next check.
    TestPrinter printer{{.name = u"TV C4150", .driver = u"TV C4150 PS", .dataFile = u"tvC4150.ppd", .asUser = true}};
    KeywordPrefix prefix(printer);
    EXPECT_EQ(toPpd(prefix, "QVHardDisk"), "TVHardDisk");
  }

  // Without a printer the object can still be built, with its prefix unknown.
  KeywordPrefix none(nullptr);
  EXPECT_FALSE(none.isKnown());
}

}  // namespace
