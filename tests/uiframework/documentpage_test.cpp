// DocumentPage in the platform's sheet frame: pages made at their first
// showing, controls bound and initialized at every activation, the refresh
// request posted once per handled message, and the validation that keeps a
// page or the whole sheet open.
#include "framework_fixture.h"

namespace {

using fwtest::DialogTemplateBuilder;
using fwtest::FrameworkTest;

// Drives whole sheets through a script and checks when pages are created, initialized, refreshed
// and validated. The helper here returns null both for an index past the last page and for a page
// not yet shown. The page objects belong to the test and outlive the sheet, so their counters and
// the shared call log can be read after runSheet returns. Each script must end the sheet itself,
// by Cancel or by an accepted OK.
HWND pageWindow(HWND sheet, int index) {
  sim::SheetInfo info;
  EXPECT_TRUE(sim::sheetInfo(sheet, info));
  return index < static_cast<int>(info.pages.size()) ? info.pages[index].window : nullptr;
}

TEST_F(FrameworkTest, PagesAreMadeAtTheirFirstShowingAndInitializedAtEach) {
  auto first = page({{10902}});
  auto second = page({{10903}});
  DialogTemplateBuilder t1, t2;
  t1.add(10902);
  t2.add(10903);
  const INT_PTR result = runSheet({record(*first, t1, u"One"), record(*second, t2, u"Two")}, [&](HWND sheet) {
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(second->created, 0);
    EXPECT_EQ(pageWindow(sheet, 1), nullptr);
    // With the opening, the activations run one, two, one, two: each page is initialized twice but
    // created once.
    EXPECT_TRUE(sim::selectPage(sheet, 1));
    EXPECT_TRUE(sim::selectPage(sheet, 0));
    EXPECT_TRUE(sim::selectPage(sheet, 1));
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(second->created, 1);
    EXPECT_TRUE(sim::pressCancel(sheet));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(count("10902 initialize"), 2);  // at each activation
  EXPECT_EQ(count("10903 initialize"), 2);
  EXPECT_EQ(first->window() != nullptr, true);
}

// The dialog procedure finds its page again through this slot, so it must hold the full pointer
// value and not a truncated one.
TEST_F(FrameworkTest, TheObjectStaysInThePointerSizedDialogSlot) {
  auto object = page({});
  DialogTemplateBuilder t;
  runSheet({record(*object, t, u"One")}, [&](HWND sheet) {
    HWND hPage = pageWindow(sheet, 0);
    EXPECT_EQ(GetWindowLongPtrW(hPage, DWLP_USER), reinterpret_cast<LONG_PTR>(object.get()));
    EXPECT_EQ(object->window(), hPage);
    sim::pressCancel(sheet);
  });
}

TEST_F(FrameworkTest, ARefreshIsPostedOncePerHandledMessage) {
  auto object = page({{10902}, {10903}});
  // Two change notices within one command must still lead to a single posted refresh.
  object->configure = [](fwtest::RecordingControl& c) { c.changesPerCommand = 2; };
  DialogTemplateBuilder t;
  t.add(10902).add(10903);
  runSheet({record(*object, t, u"One")}, [&](HWND sheet) {
    HWND hPage = pageWindow(sheet, 0);
    // Delivers what opening the sheet left in the queue, so the counts of pending messages below
    // start from zero.
    sim::pump();
    log_.calls.clear();
    SendMessageW(hPage, WM_COMMAND, MAKELONG(10902, BN_CLICKED), (LPARAM)GetDlgItem(hPage, 10902));
    EXPECT_EQ(sim::pendingMessages(), 1u);
    SendMessageW(hPage, WM_COMMAND, MAKELONG(10903, BN_CLICKED), (LPARAM)GetDlgItem(hPage, 10903));
    EXPECT_EQ(sim::pendingMessages(), 2u);
    sim::pump();
    // Each refresh updates both controls, not just the one that changed: two messages give two
    // updates apiece.
    EXPECT_EQ(count("10902 update"), 2);
    EXPECT_EQ(count("10903 update"), 2);
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(sheet, info));
    int changed = 0;
    // Adds 1 for a PSM_CHANGED that names this page; the sheet is told once per handled message,
    // like the refresh.
    for (const auto& m : info.messages) changed += m.message == PSM_CHANGED && m.wParam == (WPARAM)hPage;
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(info.applyEnabled);
    sim::pressCancel(sheet);
  });
}

TEST_F(FrameworkTest, AnInvalidControlKeepsThePageAndLeavesLaterOnesUnasked) {
  auto first = page({{10902}, {10903}});
  auto second = page({});
  // Makes 10902, the first control in the list, the invalid one; validation stops there and 10903
  // is not asked.
  first->configure = [](fwtest::RecordingControl& c) { c.valid = c.controlId() != 10902; };
  DialogTemplateBuilder t1, t2;
  t1.add(10902).add(10903);
  runSheet({record(*first, t1, u"One"), record(*second, t2, u"Two")}, [&](HWND sheet) {
    EXPECT_FALSE(sim::selectPage(sheet, 1));
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(sheet, info));
    EXPECT_EQ(info.current, 0);
    // A page refuses to lose activation by leaving TRUE in DWLP_MSGRESULT; the return value of a
    // dialog procedure does not carry it.
    EXPECT_EQ(GetWindowLongPtrW(pageWindow(sheet, 0), DWLP_MSGRESULT), TRUE);
    sim::pressCancel(sheet);
  });
  EXPECT_EQ(count("10902 validate"), 1);
  EXPECT_EQ(count("10903 validate"), 0);
  EXPECT_EQ(second->created, 0);
}

TEST_F(FrameworkTest, AnApplyRefusedByAControlKeepsTheSheetOpen) {
  auto first = page({{10902}});
  auto second = page({});
  DialogTemplateBuilder t1, t2;
  t1.add(10902);
  runSheet({record(*first, t1, u"One"), record(*second, t2, u"Two")}, [&](HWND sheet) {
    ASSERT_TRUE(sim::selectPage(sheet, 1));
    // Set after the switch to the second page; any earlier, the first page would have refused to
    // be left and the apply would not be reached.
    first->at(0)->valid = FALSE;  // the inactive page refuses at apply
    EXPECT_FALSE(sim::pressOk(sheet));
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(sheet, info));
    EXPECT_TRUE(info.open);
    EXPECT_EQ(info.current, 0);  // the refusing page is shown
    sim::pressCancel(sheet);
  });
  EXPECT_TRUE(calls().empty());  // no page set the sheet's result
}

