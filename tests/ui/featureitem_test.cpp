// FeatureItem: the reads and sets of one setting of a Features, over the items
// the model builds; option flags and selections are set on those items as
// the rules would set them.
#include "ui/featureitem.h"

#include <cstring>

#include "features_fixture.h"

namespace {

using featuretest::FeaturesTest;

// Checks a FeatureItem bound to one keyword of a Features: its reads against the OPTITEM record
// that the model built, and its sets by reading back through the item and the model. SetUp must
// install the printer before build can create the items. A test then binds an item with BOUND and,
// where a case needs it, writes flags, names or selections straight into the record, so that no
// rule runs in between. The option helper checks neither keyword nor index, so it needs a keyword
// the model lists with at least index + 1 options.
class FeatureItemTest : public FeaturesTest {
 protected:
  void SetUp() override {
    install();
    build();
  }
  OPTPARAM& option(const char* keyword, int index) { return f().findItem(keyword)->pOptType->pOptParam[index]; }
};

// FeatureItem has no copy: a bound one is made in place.
#define BOUND(name, keyword) \
  FeatureItem name;          \
  ASSERT_TRUE(name.bind(&f(), keyword))

TEST_F(FeatureItemTest, BindRefusesOnlyAMissingModelOrKeyword) {
  FeatureItem item;
  EXPECT_FALSE(item.bind(nullptr, "$ImageRotation"));
  EXPECT_FALSE(item.bind(&f(), nullptr));
  // An unknown keyword still binds, with a null item behind it, so a true result does not promise
  // a record.
  EXPECT_TRUE(item.bind(&f(), "QVNoSuchFeature"));
  EXPECT_EQ(item.item(), nullptr);
  EXPECT_TRUE(item.bind(&f(), "$ImageRotation"));
  EXPECT_EQ(item.item(), f().findItem("$ImageRotation"));
}

TEST_F(FeatureItemTest, AMissingItemAnswersTheMissingValues) {
  BOUND(item, "QVNoSuchFeature");
  EXPECT_EQ(item.caption(), nullptr);
  EXPECT_EQ(item.optionCount(), -1);
  EXPECT_EQ(item.optionName(0), nullptr);
  EXPECT_EQ(item.optionState(0), FEATURE_STATE_NORMAL);
  EXPECT_EQ(item.optionIndexByName(u"None"), -1);
  EXPECT_EQ(item.selection(), -1);
  EXPECT_EQ(item.visiblePosition(), -1);
  EXPECT_EQ(item.text(), nullptr);
  EXPECT_EQ(item.itemState(), FEATURE_STATE_HIDDEN);
  EXPECT_EQ(item.helpIndex(), 0u);
  EXPECT_EQ(item.keyword(), nullptr);
  EXPECT_EQ(item.selectedOption(), nullptr);
  // Not found is 0 here but -1 from optionIndexByName above; 0 is also the index of a real first
  // option, so the two answers cannot be tested alike.
  EXPECT_EQ(item.optionIndexOf("None"), 0);
  EXPECT_FALSE(item.selectOption(0));
  EXPECT_FALSE(item.setNumber(1));
  EXPECT_FALSE(item.setText(u"x"));
}

TEST_F(FeatureItemTest, AListItemReadsItsRecord) {
  BOUND(item, "$ImageRotation");
  const OPTITEM* record = f().findItem("$ImageRotation");
  // Two pointers are compared by address, so the caption must be the record's own string, not an
  // equal copy.
  EXPECT_EQ(item.caption(), record->pName);
  EXPECT_EQ(item.optionCount(), 4);
  EXPECT_EQ(item.optionName(1), record->pOptType->pOptParam[1].pData);
  EXPECT_EQ(item.optionName(4), nullptr);
  EXPECT_EQ(item.optionName(-1), nullptr);
  EXPECT_EQ(item.helpIndex(), 11133u);
  EXPECT_STREQ(item.keyword(), "$ImageRotation");
  EXPECT_EQ(item.text(), nullptr);  // a list's selection is no text
  struct Case {
    const char* option;
    LONG index;
  };
  // With a record present, not found is the option count, 4 here. The match heeds case: "All" is
  // at 3, while "all" misses and gives 4.
  for (const Case& c : {Case{"None", 0}, Case{"LandOnly", 2}, Case{"All", 3}, Case{"all", 4}, Case{nullptr, 4}}) {
    SCOPED_TRACE(c.option ? c.option : "NULL");
    EXPECT_EQ(item.optionIndexOf(c.option), c.index);
  }
  // The keyword passed need not be the bound one: this item is bound to "$ImageRotation" and still
  // reads "%Orientation", whose index 2 is already past the end.
  EXPECT_STREQ(item.optionKeywordOf("%Orientation", 1), "Landscape");
  EXPECT_EQ(item.optionKeywordOf("%Orientation", 2), nullptr);
  EXPECT_EQ(item.optionKeywordOf(nullptr, 0), nullptr);
}

TEST_F(FeatureItemTest, OptionStateTakesHiddenThenDisabledThenConflict) {
  BOUND(item, "$ImageRotation");
  struct Case {
    BYTE flags;
    WORD state;
  };
  const Case kCases[] = {
      {0, FEATURE_STATE_NORMAL},
      {OPTPF_OVERLAY_WARNING_ICON, FEATURE_STATE_CONFLICT},
      {OPTPF_DISABLED, FEATURE_STATE_DISABLED},
      {OPTPF_DISABLED | OPTPF_OVERLAY_WARNING_ICON, FEATURE_STATE_DISABLED},
      {OPTPF_HIDE | OPTPF_DISABLED | OPTPF_OVERLAY_WARNING_ICON, FEATURE_STATE_HIDDEN},
      {OPTPF_HIDE, FEATURE_STATE_HIDDEN},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flags);
    // The whole flag byte is replaced, so nothing carries over from the row before.
    option("$ImageRotation", 2).Flags = c.flags;
    EXPECT_EQ(item.optionState(2), c.state);
  }
  EXPECT_EQ(item.optionState(9), FEATURE_STATE_NORMAL);
}

