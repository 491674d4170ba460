#include <rpc.h>
#include <windows.h>

#include <sim/uuid.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fresh_machine.h"

namespace {

constexpr UUID kSample = {0x0123abcd, 0x4567, 0x89ef, {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10}};
constexpr char kSampleText[] = "0123abcd-4567-89ef-fedc-ba9876543210";
constexpr UUID kUntouched = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

std::u16string widened(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string textOf(const UUID& uuid) {
  RPC_CSTR text = nullptr;
  EXPECT_EQ(RPC_S_OK, UuidToStringA(&uuid, &text));
  std::string out(reinterpret_cast<char*>(text));
  EXPECT_EQ(RPC_S_OK, RpcStringFreeA(&text));
  EXPECT_EQ(nullptr, text);
  return out;
}

std::u16string wideTextOf(const UUID& uuid) {
  RPC_WSTR text = nullptr;
  EXPECT_EQ(RPC_S_OK, UuidToStringW(&uuid, &text));
  std::u16string out(text);
  EXPECT_EQ(RPC_S_OK, RpcStringFreeW(&text));
  EXPECT_EQ(nullptr, text);
  return out;
}

TEST(Uuid, ToStringIsLowerCaseWithoutBraces) {
  FreshMachine machine;
  struct Case {
    UUID uuid;
    const char* text;
  } const kCases[] = {
      {kSample, kSampleText},
      {UUID{}, "00000000-0000-0000-0000-000000000000"},
      {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
       "ffffffff-ffff-ffff-ffff-ffffffffffff"},
      {{0x1, 0x2, 0x3, {0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0xB}}, "00000001-0002-0003-0405-060708090a0b"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.text, textOf(c.uuid));
    EXPECT_EQ(widened(c.text), wideTextOf(c.uuid));
  }
}

TEST(Uuid, FromStringAcceptsTheTextFormInEitherCase) {
  FreshMachine machine;
  const char* const kTexts[] = {kSampleText, "0123ABCD-4567-89EF-FEDC-BA9876543210", "0123AbCd-4567-89eF-FeDc-bA9876543210"};
  for (const char* text : kTexts) {
    UUID a = kUntouched, w = kUntouched;
    EXPECT_EQ(RPC_S_OK, UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(text)), &a)) << text;
    std::u16string wide = widened(text);
    EXPECT_EQ(RPC_S_OK, UuidFromStringW(wide.data(), &w)) << text;
    EXPECT_TRUE(IsEqualGUID(kSample, a)) << text;
    EXPECT_TRUE(IsEqualGUID(kSample, w)) << text;
  }
}

TEST(Uuid, FromStringRejectsOtherFormsAndLeavesTheUuid) {
  FreshMachine machine;
  const char* const kBad[] = {
      "",
      "0123abcd-4567-89ef-fedc-ba987654321",     // 35 characters
      "0123abcd-4567-89ef-fedc-ba98765432100",   // 37 characters
      "{0123abcd-4567-89ef-fedc-ba9876543210}",  // braces
      "{0123abcd-4567-89ef-fedc-ba98765432}",    // braces within 36
      "0123abcg-4567-89ef-fedc-ba9876543210",    // bad hex
      "0123abcd-4567-89ef-fedc-ba987654321 ",    // trailing blank
      " 123abcd-4567-89ef-fedc-ba9876543210",    // leading blank
      "0123abc-d4567-89ef-fedc-ba9876543210",    // dash one early
      "0123abcd-456-789ef-fedc-ba9876543210",    // dash misplaced
      "0123abcd-4567-89effedc-ba9876543210-",    // dash missing, extra at end
      "0123abcd_4567_89ef_fedc_ba9876543210",    // other separator
      "0x23abcd-4567-89ef-fedc-ba9876543210",    // C prefix
  };
  for (const char* text : kBad) {
    UUID a = kUntouched, w = kUntouched;
    EXPECT_EQ(RPC_S_INVALID_STRING_UUID, UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(text)), &a))
        << text;
    std::u16string wide = widened(text);
    EXPECT_EQ(RPC_S_INVALID_STRING_UUID, UuidFromStringW(wide.data(), &w)) << text;
    EXPECT_TRUE(IsEqualGUID(kUntouched, a)) << text;
    EXPECT_TRUE(IsEqualGUID(kUntouched, w)) << text;
  }
}

