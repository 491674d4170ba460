// The owner attribute from a given name: the form of every owner code, the
// cut to each code's maximum keeping Shift-JIS pairs whole, "UnknownUser"
// for a bad name, the type character, caller address texts, wide forms.
#include <sim/faults.h>

#include <vector>

#include "owner_library.h"

namespace jobowner_test {
namespace {

const std::string kSjisPair = "\x88\xa4";
const std::string kLetters40 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";

std::string repeat(const std::string& unit, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += unit;
  return out;
}

struct OwnerCase {
  const char* what;
  WORD code;
  std::string name;
  WORD flags;
  const char* address;  // the WithIP forms' text; nullptr: none
  int result;
  WORD err;
  std::string attribute;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.what; }

// The default machine's host resolves to 192.168.10.21: "~C0A80A15".
const OwnerCase kOwnerCases[] = {
    {"code 1", OWNERCODE_PLAIN, "sato", 0, nullptr, 1, VLERR_NONE, "@JOAU=@sato"},
    {"code 1 cut to 31", OWNERCODE_PLAIN, kLetters40, 0, nullptr, 1, VLERR_NONE,
     "@JOAU=@" + kLetters40.substr(0, 31)},
    {"code 1 keeps 15 pairs and a letter", OWNERCODE_PLAIN, repeat(kSjisPair, 15) + "abc", 0, nullptr, 1,
     VLERR_NONE, "@JOAU=@" + repeat(kSjisPair, 15) + "a"},
    {"code 1 drops a pair cut in two", OWNERCODE_PLAIN, "a" + repeat(kSjisPair, 16), 0, nullptr, 1, VLERR_NONE,
     "@JOAU=@a" + repeat(kSjisPair, 15)},
    {"code 1 control character", OWNERCODE_PLAIN, "sa\x01to", 0, nullptr, 1, VLERR_NONE, "@JOAU=@UnknownUser"},
    {"code 1 empty", OWNERCODE_PLAIN, "", 0, nullptr, 1, VLERR_NONE, "@JOAU=@UnknownUser"},
    {"code 1 blanks", OWNERCODE_PLAIN, " \x81\x40 ", 0, nullptr, 1, VLERR_NONE, "@JOAU=@UnknownUser"},
    {"code 1 kanji as ASCII", OWNERCODE_PLAIN, kSjisPair, VLCHAR_ASCII, nullptr, 1, VLERR_NONE,
     "@JOAU=@UnknownUser"},
    {"code 1 unchecked", OWNERCODE_PLAIN, "a\tb", VLCHAR_UNCHECKED, nullptr, 1, VLERR_NONE, "@JOAU=@a\tb"},
    {"code 2", OWNERCODE_ENCODED, "sato", 0, nullptr, 1, VLERR_NONE, "@JOAU=$F('0/"},
    {"code 2 cut to 24", OWNERCODE_ENCODED, kLetters40, 0, nullptr, 1, VLERR_NONE,
     "@JOAU=$@:E_WAS,RgBkhF\"D/O92EH6,BF`qtR"},
    {"code 2 kanji", OWNERCODE_ENCODED, "\x8d\xb2\x93\xa1", 0, nullptr, 1, VLERR_NONE, "@JOAU=$NO\"bA"},
    {"code 3", OWNERCODE_TYPED, "sato", 0, nullptr, 1, VLERR_NONE, "@JOAU=# F('0/"},
    {"code 3 bad name", OWNERCODE_TYPED, "", 0, nullptr, 1, VLERR_NONE, "@JOAU=# <GlSiDg-)!F(K@"},
    {"code 4 marks the host address", OWNERCODE_TYPED_ADDRESS, "sato", 0, nullptr, 1, VLERR_NONE,
     "@JOAU=# F('0/IR>eT3&!WQ2#"},
    {"code 255 marks the host address", OWNERCODE_TYPED_ADDRESS_STRICT, "sato", 0, nullptr, 1, VLERR_NONE,
     "@JOAU=# F('0/IR>eT3&!WQ2#"},
    {"code 4 appends the caller's address", OWNERCODE_TYPED_ADDRESS, "sato", 0, "~0A000001", 1, VLERR_NONE,
     "@JOAU=# F('0/IP=&A0JG170`"},
    {"code 4 address up to 24 bytes", OWNERCODE_TYPED_ADDRESS, "abcdefghijklmnop", 0, "~12345678", 1, VLERR_NONE,
     "@JOAU=# @:E_WAS,RgBkhF\"D/O9@0etOA2)[BQ"},
    {"code 4 address past 24 bytes", OWNERCODE_TYPED_ADDRESS, "abcdefghijklmno", 0, "~123456789", 0,
     VLERR_BAD_ARGUMENT, ""},
    {"code 255 address past 24 bytes", OWNERCODE_TYPED_ADDRESS_STRICT, "sato", 0, "~~~~~~~~~~~~~~~~~~~~~", 0,
     VLERR_BAD_ARGUMENT, ""},
    {"code 1 ignores an address", OWNERCODE_PLAIN, "sato", 0, "~0A000001", 1, VLERR_NONE, "@JOAU=@sato"},
    {"code 5", OWNERCODE_BARE, "sato", 0, nullptr, 1, VLERR_NONE, "@JOAU=sato"},
    {"code 5 takes 32", OWNERCODE_BARE, kLetters40.substr(0, 32), 0, nullptr, 1, VLERR_NONE,
     "@JOAU=" + kLetters40.substr(0, 32)},
    {"code 5 cut to 32", OWNERCODE_BARE, kLetters40, 0, nullptr, 1, VLERR_NONE,
     "@JOAU=" + kLetters40.substr(0, 32)},
    {"code 32 is refused", OWNERCODE_TEXT32, "sato", 0, nullptr, 0, VLERR_BAD_ARGUMENT, ""},
    {"unknown code", 6, "sato", 0, nullptr, 0, VLERR_BAD_ARGUMENT, ""},
};

class OwnerFromInputTest : public JobOwnerTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerFromInputTest, WithIPExAForm) {
  const OwnerCase& c = GetParam();
  Answer a = ownerFromInput(c.code, c.name.c_str(), 1, 0, c.flags, c.address);
  EXPECT_EQ(a.result, c.result) << a;
  EXPECT_EQ(a.err, c.err) << a;
  EXPECT_EQ(a.out, c.attribute) << a;
  if (c.result) { EXPECT_EQ(a.len, c.attribute.size()); }
  expectSocketsReleased();
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerFromInputTest, ::testing::ValuesIn(kOwnerCases));

// The cases that the forms with fewer arguments can express: flags 0, no address.
std::vector<OwnerCase> defaultFormCases() {
  std::vector<OwnerCase> out;
  for (const OwnerCase& c : kOwnerCases)
    if (c.flags == 0 && !c.address) out.push_back(c);
  return out;
}

class OwnerShorterFormsTest : public OwnerFromInputTest {};

// They answer as the full form.
TEST_P(OwnerShorterFormsTest, AnswerAsTheFullForm) {
  const OwnerCase& c = GetParam();
  const char* name = c.name.c_str();
  Answer full = ownerFromInput(c.code, name);
  Answer a = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerFromInputA(c.code, name, 1, 0, o, l, e);
  });
  Answer ex = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerFromInputExA(c.code, name, 1, 0, o, l, 0, e);
  });
  Answer ip = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerFromInputWithIPA(c.code, name, 1, 0, o, nullptr, l, e);
  });
  for (const Answer* form : {&a, &ex, &ip}) {
    EXPECT_EQ(form->result, full.result);
    EXPECT_EQ(form->err, full.err);
    EXPECT_EQ(form->out, full.out);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerShorterFormsTest, ::testing::ValuesIn(defaultFormCases()));

