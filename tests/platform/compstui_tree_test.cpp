// The standard tree page as a user drives it: what it shows, what it lets a
// user pick, and the callbacks each action causes.
#include <sim/commctrl.h>
#include <sim/compstui.h>
#include <sim/text.h>

#include "compstui_fixture.h"

namespace cpstest {
namespace {

// Acts on the open tree page through sim::compstui by item and option name, then compares three
// things: the action's own report, the Sel and Flags left in items_, and the calls the callback
// recorded. The sheet works on the fixture's items_ directly, so scripts can read results from it
// and change flags while the page is open. Most scripts clear calls() before an action, because
// opening the page already records a SETACTIVE call.
std::u16string classOf(HWND hwnd) {
  WCHAR name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// Text longer than 127 characters would be cut.
std::u16string textOf(HWND hwnd) {
  WCHAR text[128] = {};
  GetWindowTextW(hwnd, text, 128);
  return text;
}

TEST_F(CompstuiTest, TheTreePageHoldsTheTreeAndTheItemButtonAndShowsOnlyShownItems) {
  const LONG answer = runSheet([&](HWND frame, HWND page) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(classOf(GetDlgItem(page, 1)), u"SysTreeView32");
    EXPECT_EQ(classOf(GetDlgItem(page, 2)), u"Button");
    // String 21407 of the caller module, used while no focused push button gives the button its
    // name.
    EXPECT_EQ(textOf(GetDlgItem(page, 2)), u"Settings...");
    std::vector<std::u16string> lines;
    for (const auto& info : sim::treeItems(GetDlgItem(page, 1))) lines.push_back(info.text);
    // Hidden item 4 and its child "Two" are missing, while the disabled "One" still shows. An item
    // with a list adds its selected option after a colon; "Copies" has no type and "Restore" is a
    // push button, so they show the name alone.
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Copies", u"Tray: Auto", u"Paper Size: Letter", u"Restore",
                                                  u"One: Auto"}));
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(frame, info));
    ASSERT_EQ(info.pages.size(), 1u);
    EXPECT_EQ(info.pages[0].title, u"Advanced");
    sim::pressCancel(frame);
  });
  EXPECT_EQ(answer, CPSUI_CANCEL);
  EXPECT_EQ(reasonsOf(CPSUICB_REASON_SETACTIVE).size(), 1u);
  EXPECT_TRUE(reasonsOf(CPSUICB_REASON_APPLYNOW).empty());
  EXPECT_EQ(reasons_.front(), PROPSHEETUI_REASON_INIT);
  EXPECT_EQ(reasons_.back(), PROPSHEETUI_REASON_DESTROY);
  // A single entry, so INIT ran once and was given the lParam that runSheet passed.
  EXPECT_EQ(lParams_, (std::vector<LPARAM>{0x1234}));
}

