// Lookups by keyword: the keyword list short and long (scanned, then hashed
// as it grows), equal texts, and the items of one keyword, always the first.
#include <string>
#include <vector>

#include "features_fixture.h"

namespace {

using featuretest::FeaturesTest;

std::vector<std::string> texts(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("QVFeature" + std::to_string(i * 7919 % 1000));
  return out;
}

TEST_F(FeaturesTest, AKeywordListFindsEveryTextAtItsFirstPlaceAsItGrows) {
  for (int count : {1, 7, 8, 9, 16, 17, 33, 200}) {
    SCOPED_TRACE(count);
    KeywordList list;
    ASSERT_TRUE(list.reserve(8192));
    const std::vector<std::string> added = texts(count);
    for (const std::string& text : added) ASSERT_TRUE(list.add(text.c_str()));
    ASSERT_TRUE(list.add(added.front().c_str()));  // a repeat keeps the first place
    EXPECT_EQ(list.count(), count + 1);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(list.indexOf(added[i].c_str()), i) << added[i];
      EXPECT_STREQ(list.at(i), added[i].c_str());
    }
    EXPECT_EQ(list.indexOf(added.front().c_str()), 0);
    EXPECT_EQ(list.indexOf("QVFeature"), -1);
    EXPECT_EQ(list.indexOf("qvfeature0"), -1);  // exact, with case
    EXPECT_EQ(list.indexOf(""), -1);
    EXPECT_EQ(list.indexOf(nullptr), -1);
  }
}

TEST_F(FeaturesTest, AKeywordListRefusesATextThatDoesNotFit) {
  KeywordList list;
  ASSERT_TRUE(list.reserve(40));
  for (const std::string& text : texts(3)) ASSERT_TRUE(list.add(text.c_str()));
  EXPECT_FALSE(list.add("QVAFeatureNameTooLongForTheRoomLeft"));
  EXPECT_EQ(list.indexOf("QVAFeatureNameTooLongForTheRoomLeft"), -1);
  EXPECT_EQ(list.count(), 3);
}

// Every keyword finds the first item that carries it, also the repeated push buttons.
TEST_F(FeaturesTest, EveryKeywordFindsItsFirstItem) {
  install({}, featuretest::kAllCapabilities, "TVLP4150.PPD");
  build();
  int repeated = 0;
  for (WORD w = 0; w < f().getItemCount(); ++w) {
    const OPTITEM& item = f().items()[w];
    const std::string kw = keyword(item);
    WORD first = 0;
    while (keyword(f().items()[first]) != kw) ++first;
    repeated += first != w;
    EXPECT_EQ(f().findItem(kw.c_str()), &f().items()[first]) << kw;
    EXPECT_EQ(f().findSavedItem(kw.c_str()) - f().findSavedItem(nullptr), first) << kw;
    ASSERT_NE(f().findKeywordInfo(kw.c_str()), nullptr) << kw;
    EXPECT_STREQ(f().findKeywordInfo(kw.c_str())->pszKeyword, kw.c_str());
  }
  EXPECT_GT(repeated, 0) << "the table repeats \"!DefaultButton\" and the group rows";
  EXPECT_EQ(f().findItem("QVNoSuchFeature"), nullptr);
  EXPECT_EQ(f().findKeywordInfo("QVNoSuchFeature"), nullptr);
  EXPECT_EQ(f().findItem(nullptr), &f().items()[0]);
}

}  // namespace
