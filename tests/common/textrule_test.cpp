// Text rules: classes, lengths, cuts that keep Shift-JIS pairs whole, and the
// conversion from wide text on code page 932.
#include <gtest/gtest.h>

#include <string>

#include "common/textrule.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;

const DWORD kAll = TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_CLASS_KANA | TR_CLASS_DBCS;
// "あ" and the full-width space in Shift-JIS.
const std::string kSjisA = "\x82\xA0";
const std::string kSjisBlank = "\x81\x40";

struct Outcome {
  bool valid;
  InputCheckCode code;
  std::string text;  // after the check
};

Outcome check(std::string text, DWORD flags, WORD minimum, WORD maximum) {
  text.push_back('\0');
  InputCheckCode code = 0xFFFF;
  bool valid = checkInputString(text.data(), flags, minimum, maximum, &code) != FALSE;
  return {valid, code, std::string(text.c_str())};
}

TEST(TextRuleTest, CheckTable) {
  CoreHarness core;
  const DWORD cut = kAll | TR_REQUIRED | TR_NO_BLANK_ONLY | TR_CUT_TO_MAXIMUM;
  struct Case {
    const char* name;
    std::string text;
    DWORD flags;
    WORD minimum;
    WORD maximum;
    Outcome expected;
  } const cases[] = {
      {"required empty", "", kAll | TR_REQUIRED, 0, 32, {false, INPUT_EMPTY_REQUIRED, ""}},
      {"too long", std::string(33, 'a'), kAll | TR_REQUIRED, 0, 32, {false, INPUT_TOO_LONG, std::string(33, 'a')}},
      {"at the maximum", std::string(32, 'a'), kAll | TR_REQUIRED, 0, 32, {true, INPUT_VALID, std::string(32, 'a')}},
      {"tab", "a\tb", kAll | TR_REQUIRED, 0, 32, {false, INPUT_BAD_CHARACTER, "a\tb"}},
      {"cut ascii", std::string(30, 'b'), cut, 0, 24, {true, INPUT_VALID, std::string(24, 'b')}},
      {"cut before a lead byte", std::string(23, 'c') + kSjisA + "d", cut, 0, 24, {true, INPUT_VALID, std::string(23, 'c')}},
      {"cut after a pair", std::string(22, 'c') + kSjisA + "d", cut, 0, 24, {true, INPUT_VALID, std::string(22, 'c') + kSjisA}},
      {"two blanks", "  ", cut, 0, 24, {false, INPUT_BAD_CHARACTER, "  "}},
      {"no maximum", std::string(600, 'e'), kAll | TR_NO_BLANK_ONLY, 0, 0, {true, INPUT_VALID, std::string(600, 'e')}},
      {"full-width blanks", kSjisBlank + kSjisBlank, kAll | TR_NO_BLANK_ONLY, 0, 0, {false, INPUT_BAD_CHARACTER, kSjisBlank + kSjisBlank}},
      {"blank among text", kSjisBlank + kSjisA + " ", kAll | TR_NO_BLANK_ONLY, 0, 0, {true, INPUT_VALID, kSjisBlank + kSjisA + " "}},
      {"decimal", "12.5", TR_DECIMAL_NUMBER, 0, 0, {true, INPUT_VALID, "12.5"}},
      {"point without decimal", "12.5", TR_CLASS_DIGIT, 0, 0, {false, INPUT_BAD_CHARACTER, "12.5"}},
      {"single-byte table", "caf\xE9", TR_CLASS_ASCII | TR_CLASS_SBCS_HIGH, 0, 0, {true, INPUT_VALID, "caf\xE9"}},
      {"0xE9 as a lead byte", "caf\xE9", TR_CLASS_ASCII, 0, 0, {false, INPUT_BAD_CHARACTER, "caf\xE9"}},
      {"too short", "abc", kAll, 4, 0, {false, INPUT_TOO_SHORT, "abc"}},
      {"empty passes the minimum", "", kAll, 4, 0, {true, INPUT_VALID, ""}},
      {"empty required with minimum", "", kAll | TR_REQUIRED, 4, 0, {false, INPUT_EMPTY_REQUIRED, ""}},
      {"kana not allowed", "\xB1", TR_CLASS_ASCII, 0, 0, {false, INPUT_BAD_CHARACTER, "\xB1"}},
      {"kana allowed", "\xB1", TR_CLASS_KANA, 0, 0, {true, INPUT_VALID, "\xB1"}},
      {"pair not allowed", kSjisA, TR_CLASS_ASCII | TR_CLASS_KANA, 0, 0, {false, INPUT_BAD_CHARACTER, kSjisA}},
      {"bad trail", "\x82\x20", kAll, 0, 0, {false, INPUT_BAD_CHARACTER, "\x82\x20"}},
      {"lone lead at the end", "a\x82", kAll, 0, 0, {false, INPUT_BAD_CHARACTER, "a\x82"}},
      {"0xFD never allowed", "\xFD", 0x7FFF & ~TR_CLASS_SBCS_HIGH, 0, 0, {false, INPUT_BAD_CHARACTER, "\xFD"}},
      {"length only ignores classes", "a\tb", TR_MAX_LENGTH_ONLY | TR_CLASS_DIGIT, 0, 3, {true, INPUT_VALID, "a\tb"}},
      {"length only too long", "abcd", TR_MAX_LENGTH_ONLY, 0, 3, {false, INPUT_TOO_LONG, "abcd"}},
      {"no classes tested", "a\tb", 0, 0, 0, {true, INPUT_VALID, "a\tb"}},
  };
  for (const auto& c : cases) {
    Outcome got = check(c.text, c.flags, c.minimum, c.maximum);
    EXPECT_EQ(got.valid, c.expected.valid) << c.name;
    EXPECT_EQ(got.code, c.expected.code) << c.name;
    EXPECT_EQ(got.text, c.expected.text) << c.name;
  }
}

