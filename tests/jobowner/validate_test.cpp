// Validation exports: owner codes and their maximum lengths, character
// classes, blanks, Shift-JIS pairs, and the wide forms' conversion.
#include <sim/faults.h>

#include "owner_library.h"

namespace jobowner_test {
namespace {

const std::string kSjisPair = "\x88\xa4";       // a kanji in code page 932
const std::string kWideBlank = "\x81\x40";      // the full-width space
const std::string kKatakana = "\xb1\xb2";       // two half-width katakana

std::string repeat(const std::string& unit, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += unit;
  return out;
}

struct ValidationCase {
  const char* what;
  WORD code;
  std::string text;
  WORD flags;
  int result;
  WORD err;
};

void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.what; }

class ValidationTest : public JobOwnerTest, public ::testing::WithParamInterface<ValidationCase> {};

const ValidationCase kValidationCases[] = {
    {"three letters", OWNERCODE_PLAIN, "abc", 0, 1, VLERR_NONE},
    {"code 1 at its maximum", OWNERCODE_PLAIN, std::string(31, 'a'), 0, 1, VLERR_NONE},
    {"code 1 past its maximum", OWNERCODE_PLAIN, std::string(32, 'a'), 0, 0, VLERR_TOO_LONG},
    {"code 2 at its maximum", OWNERCODE_ENCODED, std::string(24, 'a'), 0, 1, VLERR_NONE},
    {"code 2 past its maximum", OWNERCODE_ENCODED, std::string(25, 'a'), 0, 0, VLERR_TOO_LONG},
    {"code 3 past its maximum", OWNERCODE_TYPED, std::string(25, 'a'), 0, 0, VLERR_TOO_LONG},
    {"code 4 at its maximum", OWNERCODE_TYPED_ADDRESS, std::string(15, 'a'), 0, 1, VLERR_NONE},
    {"code 4 past its maximum", OWNERCODE_TYPED_ADDRESS, std::string(16, 'a'), 0, 0, VLERR_TOO_LONG},
    {"code 5 takes 32 bytes", OWNERCODE_BARE, std::string(32, 'a'), 0, 1, VLERR_NONE},
    {"code 5 past its maximum", OWNERCODE_BARE, std::string(33, 'a'), 0, 0, VLERR_TOO_LONG},
    {"code 32 takes 32 bytes", OWNERCODE_TEXT32, std::string(32, 'a'), 0, 1, VLERR_NONE},
    {"code 255 past its maximum", OWNERCODE_TYPED_ADDRESS_STRICT, std::string(16, 'a'), 0, 0, VLERR_TOO_LONG},
    {"length before characters", OWNERCODE_PLAIN, std::string(32, '\t'), 0, 0, VLERR_TOO_LONG},
    {"pairs at the maximum", OWNERCODE_TYPED_ADDRESS, repeat(kSjisPair, 7) + "a", 0, 1, VLERR_NONE},
    {"pairs past the maximum", OWNERCODE_TYPED_ADDRESS, repeat(kSjisPair, 8), 0, 0, VLERR_TOO_LONG},
    {"code 6", 6, "abc", 0, 0, VLERR_BAD_ARGUMENT},
    {"code 254", 254, "abc", 0, 0, VLERR_BAD_ARGUMENT},
    {"code 0", 0, "abc", 0, 0, VLERR_BAD_ARGUMENT},
    {"empty", OWNERCODE_PLAIN, "", 0, 0, VLERR_INVALID_CHARACTER},
    {"two blanks", OWNERCODE_BARE, "  ", 0, 0, VLERR_INVALID_CHARACTER},
    {"a full-width blank", OWNERCODE_ENCODED, kWideBlank, 0, 0, VLERR_INVALID_CHARACTER},
    {"blanks around a letter", OWNERCODE_PLAIN, " " + kWideBlank + "a ", 0, 1, VLERR_NONE},
    {"empty unchecked", OWNERCODE_PLAIN, "", VLCHAR_UNCHECKED, 1, VLERR_NONE},
    {"two blanks unchecked", OWNERCODE_PLAIN, "  ", VLCHAR_UNCHECKED, 1, VLERR_NONE},
    {"control bytes unchecked", OWNERCODE_PLAIN, "\t\x01", VLCHAR_UNCHECKED, 1, VLERR_NONE},
    {"unchecked but too long", OWNERCODE_PLAIN, std::string(32, 'a'), VLCHAR_UNCHECKED, 0, VLERR_TOO_LONG},
    {"a tab", OWNERCODE_PLAIN, "a\tb", 0, 0, VLERR_INVALID_CHARACTER},
    {"DEL", OWNERCODE_PLAIN, "a\x7f", 0, 0, VLERR_INVALID_CHARACTER},
    {"0xE9 as ASCII", OWNERCODE_PLAIN, "caf\xe9", VLCHAR_ASCII, 0, VLERR_INVALID_CHARACTER},
    {"0xE9 as Latin", OWNERCODE_PLAIN, "caf\xe9", VLCHAR_LATIN, 1, VLERR_NONE},
    {"0x80 as Latin", OWNERCODE_PLAIN, "a\x80", VLCHAR_LATIN, 0, VLERR_INVALID_CHARACTER},
    {"0x80 as any single byte", OWNERCODE_PLAIN, "a\x80", VLCHAR_ANY_SINGLE, 1, VLERR_NONE},
    {"0x1F as any single byte", OWNERCODE_PLAIN, "a\x1f", VLCHAR_ANY_SINGLE, 0, VLERR_INVALID_CHARACTER},
    {"katakana by default", OWNERCODE_PLAIN, kKatakana, 0, 1, VLERR_NONE},
    {"katakana alone", OWNERCODE_PLAIN, kKatakana, VLCHAR_KATAKANA, 1, VLERR_NONE},
    {"katakana as ASCII", OWNERCODE_PLAIN, kKatakana, VLCHAR_ASCII, 0, VLERR_INVALID_CHARACTER},
    {"letters with katakana alone", OWNERCODE_PLAIN, "ab", VLCHAR_KATAKANA, 0, VLERR_INVALID_CHARACTER},
    {"a pair by default", OWNERCODE_PLAIN, "a" + kSjisPair, 0, 1, VLERR_NONE},
    {"a pair with katakana alone", OWNERCODE_PLAIN, kSjisPair, VLCHAR_KATAKANA, 0, VLERR_INVALID_CHARACTER},
    {"a pair with pairs alone", OWNERCODE_PLAIN, kSjisPair, VLCHAR_SJIS_PAIR, 1, VLERR_NONE},
    {"a pair read as Latin bytes", OWNERCODE_PLAIN, "\xe0\xe0", VLCHAR_LATIN, 1, VLERR_NONE},
    {"a lead byte at the end", OWNERCODE_PLAIN, "ab\x88", 0, 0, VLERR_INVALID_CHARACTER},
    {"a trail byte out of range", OWNERCODE_PLAIN, "\x88\x3f", 0, 0, VLERR_INVALID_CHARACTER},
    {"a trail byte past 0xFC", OWNERCODE_PLAIN, "\x88\xfd", 0, 0, VLERR_INVALID_CHARACTER},
    {"0xFD is no lead byte", OWNERCODE_PLAIN, "\xfd", 0, 0, VLERR_INVALID_CHARACTER},
};

TEST_P(ValidationTest, AnsiForms) {
  const ValidationCase& c = GetParam();
  WORD err = kUnwritten;
  EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthExA(c.code, c.text.c_str(), c.flags, &err), c.result);
  EXPECT_EQ(err, c.err);
  if (c.flags == 0) {
    err = kUnwritten;
    EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthA(c.code, c.text.c_str(), &err), c.result);
    EXPECT_EQ(err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidationTest, ::testing::ValuesIn(kValidationCases));

TEST_F(JobOwnerTest, NullTextIsRefused) {
  WORD err = kUnwritten;
  EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthA(OWNERCODE_PLAIN, nullptr, &err), 0);
  EXPECT_EQ(err, VLERR_BAD_ARGUMENT);
  err = kUnwritten;
  EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthExW(OWNERCODE_PLAIN, nullptr, 0, &err), 0);
  EXPECT_EQ(err, VLERR_BAD_ARGUMENT);
  EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthA(OWNERCODE_PLAIN, "abc", nullptr), 0);
}

