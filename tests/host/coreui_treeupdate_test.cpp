// DrvUpdateUISetting: an item of the core's trees tells the core that its
// selection changed, and the feature takes the option at the selection in the
// session's working options.
#include "coreui_trees_fixture.h"

#include <printoem.h>

namespace coreui_test {
namespace {

using host::coreui::DriverTree;

struct UpdateCase {
  const char* name;
  bool printer;         // the item is in the printer tree
  const char* feature;  // in the plug-ins' words
};
class CoreUITreeUpdate : public CoreUITrees {};

const UpdateCase kUpdateCases[] = {
    {"PaperSize", false, "PageSize"},
    {"PagesPerSheet", false, "%PagePerSheet"},
    {"Duplex", false, "Duplex"},
    {"InstallableOption", true, "QVOutputOptions"},
};

// The item's feature takes its last option, through both ways of calling.
TEST_P(CoreUITreeUpdate, AChangedItemSetsItsFeaturesWorkingOption) {
  for (const UpdateCase& c : kUpdateCases) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (older ? " (older helper)" : ""));
      SetUp();
      DriverTree& tree = c.printer ? printerTree() : documentTree();
      const std::string keyword = word(c.feature);
      OPTITEM* item = itemOf(tree, keyword);
      ASSERT_NE(item, nullptr);
      const auto& options = model_->feature(keyword)->options;
      const DWORD previous = static_cast<DWORD>(item->Sel);
      item->Sel = static_cast<LONG>(options.size() - 1);
      item->Flags |= OPTIF_CHANGED;
      if (older) {
        EXPECT_TRUE(obj()->pOemUIProcs->DrvUpdateUISetting(obj(), item, previous, tree.mode()));
      } else {
        EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), item, previous, tree.mode()), S_OK);
      }
      EXPECT_EQ(option(keyword), options.back().keyword);
    }
  }
}

TEST_P(CoreUITreeUpdate, TheCustomSizeOfThePaperSizeItemSelectsTheCustomPageSize) {
  if (!GetParam().customSize) GTEST_SKIP() << "no custom page size";
  OPTITEM* paper = itemOf(documentTree(), "PageSize");
  paper->Sel = paper->pOptType->Count - 1;
  ASSERT_EQ(paper->pOptType->pOptParam[paper->Sel].IconID, 0u);
  EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), paper, 0, OEMCUIP_DOCPROP), S_OK);
  EXPECT_EQ(option("PageSize"), "CustomPageSize");
}

// Refusals leave every working option as it was.
TEST_P(CoreUITreeUpdate, AnUpdateThatNamesNoItemOfTheTreeIsRefused) {
  OPTITEM* duplex = itemOf(documentTree(), "Duplex");
  ASSERT_NE(duplex, nullptr);
  const std::string before = allOptions();
  duplex->Sel = 2;
  OPTITEM copy = *duplex;
  EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), &copy, 0, OEMCUIP_DOCPROP), E_INVALIDARG);
  EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), duplex, 0, OEMCUIP_PRNPROP), E_INVALIDARG);
  EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), nullptr, 0, OEMCUIP_DOCPROP), E_INVALIDARG);
  host::coreui::CoreUI other(model_);
  EXPECT_EQ(ui()->DrvUpdateUISetting(other.session(), duplex, 0, OEMCUIP_DOCPROP), E_INVALIDARG);
  EXPECT_FALSE(obj()->pOemUIProcs->DrvUpdateUISetting(nullptr, duplex, 0, OEMCUIP_DOCPROP));
  for (LONG sel : {LONG{-1}, static_cast<LONG>(duplex->pOptType->Count)}) {
    duplex->Sel = sel;
    EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), duplex, 0, OEMCUIP_DOCPROP), E_INVALIDARG) << sel;
  }
  EXPECT_EQ(allOptions(), before);
}

// Headers, the trays and the custom size button carry no feature of the session.
TEST_P(CoreUITreeUpdate, AnItemWithoutAFeatureChangesNothing) {
  const std::string before = allOptions();
  for (DriverTree* tree : {&documentTree(), &printerTree()}) {
    for (DWORD i = 0; i < tree->count(); ++i) {
      OPTITEM& item = tree->items()[i];
      if (!keywordOf(item).empty()) continue;
      if (item.pOptType) item.Sel = item.pOptType->Count - 1;
      EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), &item, 0, tree->mode()), S_OK) << i;
    }
  }
  EXPECT_EQ(allOptions(), before);
}

// The core takes the item's option as it is, conflicts kept for the rules to show.
TEST_P(CoreUITreeUpdate, AnUpdateKeepsConflicts) {
  const std::string booklet = word("QVSignature");
  if (!model_->feature(booklet)) GTEST_SKIP() << "no booklet finisher";
  ASSERT_EQ(set({"PageSize", "Legal"}), S_OK);
  OPTITEM* item = itemOf(documentTree(), booklet);
  ASSERT_NE(item, nullptr);
  item->Sel = model_->feature(booklet)->indexOf("Booklet");
  ASSERT_GE(item->Sel, 0);
  EXPECT_EQ(ui()->DrvUpdateUISetting(obj(), item, 0, OEMCUIP_DOCPROP), S_OK);
  EXPECT_EQ(option(booklet), "Booklet");
  EXPECT_EQ(option("PageSize"), "Legal");
}

INSTANTIATE_TEST_SUITE_P(Descriptions, CoreUITreeUpdate, testing::ValuesIn(treeDescriptions()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace coreui_test