TEST_F(FrameworkTest, AnAcceptedApplySetsTheSheetsResultForTheFirstPage) {
  auto object = page({{10902}});
  DialogTemplateBuilder t;
  t.add(10902);
  const INT_PTR result = runSheet({record(*object, t, u"One")}, [&](HWND sheet) { EXPECT_TRUE(sim::pressOk(sheet)); });
  // PropertySheetW gives 1 after OK, against 0 for the cancelled sheet in the first case.
  EXPECT_EQ(result, 1);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].function, static_cast<UINT>(CPSFUNC_SET_RESULT));
  // The result is set on the first page's handle from the sheet context, not on the page that was
  // applied.
  EXPECT_EQ(calls()[0].lParam1, reinterpret_cast<LPARAM>(sheet_.hFirstPage));
  EXPECT_EQ(calls()[0].lParam2, CPSUI_OK);
  EXPECT_EQ(count("10902 validate"), 2);  // kill-active, then apply
}

TEST_F(FrameworkTest, WithoutPermissionEveryControlButTheKeptOnesIsDisabled) {
  struct Case {
    DWORD flags;
    bool defaultsEnabled;
  };
  // The flags go to 10903 alone. With 0 both controls and the Defaults button end up disabled;
  // with CONTROLDESC_KEEP_ENABLED that control stays usable, and the Defaults button with it.
  for (const Case& c : {Case{0, false}, Case{CONTROLDESC_KEEP_ENABLED, true}}) {
    SCOPED_TRACE(c.flags);
    // The permission must be withdrawn before the sheet opens, since the controls are disabled
    // while the page is being shown.
    sheet_.bUpdatePermission = FALSE;
    log_.calls.clear();
    auto object = page({{10902, 10901}, {10903, 0, c.flags}});
    DialogTemplateBuilder t;
    t.add(10901, 0, u"label").add(10902).add(10903).add(10002);
    runSheet({record(*object, t, u"One")}, [&](HWND sheet) {
      HWND hPage = pageWindow(sheet, 0);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hPage, 10902)));
      // The label has no control object of its own; it is disabled along with 10902, which names
      // it as its label.
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hPage, 10901)));
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(hPage, 10902)));
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(hPage, 10903)) != 0, c.flags != 0);
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(hPage, 10002)) != 0, c.defaultsEnabled);
      sim::pressCancel(sheet);
    });
    EXPECT_EQ(count("10902 disable"), 1);
    // A kept control is not asked to disable at all, rather than being disabled and enabled again.
    EXPECT_EQ(count("10903 disable"), c.flags ? 0 : 1);
  }
}

}  // namespace
