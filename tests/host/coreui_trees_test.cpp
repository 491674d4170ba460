// The core driver's own trees as CommonUIProp hands them to the plug-in: the
// records' levels, names, option lists and item records in both trees.
#include "coreui_trees_fixture.h"

#include <printoem.h>

#include <algorithm>
#include <map>

namespace coreui_test {
namespace {

using host::coreui::DriverTree;
using host::coreui::FeatureInfo;

// The expected side of the option list checks, in the description's order and in UTF-8 like
// optionNames(), so that the two lists compare directly.
Strings displayNames(const FeatureInfo& feature) {
  Strings out;
  for (const auto& option : feature.options) out.push_back(sim::toUtf8(option.displayName));
  return out;
}

// Each item is at most one level below the one before it; the first is the root.
void expectNested(const DriverTree& tree) {
  // Has to stop here on an empty tree, as the next lines read its first item.
  ASSERT_GT(tree.count(), 0u);
  EXPECT_EQ(tree.items()[0].Level, 0);
  EXPECT_EQ(tree.items()[0].pOptType, nullptr);
  for (DWORD i = 0; i < tree.count(); ++i) {
    const OPTITEM& item = tree.items()[i];
    EXPECT_EQ(item.cbSize, sizeof(OPTITEM));
    const auto* data = reinterpret_cast<const host::coreui::DriverItemData*>(item.UserData);
    ASSERT_NE(data, nullptr) << i;
    EXPECT_EQ(data->dwSize, sizeof(host::coreui::DriverItemData));
    // The item's number is its place in the tree, so a record leads back to its item.
    EXPECT_EQ(data->dwItemID, i);
    // Levels may fall by any amount but rise only by one: 1, 2, 3, 1 is a valid run, 1, 3 is not,
    // because the second item would have no parent.
    if (i > 0) {
      EXPECT_LE(item.Level, tree.items()[i - 1].Level + 1) << i;
    }
    // Headers and the custom size button have no option list, so these checks apply only to items
    // with a selection.
    if (item.pOptType) {
      EXPECT_EQ(item.pOptType->cbSize, sizeof(OPTTYPE));
      EXPECT_EQ(item.pOptType->Type, TVOT_LISTBOX);
      EXPECT_NE(item.Flags & OPTIF_CALLBACK, 0u);
    }
  }
}

TEST_P(CoreUITrees, BothTreesAreNestedAndEveryItemHasItsRecord) {
  expectNested(documentTree());
  expectNested(printerTree());
  EXPECT_EQ(documentTree().mode(), static_cast<DWORD>(OEMCUIP_DOCPROP));
  EXPECT_EQ(printerTree().mode(), static_cast<DWORD>(OEMCUIP_PRNPROP));
  // A plug-in keeps the selections of at most 256 items of a tree.
  EXPECT_LE(documentTree().count(), 256u);
  EXPECT_LE(printerTree().count(), 256u);
}

TEST_P(CoreUITrees, ThePaperSizeItemListsTheFormsWithTheCustomSizeAtIconZero) {
  DriverTree& tree = documentTree();
  const OPTITEM* paper = nullptr;
  int found = 0;
  for (DWORD i = 0; i < tree.count(); ++i) {
    const OPTITEM& item = tree.items()[i];
    // The search runs through the whole tree instead of stopping at the first match, so a second
    // paper size item fails the count below.
    if (item.DMPubID == DMPUB_FORMNAME && item.UserItemID == 0) {
      paper = &item;
      ++found;
    }
  }
  ASSERT_EQ(found, 1);
  EXPECT_EQ(paper->Level, 2);
  EXPECT_EQ(keywordOf(*paper), "PageSize");
  const FeatureInfo& pageSize = *model_->feature("PageSize");
  Strings expected = displayNames(pageSize);
  if (GetParam().customSize) {
    // The custom size has to be the last option, since the next line replaces the last expected
    // name: the item shows it under a fixed text and not under the description's display name.
    ASSERT_EQ(pageSize.options.back().keyword, "CustomPageSize");
    expected.back() = "PostScript Custom Page Size";
  }
  EXPECT_EQ(optionNames(*paper), expected);
  for (WORD i = 0; i < paper->pOptType->Count; ++i) {
    const OPTPARAM& param = paper->pOptType->pOptParam[i];
    EXPECT_EQ(param.cbSize, sizeof(OPTPARAM));
    const bool custom = pageSize.options[i].keyword == "CustomPageSize";
    // The icon number tells the custom size from the ordinary forms; only the custom size has 0.
    EXPECT_EQ(param.IconID, custom ? 0u : host::coreui::kStdFormIcon) << expected[i];
  }
  EXPECT_EQ(paper->Sel, pageSize.indexOf("A4"));
}

TEST_P(CoreUITrees, TheCustomSizeItemOffersTheCoresEditButton) {
  DriverTree& tree = documentTree();
  const OPTITEM* custom = nullptr;
  for (DWORD i = 0; i < tree.count(); ++i) {
    // The name is a string resource number held in the pointer itself, so it is compared as a
    // number and must not be read as text.
    if (isResource(tree.items()[i].pName, 418)) custom = &tree.items()[i];
  }
  if (!GetParam().customSize) {
    EXPECT_EQ(custom, nullptr);
    return;
  }
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->Level, 2);
  // The flag says which member of the item's union is in use. Without it the pointer would stand
  // for a check box, so it is checked before pExtPush is read.
  EXPECT_NE(custom->Flags & OPTIF_EXT_IS_EXTPUSH, 0u);
  ASSERT_NE(custom->pExtPush, nullptr);
  EXPECT_EQ(custom->pExtPush->cbSize, sizeof(EXTPUSH));
  EXPECT_TRUE(isResource(custom->pExtPush->pTitle, 417));
  EXPECT_EQ(custom->pOptType, nullptr);
  EXPECT_EQ(keywordOf(*custom), "");
}

// Every feature of the description has exactly one item in one of the two
// trees, with the feature's options under their display names.
TEST_P(CoreUITrees, EveryFeatureItemNamesItsFeatureAndItsOptions) {
  // Counted over both trees together, so a feature listed once in each comes out as 2 and fails.
  std::map<std::string, int> seen;
  for (DriverTree* tree : {&documentTree(), &printerTree()}) {
    for (DWORD i = 0; i < tree->count(); ++i) {
      const OPTITEM& item = tree->items()[i];
      const std::string keyword = keywordOf(item);
      // Headers, trays and the custom size button name no feature.
      if (keyword.empty()) continue;
      ++seen[keyword];
      const FeatureInfo* feature = model_->feature(keyword);
      ASSERT_NE(feature, nullptr) << keyword;
      ASSERT_NE(item.pOptType, nullptr) << keyword;
      EXPECT_EQ(item.pOptType->Count, feature->options.size()) << keyword;
      // The paper size is left out because its custom entry has a name of its own, which the paper
      // size test checks.
      if (keyword != "PageSize") {
        EXPECT_EQ(optionNames(item), displayNames(*feature)) << keyword;
      }
      EXPECT_EQ(item.DMPubID, keyword == "PageSize" ? DMPUB_FORMNAME : DMPUB_NONE) << keyword;
      EXPECT_EQ(item.UserItemID, 0) << keyword;
      EXPECT_EQ(textOf(item.pName), keyword == "PageSize" ? u"Paper Size" : feature->displayName);
      const bool installable = feature->group == "InstallableOptions";
      EXPECT_EQ(tree == &printerTree(), installable) << keyword;
      // Installable options and the paper size stand at level 2, the other features one level
      // deeper.
      EXPECT_EQ(item.Level, installable || keyword == "PageSize" ? 2 : 3) << keyword;
    }
  }
  for (const FeatureInfo& feature : model_->features()) {
    // Features that must not be listed are checked as well: a keyword never met reads as 0 from
    // the map.
    const bool listed = feature.keyword != "PageRegion" && feature.enumerable;
    EXPECT_EQ(seen[feature.keyword], listed ? 1 : 0) << feature.keyword;
  }
}

TEST_P(CoreUITrees, TheInstallableOptionsFollowTheHiddenTrayTable) {
  DriverTree& tree = printerTree();
  DWORD at = 0;
  while (at < tree.count() && !isResource(tree.items()[at].pName, 64798)) ++at;
  // The search above ends at the count when the table is missing, and the items after it are read
  // next.
  ASSERT_LT(at, tree.count());
  EXPECT_EQ(tree.items()[at].Level, 1);
  EXPECT_EQ(tree.items()[at].pOptType, nullptr);
  // Its subtree: one item per tray, the forms without the custom size, no feature of their own.
  Strings trays;
  DWORD next = at + 1;
  // The subtree ends at the first item back at level 1 or above, which leaves next at the header
  // of the installable options.
  for (; next < tree.count() && tree.items()[next].Level > 1; ++next) {
    const OPTITEM& tray = tree.items()[next];
    trays.push_back(sim::toUtf8(textOf(tray.pName)));
    EXPECT_EQ(keywordOf(tray), "");
    EXPECT_EQ(tray.Level, 2);
    Strings forms = displayNames(*model_->feature("PageSize"));
    // The custom size is the last option of PageSize, so dropping the last name leaves the
    // ordinary forms.
    if (GetParam().customSize) forms.pop_back();
    EXPECT_EQ(optionNames(tray), forms);
    EXPECT_EQ(tray.Sel, model_->feature("PageSize")->indexOf("A4"));
  }
  Strings expectedTrays;
  // A description without InputSlot has no trays, and the expected list then stays empty.
  if (const FeatureInfo* slot = model_->feature("InputSlot")) {
    for (const auto& option : slot->options) {
      // This option refers to the tray table itself and is no tray, so it gets no row in it.
      if (option.keyword != "*UseFormTrayTable") expectedTrays.push_back(sim::toUtf8(option.displayName));
    }
  }
  EXPECT_EQ(trays, expectedTrays);
  // Then the installable options, in the description's order.
  ASSERT_LT(next, tree.count());
  EXPECT_EQ(tree.items()[next].Level, 1);
  EXPECT_EQ(textOf(tree.items()[next].pName), u"Installable Options");
  Strings installed, expected;
  // Runs to the end of the tree, so an item of another kind after the installable options would
  // put an extra entry in the list and fail the comparison.
  for (DWORD i = next + 1; i < tree.count(); ++i) installed.push_back(keywordOf(tree.items()[i]));
  for (const FeatureInfo& feature : model_->features()) {
    if (feature.group == "InstallableOptions") expected.push_back(feature.keyword);
  }
  EXPECT_EQ(installed, expected);
  // Two empty lists would also be equal; this makes sure that a known option is among them.
  EXPECT_NE(std::find(installed.begin(), installed.end(), word("QVOutputOptions")), installed.end());
}

TEST_P(CoreUITrees, TheTreesStayInPlaceForTheSession) {
  DriverTree& tree = documentTree();
  // A plug-in may hold pointers to items between calls, so a changed option must alter the items
  // where they are and not build a new array.
  const OPTITEM* items = tree.items();
  const std::string before = keywordOf(items[2]);
  ASSERT_EQ(set({"PageSize", "Letter"}), S_OK);
  EXPECT_EQ(&documentTree(), &tree);
  EXPECT_EQ(documentTree().items(), items);
  EXPECT_EQ(keywordOf(items[2]), before);
}

TEST_P(CoreUITrees, TheFeatureItemsShowTheWorkingOptions) {
  const FeatureInfo& duplex = *model_->feature("Duplex");
  // Checked before the change, so the later values are known to come from the SetOptions call.
  ASSERT_EQ(itemOf(documentTree(), "Duplex")->Sel, duplex.indexOf(duplex.defaultOption));
  ASSERT_EQ(set({"PageSize", "Letter", "Duplex", "DuplexTumble"}), S_OK);
  // The selection is the option's index in the feature's list, so it is compared with indexOf()
  // and not with a fixed number that would differ between descriptions.
  EXPECT_EQ(itemOf(documentTree(), "PageSize")->Sel, model_->feature("PageSize")->indexOf("Letter"));
  EXPECT_EQ(itemOf(documentTree(), "Duplex")->Sel, duplex.indexOf("DuplexTumble"));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, CoreUITrees, testing::ValuesIn(treeDescriptions()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace coreui_test
