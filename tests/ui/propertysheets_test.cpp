// The plug-in's document and device sheets as the common property-sheet UI
// asks for them: what INIT adds in which order, the answers of the other
// reasons, and what the sheet's context takes from CommonUIProp.
#include <gtest/gtest.h>

#include "sheets_fixture.h"
#include "ui/advancedpage.h"
#include "ui/commonuiprop.h"
#include "ui/driveritemstore.h"

namespace sheettest {
namespace {

TEST_F(SheetsTest, TheDocumentSheetAddsTheAdvancedTreeFirst) {
  install();
  prepare();
  ASSERT_TRUE(init());
  EXPECT_EQ(info_.Result, 1u);
  // The context is dereferenced further down, so the test stops here if INIT left none.
  ASSERT_NE(context(), nullptr);
  ASSERT_FALSE(sheetCalls().empty());
  const SheetCall& add = sheetCalls().front();
  // The sheet and page fields below are read as those of an add request, so the function code is
  // settled first.
  ASSERT_EQ(add.function, static_cast<UINT>(CPSFUNC_ADD_PCOMPROPSHEETUIW));
  EXPECT_EQ(add.sheet.cbSize, sizeof(COMPROPSHEETUI));
  EXPECT_EQ(add.sheet.Flags, CPSUIF_ABOUT_CALLBACK | CPSUIF_UPDATE_PERMISSION);
  // UserData is the address of the plug-in's own parameter block, the one whose pOEMUserData is
  // null again once the context is freed.
  EXPECT_EQ(add.sheet.UserData, reinterpret_cast<ULONG_PTR>(&param_));
  EXPECT_EQ(add.sheet.IconID, static_cast<ULONG_PTR>(ADVANCED_PAGE_ICON));
  EXPECT_EQ(add.sheet.cDlgPage, 1);
  EXPECT_EQ(add.page.DlgTemplateID, DP_STD_TREEVIEWPAGE);
  EXPECT_EQ(add.page.cbSize, sizeof(DLGPAGE));
  // The tree has to show the very array the features own: this compares pointers, so an equal copy
  // would fail.
  EXPECT_EQ(add.sheet.pOptItem, sheetFeatures().items());
  EXPECT_EQ(add.sheet.cOptItem, sheetFeatures().getItemCount());
  EXPECT_FALSE(add.tabName.empty());
  EXPECT_FALSE(add.callerName.empty());
  EXPECT_NE(add.itemName.find(sheetFeatures().getNickName()), std::u16string::npos);
  EXPECT_NE(add.helpFile.find(u".hlp"), std::u16string::npos);
  EXPECT_EQ(context()->hFirstPage, reinterpret_cast<HANDLE>(0x100));
  EXPECT_EQ(context()->dwMode, static_cast<DWORD>(SHEET_MODE_DOCUMENT));
  EXPECT_EQ(context()->pPublicDm, dm());
  EXPECT_TRUE(context()->bUpdatePermission);
  ASSERT_NE(context()->pdwHelpMap, nullptr);
  EXPECT_EQ(context()->pdwHelpMap[0], 10000u);
}

TEST_F(SheetsTest, WithoutPermissionTheTreeAsksForNoUpdates) {
  install();
  prepare(DM_USER_DEFAULT | DM_NOPERMISSION);
  ASSERT_TRUE(init());
  // Only the update flag goes; the about callback stays. The context keeps the same answer in
  // bUpdatePermission.
  EXPECT_EQ(sheetCalls().front().sheet.Flags, CPSUIF_ABOUT_CALLBACK);
  EXPECT_FALSE(context()->bUpdatePermission);
}

TEST_F(SheetsTest, DestroyFreesTheContextOnceAndOtherReasonsAnswerAsTheyShould) {
  install();
  prepare();
  // The three destroy calls answer FALSE, TRUE, FALSE: only the one that finds a context succeeds.
  EXPECT_FALSE(destroy());  // before INIT: no context
  ASSERT_TRUE(init());
  SETRESULT_INFO result{sizeof(SETRESULT_INFO), 0, reinterpret_cast<HANDLE>(0x100), CPSUI_OK};
  info_.Reason = PROPSHEETUI_REASON_SET_RESULT;
  EXPECT_TRUE(documentPropertySheets(&info_, reinterpret_cast<LPARAM>(&result), proxy_));
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(CPSUI_OK));
  // A result of zero turns the answer to FALSE, where CPSUI_OK gave TRUE.
  result.Result = 0;
  EXPECT_FALSE(documentPropertySheets(&info_, reinterpret_cast<LPARAM>(&result), proxy_));
  info_.Reason = PROPSHEETUI_REASON_GET_ICON;
  EXPECT_FALSE(documentPropertySheets(&info_, 0, proxy_));
  // The same info_ passes through every call and held CPSUI_OK earlier, so the zero shows that
  // Result was set anew.
  EXPECT_EQ(info_.Result, 0u);
  EXPECT_TRUE(destroy());
  // The pointer has to be null after the free, or the next destroy would meet a context that is
  // gone.
  EXPECT_EQ(param_.pOEMUserData, nullptr);
  EXPECT_FALSE(destroy());
}

TEST_F(SheetsTest, NoInformationOrHelperIsRefused) {
  install();
  prepare();
  // Clearing the last error first makes sure that ERROR_INVALID_PARAMETER comes from the call
  // below.
  SetLastError(0);
  EXPECT_FALSE(documentPropertySheets(nullptr, 0, proxy_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  info_.Reason = PROPSHEETUI_REASON_INIT;
  EXPECT_FALSE(documentPropertySheets(&info_, 0, nullptr));
  EXPECT_FALSE(devicePropertySheets(&info_, 0, nullptr));
  // The helper is checked before a context is made: neither refused INIT may leave one behind.
  EXPECT_EQ(param_.pOEMUserData, nullptr);
}

TEST_F(SheetsTest, TheDeviceSheetWithoutInitialSettingsSucceedsWithNoPage) {
  install({}, featuretest::kAllCapabilities & ~0x20004u);
  prepare(0);
  // INIT succeeds without adding a page and still makes a context, one with no features, so the
  // sheet needs its destroy like any other.
  ASSERT_TRUE(init(false));
  EXPECT_TRUE(sheetCalls().empty());
  EXPECT_EQ(context()->dwMode, static_cast<DWORD>(SHEET_MODE_DEVICE));
  EXPECT_EQ(context()->pFeatures, nullptr);
  EXPECT_TRUE(context()->bUpdatePermission);
  EXPECT_TRUE(destroy(false));
}

TEST_F(SheetsTest, TheDeviceSheetTakesTheDriverItemsOfItsOwnPrinterAndSessionOnly) {
  install();
  prepare(DPS_NOPERMISSION);
  OPTITEM items[2] = {};
  OEMCUIPPARAM tree{};
  tree.cbSize = sizeof(tree);
  tree.hOEMHeap = heap_;
  tree.hPrinter = printer_->get();
  tree.poemuiobj = core_->session();
  // The first call passes no item arrays; the second, with the same printer and session, brings
  // them. The sheet must end up with the items of the second.
  ASSERT_TRUE(commonUIProp(OEMCUIP_PRNPROP, &tree, core_.get()));
  tree.pDrvOptItems = items;
  tree.cDrvOptItems = 2;
  tree.pOEMOptItems = items;
  ASSERT_TRUE(commonUIProp(OEMCUIP_PRNPROP, &tree, core_.get()));
  ASSERT_TRUE(init(false));
  // The sheet keeps the caller's pointer and not a copy, so the items must outlive it.
  EXPECT_EQ(context()->pDriverItems, items);
  EXPECT_EQ(context()->cDriverItems, 2u);
  EXPECT_FALSE(context()->bUpdatePermission);
  ASSERT_TRUE(destroy(false));
  // The sheet that used the items is gone: a later sheet does not read them.
  ASSERT_TRUE(init(false));
  EXPECT_EQ(context()->pDriverItems, nullptr);
  EXPECT_EQ(context()->cDriverItems, 0u);
  ASSERT_TRUE(destroy(false));
  // Another session's items are not this sheet's.
  tree.poemuiobj = reinterpret_cast<POEMUIOBJ>(0x9999);
  // Only the session differs now and hPrinter is unchanged, so a foreign session alone is enough
  // to withhold the items.
  ASSERT_TRUE(commonUIProp(OEMCUIP_PRNPROP, &tree, core_.get()));
  ASSERT_TRUE(init(false));
  EXPECT_EQ(context()->pDriverItems, nullptr);
  // No sheet took the last items, and they lie in a local array. The store is shared beyond this
  // test, so it is emptied before the array goes.
  DriverItemStore::clear();
}

TEST(AdvancedItemName, TheNicknameIsFormattedIntoABoundedName) {
  struct Case {
    const char16_t* format;
    const char16_t* nickName;
    // The size of the block in characters with the terminator: 8 leaves room for the 7 of
    // "Lumapri", and 1 only for the empty string.
    DWORD chars;
    const char16_t* name;
  };
  // A missing nickname counts as empty text, and a percent sign at the very end is copied like any
  // other character.
  const Case kCases[] = {
      {u"%s Advanced", u"Lumaprint", 64, u"Lumaprint Advanced"},
      {u"%s Advanced", u"Lumaprint", 8, u"Lumapri"},
      {u"%s Advanced", u"Luma", 9, u"Luma Adv"},
      {u"Advanced %s", nullptr, 64, u"Advanced "},
      {u"%s and %s", u"A", 64, u"A and %s"},  // only the first is filled
      {u"100%", u"A", 64, u"100%"},
      {u"%s", u"A", 1, u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(sim::toUtf8(c.format));
    // Four spare characters follow the block. The '#' at index chars is the first one beyond it
    // and would be overwritten by a terminator put one place too far.
    std::vector<WCHAR> buffer(c.chars + 4, u'#');
    formatItemName(c.format, c.nickName, buffer.data(), c.chars);
    EXPECT_EQ(std::u16string(buffer.data()), c.name);
    EXPECT_EQ(buffer[c.chars], u'#');  // nothing written past the block
  }
}

}  // namespace
}  // namespace sheettest
