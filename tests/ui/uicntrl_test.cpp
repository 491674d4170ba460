// The shared dialog functions: reading a dialog message, the change notice
// posted once per message, text rules and their model overrides, and the
// rule messages shown with the plug-in's caption.
#include "ui/uicntrl.h"

#include <gtest/gtest.h>
#include <prsht.h>
#include <sim/controls.h>
#include <sim/ui.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/memory.h"
#include "fresh_machine.h"
#include "ui_support.h"
#include "parts_support.h"
#include "tests/uiframework/dialog_template.h"
#include "ui/dialogmessage.h"

namespace {

// Runs the functions that the dialog pages share against small windows and dialogs made for each
// case. UiFunctionsTest sets up the machine, the log level and the attached core; most tests then
// walk a table of inputs and expected results. Rule tables come from createEditRuleTable, go into
// the lookup and validation functions, and are given back with memFree. TypingTest adds real edits
// whose messages reach onEditChange through g_typing, so that pointer must be set before the
// dialog exists and cleared before the rules are freed.
constexpr WORD k4150D = 9011;  // its model rules: 11104 and 11110

class UiFunctionsTest : public testing::Test {
 protected:
  HWND window() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"UiFunctionsWindow";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"UiFunctionsWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  // A dialog of items 10201 (checked), 10202 and the edit 10208 holding text.
  HWND dialog(const std::u16string& text = u"") {
    // The items' window class has to be registered before a dialog made from the template can
    // create them.
    fwtest::registerItemClass();
    // The builder keeps what was added before, so a second call in one test needs a fresh builder_
    // first.
    builder_.add(10201).add(10202).add(10208, 0, text);
    return CreateDialogIndirectParamW(nullptr, builder_.get(), nullptr, &UiFunctionsTest::noProc, 0);
  }
  static INT_PTR CALLBACK noProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
  FreshMachine machine_;
  // Every line is logged, so that a case can look for what must never be.
  int logged_ = (uitest::setDebugLevel(5), 0);
  // Declared after machine_, so it is destroyed before the machine it is attached to.
  std::optional<uitest::AttachedCore> core_{std::in_place};
  fwtest::DialogTemplateBuilder builder_;
};

TEST_F(UiFunctionsTest, CommandIdComesFromWhereEachMessageCarriesIt) {
  NMHDR header{nullptr, 12203, 0};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;
  };
  // The high words 9 and 7 have to be dropped from the id. WM_NOTIFY takes it from the header, so
  // wParam 5 is ignored and a missing header gives 0; scroll and refresh messages carry no id,
  // even with 10902 in wParam.
  const Case kCases[] = {
      {WM_COMMAND, static_cast<WPARAM>(MAKELONG(10902, 9)), 0, 10902},
      {UIM_CONTROLCOMMAND, static_cast<WPARAM>(MAKELONG(10905, 7)), 0, 10905},
      {WM_DRAWITEM, 10903, 0, 10903},
      {WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header), 12203},
      {WM_NOTIFY, 5, 0, 0},
      {WM_HSCROLL, static_cast<WPARAM>(MAKELONG(8, 11)), 0, 0},
      {UIM_REFRESH, 10902, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    DialogMessage msg(c.message, c.wParam, c.lParam, nullptr);
    EXPECT_EQ(commandIdOf(&msg), c.id);
  }
  EXPECT_EQ(commandIdOf(nullptr), 0u);
}

