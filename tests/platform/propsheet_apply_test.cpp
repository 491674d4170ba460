// PropertySheetW's OK and Apply: PSN_KILLACTIVE to the active page, then
// PSN_APPLY to every created page in tab order; refusals keep the sheet.
// PSM_CHANGED and PSM_UNCHANGED, PSN_HELP, the sheet messages a page sends,
// and the page handles' own life.
#include "propsheet_fixture.h"

namespace {

using namespace sheettest;
using Names = std::vector<std::string>;

// The sheet opens on page 2 and the script moves to page 0, so page 1 is never created and gets no
// notification, not even an apply. OK sends killactive only to page 0, the active page. The
// applies then run by index, 0 before 2, although page 2 was created first.
TEST_F(SheetTest, OkValidatesTheActivePageThenAppliesEveryCreatedPageInTabOrder) {
  INT_PTR result = run(handles(3), [](HWND sheet) {
    sim::selectPage(sheet, 0);
    EXPECT_TRUE(sim::pressOk(sheet));
  }, 2);
  EXPECT_EQ(result, 1);
  const std::vector<Event> kExpected = {{2, "init"},     {2, "setactive"}, {2, "killactive"}, {0, "init"},
                                        {0, "setactive"}, {0, "killactive"}, {0, "apply-ok"},  {2, "apply-ok"},
                                        {2, "destroy"},   {0, "destroy"}};  // children in creation order
  EXPECT_EQ(events(), kExpected);
  EXPECT_TRUE(info(sim::lastSheet()).applied);
}

TEST_F(SheetTest, RefusalsOfOkKeepTheSheet) {
  struct Case {
    int page;
    UINT code;
    LRESULT answer;
    int activeAfter;
    Names applies;  // the pages' apply events, in order
  };
  // Both pages exist and page 1 is active when OK is pressed. A refused killactive stops before
  // any apply. PSNRET_INVALID from page 0 brings page 0 to the front and page 1 is not asked; the
  // NOCHANGEPAGE answer stops the same way but leaves page 1 active. In the last row page 0 has
  // already applied when page 1 refuses.
  const Case kCases[] = {
      {1, PSN_KILLACTIVE, TRUE, 1, {}},
      {0, PSN_APPLY, PSNRET_INVALID, 0, {"0 apply-ok"}},
      {0, PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE, 1, {"0 apply-ok"}},
      {1, PSN_APPLY, PSNRET_INVALID, 1, {"0 apply-ok", "1 apply-ok"}},
  };
  for (const Case& c : kCases) {
    // SetUp runs once for the whole test, so each row must drop the events and answers of the row
    // before it.
    events().clear();
    answers().clear();
    answers()[{c.page, c.code}] = c.answer;
    // No page has index -1, so a script that never ran cannot match activeAfter.
    int active = -1;
    bool open = false;
    INT_PTR result = run(handles(2), [&](HWND sheet) {
      sim::selectPage(sheet, 1);
      EXPECT_FALSE(sim::pressOk(sheet));
      active = info(sheet).current;
      open = IsWindow(sheet) != FALSE;
      // The sheet is modal and the refused OK left it open, so the script has to close it itself
      // for run to return 0.
      sim::pressCancel(sheet);
    });
    Names applies;
    for (const Event& e : events())
      if (e.what == "apply-ok") applies.push_back(std::to_string(e.page) + " " + e.what);
    EXPECT_TRUE(open) << c.page << " " << c.code;
    EXPECT_EQ(active, c.activeAfter) << c.page << " " << c.code;
    EXPECT_EQ(applies, c.applies) << c.page << " " << c.code;
    EXPECT_EQ(result, 0);
  }
}

TEST_F(SheetTest, ApplyAppliesWithoutClosingAndCountsAsChangesSaved) {
  INT_PTR result = run(handles(2), [](HWND sheet) {
    HWND page = info(sheet).pages[0].window;
    // The page is marked changed first because Apply starts disabled and pressApply refuses a
    // disabled button.
    SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    EXPECT_TRUE(sim::pressApply(sheet));
    EXPECT_TRUE(IsWindow(sheet));
    sim::pressCancel(sheet);
  });
  // The sheet was closed by Cancel, yet the result is 1, because an Apply had already gone
  // through. The page logs "apply" and not "apply-ok", since the notification's lParam is zero for
  // Apply, and it stays active without a second setactive.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(of(0), (Names{"init", "setactive", "killactive", "apply", "querycancel", "reset", "destroy"}));
}

TEST_F(SheetTest, ChangedMarksEnableApplyUntilAppliedOrUnchanged) {
  run(handles(2), [](HWND sheet) {
    HWND page = info(sheet).pages[0].window;
    EXPECT_FALSE(info(sheet).changedSent);
    // A page reaches its sheet as its window parent, so this takes the route a page's own code
    // would.
    SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    // info returns a snapshot, so each later check has to fetch it again to see the effect of a
    // message.
    sim::SheetInfo now = info(sheet);
    EXPECT_TRUE(now.changedSent);
    EXPECT_TRUE(now.applyEnabled);
    EXPECT_TRUE(now.pages[0].changed);
    SendMessageW(sheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
    EXPECT_FALSE(info(sheet).applyEnabled);
    SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    sim::pressApply(sheet);
    EXPECT_FALSE(info(sheet).applyEnabled);
    // applyEnabled follows the present state, while changedSent stays set once a PSM_CHANGED has
    // arrived, through Apply and even after the sheet has closed.
    EXPECT_TRUE(info(sheet).changedSent);
    // The script has sent changed, unchanged and changed by now. The assertion also guards the
    // indexing below.
    ASSERT_GE(info(sheet).messages.size(), 3u);
    EXPECT_EQ(info(sheet).messages[0].message, static_cast<UINT>(PSM_CHANGED));
    EXPECT_EQ(info(sheet).messages[0].wParam, reinterpret_cast<WPARAM>(page));
    sim::pressCancel(sheet);
  });
  EXPECT_TRUE(info(sim::lastSheet()).changedSent);
}

TEST_F(SheetTest, TheUserCannotPressADisabledButton) {
  std::vector<HPROPSHEETPAGE> pages = handles(1);
  PROPSHEETPAGEW psp = page(1);
  // Page 1 gives up its help flag while page 0 keeps it, so the Help button's state has to change
  // with the active page.
  psp.dwFlags &= ~PSP_HASHELP;
  pages.push_back(CreatePropertySheetPageW(&psp));
  run(pages, [](HWND sheet) {
    EXPECT_FALSE(info(sheet).applyEnabled);
    EXPECT_FALSE(sim::pressApply(sheet));  // nothing changed yet
    EXPECT_TRUE(info(sheet).helpEnabled);
    sim::selectPage(sheet, 1);
    EXPECT_FALSE(info(sheet).helpEnabled);
    EXPECT_FALSE(sim::pressHelp(sheet));
    // From here Cancel is disabled, so OK is the one way the script has left to close the sheet.
    SendMessageW(sheet, PSM_CANCELTOCLOSE, 0, 0);
    EXPECT_FALSE(info(sheet).cancelEnabled);
    EXPECT_FALSE(sim::pressCancel(sheet));
    EXPECT_TRUE(SendMessageW(sheet, PSM_APPLY, 0, 0));  // a page may apply without the button
    sim::pressOk(sheet);
  });
  // PSM_APPLY gives the first killactive and apply, and OK gives the second killactive and
  // apply-ok. No setactive comes between them, as the page never stopped being active.
  EXPECT_EQ(of(1), (Names{"init", "setactive", "killactive", "apply", "killactive", "apply-ok", "destroy"}));
  events().clear();
  // With PSH_NOAPPLYNOW a change mark does not enable Apply, so the page sees no killactive or
  // apply before the cancel.
  run(handles(1), [](HWND sheet) {
    SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(info(sheet).pages[0].window), 0);
    EXPECT_FALSE(info(sheet).applyEnabled);
    EXPECT_FALSE(sim::pressApply(sheet));
    sim::pressCancel(sheet);
  }, 0, PSH_NOAPPLYNOW);
  EXPECT_EQ(of(0), (Names{"init", "setactive", "querycancel", "reset", "destroy"}));
}

TEST_F(SheetTest, HelpGoesToTheActivePage) {
  run(handles(2), [](HWND sheet) {
    sim::selectPage(sheet, 1);
    EXPECT_TRUE(sim::pressHelp(sheet));
    sim::pressCancel(sheet);
  });
  EXPECT_EQ(of(1), (Names{"init", "setactive", "help", "querycancel", "reset", "destroy"}));
  // Page 0 was left before Help and Cancel, so it gets neither help nor querycancel; reset still
  // reaches every created page.
  EXPECT_EQ(of(0), (Names{"init", "setactive", "killactive", "reset", "destroy"}));
}

TEST_F(SheetTest, PagesDriveTheSheetWithItsMessages) {
  INT_PTR result = run(handles(3), [](HWND sheet) {
    HWND first = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    EXPECT_EQ(first, info(sheet).pages[0].window);
    EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 2, 0));
    EXPECT_EQ(info(sheet).current, 2);
    EXPECT_EQ(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(first), 0), 0);
    // This does not close the sheet. It replaces the 1 that OK would otherwise return with
    // ID_PSREBOOTSYSTEM.
    SendMessageW(sheet, PSM_REBOOTSYSTEM, 0, 0);
    SendMessageW(sheet, WM_COMMAND, IDOK, 0);  // the OK button
  });
  EXPECT_EQ(result, ID_PSREBOOTSYSTEM);
  EXPECT_EQ(of(2), (Names{"init", "setactive", "killactive", "apply-ok", "destroy"}));
}

