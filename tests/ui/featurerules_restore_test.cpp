// Restoring defaults: the old value back for the rules of the change to the
// default, the conflicts left behind restored one level deeper, and the bound
// on the depth when they keep coming back.
#include <gtest/gtest.h>

#include "rules_support.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// A setting whose stores do not take: its conflict stays however often it is restored.
class StickyFeatures : public rulestest::FakeFeatures {
 public:
  std::string sticky;
  // The store is recorded and reported as done but never reaches the base class, so the setting
  // keeps its value and the rules meet the same conflict again.
  BOOL storeOption(LPCSTR kw, LPCSTR option) override {
    if (sticky != kw) return FakeFeatures::storeOption(kw, option);
    stores.push_back(std::string(kw) + "=" + option);
    return TRUE;
  }
};

// One row of the table: given and defaults are set up first, then keywords are restored. The
// comparison with after covers just the settings named there, and a storesOfSticky of 0 means that
// the stores are not counted.
struct RestoreCase {
  const char* what;
  Settings given;
  Settings defaults;  // default options other than the standard printer's
  const char* sticky;
  Strings keywords;
  bool result;
  Settings after;
  Strings stores;  // every store, in order; empty: not checked
  size_t storesOfSticky = 0;
};

// The second row shows the full order for Landscape with the default Portrait: Portrait is stored,
// Landscape is put back so that the rules see the change from the old value, then Portrait is
// stored again.
const RestoreCase kCases[] = {
    {"an empty list", {{"Duplex", "DuplexTumble"}}, {}, "", {}, true, {{"Duplex", "DuplexTumble"}}, {}},
    {"the old value goes back for the rules, then the default",
     {{"%Orientation", "Landscape"}}, {}, "", {"%Orientation"}, true, {{"%Orientation", "Portrait"}},
     {"%Orientation=Portrait", "%Orientation=Landscape", "%Orientation=Portrait"}},
    {"a default that leaves a conflict restores it one level deeper",
     {{"QVMixSizePrint", "False"}, {"$BindMarginLocation", "TopSef"}}, {{"QVMixSizePrint", "True"}}, "",
     {"QVMixSizePrint"}, true, {{"QVMixSizePrint", "True"}, {"$BindMarginLocation", "None"}}, {}},
    {"a conflict that keeps coming back ends past depth five",
     {{"QVMixSizePrint", "True"}, {"$BindMarginLocation", "TopSef"}}, {{"QVMixSizePrint", "True"}}, "$BindMarginLocation",
     {"$BindMarginLocation"}, false, {{"$BindMarginLocation", "TopSef"}}, {}, 18},
};

class Restore : public testing::TestWithParam<RestoreCase> {};

TEST_P(Restore, Defaults) {
  const RestoreCase& c = GetParam();
  StickyFeatures features;
  rulestest::FakeCore core;
  rulestest::buildStandardPrinter(features, core);
  FeatureRules rules(&features, &core);
  features.rules = &rules;
  for (const auto& [kw, option] : c.given) features.set(kw, option);
  for (const auto& [kw, option] : c.defaults) features.item(kw)->defaultOption = option;
  features.sticky = c.sticky;
  rules.refreshItems();
  // Setting up may store too, so the record is emptied last; what it holds afterwards comes from
  // the restore alone.
  features.stores.clear();
  StringList keywords;
  for (const auto& kw : c.keywords) keywords.add(kw.c_str());
  // The 0 is the starting level; restores of leftover conflicts count up from it.
  EXPECT_EQ(rules.restoreDefaults(&keywords, 0) != FALSE, c.result);
  // Checked for the failing row as well: giving up at the depth limit must still end the restoring
  // state.
  EXPECT_FALSE(features.isRestoring());
  EXPECT_TRUE(features.notices.empty());
  for (const auto& [kw, option] : c.after) EXPECT_EQ(features.current(kw), option) << kw;
  if (!c.stores.empty()) {
    EXPECT_EQ(features.stores, c.stores);
  }
  if (c.storesOfSticky != 0) {
    // Entries read "keyword=option", so rfind at position 0 is a test for the keyword as a prefix.
    const size_t n = std::count_if(features.stores.begin(), features.stores.end(),
                                   [&](const std::string& s) { return s.rfind(c.sticky, 0) == 0; });
    EXPECT_EQ(n, c.storesOfSticky) << "three stores on each of the levels 0 to 5";
  }
}

TEST(RestoreNumbers, TheNumberGoesBackForTheRulesThenTheDefault) {
  rulestest::FakeFeatures features;
  rulestest::FakeCore core;
  rulestest::buildStandardPrinter(features, core);
  FeatureRules rules(&features, &core);
  features.rules = &rules;
  // The number is written straight into the item, so no store is recorded for it and the three
  // expected ones, 0, 7 and 0, all come from the restore.
  features.item("$BindMarginFrontWidth")->number = 7;
  StringList keywords;
  keywords.add("$BindMarginFrontWidth");
  EXPECT_TRUE(rules.restoreDefaults(&keywords, 0));
  EXPECT_EQ(features.stores,
            (Strings{"$BindMarginFrontWidth=0", "$BindMarginFrontWidth=7", "$BindMarginFrontWidth=0"}));
}

// GoogleTest finds this overload by the argument's type and prints the row's description instead
// of its raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Cases, Restore, testing::ValuesIn(kCases));

}  // namespace