TEST_F(UiFunctionsTest, WindowStatesShowHideEnableAndDisable) {
  HWND dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  HWND item = GetDlgItem(dlg, 10202);
  struct Case {
    WORD state;
    bool visible;
    bool enabled;
  };
  // One item goes through the states in turn, so the order counts: 3 hides and disables it before
  // 1 and again before 7, which shows that both of those undo the two effects. A 7 behaves like 0
  // and 1.
  for (const Case& c : {Case{2, true, false}, Case{0, true, true}, Case{3, false, false}, Case{1, true, true},
                        Case{3, false, false}, Case{7, true, true}}) {
    SCOPED_TRACE(c.state);
    EXPECT_TRUE(applyWindowState(item, c.state));
    // Reads the item's own style bit, because IsWindowVisible would depend on its parents as well.
    EXPECT_EQ((GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0, c.visible);
    EXPECT_EQ(IsWindowEnabled(item) != 0, c.enabled);
  }
}

TEST_F(UiFunctionsTest, DialogItemsAreShownEnabledAndChecked) {
  HWND dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  enableDlgItem(dlg, 10201, FALSE);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 10201)));
  showDlgItem(dlg, 10201, SW_HIDE);
  EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, 10201), GWL_STYLE) & WS_VISIBLE, 0);
  // A nonzero check value such as 5 ends as BST_CHECKED, not as the number passed in.
  setCheckAndEnable(dlg, 10202, 5, TRUE);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 10202), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 10202)));
  BOOL value = TRUE;
  // The result says whether the stored value changed, not whether the box is checked: TRUE against
  // a checked box is no change. After the box is cleared the first call stores FALSE and returns
  // true, the next one false.
  EXPECT_FALSE(updateCheckValue(dlg, 10202, &value));
  setCheckAndEnable(dlg, 10202, FALSE, FALSE);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 10202), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(updateCheckValue(dlg, 10202, &value));
  EXPECT_FALSE(value);
  EXPECT_FALSE(updateCheckValue(dlg, 10202, &value));
  EXPECT_FALSE(updateCheckValue(dlg, 10202, nullptr));
}

TEST_F(UiFunctionsTest, AnEditFieldIsValidatedByItsRule) {
  TextRule* rules = nullptr;
  ASSERT_TRUE(createEditRuleTable(0, &rules));
  struct Case {
    const char16_t* text;
    InputCheckCode code;
  };
  // The rule for 10208 allows 4 to 12 bytes, so 2 characters are too few and 13 too many. An empty
  // field passes in spite of the minimum.
  const Case kCases[] = {{u"1234", INPUT_VALID}, {u"12", INPUT_TOO_SHORT}, {u"1234567890123", INPUT_TOO_LONG},
                         {u"12あ4", INPUT_BAD_CHARACTER}, {u"", INPUT_VALID}};
  for (const Case& c : kCases) {
    // Narrowing each character garbles the Japanese one, which matters little as this is just the
    // trace label.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    sim::clearMessageBoxes();
    HWND dlg = dialog(c.text);
    ASSERT_NE(dlg, nullptr);
    // A start value outside the expected codes shows that the function really writes its result.
    InputCheckCode code = 99;
    EXPECT_EQ(validateDlgText(dlg, rules, nullptr, 10208, &code), c.code == INPUT_VALID);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(validateEditField(dlg, getModelLibrary(), rules, 10208, 23102), c.code == INPUT_VALID);
    EXPECT_EQ(sim::messageBoxes().size(), c.code == INPUT_VALID ? 0u : 1u);
    // An item without a rule fails as well, but silently: the number of message boxes stays what
    // the call before left.
    EXPECT_FALSE(validateEditField(dlg, getModelLibrary(), rules, 10202, 23102));  // no rule, no message
    EXPECT_EQ(sim::messageBoxes().size(), c.code == INPUT_VALID ? 0u : 1u);
    DestroyWindow(dlg);
    // Without a new builder the next case's dialog would hold the three items twice, the first
    // 10208 still with the old text.
    builder_ = fwtest::DialogTemplateBuilder();
  }
  // The table belongs to the caller of createEditRuleTable.
  memFree(rules);
}

