// The rule-checked edit on the secure print template: keystrokes refused by
// length or (strict) by character are undone at once, accepted ones stored,
// validation shows the rule message, and a PIN is never logged.
#include "ui/uiedit.h"

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

// The tests reach the edit through 11110 and read back what it stored through the keyword, so each
// check can compare both sides.
constexpr ControlDesc kDocumentName = {"$DocumentName", 11110, 11109, 1};
constexpr ControlDesc kPin = {"$StoredJobPassword", 11106, 11105, 1};
// A row id the model library replaces nothing of.
constexpr WORD kOwnRule = 0x7FFF;

class EditTest : public ControlDialogTest {
 protected:
  // Builds the control under a single rule row, so a test sees the effect of that row alone. The
  // result can be null, so callers wrap the call in ASSERT_NE before they touch the dialog.
  UIEdit* edit(const ControlDesc& desc, DWORD flags, WORD minimum, WORD maximum, bool strict) {
    open(11100);
    // A fatal assertion inside open() returns only from open(), so without this check the control
    // would be built on a dialog that may not exist.
    if (HasFatalFailure()) return nullptr;
    rules_[0] = {kOwnRule, flags, nullptr, minimum, maximum};
    // No row count goes to the control, so the row after the rule is left zeroed.
    rules_[1] = {};
    UIEdit* control = add(new UIEdit(desc, dialog_, 0, {rules_, static_cast<BYTE>(strict)}));
    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    return control;
  }
  std::u16string stored(const char* keyword) {
    LPCWSTR text = f().getText(keyword);
    // A string cannot be built from null, so a missing value becomes a marker that fails the
    // comparison readably.
    return text == nullptr ? u"<none>" : text;
  }

  // A member rather than a local of edit(), so that the table passed to the control still exists
  // while the test types.
  TextRule rules_[2] = {};
};

struct TypeCase {
  const char* what;
  DWORD flags;
  WORD maximum;
  bool strict;
  std::u16string typed;
  std::u16string shown;
};

// With a maximum of 8, ten letters are cut to eight. When bytes count, seven letters and one
// double-byte character make 7 + 2 = 9 and the last is undone, while six and one make exactly 8
// and stay. In the strict row only the "a" is undone and the "3" after it is still taken.
const TypeCase kTyping[] = {
    {"the limit is in characters", 0x3, 8, false, u"abcdefghij", u"abcdefgh"},
    {"a double-byte character past the bytes is undone", 0xB, 8, false, u"abcdefg\u3042", u"abcdefg"},
    {"a double-byte character within the bytes stays", 0xB, 8, false, u"abcdef\u3042", u"abcdef\u3042"},
    {"strict: a character outside the classes is undone", 0x1, 12, true, u"12a3", u"123"},
    {"not strict: it stays until validation", 0x1, 12, false, u"12a3", u"12a3"},
};

class EditTypingTest : public EditTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(EditTypingTest, WhatTheRuleTakesIsShownAndStored) {
  const TypeCase& c = GetParam();
  ASSERT_NE(edit(kDocumentName, c.flags, 0, c.maximum, c.strict), nullptr);
  // Typing then replaces any text already in the edit, which would otherwise use up part of the
  // limit.
  ASSERT_TRUE(sim::selectAll(item(11110)));
  ASSERT_TRUE(sim::type(item(11110), c.typed));
  EXPECT_EQ(text(11110), c.shown);
  EXPECT_EQ(stored("$DocumentName"), c.shown);
  // Rows differ in how many keystrokes are accepted, so only the presence of a notice is checked.
  EXPECT_EQ(settle() > 0, true);
  EXPECT_TRUE(sim::messageBoxes().empty());  // typing shows no message
}

INSTANTIATE_TEST_SUITE_P(Typing, EditTypingTest, testing::ValuesIn(kTyping),
                         [](const testing::TestParamInfo<TypeCase>& info) {
                           std::string name = info.param.what;
                           // gtest allows only letters, digits and underscores in these names, so
                           // "strict: a" becomes "strict__a". The cast is needed because isalnum
                           // is undefined for negative char values.
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(EditTest, ValidationShowsTheRuleMessageWithTheItemsName) {
  // Not strict, so the "a" survives typing and is left for validate() to refuse. Two characters
  // are well under 12, so the length is not the cause.
  UIEdit* control = edit(kDocumentName, 0x1, 0, 12, false);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(sim::type(item(11110), u"1a"));
  EXPECT_TRUE(sim::messageBoxes().empty());
  EXPECT_FALSE(control->validate());
  const auto boxes = sim::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, modelString(23100));
  EXPECT_EQ(boxes[0].style, UINT(MB_ICONEXCLAMATION));
  EXPECT_NE(boxes[0].text.find(itemName("$DocumentName")), std::u16string::npos);
  EXPECT_NE(boxes[0].text.find(u"12"), std::u16string::npos);
}

TEST_F(EditTest, AValidTextPassesWithoutAMessage) {
  UIEdit* control = edit(kDocumentName, 0x3, 0, 12, false);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(sim::type(item(11110), u"report"));
  EXPECT_TRUE(control->validate());
  EXPECT_TRUE(sim::messageBoxes().empty());
}

TEST_F(EditTest, ARefreshShowsTheModelsTextWithoutAChangeNotice) {
  UIEdit* control = edit(kDocumentName, 0x3, 0, 12, false);
  ASSERT_NE(control, nullptr);
  // Takes the notices left from the setup, so that the zero expected below speaks for update()
  // alone.
  settle();
  ASSERT_TRUE(f().storeText("$DocumentName", u"minutes"));
  control->update();
  EXPECT_EQ(text(11110), u"minutes");
  EXPECT_EQ(settle(), 0u);
  // The next keystroke is the user's again.
  SendMessageW(item(11110), EM_SETSEL, 7, 7);
  // The caret stands behind the seven characters of "minutes", so the digit is appended.
  ASSERT_TRUE(sim::type(item(11110), u"2"));
  EXPECT_EQ(stored("$DocumentName"), u"minutes2");
  EXPECT_EQ(settle(), 1u);
}

TEST_F(EditTest, APinIsMaskedStoredAndNeverLogged) {
  ASSERT_NE(edit(kPin, 0x1, 0, 12, true), nullptr);
  EXPECT_NE(style(11106) & ES_PASSWORD, 0u);
  ASSERT_TRUE(sim::type(item(11106), u"4711x9"));
  EXPECT_EQ(stored("$StoredJobPassword"), u"47119");
  sim::ControlView view;
  ASSERT_TRUE(sim::viewControl(item(11106), view));
  EXPECT_TRUE(view.masked);
  // Both the typed "4711x9" and the stored "47119" contain "4711", so one search covers both.
  EXPECT_EQ(logText().find("4711"), std::string::npos);
}

}  // namespace
