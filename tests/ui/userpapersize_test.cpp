// The user paper-size item in the core driver's document tree: offered by the
// model's questions, built from the forms the spooler calls user forms or does
// not know, enabled by the feature's option, stored at apply, reset by the
// core's custom-size button.
#include <sim/spooler.h>

#include "userpapersize_fixture.h"

namespace usersize {
namespace {

// A point is 1/72 inch and an inch 25400 micrometres, so 176 * 72 / 25400 = 0.499 gives 0, and 177
// gives 0.502 and rounds up to 1. 215900 is exactly 612.
TEST(UserPaperSizePoints, MicrometresRoundToTheNearestPointHalvesUp) {
  const struct {
    DWORD micrometres;
    DWORD points;
  } kCases[] = {{210000, 595}, {297000, 842}, {215900, 612}, {0, 0}, {176, 0}, {177, 1}, {270000, 765}};
  for (const auto& c : kCases) EXPECT_EQ(micrometresToPoints(c.micrometres), c.points) << c.micrometres;
}

TEST_F(UserPaperSizeTest, TheItemIsOfferedOnlyForAFeatureTheModelNamesAndTheCoreKnows) {
  const struct {
    const char* what;
    std::optional<std::string> feature;
    DWORD items;
  } kCases[] = {
      {"question 600 unsupported", std::nullopt, 0},
      {"an empty keyword", "", 0},
      {"a feature the description lacks", "QVNoSuchFeature", 0},
      // The core knows only "TVMSILeadingEdge": the model's word reaches it translated.
      {"the model's feature in the description's prefix", "QVMSILeadingEdge", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The keyword is asked for again in every passes() call, so the rows can share one fixture.
    g_answers.feature = c.feature;
    EXPECT_TRUE(passes());
    EXPECT_EQ(param_.cOEMOptItems, c.items);
    const auto* data = static_cast<const OemTreeData*>(param_.pOEMUserData);
    // The flag's value is 1, so the masked bit can be compared directly with the item count of 0
    // or 1.
    EXPECT_EQ(data->dwFlags & OEM_TREE_USER_SIZE, c.items);
    if (c.items == 1) {
      EXPECT_EQ(item().cbSize, sizeof(OPTITEM));
    }
  }
}

TEST_F(UserPaperSizeTest, TheItemListsUserFormsAndFormsTheSpoolerDoesNotKnow) {
  // Makes this one a user form. The remaining names in the expected list are there because the
  // spooler has no form of that name; the built-in forms are left out.
  ASSERT_TRUE(sim::addForm(u"8K (270 x 390 mm)", 270000, 390000));
  ASSERT_TRUE(passes());
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"8K (270 x 390 mm)", u"16K (195 x 270 mm)", u"8K (273 x 394 mm)",
                                                  u"16K (197 x 273 mm)", u"PostScript Custom Page Size"}));
  std::vector<LPARAM> custom;
  for (WORD w = 0; w < item().pOptType->Count; ++w) {
    const OPTPARAM& option = item().pOptType->pOptParam[w];
    EXPECT_EQ(option.cbSize, sizeof(OPTPARAM));
    EXPECT_EQ(option.IconID, static_cast<ULONG_PTR>(64072));
    custom.push_back(option.lParam);
  }
  // lParam marks the custom-size option, which is how the selection finds it without comparing
  // names.
  EXPECT_EQ(custom, (std::vector<LPARAM>{0, 0, 0, 0, 1}));
  EXPECT_EQ(item().Level, 2);
  // Disabled at first because no user size is stored yet.
  EXPECT_EQ(item().Flags, static_cast<DWORD>(OPTIF_CALLBACK | OPTIF_CHANGED | OPTIF_DISABLED));
  EXPECT_EQ(std::u16string(item().pName), kItemName);
  EXPECT_EQ(item().HelpIndex, 1019u);
  EXPECT_EQ(item().DMPubID, DMPUB_USER);
  EXPECT_EQ(item().UserItemID, 1);
  EXPECT_NE(item().UserData, 0u);
  EXPECT_EQ(item().pOptType->Type, TVOT_LISTBOX);
  EXPECT_EQ(item().pOptType->Style, OTS_LBCB_SORT);
  // No stored name: the first custom-size option.
  EXPECT_EQ(item().Sel, 4);
}

