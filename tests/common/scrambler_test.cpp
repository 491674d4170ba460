// The password scrambler: fixed vectors of the shared key, round trips of
// every length, the limits, buffers too small, white space, and each step's errors.
#include "common/scrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_harness.h"

namespace {

// Scrambled forms worked out by hand from the key "kmzq" and RFC 4648.
struct Vector {
  std::string plain;
  std::string scrambled;
};
const Vector kVectors[] = {
    {"", ""},
    {"a", "Cg=="},
    {"ab", "Cg8="},
    {"abc", "Cg8Z"},
    {"abcd", "Cg8ZFQ=="},
    {"1234", "Wl9JRQ=="},
    {"password", "GwwJAhwCCBU="},
    {"P@ssw0rd!", "Oy0JAhxdCBVK"},
    {"\x83\x70\x83\x58", "6B35KQ=="},
    {std::string(63, 'x'), "ExUCCRMVAgkTFQIJExUCCRMVAgkTFQIJExUCCRMVAgkTFQIJExUCCRMVAgkTFQIJExUCCRMVAgkTFQIJExUC"},
};

std::string scramble(const std::string& plain, DWORD capacity = 128) {
  std::vector<char> out(capacity + 1, '#');
  if (!scramblePasswordA(plain.c_str(), out.data(), capacity)) return "<refused>";
  EXPECT_EQ(out[capacity], '#') << "written past the capacity";
  return out.data();
}
std::string unscramble(const std::string& text, DWORD capacity = 128) {
  std::vector<char> out(capacity + 1, '#');
  if (!unscramblePasswordA(text.c_str(), out.data(), capacity)) return "<refused>";
  EXPECT_EQ(out[capacity], '#') << "written past the capacity";
  return out.data();
}

TEST(ScramblerTest, FixedVectorsBothWays) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(scramble(v.plain), v.scrambled) << v.plain;
    EXPECT_EQ(unscramble(v.scrambled), v.plain) << v.scrambled;
  }
}

TEST(ScramblerTest, EveryLengthUpTo63RoundTrips) {
  for (size_t length = 1; length <= 63; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>(1 + (i * 37 + length) % 255);
    const std::string scrambled = scramble(plain);
    EXPECT_EQ(scrambled.size(), 4 * ((length + 2) / 3)) << length;
    const size_t padding = (3 - length % 3) % 3;
    EXPECT_EQ(scrambled.substr(scrambled.size() - padding), std::string(padding, '=')) << length;
    EXPECT_EQ(unscramble(scrambled), plain) << length;
  }
}

TEST(ScramblerTest, PlainTextsOver63BytesAreRefused) {
  for (size_t length : {64u, 65u, 200u}) EXPECT_EQ(scramble(std::string(length, 'p')), "<refused>") << length;
  // The XOR step itself refuses a 65-byte text for its 64-byte buffer.
  const std::string plain(65, 'p');
  BYTE out[64];
  int written = -1;
  EXPECT_EQ(xorScramble(reinterpret_cast<const BYTE*>(plain.data()), 65, out, &written, 64), SCRAMBLE_ERR_CAPACITY);
  // A scrambled text of more than 84 characters decodes into more than 63 bytes.
  const std::string tooLong(88, 'A');
  EXPECT_EQ(unscramble(tooLong), "<refused>");
}

TEST(ScramblerTest, OutputsThatDoNotFitAreRefused) {
  struct Case {
    bool scrambles;
    std::string input;
    DWORD capacity;
    bool done;
  } const cases[] = {
      {true, "abc", 4, false},
      {true, "abc", 5, true},
      {true, "", 1, true},
      {true, "", 0, false},
      {false, "Cg8Z", 3, false},
      {false, "Cg8Z", 4, true},
      {false, "", 1, true},
      {false, "Cg==", 1, false},
      {true, std::string(63, 'x'), 84, false},
      {true, std::string(63, 'x'), 85, true},
  };
  for (const Case& c : cases) {
    const std::string result = c.scrambles ? scramble(c.input, c.capacity) : unscramble(c.input, c.capacity);
    EXPECT_EQ(result != "<refused>", c.done) << c.input << " into " << c.capacity;
  }
  char out[8];
  EXPECT_FALSE(scramblePasswordA(nullptr, out, sizeof(out)));
  EXPECT_FALSE(scramblePasswordA("a", nullptr, sizeof(out)));
  EXPECT_FALSE(unscramblePasswordA(nullptr, out, sizeof(out)));
}

