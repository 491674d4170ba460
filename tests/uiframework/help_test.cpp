// Context help of the framework's dialogs: F1 and the context menu give the
// help id of the control, of the control whose label was hit, of the common
// buttons or of the dialog's own table, through WinHelpW with the pair; the
// Help button shows the dialog's context; closing quits the help.
#include "framework_fixture.h"

namespace {

using fwtest::DialogTemplateBuilder;
using fwtest::FrameworkTest;

const HelpPair kPageHelp[] = {{10950, 12345}, {0, 0}};

class HelpTest : public FrameworkTest {
 protected:
  void open() {
    object_ = page({{10902, 10901, 0, 11203}});
    object_->usePageHelp(kPageHelp);
    t_.add(10901, 0, u"label").add(10902).add(10000).add(10950).add(10960);
    attach(*object_, t_);
    sim::clearHelpCalls();
  }
  HWND item(int id) const { return GetDlgItem(window_, id); }
  static POINT centre(HWND hWnd) {
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  std::unique_ptr<fwtest::TestPage> object_;
  DialogTemplateBuilder t_;
};

TEST_F(HelpTest, F1GivesTheHelpIdOfTheControlItsLabelTheButtonsOrThePageTable) {
  open();
  struct Case {
    int id;
    std::vector<DWORD> pairs;  // empty: no help call
  };
  const Case kCases[] = {
      {10902, {10902, 11203, 0, 0}},  // the control's own help id
      {10901, {10901, 11203, 0, 0}},  // its label shows the control's help
      {10000, {10000, 10000, 0, 0}},  // the common buttons
      {10950, {10950, 12345, 0, 0}},  // the page's table
      {10960, {}},                    // in none of them
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    sim::clearHelpCalls();
    ASSERT_TRUE(sim::help(item(c.id)));
    const auto calls = sim::helpCalls();
    if (c.pairs.empty()) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(calls[0].window, item(c.id));
    EXPECT_EQ(calls[0].file, u"C:\\drivers\\kalpdrvj.hlp");
    EXPECT_EQ(std::vector<DWORD>(calls[0].pairs.begin(), calls[0].pairs.begin() + 2),
              std::vector<DWORD>(c.pairs.begin(), c.pairs.begin() + 2));
    EXPECT_EQ(calls[0].helpId, c.pairs[1]);
  }
}

TEST_F(HelpTest, TheContextMenuFindsTheChildUnderTheMouse) {
  open();
  ASSERT_TRUE(sim::contextMenu(item(10902), centre(item(10902))));
  auto calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXTMENU));
  EXPECT_EQ(calls[0].helpId, 11203u);
  // A disabled control's menu goes to the dialog, which finds the child under the point.
  EnableWindow(item(10950), FALSE);
  sim::clearHelpCalls();
  ASSERT_TRUE(sim::contextMenu(item(10950), centre(item(10950))));
  calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].window, window_);
  EXPECT_EQ(std::vector<DWORD>(calls[0].pairs.begin(), calls[0].pairs.begin() + 2), (std::vector<DWORD>{10950, 12345}));
}

TEST_F(HelpTest, WithoutTheSheetRecordNoHelpIsShown) {
  owner_.pOEMUserData = nullptr;
  open();
  ASSERT_TRUE(sim::help(item(10902)));
  ASSERT_TRUE(sim::help(item(10000)));
  EXPECT_TRUE(sim::helpCalls().empty());
}

TEST_F(HelpTest, TheHelpButtonShowsThePagesContextAndClosingQuitsHelp) {
  open();
  NMHDR help{window_, 0, static_cast<UINT>(PSN_HELP)};
  SendMessageW(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&help));
  DestroyWindow(window_);
  window_ = nullptr;
  const auto calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].data, 11200u);
  EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_QUIT));
  EXPECT_EQ(calls[1].file, u"C:\\drivers\\kalpdrvj.hlp");
}

TEST_F(HelpTest, APageWithoutAContextShowsNoHelp) {
  object_ = page({}, 0);
  attach(*object_, t_);
  sim::clearHelpCalls();
  NMHDR help{window_, 0, static_cast<UINT>(PSN_HELP)};
  SendMessageW(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&help));
  EXPECT_TRUE(sim::helpCalls().empty());
}

}  // namespace
