// The document server's owner attribute (owner codes 2, 3, 4 and 255) keeps
// the bytes of its encoding, '"' among them, and never carries a byte that
// would end the job-control line or the job: no control byte, no line end,
// no UEL, whatever the name, flags, address text, pages or paper source.
#include <cstdint>
#include <vector>

#include "owner_library.h"

namespace jobowner_test {
namespace {

constexpr char kUel[] = "\x1b%-12345X";
const WORD kEncodedCodes[] = {OWNERCODE_ENCODED, OWNERCODE_TYPED, OWNERCODE_TYPED_ADDRESS,
                              OWNERCODE_TYPED_ADDRESS_STRICT};
const WORD kFlags[] = {0, VLCHAR_ANY_SINGLE, VLCHAR_LATIN, VLCHAR_UNCHECKED};
const char* const kAddresses[] = {nullptr, "\r\n", kUel, "~\x1b\x7f", "~0A000001"};

::testing::AssertionResult carriesNoJobBreak(const std::string& attribute) {
  for (size_t i = 0; i < attribute.size(); ++i) {
    const auto byte = static_cast<unsigned char>(attribute[i]);
    if (byte < 0x20 || byte == 0x7F) {
      return ::testing::AssertionFailure() << "byte 0x" << std::hex << int(byte) << " at " << std::dec << i;
    }
  }
  if (attribute.find(kUel) != std::string::npos) return ::testing::AssertionFailure() << "a UEL";
  return ::testing::AssertionSuccess();
}

// Every byte alone and inside a name, texts of the job-control language, and
// pseudo-random names of 1 to 40 bytes.
std::vector<std::string> sweepNames() {
  std::vector<std::string> names = {kUel,   "a\r\nb", "\r\n@PJL EOJ", "\"quoted\"", "\\\"", std::string(24, '\xff'),
                                    "\x81\x7f", "\x81\n", "sato\x1b"};
  for (int byte = 1; byte < 256; ++byte) {
    names.push_back(std::string(1, static_cast<char>(byte)));
    names.push_back("ab" + std::string(1, static_cast<char>(byte)) + "cd");
  }
  uint32_t seed = 0x2545F491;
  for (int i = 0; i < 200; ++i) {
    seed = seed * 1664525u + 1013904223u;
    std::string name(1 + (seed >> 24) % 40, '\0');
    for (char& c : name) {
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(1 + (seed >> 24) % 255);
    }
    names.push_back(name);
  }
  return names;
}

TEST_F(JobOwnerTest, OwnerFromAnyNameCarriesNoJobBreak) {
  size_t built = 0;
  for (const std::string& name : sweepNames()) {
    for (WORD code : kEncodedCodes) {
      for (WORD flags : kFlags) {
        for (const char* address : kAddresses) {
          if (address != nullptr && code != OWNERCODE_TYPED_ADDRESS && code != OWNERCODE_TYPED_ADDRESS_STRICT) continue;
          Answer a = ownerFromInput(code, name.c_str(), 1, 0, flags, address);
          ASSERT_TRUE(carriesNoJobBreak(a.out)) << "code " << code << " flags " << flags << " " << a;
          if (a.result == 1) ++built;
        }
      }
    }
  }
  EXPECT_GT(built, 10000u);  // the sweep reached the encoder, not only refusals
}

TEST_F(JobOwnerTest, OwnerOfEveryTypeCharacterCarriesNoJobBreak) {
  std::vector<WORD> pages, papers;
  for (WORD value = 0; value <= 120; ++value) pages.push_back(value);
  for (WORD value = 0; value <= 20; ++value) papers.push_back(value);
  pages.push_back(0xFFFF);
  papers.push_back(0xFFFF);
  for (WORD code : {OWNERCODE_TYPED, OWNERCODE_TYPED_ADDRESS}) {
    for (WORD page : pages) {
      for (WORD paper : papers) {
        Answer a = ownerFromInput(code, "\x1b\r\n", page, paper, VLCHAR_UNCHECKED, code == 3 ? nullptr : "~");
        ASSERT_EQ(a.result, 1) << a;
        ASSERT_TRUE(carriesNoJobBreak(a.out)) << "pages " << page << " paper " << paper << " " << a;
      }
    }
  }
}

TEST_F(JobOwnerTest, OwnerFromUserAndHostCarriesNoJobBreak) {
  const std::u16string kNames[] = {u"\x1b%-12345X", u"a\r\nb", u"\"x\"", u"\x7f\x01", u"sato"};
  for (const std::u16string& user : kNames) {
    for (const std::u16string& computer : kNames) {
      machine->setUserName(user);
      machine->setComputerName(computer);
      for (WORD code : kEncodedCodes) {
        for (WORD flags : kFlags) {
          Answer a = ownerFromUserHost(code, 1, 0, flags);
          ASSERT_EQ(a.result, 1) << a;
          ASSERT_TRUE(carriesNoJobBreak(a.out)) << "code " << code << " flags " << flags << " " << a;
        }
      }
    }
  }
}

TEST_F(JobOwnerTest, WideOwnerCarriesNoJobBreak) {
  const std::u16string kNames[] = {u"\x1b%-12345X", u"\r\n", u"\"佐藤\"", u"\x7f", u"佐藤\x1b"};
  for (const std::u16string& name : kNames) {
    for (WORD code : kEncodedCodes) {
      Answer a = answerOf([&](LPSTR o, WORD* l, WORD* e) {
        return VLGetHJCLStringOfJobOwnerFromInputExW(code, name.c_str(), 1, 0, o, l, VLCHAR_UNCHECKED, e);
      });
      ASSERT_EQ(a.result, 1) << a;
      ASSERT_TRUE(carriesNoJobBreak(a.out)) << "code " << code << " " << a;
    }
  }
}

// The device decodes the attribute as written: a quote of the encoding stays a bare quote.
TEST_F(JobOwnerTest, QuotesOfTheEncodingStayAsWritten) {
  EXPECT_EQ(ownerFromInput(OWNERCODE_ENCODED, "\x8d\xb2\x93\xa1").out, "@JOAU=$NO\"bA");
  EXPECT_EQ(ownerFromInput(OWNERCODE_TYPED, "sato", 3).out, "@JOAU=#\"F('0/");
}

}  // namespace
}  // namespace jobowner_test