TEST_F(JobOwnerTest, TypeCharacterByPagesAndPaperSource) {
  struct Case {
    WORD pages;
    WORD paper;
    char type;
  };
  const Case kCases[] = {
      {1, 0, 0x20},  {2, 0, 0x21},  {3, 0, 0x22},  {4, 0, 0x22},   {5, 0, 0x23},   {8, 0, 0x23},
      {9, 0, 0x24},  {0, 0, 0x24},  {16, 0, 0x24}, {100, 0, 0x25}, {99, 0, 0x24},  {1, 1, 0x27},
      {1, 2, 0x2E},  {1, 3, 0x35},  {1, 10, 0x66}, {1, 11, 0x6D},  {1, 15, 0x6D},  {1, 0xFFFF, 0x6D},
      {2, 5, 0x44},  {100, 15, 0x72},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "pages " << c.pages << " paper " << c.paper);
    Answer a = ownerFromInput(OWNERCODE_TYPED, "sato", c.pages, c.paper);
    ASSERT_EQ(a.result, 1) << a;
    EXPECT_EQ(a.out, std::string("@JOAU=#") + c.type + "F('0/");
  }
}

TEST_F(JobOwnerTest, NullNameIsRefused) {
  Answer a = ownerFromInput(OWNERCODE_PLAIN, nullptr);
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.err, VLERR_BAD_ARGUMENT);
  EXPECT_EQ(a.out, "");
  a = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerFromInputW(OWNERCODE_PLAIN, nullptr, 1, 0, o, l, e);
  });
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.err, VLERR_BAD_ARGUMENT);
}