TEST_F(CompstuiTest, PickingHonoursHiddenAndDisabledItemsAndOptions) {
  // refusal is a part of the expected message, and an empty one matches any text. sel is compared
  // only for "Tray" and "Paper Size"; in the other rows it is not used.
  struct Case {
    const char* item;
    const char* option;
    bool done;
    bool called;
    LONG sel;  // the item's Sel afterwards
    const char* refusal;
  };
  // The rows share one sheet, so their order matters: each Sel follows from the rows before.
  // "Tray" goes 0 to 1 with "Upper", stays 1 through two refusals, goes to 3 with "Three", back to
  // 0 with "#0" and stays there when "Nothing" is refused. "#" with a number picks by index, so
  // "#4" is the disabled option "One".
  const Case kCases[] = {
      {"Tray", "Upper", true, true, 1, ""},
      {"Tray", "Hidden", false, false, 1, "not shown"},
      {"Tray", "#4", false, false, 1, "disabled"},
      {"Tray", "Three", true, true, 3, ""},  // a warned option can be picked
      {"Tray", "#0", true, true, 0, ""},
      {"Tray", "Nothing", false, false, 0, "no option"},
      {"Hidden", "Auto", false, false, 0, "not shown"},
      {"Two", "Auto", false, false, 0, "not shown"},  // under a hidden item
      {"One", "Upper", false, false, 0, "disabled"},
      {"Paper Size", "Two", true, false, 1, ""},      // no OPTIF_CALLBACK: no call
      {"Paper Size", "Letter", true, false, 0, ""},   // texts of resource ids
      {"Nobody", "Auto", false, false, 0, "no item"},
  };
  runSheet([&](HWND frame, HWND page) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.item) + " " + c.option);
      calls().clear();
      auto action = sim::compstui::selectOption(page, c.item, c.option);
      EXPECT_EQ(action.done, c.done) << action.refusal;
      EXPECT_EQ(action.called, c.called);
      EXPECT_NE(action.refusal.find(c.refusal), std::string::npos) << action.refusal;
      if (std::string(c.item) == "Tray") {
        EXPECT_EQ(items_[1].Sel, c.sel);
      } else if (std::string(c.item) == "Paper Size") {
        EXPECT_EQ(items_[2].Sel, c.sel);
      }
      EXPECT_EQ(calls().size(), c.called ? 1u : 0u);
    }
    sim::pressCancel(frame);
  });
}

TEST_F(CompstuiTest, SelChangedCarriesTheOldSelectionAndSeesTheNewOne) {
  // A start other than 0 shows that OldSel is really carried over and not just left at zero.
  items_[1].Sel = 2;
  runSheet([&](HWND frame, HWND page) {
    calls().clear();
    ASSERT_TRUE(sim::compstui::selectOption(page, "Tray", "Upper").done);
    ASSERT_EQ(calls().size(), 1u);
    // Old selection 2, and sel already 1: the item is updated before the callback runs.
    EXPECT_EQ(calls()[0], (Call{CPSUICB_REASON_SEL_CHANGED, &items_[1], 2, 1}));
    EXPECT_EQ(sim::compstui::shownText(page, "Tray"), u"Tray: Upper");
    sim::pressCancel(frame);
  });
}

TEST_F(CompstuiTest, AnAnswerOfOneRereadsTheChangedItemsAndClearsTheirFlag) {
  // Changes an item other than the one picked, as a driver does when one setting forces another.
  // It runs on both picks below; only the answer differs.
  onCall() = [&](PCPSUICBPARAM p) {
    if (p->Reason == CPSUICB_REASON_SEL_CHANGED) {
      items_[2].Flags |= OPTIF_CHANGED;
      items_[2].Sel = 1;
    }
  };
  runSheet([&](HWND frame, HWND page) {
    answers()[CPSUICB_REASON_SEL_CHANGED] = CPSUICB_ACTION_NONE;
    sim::compstui::selectOption(page, "Tray", "Upper");
    // With the answer NONE the page ignores the flag: it stays set and nothing is reread.
    EXPECT_TRUE(items_[2].Flags & OPTIF_CHANGED);
    EXPECT_EQ(sim::compstui::rereads(page), 0u);
    answers()[CPSUICB_REASON_SEL_CHANGED] = CPSUICB_ACTION_OPTIF_CHANGED;
    // "Auto" differs from the "Upper" picked before, so this is a real change and calls back
    // again.
    sim::compstui::selectOption(page, "Tray", "Auto");
    EXPECT_FALSE(items_[2].Flags & OPTIF_CHANGED);
    EXPECT_EQ(sim::compstui::rereads(page), 1u);
    EXPECT_EQ(sim::compstui::shownText(page, "Paper Size"), u"Paper Size: Two");
    sim::pressCancel(frame);
  });
}