TEST_F(JobOwnerTest, WideFormsConvertWithTheAnsiCodePage) {
  struct Case {
    const char16_t* text;
    WORD code;
    WORD flags;
    int result;
    WORD err;
  };
  const Case kCases[] = {
      {u"sato", OWNERCODE_PLAIN, 0, 1, VLERR_NONE},
      {u"佐藤", OWNERCODE_PLAIN, 0, 1, VLERR_NONE},
      {u"佐藤", OWNERCODE_PLAIN, VLCHAR_ASCII, 0, VLERR_INVALID_CHARACTER},
      {u"", OWNERCODE_PLAIN, 0, 0, VLERR_INVALID_CHARACTER},
      {u"\u3000", OWNERCODE_PLAIN, 0, 0, VLERR_INVALID_CHARACTER},
      {u"ｱｲｳ", OWNERCODE_TYPED_ADDRESS, VLCHAR_KATAKANA, 1, VLERR_NONE},
      // 8 kanji are 8 characters but 16 bytes once converted.
      {u"佐藤佐藤佐藤佐藤", OWNERCODE_TYPED_ADDRESS, 0, 0, VLERR_TOO_LONG},
      {u"sato", 7, 0, 0, VLERR_BAD_ARGUMENT},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " flags " << c.flags);
    WORD err = kUnwritten;
    EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthExW(c.code, c.text, c.flags, &err), c.result);
    EXPECT_EQ(err, c.err);
    if (c.flags == 0) {
      err = kUnwritten;
      EXPECT_EQ(VLIsValidJobOwnerStringCodeAndLengthW(c.code, c.text, &err), c.result);
      EXPECT_EQ(err, c.err);
    }
  }
}

TEST_F(JobOwnerTest, WideFormWithoutMemoryIsRefused) {
  WORD err = kUnwritten;
  sim::failAllocations(0);
  int result = VLIsValidJobOwnerStringCodeAndLengthW(OWNERCODE_PLAIN, u"sato", &err);
  sim::clearFaults();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(err, VLERR_BAD_ARGUMENT);
}

}  // namespace
}  // namespace jobowner_test