TEST(TextRuleTest, CharClasses) {
  struct Case {
    std::string text;
    DWORD flags;
    DWORD classes;
  } const cases[] = {
      {"", 0, 0},
      {"a1", 0, TR_CLASS_ASCII | TR_CLASS_DIGIT},
      {" ", 0, TR_CLASS_ASCII | TR_ALL_BLANKS},
      {kSjisBlank, 0, TR_CLASS_DBCS | TR_ALL_BLANKS},
      {kSjisBlank, TR_CLASS_SBCS_HIGH, TR_CLASS_NONE | TR_CLASS_ASCII},
      {"\x7F", 0, TR_CLASS_NONE},
      {"\xA0", 0, TR_CLASS_NONE},
      {"\xA0", TR_CLASS_SBCS_HIGH, TR_CLASS_SBCS_HIGH},
      {"1.5", TR_DECIMAL_NUMBER, TR_CLASS_DIGIT},
      {"1.5", TR_DECIMAL_NUMBER | TR_CLASS_ASCII, TR_CLASS_DIGIT | TR_CLASS_ASCII},
  };
  for (const auto& c : cases) EXPECT_EQ(getCharClasses(c.text.c_str(), c.flags), c.classes) << c.text;
}

TEST(TextRuleTest, TruncateOnlyShortens) {
  struct Case {
    std::string text;
    DWORD count;
    BOOL pairAware;
    std::string result;
  } const cases[] = {
      {"abc", 5, TRUE, "abc"},
      {"abc", 3, TRUE, "abc"},
      {"abcd", 3, FALSE, "abc"},
      {"a" + kSjisA, 2, TRUE, "a"},
      {"a" + kSjisA, 2, FALSE, "a\x82"},
      {kSjisA + kSjisA, 2, TRUE, kSjisA},
      {"abc", 0, TRUE, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text + std::string(4, '\0');
    truncateSjis(c.count, c.pairAware, text.data());
    EXPECT_EQ(std::string(text.c_str()), c.result) << c.text << " " << c.count;
  }
}

TEST(TextRuleTest, ValidateWideTextOnCodePage932) {
  CoreHarness core;
  // "あいう" is six bytes in Shift-JIS.
  const char16_t kJapanese[] = u"\u3042\u3044\u3046";
  struct Case {
    const char16_t* text;
    DWORD flags;
    WORD maximum;
    bool valid;
    InputCheckCode code;
    std::string out;
  } const cases[] = {
      {kJapanese, kAll, 6, true, INPUT_VALID, "\x82\xA0\x82\xA2\x82\xA4"},
      {kJapanese, kAll, 5, false, INPUT_TOO_LONG, "\x82\xA0\x82\xA2\x82\xA4"},
      {kJapanese, kAll | TR_CUT_TO_MAXIMUM, 5, true, INPUT_VALID, "\x82\xA0\x82\xA2"},
      {kJapanese, kAll | TR_CUT_TO_MAXIMUM, 3, true, INPUT_VALID, "\x82\xA0"},
      {kJapanese, TR_CLASS_ASCII | TR_CLASS_KANA, 0, false, INPUT_BAD_CHARACTER, "\x82\xA0\x82\xA2\x82\xA4"},
      {u"\uFF71", kAll, 1, true, INPUT_VALID, "\xB1"},
      {u"abc", TR_CLASS_ASCII, 2, false, INPUT_TOO_LONG, "abc"},
      {u"", TR_CLASS_ASCII | TR_REQUIRED, 8, false, INPUT_EMPTY_REQUIRED, ""},
  };
  for (const auto& c : cases) {
    InputCheckCode code = 0xFFFF;
    CHAR out[32];
    memset(out, 'x', sizeof(out));
    bool valid = validateInputString(c.text, c.flags, 0, c.maximum, &code, out, sizeof(out)) != FALSE;
    EXPECT_EQ(valid, c.valid) << c.out;
    EXPECT_EQ(code, c.code) << c.out;
    EXPECT_EQ(std::string(out), c.out);
  }
  InputCheckCode code = 0;
  EXPECT_FALSE(validateInputString(nullptr, kAll, 0, 0, &code, nullptr, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  CHAR small[4];
  EXPECT_FALSE(validateInputString(kJapanese, kAll, 0, 0, &code, small, sizeof(small)));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

TEST(TextRuleTest, RefusalIsLoggedWithoutTheText) {
  CoreHarness core(coretest::logAt(1));
  CHAR pin[] = "12ab";
  InputCheckCode code = 0;
  EXPECT_FALSE(checkInputString(pin, TR_CLASS_DIGIT, 0, 8, &code));
  EXPECT_EQ(code, INPUT_BAD_CHARACTER);
  std::string log = core.logText();
  EXPECT_NE(log.find("input refused: code 1, length 4."), std::string::npos) << log;
  EXPECT_EQ(log.find("12ab"), std::string::npos);
}

TEST(TextRuleTest, FindRuleInTable) {
  const TextRule table[] = {{10910, kAll, nullptr, 0, 32}, {10911, TR_CLASS_DIGIT, nullptr, 4, 8}, {0, 0, nullptr, 0, 0}};
  ASSERT_NE(findTextRule(table, 10911), nullptr);
  EXPECT_EQ(findTextRule(table, 10911)->wMaximum, 8);
  EXPECT_EQ(findTextRule(table, 10912), nullptr);
  EXPECT_EQ(findTextRule(table, 0), nullptr);
  EXPECT_EQ(findTextRule(nullptr, 10910), nullptr);
}

}  // namespace