TEST_F(UiFunctionsTest, ControlWindowAndScrollCodeComeFromTheirMessagesOnly) {
  // An invented handle is enough, since it is just carried in lParam and compared.
  HWND control = reinterpret_cast<HWND>(0x1234);
  struct Case {
    UINT message;
    WPARAM wParam;
    HWND window;
    WORD code;
  };
  // The scroll code is the low word; the position 77 above it must not leak in. The last three
  // messages get the same lParam, yet it is no control window for them and must be ignored.
  const Case kCases[] = {
      {WM_COMMAND, static_cast<WPARAM>(MAKELONG(10902, 9)), control, 0},
      {WM_HSCROLL, static_cast<WPARAM>(MAKELONG(8, 77)), control, 8},
      {WM_VSCROLL, static_cast<WPARAM>(MAKELONG(4, 0)), control, 4},
      {WM_DRAWITEM, 10902, nullptr, 0},
      {UIM_CONTROLCOMMAND, 10902, nullptr, 0},
      {WM_HELP, 0, nullptr, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    DialogMessage msg(c.message, c.wParam, reinterpret_cast<LPARAM>(control), nullptr);
    EXPECT_EQ(controlWindowOf(&msg), c.window);
    EXPECT_EQ(scrollCodeOf(&msg), c.code);
  }
  EXPECT_EQ(controlWindowOf(nullptr), nullptr);
  EXPECT_EQ(scrollCodeOf(nullptr), 0);
}

TEST_F(UiFunctionsTest, TheChangeNoticeIsPostedOncePerMessage) {
  HWND dialog = window();
  ASSERT_NE(dialog, nullptr);
  DialogMessage first(WM_COMMAND, 0, 0, dialog);
  notifyPageChanged(&first);
  // The second call finds the mark left in the DialogMessage and posts nothing. The mark belongs
  // to the message, not the window, so a second message for the same dialog posts again.
  notifyPageChanged(&first);
  EXPECT_TRUE(first.isChangePosted());
  EXPECT_EQ(sim::pendingMessages(), 1u);
  DialogMessage second(WM_COMMAND, 0, 0, dialog);
  EXPECT_FALSE(second.isChangePosted());
  notifyPageChanged(&second);
  EXPECT_EQ(sim::pendingMessages(), 2u);
  DialogMessage windowless(WM_COMMAND, 0, 0, nullptr);
  notifyPageChanged(&windowless);
  // Without a dialog nothing can be posted, so the message must not be marked as if it had been.
  EXPECT_FALSE(windowless.isChangePosted());
  EXPECT_EQ(sim::pendingMessages(), 2u);
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, dialog, 0, 0, PM_REMOVE));
  EXPECT_EQ(posted.message, 0x8001u);
  EXPECT_EQ(posted.wParam, 0u);
  EXPECT_EQ(posted.lParam, 0);
}

// The comparable part of a TextRule: its pointer member is left out, and the defaulted operator
// lets whole tables be compared as vectors.
struct RuleRow {
  WORD id;
  DWORD flags;
  WORD minimum;
  WORD maximum;
  bool operator==(const RuleRow&) const = default;
};

std::vector<RuleRow> rowsOf(const TextRule* table) {
  std::vector<RuleRow> rows;
  // A row with id 0 ends the table; the loop has no other bound, so a table passed here needs that
  // row.
  for (; table->wId != 0; ++table) rows.push_back({table->wId, table->dwFlags, table->wMinimum, table->wMaximum});
  return rows;
}

// Compared in order, so a moved row fails as well as a changed one. The terminating row is not
// listed.
const std::vector<RuleRow> kDefaultRules = {{10206, 0x4000F, 1, 32}, {10303, 0x4000F, 1, 32}, {10208, 0x3, 4, 12},
                                            {10210, 0x40003, 0, 32}, {10214, 0x4000F, 0, 24}, {10213, 0x1, 0, 12}};

