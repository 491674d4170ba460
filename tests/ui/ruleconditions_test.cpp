// The condition language: connectors with their short cuts, absent keywords,
// inversion, numbers, and the deciding term as the reason.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/ruleconditions.h"

namespace {

using rulestest::FakeFeatures;

// The written \0 plus the literal's own terminator give the two zero bytes that close a
// multi-string, so this is a list holding just "Yes".
const char kYes[] = "Yes\0";
const char kNo[] = "No\0";
const char kAny[] = "\0";

// Steps from string to string until it meets an empty one, so the input must end with a double
// zero. "T1\0Yes\0\0" becomes {"T1", "Yes"}, and a list that starts with a zero byte becomes an
// empty vector.
std::vector<std::string> listOf(const char* multi) {
  std::vector<std::string> out;
  for (const char* p = multi; *p != '\0'; p += strlen(p) + 1) out.emplace_back(p);
  return out;
}

struct Case {
  const char* name;
  // Each term carries the connector that joins it to the next one, which is why the last term in a
  // row of the table ends with E.
  std::vector<RuleCondition> terms;
  BOOL expected;
  // Keyword of the deciding term, followed by its current option. A number term or an absent
  // keyword gives the keyword alone. Rows that expect FALSE leave it empty because it isn't
  // compared for them.
  std::vector<std::string> reason;
};

constexpr WORD A = RULE_AND, O = RULE_OR, C = RULE_OR_CHAIN, E = RULE_END;

// "T1".."T3" are "Yes", "F1".."F2" are "No", "N" is the number 7, "Gone" is not listed.
const Case kCases[] = {
    {"and chain holds", {COND_IS("T1", kYes, A), COND_IS("T2", kYes, E)}, TRUE, {"T2", "Yes"}},
    {"and chain fails", {COND_IS("T1", kYes, A), COND_IS("F1", kYes, E)}, FALSE, {}},
    {"false first term of a chain ends it", {COND_IS("F1", kYes, A), COND_IS("T1", kYes, E)}, FALSE, {}},
    {"or group takes the true term", {COND_IS("F1", kYes, O), COND_IS("T1", kYes, E)}, TRUE, {"T1", "Yes"}},
    {"true or skips the rest of its group",
     {COND_IS("T1", kYes, O), COND_IS("F1", kYes, A), COND_IS("T2", kYes, E)}, TRUE, {"T2", "Yes"}},
    {"true or ends the expression before a chain",
     {COND_IS("T1", kYes, O), COND_IS("F1", kYes, C), COND_IS("T2", kYes, E)}, TRUE, {"T1", "Yes"}},
    {"false chain goes on with the next chain",
     {COND_IS("F1", kYes, A), COND_IS("T1", kYes, C), COND_IS("T2", kYes, E)}, TRUE, {"T2", "Yes"}},
    {"true chain end decides",
     {COND_IS("T1", kYes, A), COND_IS("T2", kYes, C), COND_IS("F1", kYes, E)}, TRUE, {"T2", "Yes"}},
    {"false or-chain term goes on", {COND_IS("F1", kYes, C), COND_IS("T3", kYes, E)}, TRUE, {"T3", "Yes"}},
    {"every chain false", {COND_IS("F1", kYes, C), COND_IS("F2", kYes, E)}, FALSE, {}},
    {"not equal holds", {COND_NOT("F1", kYes, E)}, TRUE, {"F1", "No"}},
    {"not equal fails", {COND_NOT("T1", kYes, E)}, FALSE, {}},
    {"equal any option", {COND_NOT("F1", kAny, E)}, TRUE, {"F1", "No"}},
    {"absent keyword is false", {COND_IS("Gone", kYes, E)}, FALSE, {}},
    {"absent keyword is false even inverted", {COND_NOT("Gone", kYes, E)}, FALSE, {}},
    {"absent keyword marked true", {COND_NOT_OR_ABSENT("Gone", kNo, E)}, TRUE, {"Gone"}},
    {"absent-true keyword is not inverted", {COND_NOT_OR_ABSENT("Gone", kAny, E)}, TRUE, {"Gone"}},
    {"listed keyword marked absent-true is read", {COND_NOT_OR_ABSENT("T1", kYes, E)}, FALSE, {}},
    {"number equal", {{"N", nullptr, 7, RULE_VALUE_NUMBER, 0, 0, E}}, TRUE, {"N"}},
    {"number differs", {{"N", nullptr, 8, RULE_VALUE_NUMBER, 0, 0, E}}, FALSE, {}},
    {"number differs inverted", {{"N", nullptr, 8, RULE_VALUE_NUMBER, 1, 0, E}}, TRUE, {"N"}},
    {"no terms", {}, TRUE, {}},
    {"options compare exactly", {COND_IS("T1", "yes\0", E)}, FALSE, {}},
};

class Conditions : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* kw : {"T1", "T2", "T3"}) features.addList(kw, {"Yes", "No"}, "Yes");
    for (const char* kw : {"F1", "F2"}) features.addList(kw, {"Yes", "No"}, "No");
    features.addNumber("N", 7);
  }
  FakeFeatures features;
};