TEST(ScramblerTest, WhiteSpaceBetweenCharactersIsSkipped) {
  for (const char* text : {"GwwJ\r\nAhwCCBU=", " G w w J A h w C C B U =", "\tGwwJAhwC\vCBU=\f", "GwwJAhwCCBU=\n"}) {
    EXPECT_EQ(unscramble(text), "password") << text;
  }
  for (char c = 0; c < 127; ++c) EXPECT_EQ(isBase64Space(c) != FALSE, c == ' ' || (c >= 9 && c <= 13)) << int(c);
}

TEST(ScramblerTest, TextsOutsideTheAlphabetAreRefused) {
  for (const char* text : {"Cg8*", "C", "Cg8ZF", "=Cg8", "C=g8", "Cg8\x80"})
    EXPECT_EQ(unscramble(text), "<refused>") << text;
}

TEST(ScramblerTest, StepErrors) {
  const BYTE in[3] = {1, 2, 3};
  BYTE bytes[8];
  char text[8];
  int length = 0;
  struct Case {
    const char* step;
    int result;
    int expected;
  } const cases[] = {
      {"xor null input", xorScramble(nullptr, 3, bytes, &length, 8), SCRAMBLE_ERR_NULL},
      {"xor null length", xorScramble(in, 3, bytes, nullptr, 8), SCRAMBLE_ERR_NULL},
      {"xor zero length", xorScramble(in, 0, bytes, &length, 8), SCRAMBLE_ERR_LENGTH},
      {"xor zero capacity", xorScramble(in, 3, bytes, &length, 0), SCRAMBLE_ERR_LENGTH},
      {"xor small capacity", xorScramble(in, 3, bytes, &length, 2), SCRAMBLE_ERR_CAPACITY},
      {"encode null output", base64Encode(in, 3, nullptr, &length, 8), SCRAMBLE_ERR_NULL},
      {"encode negative length", base64Encode(in, -1, text, &length, 8), SCRAMBLE_ERR_LENGTH},
      {"encode no room for the terminator", base64Encode(in, 3, text, &length, 4), SCRAMBLE_ERR_CAPACITY},
      {"encode", base64Encode(in, 3, text, &length, 5), SCRAMBLE_OK},
      {"decode null text", base64Decode(nullptr, 4, bytes, &length, 8), SCRAMBLE_ERR_NULL},
      {"decode zero length", base64Decode("AQID", 0, bytes, &length, 8), SCRAMBLE_ERR_LENGTH},
      {"decode small capacity", base64Decode("AQID", 4, bytes, &length, 2), SCRAMBLE_ERR_CAPACITY},
      {"decode", base64Decode("AQID", 4, bytes, &length, 3), SCRAMBLE_OK},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.step;
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::memcmp(bytes, in, 3), 0);
}

TEST(ScramblerTest, WideFormsConvertThroughTheAnsiCodePage) {
  coretest::CoreHarness core;  // sets the runtime's locale to the ANSI code page
  ASSERT_TRUE(core.attached());
  struct Case {
    std::u16string plain;
    std::u16string scrambled;
  } const cases[] = {
      {u"", u""},
      {u"password", u"GwwJAhwCCBU="},
      {u"\u30D1\u30B9", u"6B35KQ=="},
  };
  for (const Case& c : cases) {
    WCHAR out[SCRAMBLE_WIDE_CHARS] = u"?";
    ASSERT_TRUE(scramblePassword(c.plain.c_str(), out, SCRAMBLE_WIDE_CHARS));
    EXPECT_EQ(std::u16string(out), c.scrambled);
    ASSERT_TRUE(unscramblePassword(c.scrambled.c_str(), out, SCRAMBLE_WIDE_CHARS));
    EXPECT_EQ(std::u16string(out), c.plain);
  }
  WCHAR out[SCRAMBLE_WIDE_CHARS + 1];
  out[SCRAMBLE_WIDE_CHARS] = u'#';
  EXPECT_FALSE(scramblePassword(u"password", out, 12)) << "12 characters and the terminator do not fit";
  EXPECT_TRUE(scramblePassword(u"password", out, 13));
  EXPECT_FALSE(scramblePassword(u"PW\U0001F600", out, SCRAMBLE_WIDE_CHARS)) << "does not convert";
  EXPECT_FALSE(scramblePassword(std::u16string(64, u'x').c_str(), out, SCRAMBLE_WIDE_CHARS));
  EXPECT_FALSE(scramblePassword(std::u16string(70, u'\u30D1').c_str(), out, SCRAMBLE_WIDE_CHARS));
  // A lead byte alone does not convert back to wide text.
  EXPECT_FALSE(unscramblePassword(u"6A==", out, SCRAMBLE_WIDE_CHARS));
  EXPECT_EQ(out[SCRAMBLE_WIDE_CHARS], u'#');
}

}  // namespace