TEST_F(JobOwnerTest, WideNamesConvertWithTheAnsiCodePage) {
  struct Case {
    const char16_t* name;
    WORD code;
    WORD flags;
    std::string attribute;
  };
  const Case kCases[] = {
      {u"sato", OWNERCODE_PLAIN, 0, "@JOAU=@sato"},
      {u"佐藤", OWNERCODE_BARE, 0, "@JOAU=\x8d\xb2\x93\xa1"},
      {u"佐藤", OWNERCODE_BARE, VLCHAR_ASCII, "@JOAU=UnknownUser"},
      {u"", OWNERCODE_PLAIN, 0, "@JOAU=@UnknownUser"},
      {u"佐藤佐藤佐藤佐藤", OWNERCODE_BARE, 0, "@JOAU=" + repeat("\x8d\xb2\x93\xa1", 4)},
      // 17 kanji: cut to the 16 that fit in 32 bytes.
      {u"佐藤佐藤佐藤佐藤佐藤佐藤佐藤佐藤佐", OWNERCODE_BARE, 0,
       "@JOAU=" + repeat("\x8d\xb2\x93\xa1", 8)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attribute);
    Answer ex = answerOf([&](LPSTR o, WORD* l, WORD* e) {
      return VLGetHJCLStringOfJobOwnerFromInputExW(c.code, c.name, 1, 0, o, l, c.flags, e);
    });
    EXPECT_EQ(ex.result, 1) << ex;
    EXPECT_EQ(ex.err, VLERR_NONE);
    EXPECT_EQ(ex.out, c.attribute);
    if (c.flags == 0) {
      Answer plain = answerOf([&](LPSTR o, WORD* l, WORD* e) {
        return VLGetHJCLStringOfJobOwnerFromInputW(c.code, c.name, 1, 0, o, l, e);
      });
      EXPECT_EQ(plain.out, c.attribute);
    }
  }
}

TEST_F(JobOwnerTest, WideNameWithoutMemoryBecomesUnknownUser) {
  sim::failAllocations(0);
  Answer a = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerFromInputW(OWNERCODE_PLAIN, u"sato", 1, 0, o, l, e);
  });
  sim::clearFaults();
  EXPECT_EQ(a.result, 1) << a;
  EXPECT_EQ(a.out, "@JOAU=@UnknownUser");
}

}  // namespace
}  // namespace jobowner_test
