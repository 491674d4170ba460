// PropertySheetW's frame and pages: the frame owned by the caller's window,
// pages created at their first activation and never again, PSN_SETACTIVE at
// every activation, PSN_KILLACTIVE before leaving, Cancel's PSN_RESET, and
// the scripts that stand for the user.
#include <sim/modules.h>

#include "propsheet_fixture.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using namespace sheettest;
using Names = std::vector<std::string>;

TEST_F(SheetTest, OnlyTheStartPageIsCreatedAtOpenWithItsRecordCopy) {
  HWND seen = nullptr;
  INT_PTR result = run(handles(3), [&](HWND sheet) {
    // The handle is kept to show that lastSheet and info still answer for the sheet after its
    // window is gone.
    seen = sheet;
    sim::SheetInfo now = info(sheet);
    ASSERT_EQ(now.pages.size(), 3u);
    // Pages 1 and 2 already have titles although page 2 is not created: a title comes from the
    // template's caption, not from a live window.
    EXPECT_EQ(now.pages[1].title, u"Paper/Output");
    EXPECT_EQ(now.pages[2].title, u"Layout");
    EXPECT_EQ(now.current, 1);
    EXPECT_FALSE(now.pages[0].created);
    EXPECT_TRUE(now.pages[1].created);
    EXPECT_FALSE(now.pages[2].created);
    EXPECT_EQ(sim::openSheet(), sheet);
    EXPECT_TRUE(sim::pressCancel(sheet));
  }, 1);
  EXPECT_EQ(result, 0);
  // Cancel asks the active page with querycancel and then sends reset; it sends no killactive.
  EXPECT_EQ(of(1), (Names{"init", "setactive", "querycancel", "reset", "destroy"}));
  EXPECT_TRUE(of(0).empty());
  EXPECT_TRUE(of(2).empty());
  ASSERT_EQ(inits().count(1), 1u);
  EXPECT_EQ(inits()[1].lParam, 1);  // the copy's lParam is the caller's
  EXPECT_EQ(inits()[1].dwSize, PROPSHEETPAGEW_V3_SIZE);
  EXPECT_EQ(sim::openSheet(), nullptr);
  EXPECT_EQ(sim::lastSheet(), seen);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_TRUE(info(seen).cancelled);
}

TEST_F(SheetTest, TheFrameIsAPopupOwnedByTheCallersWindowWhichItDisables) {
  run(handles(2), [&](HWND sheet) {
    HWND page = info(sheet).pages[0].window;
    EXPECT_EQ(GetParent(page), sheet);
    // For a popup, GetParent returns the owner, while for the child page above it returns the real
    // parent.
    EXPECT_EQ(GetParent(sheet), owner);  // caller detection climbs to the owner's title
    EXPECT_NE(GetWindowLongPtrW(owner, GWL_STYLE) & WS_DISABLED, 0);
    WCHAR title[64] = {};
    GetWindowTextW(sheet, title, 64);
    EXPECT_EQ(std::u16string(title), u"Front Desk Printing Preferences");
    EXPECT_TRUE(IsWindowVisible(page));
    sim::pressCancel(sheet);
  });
  // The owner must be enabled again once the modal call returns, or the user could not go back to
  // it.
  EXPECT_EQ(GetWindowLongPtrW(owner, GWL_STYLE) & WS_DISABLED, 0);
}

TEST_F(SheetTest, PagesAreCreatedAtTheirFirstActivationAndNeverAgain) {
  run(handles(3), [&](HWND sheet) {
    EXPECT_TRUE(sim::selectPage(sheet, 2));
    EXPECT_TRUE(sim::selectPage(sheet, u"Advanced"));
    EXPECT_TRUE(sim::selectPage(sheet, 2));
    sim::SheetInfo now = info(sheet);
    EXPECT_EQ(now.current, 2);
    EXPECT_EQ(GetWindowLongPtrW(now.pages[0].window, GWL_STYLE) & WS_VISIBLE, 0);  // the inactive page is hidden
    // Valid indexes are 0 to 2. A failed selection must not disturb the active page, and page 2's
    // event list below shows no extra killactive from these two tries.
    EXPECT_FALSE(sim::selectPage(sheet, 3));
    EXPECT_FALSE(sim::selectPage(sheet, u"Graphics"));
    sim::pressCancel(sheet);
  });
  // The path is 0, 2, 0, 2. Page 0 is activated twice and left twice but has a single init, and so
  // has page 2.
  EXPECT_EQ(of(0), (Names{"init", "setactive", "killactive", "setactive", "killactive", "reset", "destroy"}));
  EXPECT_EQ(of(2), (Names{"init", "setactive", "killactive", "setactive", "querycancel", "reset", "destroy"}));
  EXPECT_TRUE(of(1).empty());
}

