// CommonPropertySheetUIW and the sheet functions pfnComPropSheet offers: the
// pages added, the start page, apply through the tree page and the result
// passed up.
#include <sim/commctrl.h>
#include <sim/compstui.h>

#include "compstui_fixture.h"

namespace cpstest {
namespace {

// Drives whole sheets through OK, Cancel and page changes, and calls the sheet functions directly
// through the pfn_ and group_ that the fixture saved at INIT. Each script runs while the sheet is
// open; what the sheet returns is checked after runSheet, once it has closed. The callback record
// then shows whether the tree page was activated or asked to apply.
TEST_F(CompstuiTest, ApplyNowRunsAtOkAndAnAnswerOfThreeKeepsTheSheet) {
  const LONG answer = runSheet([&](HWND frame, HWND) {
    answers()[CPSUICB_REASON_APPLYNOW] = CPSUICB_ACTION_NO_APPLY_EXIT;
    EXPECT_FALSE(sim::pressOk(frame));
    EXPECT_EQ(reasonsOf(CPSUICB_REASON_APPLYNOW).size(), 1u);
    answers()[CPSUICB_REASON_APPLYNOW] = CPSUICB_ACTION_ITEMS_APPLIED;
    EXPECT_TRUE(sim::pressOk(frame));
  });
  EXPECT_EQ(answer, CPSUI_OK);
  EXPECT_EQ(reasonsOf(CPSUICB_REASON_APPLYNOW).size(), 2u);
}

TEST_F(CompstuiTest, SetResultCallsTheSheetFunctionAndPassesTheResultUp) {
  runSheet([&](HWND frame, HWND) {
    EXPECT_EQ(pfn_(group_, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(treeHandle_), CPSUI_OK), 1);
    ASSERT_EQ(setResults_.size(), 1u);
    EXPECT_EQ(setResults_[0].cbSize, sizeof(SETRESULT_INFO));
    EXPECT_EQ(setResults_[0].hSetResult, treeHandle_);
    EXPECT_EQ(setResults_[0].Result, CPSUI_OK);
    // An unknown page or sheet handle gives -1 and must not reach the sheet function, so the count
    // of results stays at 1.
    EXPECT_EQ(pfn_(group_, CPSFUNC_SET_RESULT, 0x999, CPSUI_OK), -1);
    EXPECT_EQ(pfn_(reinterpret_cast<HANDLE>(0x999), CPSFUNC_SET_RESULT, 0, CPSUI_OK), -1);
    EXPECT_EQ(setResults_.size(), 1u);
    sim::pressCancel(frame);
  });
  // The sheet was cancelled and runSheet starts the result at 0, so CPSUI_OK can only have come
  // through the SET_RESULT call.
  EXPECT_EQ(sheetResult_, static_cast<DWORD>(CPSUI_OK));
}

TEST_F(CompstuiTest, TheStartPageOpensFirstAndTheTreeAppliesOnlyOnceCreated) {
  ownPage_ = true;
  startOwn_ = true;
  runSheet([&](HWND frame, HWND tree) {
    EXPECT_EQ(tree, nullptr);  // not created before its first activation
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(frame, info));
    ASSERT_EQ(info.pages.size(), 2u);
    // The own page is added second, so index 1 shows that the start page was honoured over the
    // first page.
    EXPECT_EQ(info.current, 1);
    EXPECT_TRUE(sim::selectPage(frame, 0));
    EXPECT_EQ(reasonsOf(CPSUICB_REASON_SETACTIVE).size(), 1u);
    EXPECT_EQ(sim::compstui::treePages().size(), 1u);
    EXPECT_TRUE(sim::selectPage(frame, 1));
    EXPECT_TRUE(sim::selectPage(frame, 0));
    EXPECT_EQ(reasonsOf(CPSUICB_REASON_SETACTIVE).size(), 2u);  // at every activation
    EXPECT_TRUE(sim::pressOk(frame));
    EXPECT_EQ(reasonsOf(CPSUICB_REASON_APPLYNOW).size(), 1u);
  });
}

TEST_F(CompstuiTest, ATreePageNeverShownGetsNoApplyNow) {
  ownPage_ = true;
  startOwn_ = true;
  const LONG answer = runSheet([&](HWND frame, HWND) { EXPECT_TRUE(sim::pressOk(frame)); });
  // Errors are negative, so this accepts any normal close.
  EXPECT_GE(answer, 0);
  EXPECT_TRUE(reasonsOf(CPSUICB_REASON_SETACTIVE).empty());
  EXPECT_TRUE(reasonsOf(CPSUICB_REASON_APPLYNOW).empty());
}

TEST_F(CompstuiTest, BadSheetCallsAreRefused) {
  runSheet([&](HWND frame, HWND) {
    // A missing page record, an unknown start page, an unknown function number, a record too small
    // and an unknown sheet each give 0, unlike SET_RESULT, which gives -1.
    EXPECT_EQ(pfn_(group_, CPSFUNC_ADD_PROPSHEETPAGEW, 0, 0), 0);
    EXPECT_EQ(pfn_(group_, CPSFUNC_SET_HSTARTPAGE, 0x999, 0), 0);
    EXPECT_EQ(pfn_(group_, 1000, 0, 0), 0);
    COMPROPSHEETUI small{};
    small.cbSize = 8;
    EXPECT_EQ(pfn_(group_, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&small), 0), 0);
    EXPECT_EQ(pfn_(reinterpret_cast<HANDLE>(0x999), CPSFUNC_ADD_PROPSHEETPAGEW, 0, 0), 0);
    // The sheet still closes normally after the refusals.
    sim::pressCancel(frame);
  });
  // Cleared so that the error read below is the one this call set.
  SetLastError(0);
  EXPECT_EQ(CommonPropertySheetUIW(owner_, nullptr, 0, nullptr), ERR_CPSUI_GETLASTERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace cpstest