TEST_F(UiFunctionsTest, FindTextRuleMatchesTheLowWordOfTheId) {
  TextRule table[EDIT_RULE_ROWS] = {};
  TextRule* made = nullptr;
  ASSERT_TRUE(createEditRuleTable(0, &made));
  // The rows are copied into the test's own array, so the allocated table can be freed before the
  // lookups.
  std::copy(made, made + EDIT_RULE_ROWS, table);
  memFree(made);
  struct Case {
    DWORD id;
    bool found;
    WORD maximum;
  };
  // 0x10000 | 10214 has the low word 10214 and so finds that rule. Id 0 must not match the
  // terminating row, whose id is 0 too.
  for (const Case& c : {Case{10208, true, 12}, Case{0x10000 | 10214, true, 24}, Case{10207, false, 0},
                        Case{0, false, 0}}) {
    SCOPED_TRACE(c.id);
    TextRule rule{};
    EXPECT_EQ(findTextRule(table, c.id, &rule), c.found);
    // A failed lookup leaves the zeroed rule untouched, hence the expected maximum of 0.
    EXPECT_EQ(rule.wMaximum, c.maximum);
  }
  TextRule rule{};
  EXPECT_FALSE(findTextRule(nullptr, 10208, &rule));
}

TEST_F(UiFunctionsTest, TheEditRuleTableTakesTheModelsRowsOfTheSameId) {
  TextRule* table = nullptr;
  ASSERT_TRUE(createEditRuleTable(0, &table));  // no model rules for type 0
  EXPECT_EQ(rowsOf(table), kDefaultRules);
  EXPECT_EQ(table[EDIT_RULE_ROWS - 1].wId, 0);
  memFree(table);
  ASSERT_TRUE(createEditRuleTable(k4150D, &table));  // 11104 and 11110 have no partner here
  EXPECT_EQ(rowsOf(table), kDefaultRules);
  memFree(table);
  // Of the model's two rules only 11104 has a row here, so that row takes the model's flags and
  // limits, 0 to 4 becoming 1 to 8. 10208 stays as it is, and 11110 is not appended.
  TextRule own[] = {{10208, 0x3, nullptr, 4, 12}, {11104, 0x1, nullptr, 0, 4}, {0, 0, nullptr, 0, 0}};
  applyModelTextRules(k4150D, own);
  EXPECT_EQ(rowsOf(own), (std::vector<RuleRow>{{10208, 0x3, 4, 12}, {11104, 0xC0007, 1, 8}}));
  // A null table is passed over; a null result pointer below makes the creation fail.
  applyModelTextRules(k4150D, nullptr);
  EXPECT_FALSE(createEditRuleTable(0, nullptr));
}

TEST_F(UiFunctionsTest, ShowMessageLoadsTextAndCaptionOrShowsNothing) {
  sim::answerMessageBox(IDOK);
  EXPECT_EQ(showMessage(nullptr, MAKEINTRESOURCEW(23103), MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(showMessage(nullptr, u"plain text", MB_ICONINFORMATION), IDOK);
  // Without a text the function returns 0 and opens no box, so two boxes are counted for three
  // calls.
  EXPECT_EQ(showMessage(nullptr, MAKEINTRESOURCEW(9), MB_OK), 0);  // no such string
  const auto boxes = sim::messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"警告");
  EXPECT_EQ(boxes[0].text.substr(0, 6), u"[文書名] ");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[1].text, u"plain text");
}