TEST(Uuid, FromNullStringGivesNil) {
  FreshMachine machine;
  UUID a = kUntouched, w = kUntouched;
  EXPECT_EQ(RPC_S_OK, UuidFromStringA(nullptr, &a));
  EXPECT_EQ(RPC_S_OK, UuidFromStringW(nullptr, &w));
  RPC_STATUS status = -1;
  EXPECT_TRUE(UuidIsNil(&a, &status));
  EXPECT_EQ(RPC_S_OK, status);
  EXPECT_TRUE(UuidIsNil(&w, &status));
}

TEST(Uuid, NilAndEqual) {
  FreshMachine machine;
  UUID nil = kUntouched, sample = kSample, copy = kSample;
  RPC_STATUS status = -1;
  EXPECT_EQ(RPC_S_OK, UuidCreateNil(&nil));
  EXPECT_TRUE(UuidIsNil(&nil, &status));
  EXPECT_FALSE(UuidIsNil(&sample, &status));
  EXPECT_TRUE(UuidEqual(&sample, &copy, &status));
  EXPECT_FALSE(UuidEqual(&sample, &nil, &status));
  EXPECT_TRUE(UuidEqual(&nil, nullptr, &status));
}

TEST(Uuid, TextRoundTripsForCreatedUuids) {
  FreshMachine machine;
  for (int i = 0; i < 16; ++i) {
    UUID created, parsed;
    ASSERT_EQ(RPC_S_OK, UuidCreate(&created));
    std::u16string text = wideTextOf(created);
    ASSERT_EQ(RPC_S_OK, UuidFromStringW(text.data(), &parsed));
    EXPECT_TRUE(IsEqualGUID(created, parsed)) << textOf(created);
  }
}

TEST(Uuid, CreateGivesDistinctVersion4Uuids) {
  FreshMachine machine;
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    UUID uuid;
    ASSERT_EQ(RPC_S_OK, UuidCreate(&uuid));
    EXPECT_EQ(0x4000, uuid.Data3 & 0xF000);  // version 4
    EXPECT_EQ(0x80, uuid.Data4[0] & 0xC0);   // RFC 4122 variant
    seen.insert(textOf(uuid));
  }
  EXPECT_EQ(64u, seen.size());
}

TEST(Uuid, SequenceAnswersInOrderWithItsStatusThenRandom) {
  FreshMachine machine;
  const UUID kSecond = {0xdeadbeef, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
  sim::setUuidSequence({kSample, kSecond}, RPC_S_UUID_LOCAL_ONLY);
  UUID uuid;
  EXPECT_EQ(RPC_S_UUID_LOCAL_ONLY, UuidCreate(&uuid));
  EXPECT_TRUE(IsEqualGUID(kSample, uuid));
  EXPECT_EQ(RPC_S_UUID_LOCAL_ONLY, UuidCreate(&uuid));
  EXPECT_TRUE(IsEqualGUID(kSecond, uuid));
  EXPECT_EQ(RPC_S_OK, UuidCreate(&uuid));
  EXPECT_FALSE(IsEqualGUID(kSample, uuid));
  EXPECT_EQ(0x4000, uuid.Data3 & 0xF000);
}

TEST(Uuid, FailureAnswersItsCodeUntilCleared) {
  FreshMachine machine;
  sim::setUuidSequence({kSample});
  sim::failUuidCreate(RPC_S_UUID_NO_ADDRESS);
  UUID uuid = kUntouched;
  EXPECT_EQ(RPC_S_UUID_NO_ADDRESS, UuidCreate(&uuid));
  EXPECT_EQ(RPC_S_UUID_NO_ADDRESS, UuidCreate(&uuid));
  EXPECT_TRUE(IsEqualGUID(kUntouched, uuid));

  sim::failUuidCreate(RPC_S_UUID_LOCAL_ONLY);
  EXPECT_EQ(RPC_S_UUID_LOCAL_ONLY, UuidCreate(&uuid));
  EXPECT_EQ(0x4000, uuid.Data3 & 0xF000);

  sim::failUuidCreate(RPC_S_OK);
  EXPECT_EQ(RPC_S_OK, UuidCreate(&uuid));
  EXPECT_TRUE(IsEqualGUID(kSample, uuid));
}

TEST(Uuid, FreshMachineForgetsTheScript) {
  {
    FreshMachine machine;
    sim::failUuidCreate(RPC_S_UUID_NO_ADDRESS);
    sim::setUuidSequence({kSample});
  }
  FreshMachine machine;
  UUID uuid;
  EXPECT_EQ(RPC_S_OK, UuidCreate(&uuid));
  EXPECT_FALSE(IsEqualGUID(kSample, uuid));
}

}  // namespace