TEST_F(SheetTest, EscapesIdCancelIsTheCancelButton) {
  // The message is posted, so the script returns while the sheet is still open. The sheet must
  // handle its queued messages before it counts the script as having left it open, and the empty
  // failure list checks that.
  INT_PTR result = run(handles(1), [](HWND sheet) { PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(sim::sheetFailures().empty());
  EXPECT_EQ(of(0), (Names{"init", "setactive", "querycancel", "reset", "destroy"}));
}

// Callbacks go into the same event list as the dialog procedure's entries, keyed by lParam, so
// their order against init and destroy can be compared. The nonzero return is what lets
// PSPCB_CREATE go on to create the page.
UINT CALLBACK pageCallback(HWND, UINT msg, PROPSHEETPAGEW* psp) {
  events().push_back({static_cast<int>(psp->lParam), msg == PSPCB_ADDREF ? "addref"
                                                    : msg == PSPCB_CREATE ? "create"
                                                                          : "release"});
  return 1;
}

TEST_F(SheetTest, PageHandlesCallBackAtTheirCreationUseAndRelease) {
  UINT refs = 0;
  PROPSHEETPAGEW psp = page(0);
  psp.dwFlags |= PSP_USECALLBACK | PSP_USEREFPARENT;
  psp.pfnCallback = pageCallback;
  // With PSP_USEREFPARENT this counter goes up when a handle is made and down when it is released,
  // so it reads 1 while one handle lives and 0 afterwards.
  psp.pcRefParent = &refs;
  HPROPSHEETPAGE unused = CreatePropertySheetPageW(&psp);
  ASSERT_NE(unused, nullptr);
  EXPECT_EQ(refs, 1u);
  EXPECT_TRUE(DestroyPropertySheetPage(unused));
  EXPECT_FALSE(DestroyPropertySheetPage(unused));
  EXPECT_EQ(refs, 0u);
  HPROPSHEETPAGE used = CreatePropertySheetPageW(&psp);
  run({used}, [](HWND sheet) { sim::pressCancel(sheet); });
  // The first addref and release belong to the handle that was never shown, which is why no create
  // lies between them. For the second handle, create precedes init and release follows the
  // window's destroy.
  EXPECT_EQ(of(0), (Names{"addref", "release", "addref", "create", "init", "setactive", "querycancel", "reset",
                          "destroy", "release"}));
  EXPECT_EQ(refs, 0u);
  EXPECT_FALSE(DestroyPropertySheetPage(used));  // the sheet destroyed it
}

}  // namespace