TEST_F(UiFunctionsTest, RuleMessagesCarryTheWidthSuffix) {
  const HMODULE model = getModelLibrary();
  struct Case {
    DWORD flags;
    WORD maximum;
    const char16_t* ruleSuffix;  // showTextRuleError
    const char16_t* editSuffix;  // showEditRuleMessage
  };
  // 0x4 brings the half-width count and 0x8 the full-width count, which is half the maximum as
  // such a character takes two bytes: 32 gives 16 and 12 gives 6. With 0x8 alone the two functions
  // differ: the first shows no suffix, the second still gives the full-width part.
  const Case kCases[] = {
      {0xF, 32, u"（半角32文字/全角16文字）", u"（半角32文字/全角16文字）"},
      {0x8, 12, u"", u"/全角6文字"},
      {0x4, 12, u"（半角12文字）", u"（半角12文字）"},
      {0x3, 12, u"", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flags);
    sim::clearMessageBoxes();
    const TextRule rule{10206, c.flags, nullptr, 1, c.maximum};
    EXPECT_TRUE(showTextRuleError(nullptr, model, &rule, 23102));
    EXPECT_TRUE(showEditRuleMessage(nullptr, model, &rule, u"名前", 23035));
    const auto boxes = sim::messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    const std::u16string range = u"1から" + std::u16string(c.maximum == 32 ? u"32" : u"12") + u"バイト";
    // This message finds the field's name from the rule's id 10206, while the second one shows the
    // label its caller passes.
    EXPECT_EQ(boxes[0].text, u"[ユーザーID] に無効な文字列が設定されています。\n" + range + c.ruleSuffix +
                                 u"までの範囲内で設定してください。");
    EXPECT_EQ(boxes[1].text, u"[名前]に無効な文字列が設定されています。\n" + range + c.editSuffix +
                                 u"までの範囲内で設定してください。");
    EXPECT_EQ(boxes[0].caption, u"警告");
    EXPECT_EQ(boxes[1].style, static_cast<UINT>(MB_ICONEXCLAMATION));
  }
  const TextRule rule{10206, 0xF, nullptr, 1, 32};
  EXPECT_FALSE(showTextRuleError(nullptr, model, &rule, 9));  // no message text: nothing shown
  EXPECT_FALSE(showTextRuleError(nullptr, model, nullptr, 23102));
}

}  // namespace

namespace {

// The typing check as a dialog calls it for every WM_COMMAND of its edits.
struct TypingState {
  // lastAccepted is the memory between keystrokes: onEditChange compares with it, restores from it
  // and updates it. stood counts the changes that were let stand.
  TextRule* rules = nullptr;
  BOOL strict = TRUE;
  WCHAR lastAccepted[DLG_TEXT_CHARS] = {};
  int stood = 0;
};
// Lets the dialog procedure reach the fixture's state; while it is null, edit messages are
// ignored.
TypingState* g_typing = nullptr;

INT_PTR CALLBACK typingProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && g_typing != nullptr) {
    g_typing->stood += onEditChange(hDlg, wParam, g_typing->rules, g_typing->strict, g_typing->lastAccepted) ? 1 : 0;
  }
  return FALSE;
}

class TypingTest : public UiFunctionsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(createEditRuleTable(0, &state_.rules));
    // Set before the dialog is created, so that messages sent during creation already find the
    // rules.
    g_typing = &state_;
    // Real Edit controls are needed here, since typing has to raise the EN_CHANGE messages under
    // test.
    builder_.add(10208, ES_AUTOHSCROLL | ES_PASSWORD, u"", u"Edit").add(10213, 0, u"", u"Edit");
    dlg_ = CreateDialogIndirectParamW(nullptr, builder_.get(), nullptr, typingProc, 0);
    ASSERT_NE(dlg_, nullptr);
  }
  void TearDown() override {
    // The dialog is not destroyed here, so the pointer is cleared first; a late edit message would
    // otherwise use the freed rules.
    g_typing = nullptr;
    memFree(state_.rules);
  }
  std::u16string text(int id) const {
    WCHAR buf[DLG_TEXT_CHARS] = {};
    GetDlgItemTextW(dlg_, id, buf, DLG_TEXT_CHARS);
    return buf;
  }
  TypingState state_;
  HWND dlg_ = nullptr;
};