TEST_F(CompstuiTest, PushCheckBoxExtensionAboutAndFocusCallBack) {
  // buildItems gives "Copies" no flags, and an item without OPTIF_CALLBACK makes no call.
  items_[0].Flags |= OPTIF_CALLBACK;
  runSheet([&](HWND frame, HWND page) {
    struct Case {
      const char* what;
      std::function<sim::compstui::TreeAction()> act;
      WORD reason;
      const OPTITEM* current;
    };
    // "about" must follow "focus": it reports the focused item, which the row before it set to
    // "Restore". The actions are lambdas so that each runs inside the loop, after the record is
    // cleared.
    const Case kCases[] = {
        {"push", [&] { return sim::compstui::push(page, "Restore"); }, CPSUICB_REASON_PUSHBUTTON, &items_[3]},
        {"check box", [&] { return sim::compstui::toggleCheckBox(page, "Copies"); }, CPSUICB_REASON_ECB_CHANGED,
         &items_[0]},
        {"extension", [&] { return sim::compstui::extPush(page, "Tray"); }, CPSUICB_REASON_EXTPUSH, &items_[1]},
        {"focus", [&] { return sim::compstui::focus(page, "Restore"); }, CPSUICB_REASON_OPTITEM_SETFOCUS,
         &items_[3]},
        {"about", [&] { return sim::compstui::about(page); }, CPSUICB_REASON_ABOUT, &items_[3]},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.what);
      calls().clear();
      auto action = c.act();
      EXPECT_TRUE(action.done) << action.refusal;
      ASSERT_EQ(calls().size(), 1u);
      EXPECT_EQ(calls()[0].reason, c.reason);
      EXPECT_EQ(calls()[0].current, c.current);
    }
    // One toggle from the unchecked start.
    EXPECT_TRUE(items_[0].Flags & OPTIF_ECB_CHECKED);
    EXPECT_EQ(textOf(GetDlgItem(page, 2)), u"Restore");  // the focused push button names the button
    // Each action is refused on an item that lacks the part: "Tray" is a list with a push
    // extension, and "Copies" has a check box instead of one.
    EXPECT_FALSE(sim::compstui::push(page, "Tray").done);
    EXPECT_FALSE(sim::compstui::toggleCheckBox(page, "Tray").done);
    EXPECT_FALSE(sim::compstui::extPush(page, "Copies").done);
    // Set while the page is open; the next push already obeys it.
    items_[1].Flags |= OPTIF_EXT_DISABLED;
    EXPECT_FALSE(sim::compstui::extPush(page, "Tray").done);
    sim::pressCancel(frame);
  });
}

TEST_F(CompstuiTest, WithoutUpdatePermissionOnlyAlwaysEnabledPushButtonsWork) {
  // Must be set before the sheet opens. The flags argument of 0 below drops both the update
  // permission and the about callback that runSheet otherwise asks for.
  pushType_.Style = OTS_PUSH_ENABLE_ALWAYS;
  runSheet(
      [&](HWND frame, HWND page) {
        EXPECT_NE(sim::compstui::selectOption(page, "Tray", "Upper").refusal.find("disabled"), std::string::npos);
        EXPECT_TRUE(sim::compstui::push(page, "Restore").done);
        EXPECT_FALSE(sim::compstui::about(page).done);  // no about callback asked for
        sim::pressCancel(frame);
      },
      0);
}

TEST_F(CompstuiTest, TheRevertHookBringsBackTheSelectionsOfTheLastActivation) {
  runSheet([&](HWND frame, HWND page) {
    // Both changes come after the activation, when each Sel was 0, so a revert must undo both.
    sim::compstui::selectOption(page, "Tray", "Upper");
    sim::compstui::selectOption(page, "Paper Size", "Two");
    calls().clear();
    auto action = sim::compstui::revertItems(page);
    EXPECT_TRUE(action.called);
    EXPECT_EQ(items_[1].Sel, 0);
    EXPECT_EQ(items_[2].Sel, 0);
    // One call covers the whole revert, not one for each item.
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].reason, CPSUICB_REASON_ITEMS_REVERTED);
    sim::pressCancel(frame);
  });
}

}  // namespace
}  // namespace cpstest