TEST_F(Conditions, EveryConnectorAndShortCut) {
  for (const Case& c : kCases) {
    char reason[256];
    // Filling with a visible character keeps leftover zero bytes on the stack from passing for
    // terminators that the evaluation failed to write.
    memset(reason, 'x', sizeof(reason));
    DWORD needed = 0;
    // For the row without terms, data() may be null, so the count of 0 has to be enough to keep
    // the evaluation from reading it.
    BOOL result = evaluateConditions(&features, c.terms.data(), (DWORD)c.terms.size(), reason, sizeof(reason), &needed);
    EXPECT_EQ(result, c.expected) << c.name;
    // Only a true result has a deciding term to report, so the buffer's content after a false one
    // is left unchecked.
    if (c.expected) {
      EXPECT_EQ(listOf(reason), c.reason) << c.name;
    }
  }
}

TEST_F(Conditions, ReasonThatDoesNotFitIsEmptyWithItsSize) {
  const RuleCondition terms[] = {COND_IS("T1", kYes, E)};
  // Four bytes can't hold the eight that are needed, and the non-zero filler proves that the first
  // byte was cleared by the call.
  char reason[4] = {'x', 'x', 'x', 'x'};
  DWORD needed = 0;
  EXPECT_TRUE(evaluateConditions(&features, terms, 1, reason, sizeof(reason), &needed));
  EXPECT_EQ(reason[0], '\0');
  // "T1" takes 3 bytes with its zero, "Yes" takes 4, and the closing zero makes 8.
  EXPECT_EQ(needed, 8u);  // "T1\0Yes\0\0"
}

TEST_F(Conditions, WithoutReasonBufferOnlyTheTruth) {
  // F1 is "No", so its term is false and the or hands over to T2, which is "Yes" and makes the
  // result true.
  const RuleCondition terms[] = {COND_IS("F1", kYes, O), COND_IS("T2", kYes, E)};
  EXPECT_TRUE(evaluateConditions(&features, terms, 2, nullptr, 0, nullptr));
}

TEST(RuleText, SameTextIsExactAndCaseSensitive) {
  EXPECT_TRUE(sameText("QV8-KAI", "QV8-KAI"));
  EXPECT_FALSE(sameText("QV8-KAI", "QV8KAI"));
  EXPECT_FALSE(sameText("Booklet", "booklet"));
  // One text being a prefix of the other is not enough, and below, null equals only null.
  EXPECT_FALSE(sameText("A4", "A"));
  EXPECT_FALSE(sameText("A4", nullptr));
  EXPECT_TRUE(sameText(nullptr, nullptr));
}

}  // namespace
