// The document sheet adds the Paper/Output page after the Advanced tree, of
// the template the printer's capability and finishing choose, as its start page.
#include "sheets_fixture.h"
#include "ui/documentpage.h"
#include "ui/paperoutputpage.h"

namespace sheettest {
namespace {

TEST_F(SheetsTest, TheDocumentSheetStartsOnThePaperOutputPage) {
  const struct {
    DWORD capability;
    WORD templateId;
  } kCases[] = {{featuretest::kAllCapabilities, 10937}, {featuretest::kAllCapabilities & ~0x00200000u, 10900}};
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.templateId);
    if (!first) {
      destroy();
      HeapDestroy(heap_);
      heap_ = nullptr;
      sheetCalls().clear();
      restart();
    }
    first = false;
    install({}, c.capability);
    prepare();
    ASSERT_TRUE(init());
    const SheetCall* page = firstCall(CPSFUNC_ADD_PROPSHEETPAGEW);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->propPage.pszTemplate, MAKEINTRESOURCEW(c.templateId));
    EXPECT_EQ(page->propPage.pfnDlgProc, pageDialogProc);
    ASSERT_NE(context()->pPaperOutputPage, nullptr);
    EXPECT_EQ(page->propPage.lParam, reinterpret_cast<LPARAM>(context()->pPaperOutputPage));
    EXPECT_EQ(context()->pPaperOutputPage->owner(), &param_);
    EXPECT_EQ(context()->pPaperOutputPage->helpContextId(), 11200u);
    const SheetCall* start = firstCall(CPSFUNC_SET_HSTARTPAGE);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(reinterpret_cast<HANDLE>(start->lParam1), context()->hPaperOutputPage);
  }
}

}  // namespace
}  // namespace sheettest