TEST_F(SheetTest, ANonZeroKillActiveKeepsThePage) {
  answers()[{0, PSN_KILLACTIVE}] = TRUE;
  run(handles(2), [&](HWND sheet) {
    EXPECT_FALSE(sim::selectPage(sheet, 1));
    EXPECT_EQ(info(sheet).current, 0);
    EXPECT_FALSE(info(sheet).pages[1].created);
    // With the answer gone, pageProc returns FALSE for killactive and the next selection goes
    // through. That is why page 0 logs killactive twice, with no setactive after the refusal.
    answers().clear();
    EXPECT_TRUE(sim::selectPage(sheet, 1));
    sim::pressCancel(sheet);
  });
  EXPECT_EQ(of(0), (Names{"init", "setactive", "killactive", "killactive", "reset", "destroy"}));
}

TEST_F(SheetTest, TheStartPageIsFoundByIndexOrTitle) {
  struct Case {
    UINT start;
    const char16_t* title;  // with PSH_USEPSTARTPAGE
    int expected;
  };
  // Index 7 is past the three pages and "Missing" matches no title; both fall back to page 0.
  const Case kCases[] = {{2, nullptr, 2}, {7, nullptr, 0}, {0, u"Layout", 2}, {0, u"Missing", 0}};
  for (const Case& c : kCases) {
    int current = -1;
    PROPSHEETHEADERW psh = {};
    std::vector<HPROPSHEETPAGE> pages = handles(3);
    psh.dwSize = PROPSHEETHEADERW_V1_SIZE;
    psh.dwFlags = c.title ? PSH_USEPSTARTPAGE : 0;
    psh.hwndParent = owner;
    psh.nPages = 3;
    // nStartPage and pStartPage share a union, so only the one the flag selects may be set.
    if (c.title) psh.pStartPage = c.title;
    else psh.nStartPage = c.start;
    psh.phpage = pages.data();
    // The script must be queued first, because PropertySheetW does not return until the sheet has
    // closed.
    sim::onPropertySheet([&](HWND sheet) {
      current = info(sheet).current;
      sim::pressCancel(sheet);
    });
    EXPECT_EQ(PropertySheetW(&psh), 0);
    EXPECT_EQ(current, c.expected) << c.start;
  }
}

TEST_F(SheetTest, RecordsGivenInTheHeaderAreCopiedWithWhatFollowsThem) {
  struct Extended {
    PROPSHEETPAGEW psp;
    DWORD trailer;
  };
  Extended pages[2] = {{page(0), 0xA1}, {page(1), 0xB2}};
  // dwSize tells the sheet how much of each record to copy and also how far the next record lies.
  // With the plain structure's size, the second record would be read from inside the first one's
  // trailer.
  for (Extended& e : pages) e.psp.dwSize = sizeof(Extended);
  PROPSHEETHEADERW psh = {};
  psh.dwSize = sizeof psh;
  psh.dwFlags = PSH_PROPSHEETPAGE;
  psh.hwndParent = owner;
  psh.nPages = 2;
  psh.ppsp = &pages[0].psp;
  sim::onPropertySheet([](HWND sheet) {
    // The trailer is recorded at WM_INITDIALOG, so page 1 has to be activated before its copy can
    // be checked.
    sim::selectPage(sheet, 1);
    sim::pressCancel(sheet);
  });
  EXPECT_EQ(PropertySheetW(&psh), 0);
  EXPECT_EQ(inits()[0].trailer, 0xA1u);
  EXPECT_EQ(inits()[1].trailer, 0xB2u);
  EXPECT_EQ(inits()[1].dwSize, sizeof(Extended));
}

TEST_F(SheetTest, MessagesPostedToPagesThatCancelDestroyedAreDropped) {
  // PSN_RESET arrives while the page window still exists, so the post succeeds and the message is
  // still queued when the sheet destroys the page.
  onNotice() = [](HWND page, int, UINT code) {
    if (code == PSN_RESET) PostMessageW(page, WM_APP + 1, 0, 0);
  };
  run(handles(2), [](HWND sheet) {
    sim::selectPage(sheet, 1);
    sim::pressCancel(sheet);
  });
  // Pumping after the sheet has closed gives a message that was wrongly kept its chance to reach
  // pageProc, which would log it as "posted".
  sim::pump();
  for (const Event& e : events()) EXPECT_NE(e.what, "posted");
  EXPECT_EQ(sim::pendingMessages(), 0u);
}