TEST_F(TypingTest, RefusedKeystrokesAreUndoneAndAcceptedTextIsRemembered) {
  struct Case {
    BOOL strict;
    const char16_t* typed;
    const char16_t* shown;
    const char16_t* accepted;
  };
  // The check runs after each keystroke. In the strict third case "1" and "12" are remembered,
  // then the bad character is refused and "12" put back. When not strict that character stays on
  // show while the memory keeps "12". The 13th byte goes beyond the rule's maximum and is undone
  // in both modes.
  const Case kCases[] = {
      {TRUE, u"12", u"12", u"12"},                         // too short still counts as typed
      {TRUE, u"1234", u"1234", u"1234"},
      {TRUE, u"12あ", u"12", u"12"},                        // a bad character is undone when strict
      {FALSE, u"12あ", u"12あ", u"12"},                     // kept, but not remembered, when not strict
      {TRUE, u"1234567890123", u"123456789012", u"123456789012"},  // beyond 12 bytes: undone
      {FALSE, u"1234567890123", u"123456789012", u"123456789012"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    SetDlgItemTextW(dlg_, 10208, u"");
    // The edit and the memory both start empty, so nothing accepted in the case before can be put
    // back into this one.
    state_.lastAccepted[0] = 0;
    state_.strict = c.strict;
    ASSERT_TRUE(sim::type(GetDlgItem(dlg_, 10208), c.typed));
    EXPECT_EQ(text(10208), c.shown);
    EXPECT_EQ(std::u16string(state_.lastAccepted), c.accepted);
  }
}

TEST_F(TypingTest, OnlyAChangedTextOfARuledEditIsChecked) {
  state_.stood = 0;
  sim::type(GetDlgItem(dlg_, 10208), u"1234");
  // One count for each of the four characters, since each keystroke is checked by itself.
  EXPECT_EQ(state_.stood, 4);
  SendMessageW(dlg_, WM_COMMAND, MAKELONG(10208, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg_, 10208)));
  EXPECT_EQ(state_.stood, 4);  // the same text as accepted
  // EN_UPDATE is a different notification from EN_CHANGE and must not be checked.
  SendMessageW(dlg_, WM_COMMAND, MAKELONG(10208, EN_UPDATE), reinterpret_cast<LPARAM>(GetDlgItem(dlg_, 10208)));
  EXPECT_EQ(state_.stood, 4);
  // Without the buffer for the last accepted text there is nothing to compare with or restore, so
  // the call returns false.
  EXPECT_FALSE(onEditChange(dlg_, MAKELONG(10208, EN_CHANGE), state_.rules, TRUE, nullptr));
  EXPECT_FALSE(onEditChange(dlg_, MAKELONG(10213, EN_CHANGE), nullptr, TRUE, state_.lastAccepted));  // no table
  EXPECT_TRUE(limitTextByRule(dlg_, state_.rules, 10213));
  // The rule's maximum of 12 has become the edit's own limit; an id without a rule sets none.
  EXPECT_EQ(SendDlgItemMessageW(dlg_, 10213, EM_GETLIMITTEXT, 0, 0), 12);
  EXPECT_FALSE(limitTextByRule(dlg_, state_.rules, 10207));
}

TEST_F(TypingTest, NoTypedOrCheckedPinReachesTheLog) {
  // Five digits satisfy the rule, so the validation that follows opens no box.
  sim::type(GetDlgItem(dlg_, 10208), u"86429");
  validateEditField(dlg_, getModelLibrary(), state_.rules, 10208, 23102);
  // Three digits fall below the minimum of 4, which takes the validation through the path that
  // builds a message; neither that text nor the log may show them.
  SetDlgItemTextW(dlg_, 10208, u"864");
  validateEditField(dlg_, getModelLibrary(), state_.rules, 10208, 23102);  // too short: explained
  ASSERT_EQ(sim::messageBoxes().size(), 1u);
  EXPECT_EQ(sim::messageBoxes()[0].text.find(u"864"), std::u16string::npos);
  // This is the log of the test module, not the plug-in's log that logText() reads. The fixture's
  // debug level of 5 is in force while it is written.
  std::ifstream in(uitest::hostPath(sim::Machine::current().tempDir() + u"kalpuitest.dll.log"));
  std::ostringstream log;
  log << in.rdbuf();
  // Looking for "864" covers both entries, as 86429 begins with the same digits.
  EXPECT_EQ(log.str().find("864"), std::string::npos);
}

}  // namespace