TEST_F(UserPaperSizeTest, OnlyBuiltinFormsMakeNoItem) {
  // A form list made by hand keeps the driver's own unknown forms out, so that only built-in ones
  // remain.
  OPTPARAM forms[2] = {};
  forms[0].pData = const_cast<LPWSTR>(u"A4");
  forms[0].IconID = 64054;
  forms[1].pData = const_cast<LPWSTR>(u"Letter");
  forms[1].IconID = 64054;
  OPTTYPE type{};
  type.Count = 2;
  type.pOptParam = forms;
  OPTITEM driver{};
  driver.DMPubID = DMPUB_FORMNAME;
  driver.pOptType = &type;
  OPTITEM slot{};
  EXPECT_FALSE(buildUserSizeItem(printer_, model_, heap_, oem(), 1, &driver, &slot));
  // A refusal leaves the slot untouched, which also lets the second call below use it again.
  EXPECT_EQ(slot.cbSize, 0);
  ASSERT_TRUE(sim::addForm(u"Postcard Wide", 100000, 200000));
  forms[1].pData = const_cast<LPWSTR>(u"Postcard Wide");
  ASSERT_TRUE(buildUserSizeItem(printer_, model_, heap_, oem(), 1, &driver, &slot));
  // Of the two forms only the added one is taken; "A4" is still passed over as built in.
  ASSERT_EQ(slot.pOptType->Count, 1);
  EXPECT_EQ(std::u16string(slot.pOptType->pOptParam[0].pData), u"Postcard Wide");
}

// The name must match exactly, so "form b" does not find "Form B". A name that is not found
// selects the first option with a nonzero lParam, here index 1; with a count of 1 that option is
// out of reach and index 0 is left.
TEST_F(UserPaperSizeTest, TheSelectionFollowsTheStoredName) {
  OPTPARAM options[3] = {};
  options[0].pData = const_cast<LPWSTR>(u"Form A");
  options[1].pData = const_cast<LPWSTR>(u"Custom");
  options[1].lParam = 1;
  options[2].pData = const_cast<LPWSTR>(u"Form B");
  const struct {
    const char16_t* stored;
    DWORD count;
    LONG selected;
  } kCases[] = {{u"Form B", 3, 2}, {u"Form A", 3, 0}, {u"Gone", 3, 1}, {u"form b", 3, 1}, {u"Gone", 1, 0}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(setDevmodeField(oem(), "$IntUserSizeName", OEMDM_TYPE_WIDE, c.stored));
    EXPECT_EQ(selectUserSizeOption(options, oem(), c.count), c.selected) << sim::toUtf8(c.stored);
  }
}

TEST_F(UserPaperSizeTest, TheFeaturesOptionEnablesTheItem) {
  ASSERT_TRUE(passes());
  POPTITEM leadingEdge = driverItem("TVMSILeadingEdge");
  ASSERT_NE(leadingEdge, nullptr);
  // The options alternate, so every row has to flip the state the row before it left, and both
  // reasons are tried in both directions.
  const struct {
    const char* option;
    WORD reason;
    bool disabled;
  } kCases[] = {
      {"LongEdge", CPSUICB_REASON_SEL_CHANGED, false},
      {"ShortEdge", CPSUICB_REASON_SEL_CHANGED, true},
      {"LongEdge", CPSUICB_REASON_ITEMS_REVERTED, false},
      {"ShortEdge", CPSUICB_REASON_ITEMS_REVERTED, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.option);
    setCore("TVMSILeadingEdge", c.option);
    // Cleared so that the flag found after the callback can only come from the callback.
    item().Flags &= ~OPTIF_CHANGED;
    callback(c.reason, leadingEdge);
    EXPECT_EQ((item().Flags & OPTIF_DISABLED) != 0, c.disabled);
    EXPECT_NE(item().Flags & OPTIF_CHANGED, 0u);
  }
  // Another item's change leaves the item as it is.
  setCore("TVMSILeadingEdge", "LongEdge");
  item().Flags &= ~OPTIF_CHANGED;
  // The core already says "LongEdge", which would enable the item if it were looked at. It stays
  // disabled because the notice names another item.
  callback(CPSUICB_REASON_SEL_CHANGED, driverItem("TVColorMode"));
  EXPECT_NE(item().Flags & OPTIF_DISABLED, 0u);
  EXPECT_EQ(item().Flags & OPTIF_CHANGED, 0u);
}