TEST_F(SheetTest, ASheetItsScriptLeavesOpenIsCancelledWithADiagnostic) {
  // The result is -1, not Cancel's 0, yet the pages go through the full cancel sequence and are
  // destroyed.
  EXPECT_EQ(run(handles(2), [](HWND sheet) { sim::selectPage(sheet, 1); }), -1);
  ASSERT_EQ(sim::sheetFailures().size(), 1u);
  EXPECT_NE(sim::sheetFailures()[0].find("without closing"), std::string::npos);
  EXPECT_EQ(of(1), (Names{"init", "setactive", "querycancel", "reset", "destroy"}));
  EXPECT_EQ(run(handles(1), nullptr), -1);  // no script at all
  // Failures add up over the sheets of a test: one from the sheet left open, one from the sheet
  // without a script.
  EXPECT_EQ(sim::sheetFailures().size(), 2u);
  EXPECT_EQ(sim::openSheet(), nullptr);
}

TEST_F(SheetTest, PagesOfAModulesTemplatesAreNamedByTheirCaptionOrTheirTitle) {
  ASSERT_TRUE(sim::installModule("fixture_ok.dll"));
  HMODULE module = LoadLibraryW(u"fixture_ok.dll");
  ASSERT_NE(module, nullptr);
  std::vector<HPROPSHEETPAGE> pages = handles(1);
  PROPSHEETPAGEW psp = {};
  // The flags are zero here, so the template is looked up in the module by resource id, unlike the
  // in-memory template of page 0.
  psp.dwSize = PROPSHEETPAGEW_V1_SIZE;
  psp.hInstance = module;
  psp.pszTemplate = MAKEINTRESOURCEW(fixture::kIdDialog);
  psp.pfnDlgProc = pageProc;
  pages.push_back(CreatePropertySheetPageW(&psp));
  // The same record makes the third page. PSP_USETITLE now puts the string resource in place of
  // the template's caption.
  psp.dwFlags = PSP_USETITLE;
  psp.pszTitle = MAKEINTRESOURCEW(fixture::kIdPaperSize);
  pages.push_back(CreatePropertySheetPageW(&psp));
  run(pages, [](HWND sheet) {
    sim::SheetInfo now = info(sheet);
    ASSERT_EQ(now.pages.size(), 3u);
    EXPECT_EQ(now.pages[0].templateId, 0);  // in memory
    EXPECT_EQ(now.pages[1].title, u"Fixture dialog");
    EXPECT_EQ(now.pages[1].templateId, fixture::kIdDialog);
    EXPECT_EQ(now.pages[2].title, fixture::kPaperSize);
    // The module's pages are named without being created, which also means their shared lParam of
    // 0 never reaches pageProc.
    EXPECT_FALSE(now.pages[1].created);
    sim::pressCancel(sheet);
  });
}

INT_PTR CALLBACK subDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(SheetTest, APageOpensAModalDialogWhoseScriptRunsInsideTheSheets) {
  std::vector<BYTE> modal = pageTemplate(u"Details");
  DWORD popup = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  // The style follows two 16-bit fields and two 32-bit fields, 2 + 2 + 4 + 4 = 12 bytes in. It
  // replaces the page's WS_CHILD, since a modal dialog needs a popup.
  std::memcpy(modal.data() + 12, &popup, sizeof popup);
  HWND sheetSeen = nullptr;
  INT_PTR dialogResult = 0;
  // The hook runs for every notification, so it filters for PSN_HELP. It captures this test's
  // locals by reference and must not be called once they are gone.
  onNotice() = [&](HWND page, int, UINT code) {
    if (code != PSN_HELP) return;
    // DialogBoxIndirectParamW blocks until EndDialog, so the inner script is queued before it. The
    // value 2 given to EndDialog becomes dialogResult.
    sim::scriptNextDialog([&](HWND dialog) {
      sheetSeen = sim::openSheet();
      EndDialog(dialog, 2);
    });
    dialogResult = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(modal.data()),
                                           page, subDialogProc, 0);
  };
  HWND sheetOpened = nullptr;
  INT_PTR result = run(handles(1), [&](HWND sheet) {
    sheetOpened = sheet;
    // The inner dialog opens and closes within this call, so OK is pressed only after the sheet is
    // back in control.
    sim::pressHelp(sheet);
    sim::pressOk(sheet);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialogResult, 2);
  EXPECT_EQ(sheetSeen, sheetOpened);
}

TEST_F(SheetTest, BadHeadersAndPagesAreRefused) {
  PROPSHEETPAGEW psp = page(0);
  psp.dwSize = 52;  // a 32-bit build's size
  EXPECT_EQ(CreatePropertySheetPageW(&psp), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  PROPSHEETHEADERW psh = {};
  psh.dwSize = 40;
  EXPECT_EQ(PropertySheetW(&psh), -1);
  EXPECT_EQ(PropertySheetW(nullptr), -1);
  std::vector<HPROPSHEETPAGE> none = {nullptr};
  EXPECT_EQ(run(none, nullptr), -1);
  // Refused sheets must leave no script waiting, or it would run against the next sheet to open.
  EXPECT_EQ(sim::pendingSheetScripts(), 0u);
  EXPECT_FALSE(DestroyPropertySheetPage(nullptr));
}

}  // namespace
