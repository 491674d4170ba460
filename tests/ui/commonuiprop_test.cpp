// CommonUIProp's two passes over the core's trees and the plug-in's tree
// callbacks, called as the core driver calls them.
#include <compstui.h>
#include <gtest/gtest.h>
#include <printoem.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fake_coreui.h"
#include "fresh_machine.h"
#include "parts_support.h"
#include "test_printer.h"
#include "ui/commonuiprop.h"
#include "ui/driveritemstore.h"

namespace {

// Exercises the two-pass set-up of a driver property tree and the callbacks it installs. The
// fixture holds one OEMCUIPPARAM that carries state between the steps: pass 1 fills in user data
// and a callback pointer, pass 2 sees the driver's item array, and callback() then sends reasons
// through the stored pointer. Pass 1 therefore has to run before any callback, and the item array
// has to outlive both. Free-standing tests cover the hiding of subtrees by name and the search for
// a keyword in a printer's stored binary value. Item names are either text pointers or, through
// idName, 16-bit ids carried in the pointer itself.
LPWSTR idName(WORD id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }

// One row of a tree in preorder: a row belongs to the nearest earlier row with a smaller level.
// The name is borrowed, so a text passed here must outlive the items made from it.
struct Item {
  BYTE level;
  LPWSTR name;
};

// Sel is set to the item's index, which gives each item a distinct selection; the revert tests
// tell restored items from untouched ones by it. The other fields, Flags among them, start at zero
// because the vector value-initialises its elements.
std::vector<OPTITEM> makeItems(const std::vector<Item>& spec) {
  std::vector<OPTITEM> items(spec.size());
  for (size_t i = 0; i < spec.size(); ++i) {
    items[i].cbSize = sizeof(OPTITEM);
    items[i].Level = spec[i].level;
    items[i].pName = spec[i].name;
    items[i].Sel = static_cast<LONG>(i);
  }
  return items;
}

std::vector<bool> hidden(const std::vector<OPTITEM>& items) {
  std::vector<bool> out;
  for (const OPTITEM& item : items) out.push_back((item.Flags & OPTIF_HIDE) != 0);
  return out;
}

TEST(HideDriverItems, HidesTheNamedItemAndItsDeeperFollowers) {
  char16_t trays[] = u"Trays";
  // The same text in a second array, so that the match has to come from comparing characters and
  // cannot come from equal pointers.
  char16_t traysCopy[] = u"Trays";
  char16_t other[] = u"Other";
  struct Case {
    const char* what;
    std::vector<Item> items;
    LPCWSTR name;
    std::vector<bool> hidden;
  };
  // In the first case the id is found at index 1 with level 1. Indexes 2 and 3 have levels 2 and 3
  // and are hidden with it, and index 4 is back at level 1 and ends the run. Index 5 is deeper
  // again but stays visible, since it belongs to index 4. In the last case 0xFD1E is 64798 written
  // in hexadecimal.
  const Case kCases[] = {
      {"an id with its subtree up to a sibling",
       {{1, idName(100)}, {1, idName(64798)}, {2, idName(1)}, {3, idName(2)}, {1, idName(3)}, {2, idName(4)}},
       idName(64798),
       {false, true, true, true, false, false}},
      {"only the first of two equal names",
       {{1, idName(64798)}, {1, idName(64798)}},
       idName(64798),
       {true, false}},
      {"a text compares as text",
       {{0, other}, {0, trays}, {1, idName(5)}},
       traysCopy,
       {false, true, true}},
      {"an id never matches a text",
       {{0, trays}, {1, idName(5)}},
       idName(64798),
       {false, false}},
      {"ids compare by their low 16 bits only when both are ids",
       {{0, idName(0xFD1E)}},
       idName(64798),
       {true}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<OPTITEM> items = makeItems(c.items);
    hideDriverItems(c.name, static_cast<DWORD>(items.size()), items.data());
    EXPECT_EQ(hidden(items), c.hidden);
  }
}

// Plays the core driver's part: it owns the heap, the parameter block and the one plug-in item
// that commonUIProp works with.
class CommonUIPropTest : public testing::Test {
 protected:
  void SetUp() override {
    heap_ = HeapCreate(0, 0, 0);
    param_.cbSize = sizeof(param_);
    param_.hOEMHeap = heap_;
    // The printer and session handles are arbitrary nonzero numbers. The item store is looked up
    // by this pair, and the ownership test uses 0x99 as the stranger to both.
    param_.hPrinter = reinterpret_cast<HANDLE>(0x1234);
    param_.poemuiobj = reinterpret_cast<POEMUIOBJ>(0x5678);
  }
  void TearDown() override {
    // The store is static and outlives the fixture. Without this step it could still point into a
    // test's local item vector after that vector is gone.
    DriverItemStore::clear();
    // Releases whatever was allocated from this heap in one go, so the tests never free the tree
    // data themselves.
    HeapDestroy(heap_);
  }
  // Pass 1 of a tree of `count` driver items, then pass 2.
  void passes(DWORD mode, std::vector<OPTITEM>& driver) {
    ASSERT_TRUE(commonUIProp(mode, &param_, &core_));
    param_.pDrvOptItems = driver.data();
    param_.cDrvOptItems = static_cast<DWORD>(driver.size());
    // Pass 1 asks for zero plug-in items, yet pass 2 is given a non-null item array, as a driver
    // would pass one.
    param_.pOEMOptItems = &oemItem_;
    ASSERT_TRUE(commonUIProp(mode, &param_, &core_));
  }
  // Calls through the pointer that pass 1 stored, so the mode given to passes() decides which tree
  // answers. Reasons that concern the whole page leave current null.
  LONG callback(WORD reason, POPTITEM current = nullptr) {
    CPSUICBPARAM cb{};
    cb.cbSize = sizeof(cb);
    cb.Reason = reason;
    cb.pCurItem = current;
    return param_.OEMCUIPCallback(&cb, &param_);
  }

  FreshMachine machine_;
  uitest::FakeCore core_;
  HANDLE heap_ = nullptr;
  OEMCUIPPARAM param_{};
  OPTITEM oemItem_{};
};

TEST_F(CommonUIPropTest, FirstPassAllocatesTheTreeDataAndNamesTheCallbackOfTheMode) {
  const struct {
    DWORD mode;
    OEMCUIPCALLBACK callback;
  } kCases[] = {{OEMCUIP_DOCPROP, documentTreeCallback}, {OEMCUIP_PRNPROP, printerTreeCallback}};
  for (const auto& c : kCases) {
    // Both values are spoiled before each round. Otherwise the second mode could pass on the
    // pointer left by the first, and a count that pass 1 never wrote would go unnoticed.
    param_.pOEMUserData = nullptr;
    param_.cOEMOptItems = 7;
    ASSERT_TRUE(commonUIProp(c.mode, &param_, &core_));
    ASSERT_NE(param_.pOEMUserData, nullptr);
    const auto* data = static_cast<const OemTreeData*>(param_.pOEMUserData);
    EXPECT_EQ(data->pCore, &core_);
    EXPECT_EQ(data->dwFlags, 0u);
    EXPECT_EQ(param_.cOEMOptItems, 0u);
    EXPECT_EQ(param_.OEMCUIPCallback, c.callback);
  }
}

TEST_F(CommonUIPropTest, BadCallsAreRefused) {
  // Clears the thread's last error, so that the code read below must come from the refused mode
  // and not from an earlier call.
  SetLastError(0);
  EXPECT_FALSE(commonUIProp(3, &param_, &core_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(commonUIProp(OEMCUIP_DOCPROP, nullptr, &core_));
  EXPECT_FALSE(commonUIProp(OEMCUIP_DOCPROP, &param_, nullptr));
  // Checked after all three refusals: none of them may leave tree data behind.
  EXPECT_EQ(param_.pOEMUserData, nullptr);
}

TEST_F(CommonUIPropTest, PrinterTreeSecondPassHidesTheFormTrayTable) {
  // The table's id is at index 1 and its child at index 2. Index 3 returns to level 1, so the
  // hiding stops there.
  std::vector<OPTITEM> driver = makeItems({{1, idName(10)}, {1, idName(64798)}, {2, idName(11)}, {1, idName(12)}});
  passes(OEMCUIP_PRNPROP, driver);
  EXPECT_EQ(hidden(driver), (std::vector<bool>{false, true, true, false}));
}

TEST_F(CommonUIPropTest, DocumentTreeAnswersAreActionCodes) {
  std::vector<OPTITEM> driver = makeItems({{1, idName(10)}, {1, idName(11)}});
  passes(OEMCUIP_DOCPROP, driver);
  EXPECT_EQ(callback(CPSUICB_REASON_SETACTIVE), CPSUICB_ACTION_NONE);
  EXPECT_EQ(callback(CPSUICB_REASON_ITEMS_REVERTED), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(callback(CPSUICB_REASON_APPLYNOW), CPSUICB_ACTION_ITEMS_APPLIED);
  EXPECT_EQ(callback(CPSUICB_REASON_SEL_CHANGED, &driver[0]), CPSUICB_ACTION_NONE);
  EXPECT_EQ(callback(CPSUICB_REASON_ABOUT), CPSUICB_ACTION_NONE);
  // Without tree data there are no saved selections to restore, so the same reason that answered
  // OPTIF_CHANGED above now answers NONE.
  param_.pOEMUserData = nullptr;
  EXPECT_EQ(callback(CPSUICB_REASON_ITEMS_REVERTED), CPSUICB_ACTION_NONE);
}

// The selections 0, 1, 2 are saved when the page becomes active and then raised to 10, 11, 12.
// Just index 1 is hidden, so the revert gives 10, 1, 12: visible items keep the value they have at
// that moment.
TEST_F(CommonUIPropTest, RevertedItemsGetBackTheirSavedSelectionsWhenHidden) {
  std::vector<OPTITEM> driver = makeItems({{1, idName(10)}, {1, idName(11)}, {1, idName(12)}});
  passes(OEMCUIP_DOCPROP, driver);
  // Must come before the selections are changed, because this reason is what records the values to
  // go back to.
  callback(CPSUICB_REASON_SETACTIVE);
  for (OPTITEM& item : driver) item.Sel += 10;
  driver[1].Flags |= OPTIF_HIDE;
  callback(CPSUICB_REASON_ITEMS_REVERTED);
  EXPECT_EQ(driver[0].Sel, 10);
  EXPECT_EQ(driver[1].Sel, 1);
  EXPECT_EQ(driver[2].Sel, 12);
}

// With 300 items, indexes 0 to 255 have a saved selection and 256 to 299 have none. All are set to
// 1000 and hidden, so the revert brings index 255 back to 255 while index 256 keeps 1000.
TEST_F(CommonUIPropTest, ALargerTreeSavesAndRestoresOnlyItsFirstItems) {
  std::vector<Item> spec(300, Item{1, idName(10)});
  std::vector<OPTITEM> driver = makeItems(spec);
  passes(OEMCUIP_DOCPROP, driver);
  // Guard bytes behind the tree data catch a write past its saved selections.
  const auto* data = static_cast<const OemTreeData*>(param_.pOEMUserData);
  callback(CPSUICB_REASON_SETACTIVE);
  EXPECT_EQ(data->adwSavedSel[OEM_TREE_SAVED_SELECTIONS - 1], static_cast<DWORD>(OEM_TREE_SAVED_SELECTIONS - 1));
  EXPECT_EQ(data->dwFlags, 0u);
  for (OPTITEM& item : driver) {
    item.Sel = 1000;
    item.Flags |= OPTIF_HIDE;
  }
  callback(CPSUICB_REASON_ITEMS_REVERTED);
  EXPECT_EQ(driver[0].Sel, 0);
  EXPECT_EQ(driver[255].Sel, 255);
  EXPECT_EQ(driver[256].Sel, 1000);
  EXPECT_EQ(driver[299].Sel, 1000);
}

// The reset is recognised by three things together: the item's name, the button's title and a
// full-sized EXTPUSH. Each later call breaks one of them and must get NONE.
TEST_F(CommonUIPropTest, OnlyTheCoresCustomSizeResetAnswersChanged) {
  std::vector<OPTITEM> driver = makeItems({{1, idName(IDS_DRIVER_CUSTOM_SIZE_ITEM)}, {1, idName(419)}});
  EXTPUSH push{};
  push.cbSize = sizeof(EXTPUSH);
  push.pTitle = idName(IDS_DRIVER_CUSTOM_SIZE_EDIT);
  for (OPTITEM& item : driver) {
    item.Flags |= OPTIF_EXT_IS_EXTPUSH;
    // Both items share one EXTPUSH, so the second call differs from the first in the item's name
    // alone, and later changes to push reach both.
    item.pExtPush = &push;
  }
  passes(OEMCUIP_DOCPROP, driver);
  EXPECT_EQ(callback(CPSUICB_REASON_EXTPUSH, &driver[0]), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(callback(CPSUICB_REASON_EXTPUSH, &driver[1]), CPSUICB_ACTION_NONE);
  push.pTitle = idName(416);
  EXPECT_EQ(callback(CPSUICB_REASON_EXTPUSH, &driver[0]), CPSUICB_ACTION_NONE);
  push.pTitle = idName(IDS_DRIVER_CUSTOM_SIZE_EDIT);
  // 16 is less than an EXTPUSH, which takes 32 bytes even in a 32-bit build. The right title is
  // put back first, so the size is the sole reason for the answer.
  push.cbSize = 16;
  EXPECT_EQ(callback(CPSUICB_REASON_EXTPUSH, &driver[0]), CPSUICB_ACTION_NONE);
}

// The answers differ from the document tree's for the same reasons: activation and a changed
// selection report changed flags, while applying reports nothing.
TEST_F(CommonUIPropTest, PrinterTreeAnswers) {
  std::vector<OPTITEM> driver = makeItems({{1, idName(10)}});
  passes(OEMCUIP_PRNPROP, driver);
  EXPECT_EQ(callback(CPSUICB_REASON_SETACTIVE), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(callback(CPSUICB_REASON_SEL_CHANGED, &driver[0]), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(callback(CPSUICB_REASON_APPLYNOW), CPSUICB_ACTION_NONE);
}

// A successful take leaves the entry in place, as the later take with the same pair shows. A take
// for another printer fails and also resets both outputs, so a caller is not left with the
// previous pointer and count.
TEST_F(CommonUIPropTest, TheStoredDriverItemsBelongToTheirPrinterAndSession) {
  std::vector<OPTITEM> driver = makeItems({{1, idName(10)}, {1, idName(11)}});
  passes(OEMCUIP_PRNPROP, driver);
  POPTITEM items = nullptr;
  DWORD count = 0;
  EXPECT_TRUE(DriverItemStore::take(param_.hPrinter, param_.poemuiobj, &items, &count));
  EXPECT_EQ(items, driver.data());
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(DriverItemStore::take(reinterpret_cast<HANDLE>(0x99), param_.poemuiobj, &items, &count));
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(DriverItemStore::take(param_.hPrinter, reinterpret_cast<POEMUIOBJ>(0x99), &items, &count));
  // Forgetting under another printer's handle must not drop this printer's entry; the next take
  // proves that it is still there.
  DriverItemStore::forget(reinterpret_cast<HANDLE>(0x99), param_.poemuiobj);
  EXPECT_TRUE(DriverItemStore::take(param_.hPrinter, param_.poemuiobj, &items, &count));
  DriverItemStore::forget(param_.hPrinter, param_.poemuiobj);
  EXPECT_FALSE(DriverItemStore::take(param_.hPrinter, param_.poemuiobj, &items, &count));
}

// Builds the stored layout: keyword, NUL, option, NUL, newline for each record, then one closing
// NUL. QVHardDisk with True takes 11 + 5 + 1 = 17 bytes, and an empty list gives the closing NUL
// alone.
std::string records(const std::vector<std::pair<std::string, std::string>>& list) {
  std::string bytes;
  for (const auto& [keyword, option] : list) {
    bytes.append(keyword).push_back('\0');
    bytes.append(option).push_back('\0');
    bytes.push_back('\n');
  }
  bytes.push_back('\0');
  return bytes;
}

TEST(FeatureKeywordStored, RecordsAreWalkedInsideTheBytesRead) {
  FreshMachine machine;
  uitest::AttachedCore core;
  TestPrinter printer;
  const std::string kTwo = records({{"QVHardDisk", "True"}, {"QVTray", "3Tray"}});
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<DWORD> size;  // nullopt: no size value
    const char* keyword;
    bool stored;
  };
  // The two records take 17 and 14 bytes, and with the closing NUL the value has 32. A limit of 20
  // ends after "QVT" in the second record, so QVTray must not be found, whether the size value or
  // the data itself sets that limit.
  const Case kCases[] = {
      {"a stored keyword", kTwo, kTwo.size(), "QVTray", true},
      {"case counts", kTwo, kTwo.size(), "qvtray", false},
      {"an option is no keyword", kTwo, kTwo.size(), "True", false},
      {"size 0", kTwo, 0, "QVHardDisk", false},
      {"no size value", kTwo, std::nullopt, "QVHardDisk", false},
      {"a size beyond the value reads only the value", kTwo.substr(0, 20), 4096, "QVTray", false},
      {"a record cut by the size", kTwo, 20, "QVTray", false},
      {"no records at all", "", 16, "QVTray", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    printer.setData(u"FeatureKeyword", REG_BINARY, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    if (c.size) {
      DWORD size = *c.size;
      printer.setData(u"FeatureKeywordSize", REG_DWORD, &size, sizeof(size));
    } else {
      // The size written by the previous case is still on the printer and has to be removed for
      // this case to mean anything.
      DeletePrinterDataW(printer, const_cast<LPWSTR>(u"FeatureKeywordSize"));
    }
    EXPECT_EQ(isFeatureKeywordStored(printer, c.keyword), c.stored);
  }
  EXPECT_FALSE(isFeatureKeywordStored(printer, nullptr));
  EXPECT_FALSE(isFeatureKeywordStored(printer, ""));
}

}  // namespace
