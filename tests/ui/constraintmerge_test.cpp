// The plug-in's conflicts merged with the core driver's: mapped mixed-size
// options, paper sizes freed by mixed-size finishing, the built-in rules,
// failures and buffer sizes, and the notice that explains a refusal.
#include <gtest/gtest.h>

#include "rules_support.h"
#include "ui/constraintrules.h"

namespace {

using rulestest::RulesFixture;

// Checks how the plug-in's own constraints are combined with those of the core driver, as lists,
// as reasons and as a notice for the user. Each test sets the current options in features and the
// core's answers in core, then queries the constraints object through two helpers that hand over a
// buffer and unpack the result. Results are double-NUL-terminated lists, which listOf splits by
// stepping over each string and its NUL until it meets an empty one; an empty list is thus a
// single NUL. Order matters in the comparisons, because the plug-in's entries come before the
// core's.
std::vector<std::string> listOf(const char* multi) {
  std::vector<std::string> out;
  for (const char* p = multi; *p != '\0'; p += strlen(p) + 1) out.emplace_back(p);
  return out;
}

class ConstraintMerge : public RulesFixture {
 protected:
  // The buffer is not initialised, so it is read only when success was expected; an expected
  // failure returns an empty list.
  std::vector<std::string> constrained(const char* kw, HRESULT expected = S_OK) {
    char buffer[2048];
    DWORD needed = 0;
    EXPECT_EQ(rules->constraints()->enumConstrainedOptionsAll(kw, buffer, sizeof(buffer), &needed), expected) << kw;
    return expected == S_OK ? listOf(buffer) : std::vector<std::string>{};
  }
  // Expects S_OK even when nothing is in conflict; that case shows as an empty list.
  std::vector<std::string> why(const char* kw, const char* option, DWORD* kind) {
    char buffer[2048];
    DWORD needed = 0;
    EXPECT_EQ(rules->constraints()->whyConstrainedAll(kw, option, kind, buffer, sizeof(buffer), &needed), S_OK);
    return listOf(buffer);
  }
};

using List = std::vector<std::string>;

// TopSef makes the plug-in mark DuplexNoTumble. The core reports DuplexTumble and then
// DuplexNoTumble again, so the result shows both rules of the merge: the plug-in's entry comes
// first and the duplicate is dropped.
TEST_F(ConstraintMerge, CoreOptionsFollowThePluginsOwn) {
  core.constrained["Duplex"] = {"DuplexTumble", "DuplexNoTumble"};
  features.set("$BindMarginLocation", "TopSef");
  EXPECT_EQ(constrained("Duplex"), (List{"DuplexNoTumble", "DuplexTumble"}));
}

// A core that cannot answer does not fail the query. The result is still S_OK, with the plug-in's
// entries alone.
TEST_F(ConstraintMerge, CoreFailureLeavesThePluginsList) {
  core.failConstrained = true;
  features.set("$BindMarginLocation", "TopSef");
  EXPECT_EQ(constrained("Duplex"), (List{"DuplexNoTumble"}));
}

// The fake core has an answer ready for both keywords, so the empty lists show that it is not
// consulted for them.
TEST_F(ConstraintMerge, OnlyDescriptionFeaturesAndFinishingAskTheCore) {
  core.constrained["$JobType"] = {"Proof"};
  core.constrained["%PageOrder"] = {"BackToFront"};
  EXPECT_EQ(constrained("$JobType"), List{});
  EXPECT_EQ(constrained("%PageOrder"), List{});
}

// The query is for $UIStaple, but the core's answers are stored under QVStaple, so the keyword has
// to be mapped first. The same two blocked positions then add both mixed options for A4 portrait,
// the single one for A3 portrait and none for A3 landscape.
TEST_F(ConstraintMerge, DevicePositionsMarkTheirMixedOption) {
  struct Case {
    const char* size;
    const char* orientation;
    List expected;
  };
  const Case cases[] = {
      {"A4", "Portrait", {"UpperLeftSinglePort", "LeftDoublePort", "MixStapleSingle", "MixStapleDouble"}},
      {"A3", "Portrait", {"UpperLeftSinglePort", "LeftDoublePort", "MixStapleSingle"}},
      {"A3", "Landscape", {"UpperLeftSinglePort", "LeftDoublePort"}},
  };
  core.constrained["QVStaple"] = {"UpperLeftSinglePort", "LeftDoublePort"};
  for (const Case& c : cases) {
    features.set("PageSize", c.size);
    features.set("%Orientation", c.orientation);
    EXPECT_EQ(constrained("$UIStaple"), c.expected) << c.size << " " << c.orientation;
  }
}

// A3 is blocked because of a staple position and Legal because of the medium. Turning on
// mixed-size stapling frees A3 and leaves Legal; the punch flag does not free a size that a staple
// blocks.
TEST_F(ConstraintMerge, SizesConstrainedOnlyByMixedFinishingStayFree) {
  core.constrained["PageSize"] = {"A3", "Legal"};
  core.reasons["PageSize/A3"] = {"QVStaple", "TopDoublePort"};
  core.reasons["PageSize/Legal"] = {"MediaType", "Film"};
  EXPECT_EQ(constrained("PageSize"), (List{"A3", "Legal"}));
  features.privateFlags["$MixSizedStapleDocument"] = true;
  EXPECT_EQ(constrained("PageSize"), (List{"Legal"}));
  features.privateFlags["$MixSizedStapleDocument"] = false;
  features.privateFlags["$MixSizedPunchDocument"] = true;
  EXPECT_EQ(constrained("PageSize"), (List{"A3", "Legal"}));
  // The merge needs the core's reason for each blocked size, so a failing reason query makes the
  // whole call fail instead of returning a partial list.
  core.failWhy = true;
  constrained("PageSize", E_FAIL);
}

TEST_F(ConstraintMerge, ListThatDoesNotFitReportsItsSize) {
  features.set("$BindMarginLocation", "TopSef");
  char buffer[8];
  DWORD needed = 0;
  EXPECT_EQ(rules->constraints()->enumConstrainedOptionsAll("Duplex", buffer, sizeof(buffer), &needed),
            E_OUTOFMEMORY);
  // 14 characters, the string's NUL and the list's closing NUL make 16, more than the 8 bytes
  // offered. The empty QVFold list below needs just the closing NUL.
  EXPECT_EQ(needed, 16u);  // "DuplexNoTumble\0\0"
  EXPECT_EQ(rules->constraints()->enumConstrainedOptionsAll("QVFold", buffer, sizeof(buffer), &needed), S_OK);
  EXPECT_EQ(needed, 1u);
}

TEST_F(ConstraintMerge, BuiltInRules) {
  features.hardDisk = false;
  EXPECT_EQ(constrained("$JobType"), (List{"Secure", "Proof", "Delay"}));
  DWORD kind = 0;
  // This reason names a single keyword without an option, unlike the keyword and option pairs of
  // the rule table.
  EXPECT_EQ(why("$JobType", "Proof", &kind), List{"QVHardDisk"});
  EXPECT_EQ(kind, 23118u);
  EXPECT_EQ(why("$JobType", "Normal", &kind), List{});
  features.authTool = true;
  EXPECT_EQ(constrained("%PageOrder"), List{"BackToFront"});
  EXPECT_EQ(why("%PageOrder", "BackToFront", &kind), List{"%PageOrder"});
  EXPECT_EQ(kind, 23152u);
}

// With Legal the plug-in's own rule gives the reason. With A4 that rule no longer holds, and the
// core is asked about UpperLeftSinglePort, the position behind MixStapleSingle.
TEST_F(ConstraintMerge, ReasonsFromThePluginThenTheCore) {
  DWORD kind = 0;
  features.set("PageSize", "Legal");
  core.reasons["QVStaple/UpperLeftSinglePort"] = {"MediaType", "Film"};
  EXPECT_EQ(why("$UIStaple", "MixStapleSingle", &kind), (List{"PageSize", "Legal"}));
  EXPECT_EQ(kind, 1u);
  features.set("PageSize", "A4");
  EXPECT_EQ(why("$UIStaple", "MixStapleSingle", &kind), (List{"MediaType", "Film"}));
  EXPECT_EQ(kind, 1u);
  core.reasons["PageSize/A3"] = {"QVStaple", "LeftDoublePort"};
  EXPECT_EQ(why("PageSize", "A3", &kind), (List{"QVStaple", "LeftDoublePort"}));
  features.privateFlags["$MixSizedStapleDocument"] = true;
  // While mixed-size stapling is on, the core's device pair is reported in the plug-in's terms:
  // QVStaple with LeftDoublePort becomes $UIStaple with MixStapleDouble.
  EXPECT_EQ(why("PageSize", "A3", &kind), (List{"$UIStaple", "MixStapleDouble"}));
  // A leftover value, to show that a query without a conflict resets the kind to 0.
  kind = 7;
  EXPECT_EQ(why("$ImageRotation", "All", &kind), List{});
  EXPECT_EQ(kind, 0u);
  char buffer[16];
  DWORD needed = 0;
  EXPECT_EQ(rules->constraints()->whyConstrainedAll(nullptr, "A3", &kind, buffer, sizeof(buffer), &needed), E_FAIL);
  EXPECT_EQ(rules->constraints()->whyConstrainedAll("PageSize", nullptr, &kind, buffer, sizeof(buffer), &needed),
            E_FAIL);
  EXPECT_EQ(rules->constraints()->whyConstrainedAll("PageSize", "A3", &kind, nullptr, 0, &needed), E_FAIL);
}

// Kind 1 gives message 23143 with four texts: the refused setting and its option, then the
// deciding setting and its option. A rule with its own kind, here 23144, uses that number as the
// message and has no texts. Without a conflict no notice is built.
TEST_F(ConstraintMerge, NoticeForEachReasonKind) {
  RuleNotice notice;
  features.set("PageSize", "Legal");
  ASSERT_TRUE(rules->constraints()->buildConflictNotice("$UIStaple", "MixStapleSingle", &notice));
  EXPECT_EQ(notice.uMessageId, 23143u);
  EXPECT_EQ(notice.uIcon, 0x30u);
  ASSERT_EQ(notice.dwFillCount, 4u);
  EXPECT_EQ(std::u16string(notice.szFill[0]), u"N:$UIStaple");
  EXPECT_EQ(std::u16string(notice.szFill[1]), u"O:MixStapleSingle");
  EXPECT_EQ(std::u16string(notice.szFill[2]), u"N:PageSize");
  EXPECT_EQ(std::u16string(notice.szFill[3]), u"O:Legal");
  features.set("$BannerSheet", "None");
  // The same notice object is used again, so the fill count must be set back to 0 and not keep the
  // 4 from before.
  ASSERT_TRUE(rules->constraints()->buildConflictNotice("$JobType", "Delay", &notice));
  EXPECT_EQ(notice.uMessageId, 23144u);
  EXPECT_EQ(notice.dwFillCount, 0u);
  EXPECT_FALSE(rules->constraints()->buildConflictNotice("$ImageRotation", "All", &notice));
}

TEST_F(ConstraintMerge, NoticeNamesAnOptionOutsideTheListByItsKeyword) {
  core.reasons["PageSize/Poster"] = {"MediaType", "Film"};
  RuleNotice notice;
  ASSERT_TRUE(rules->constraints()->buildConflictNotice("PageSize", "Poster", &notice));
  // Poster has no display text to look up, so the bare keyword stands here without the "O:" prefix
  // seen on listed options.
  EXPECT_EQ(std::u16string(notice.szFill[1]), u"Poster");
}

}  // namespace