TEST_F(FeatureItemTest, VisiblePositionLeavesHiddenOptionsOut) {
  BOUND(item, "$ImageRotation");
  struct Case {
    std::vector<int> hidden;
    LONG sel;
    LONG position;
  };
  // The expected position is the number of shown options from 0 up to sel, less one. With 1 and 2
  // hidden and sel 3, options 0 and 3 count, so 2 - 1 = 1.
  const Case kCases[] = {
      {{0}, 2, 1},   // P hidden, Q, R: R is the second shown
      {{0}, 0, -1},  // the hidden first option has no visible one before it
      {{}, 3, 3},
      {{1}, 1, 0},  // a hidden selection stands at the option shown before it
      {{1, 2}, 3, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sel);
    // The flags live in the model's record and outlast a row, so all four are cleared before this
    // row's are hidden.
    for (int i = 0; i < 4; ++i) option("$ImageRotation", i).Flags = 0;
    for (int i : c.hidden) option("$ImageRotation", i).Flags = OPTPF_HIDE;
    f().findItem("$ImageRotation")->Sel = c.sel;
    EXPECT_EQ(item.visiblePosition(), c.position);
  }
}

TEST_F(FeatureItemTest, OptionByNameTakesTheFirstEqualName) {
  BOUND(item, "$ImageRotation");
  const std::u16string second = option("$ImageRotation", 1).pData;
  // A second buffer with equal text: the lookup has to match by content, and with the name at both
  // 1 and 3 it must answer 1.
  std::u16string copy = second;
  option("$ImageRotation", 3).pData = copy.data();
  EXPECT_EQ(item.optionIndexByName(second.c_str()), 1);
  EXPECT_EQ(item.optionIndexByName(u"no such name"), 4);
  EXPECT_EQ(item.optionIndexByName(nullptr), 4);
  const std::u16string prefix = second.substr(0, second.size() - 1);
  EXPECT_EQ(item.optionIndexByName(prefix.c_str()), 4);  // exact names only
}

TEST_F(FeatureItemTest, ItemStateFollowsTheUserDataBits) {
  BOUND(item, "$ImageRotation");
  auto* data = reinterpret_cast<ItemUserData*>(f().findItem("$ImageRotation")->UserData);
  struct Case {
    DWORD bits;
    WORD state;
  };
  // Hidden wins when both bits are set, and the fixed bit alone leaves the state normal.
  for (const Case& c : {Case{0, 0}, Case{ITEMSTATE_DISABLED, 2}, Case{ITEMSTATE_HIDDEN, 3},
                        Case{ITEMSTATE_HIDDEN | ITEMSTATE_DISABLED, 3}, Case{ITEMSTATE_FIXED, 0}}) {
    SCOPED_TRACE(c.bits);
    data->dwState = c.bits;
    EXPECT_EQ(item.itemState(), c.state);
  }
  OPTITEM* record = f().findItem("$ImageRotation");
  const ULONG_PTR kept = record->UserData;
  // A record without user data reads as normal, unlike a missing item, which reads as hidden. The
  // pointer goes back afterwards, before TearDown destroys the Features.
  record->UserData = 0;
  EXPECT_EQ(item.itemState(), FEATURE_STATE_NORMAL);
  EXPECT_EQ(item.keyword(), nullptr);
  record->UserData = kept;
}

TEST_F(FeatureItemTest, SelectOptionStoresThroughTheModel) {
  BOUND(item, "$ImageRotation");
  const LONG before = item.selection();
  EXPECT_FALSE(item.selectOption(4));  // beyond the list: nothing changes
  EXPECT_FALSE(item.selectOption(-1));
  EXPECT_EQ(item.selection(), before);
  ASSERT_TRUE(item.selectOption(2));
  EXPECT_EQ(item.selection(), 2);
  EXPECT_STREQ(item.selectedOption(), "LandOnly");
  EXPECT_STREQ(f().getOptionKeyword("$ImageRotation"), "LandOnly");
  // Written past selectOption, which refuses such an index. With four options, 7 must give a null
  // keyword instead of a read beyond the array.
  f().findItem("$ImageRotation")->Sel = 7;
  EXPECT_EQ(item.selectedOption(), nullptr);
}

TEST_F(FeatureItemTest, NumberAndTextItemsSetThroughTheModel) {
  BOUND(copies, "#Copies");
  ASSERT_TRUE(copies.setNumber(3));
  // A number item keeps its value where a list keeps its selected index, so selection answers the
  // number itself and text stays null.
  EXPECT_EQ(copies.selection(), 3);
  EXPECT_EQ(f().getSelection("#Copies"), 3);
  EXPECT_EQ(copies.text(), nullptr);
  BOUND(mail, "$MailAddress");
  ASSERT_TRUE(mail.setText(u"a@b.example"));
  ASSERT_NE(mail.text(), nullptr);
  EXPECT_EQ(std::u16string(mail.text()), u"a@b.example");
  EXPECT_FALSE(mail.setText(nullptr));
}

}  // namespace