TEST_F(UserPaperSizeTest, ApplyStoresTheFormsStateNameAndSizeInPoints) {
  ASSERT_TRUE(sim::addForm(u"8K (270 x 390 mm)", 270000, 390000));
  ASSERT_TRUE(passes());
  // Gives the core the custom page size in points. The last row expects this 612 by 792, as that
  // option has no form to take a size from.
  setCore("%CustomPageSize", "612 792 0 0 ShortEdge");
  const struct {
    const char16_t* form;
    bool enabled;
    Values stored;
  } kCases[] = {
      {u"8K (270 x 390 mm)", true, {1, u"8K (270 x 390 mm)", 765, 1106}},
      {u"8K (270 x 390 mm)", false, {0, u"8K (270 x 390 mm)", 765, 1106}},
      {u"PostScript Custom Page Size", true, {1, u"PostScript Custom Page Size", 612, 792}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(sim::toUtf8(c.form));
    item().Sel = indexOf(c.form);
    // The disabled bit alone decides the stored state: the second row still stores name and size,
    // but with 0. The height is 390000 * 72 / 25400 = 1105.5, which rounds to 1106.
    item().Flags = c.enabled ? (item().Flags & ~OPTIF_DISABLED) : (item().Flags | OPTIF_DISABLED);
    EXPECT_EQ(callback(CPSUICB_REASON_APPLYNOW), CPSUICB_ACTION_ITEMS_APPLIED);
    EXPECT_EQ(values(), c.stored);
  }
}

TEST_F(UserPaperSizeTest, AFormWithoutASizeLeavesTheValuesAndIsLogged) {
  // Only the 8K form has a size in the spooler. The 16K form used later is listed, but no size can
  // be found for it.
  ASSERT_TRUE(sim::addForm(u"8K (270 x 390 mm)", 270000, 390000));
  ASSERT_TRUE(passes());
  item().Sel = indexOf(u"8K (270 x 390 mm)");
  item().Flags &= ~OPTIF_DISABLED;
  callback(CPSUICB_REASON_APPLYNOW);
  const Values before = values();
  item().Sel = indexOf(u"16K (195 x 270 mm)");
  // The stored state is 1 at this point. Disabling the item would change it to 0, so equal values
  // prove that not even the state was written.
  item().Flags |= OPTIF_DISABLED;
  // Called directly, because the callback's answer would not show that this step failed.
  EXPECT_FALSE(applyUserSize(printer_, core_.get(), core_->session(), oem(), 1, &item()));
  EXPECT_EQ(values(), before);
  EXPECT_NE(logText().find("\"16K (195 x 270 mm)\""), std::string::npos) << logText();
}

TEST_F(UserPaperSizeTest, TheCoresCustomSizeResetEmptiesTheValuesAtOnce) {
  ASSERT_TRUE(sim::addForm(u"8K (270 x 390 mm)", 270000, 390000));
  ASSERT_TRUE(passes());
  item().Sel = indexOf(u"8K (270 x 390 mm)");
  item().Flags &= ~OPTIF_DISABLED;
  callback(CPSUICB_REASON_APPLYNOW);
  // Makes sure there is something to empty, or the check after the reset would prove nothing.
  ASSERT_EQ(values().name, u"8K (270 x 390 mm)");
  POPTITEM reset = customSizeReset();
  ASSERT_NE(reset, nullptr);
  item().Flags &= ~OPTIF_CHANGED;
  // The values are gone right after the push, without an apply. The returned action goes with the
  // changed flag set on the item, whose selection has moved.
  EXPECT_EQ(callback(CPSUICB_REASON_EXTPUSH, reset), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(values(), (Values{0, u"", 0, 0}));
  EXPECT_EQ(item().Sel, indexOf(u"PostScript Custom Page Size"));
  EXPECT_NE(item().Flags & OPTIF_CHANGED, 0u);
}

TEST_F(UserPaperSizeTest, AStoredUserSizeShowsTheItemEnabledOnItsForm) {
  ASSERT_TRUE(sim::addForm(u"8K (270 x 390 mm)", 270000, 390000));
  const BOOL on = TRUE;
  // Both fields have to be stored before passes(), since the item's state and selection are read
  // while it is built.
  ASSERT_TRUE(setDevmodeField(oem(), "$IntUserSize", OEMDM_TYPE_BOOL, &on));
  ASSERT_TRUE(setDevmodeField(oem(), "$IntUserSizeName", OEMDM_TYPE_WIDE, u"16K (197 x 273 mm)"));
  ASSERT_TRUE(passes());
  EXPECT_EQ(item().Flags & OPTIF_DISABLED, 0u);
  // The spooler does not know this form, yet its stored name is enough to select it.
  EXPECT_EQ(item().Sel, indexOf(u"16K (197 x 273 mm)"));
}

}  // namespace
}  // namespace usersize
