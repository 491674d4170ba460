// The device sheet adds the Initial Settings page when the printer can
// attribute jobs to people.
#include <gtest/gtest.h>

#include "sheets_fixture.h"
#include "ui/initialsettingspage.h"

namespace sheettest {
namespace {

TEST_F(SheetsTest, TheDeviceSheetAddsTheInitialSettingsPage) {
  install();
  prepare(0);
  ASSERT_TRUE(init(false));
  const SheetCall *add = firstCall(CPSFUNC_ADD_PROPSHEETPAGEW);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->propPage.pszTemplate, MAKEINTRESOURCEW(10100));
  EXPECT_EQ(add->propPage.pfnDlgProc, initialSettingsDialogProc);
  EXPECT_EQ(context()->hFirstPage, reinterpret_cast<HANDLE>(0x100));
  EXPECT_TRUE(destroy(false));
}

}  // namespace
}  // namespace sheettest
