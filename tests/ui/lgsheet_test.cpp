// The document sheet adds the Graphics page only for a colour printer, and
// the Layout page always, each on its template and help context.
#include "sheets_fixture.h"
#include "ui/documentpage.h"
#include "ui/graphicspage.h"
#include "ui/layoutpage.h"

namespace sheettest {
namespace {

// Checks which property pages the document sheet adds by searching the recorded sheet calls.
// pagesAdded keeps the calls that add a page, and pageOf picks one of them by its template. Each
// test runs install, prepare and init in that order before it searches. The results point into the
// recorded list, so they must not be kept once it changes.
std::vector<const SheetCall*> pagesAdded() {
  std::vector<const SheetCall*> out;
  for (const SheetCall& c : sheetCalls()) {
    if (c.function == CPSFUNC_ADD_PROPSHEETPAGEW) out.push_back(&c);
  }
  return out;
}

const SheetCall* pageOf(WORD templateId) {
  for (const SheetCall* c : pagesAdded()) {
    // MAKEINTRESOURCEW puts the id into the pointer value itself, so comparing pointers compares
    // ids and no string is read.
    if (c->propPage.pszTemplate == MAKEINTRESOURCEW(templateId)) return c;
  }
  return nullptr;
}

TEST_F(SheetsTest, AColourPrinterGetsTheGraphicsPageThenTheLayoutPage) {
  install({.color = true});
  prepare();
  ASSERT_TRUE(init());
  const SheetCall* graphics = pageOf(IDD_GRAPHICS_PAGE);
  const SheetCall* layout = pageOf(IDD_LAYOUT_PAGE);
  ASSERT_NE(graphics, nullptr);
  ASSERT_NE(layout, nullptr);
  // Both pointers lie in the same list of calls, so the lower address is the earlier call.
  EXPECT_LT(graphics, layout);
  ASSERT_NE(context()->pGraphicsPage, nullptr);
  ASSERT_NE(context()->pLayoutPage, nullptr);
  // The page object must travel in lParam, as both pages may share one dialog procedure.
  EXPECT_EQ(graphics->propPage.lParam, reinterpret_cast<LPARAM>(context()->pGraphicsPage));
  EXPECT_EQ(layout->propPage.lParam, reinterpret_cast<LPARAM>(context()->pLayoutPage));
  EXPECT_EQ(graphics->propPage.pfnDlgProc, pageDialogProc);
  EXPECT_EQ(context()->pGraphicsPage->helpContextId(), static_cast<DWORD>(HELP_GRAPHICS_PAGE));
  EXPECT_EQ(context()->pLayoutPage->helpContextId(), static_cast<DWORD>(HELP_LAYOUT_PAGE));
  EXPECT_EQ(context()->pLayoutPage->owner(), &param_);
}

TEST_F(SheetsTest, AMonochromePrinterHasNoGraphicsPage) {
  install({.color = false});
  prepare();
  ASSERT_TRUE(init());
  EXPECT_EQ(pageOf(IDD_GRAPHICS_PAGE), nullptr);
  EXPECT_EQ(context()->pGraphicsPage, nullptr);
  // The Layout page shows that the sheet was built and only the Graphics page left out.
  EXPECT_NE(pageOf(IDD_LAYOUT_PAGE), nullptr);
}

}  // namespace
}  // namespace sheettest
