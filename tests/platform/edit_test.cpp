// The single-line Edit class by its messages: typing, pasting, WM_SETTEXT,
// replacing, undo, selection, the limit, the modify flag, read-only and
// password styles, focus notices and the drivers' refusals.
#include <sim/controls.h>

#include "control_fixture.h"

namespace {

using namespace controltest;

class EditTest : public ControlTest {};

constexpr int kId = 201;
// The notices are built once for id 201 and copied into the table below. They stand above it
// because objects at namespace scope in one file are initialised in the order they are defined.
const Note kUpdate = command(EN_UPDATE, kId);
const Note kChange = command(EN_CHANGE, kId);
const Note kMax = command(EN_MAXTEXT, kId);

// One row of the table. The commands must match in number and order, so an extra notice fails a
// row just as a lost one does.
struct EditCase {
  const char* name;
  DWORD style;
  std::function<void(HWND)> prepare;  // before the notes are cleared
  std::function<void(HWND)> act;
  std::u16string text;
  std::vector<Note> commands;
  bool canUndo;
  bool modified;
};

void setText(HWND h, LPCWSTR text) { SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
// A count of 0 does not forbid text: it lifts the limit to the largest value, as the limit test
// below shows.
void limit(HWND h, WPARAM count) { SendMessageW(h, EM_LIMITTEXT, count, 0); }
// Fills prepare for rows that need no setup. The test calls prepare without a check, and an empty
// std::function would throw there.
void nothing(HWND) {}

const EditCase kCases[] = {
    {"typing sends update and change per character",
     0,
     nothing,
     [](HWND h) { sim::type(h, u"ab"); },
     u"ab",
     {kUpdate, kChange, kUpdate, kChange},
     true,
     true},
    {"a number edit refuses other characters quietly",
     ES_NUMBER,
     nothing,
     [](HWND h) { sim::type(h, u"1a2"); },
     u"12",
     {kUpdate, kChange, kUpdate, kChange},
     true,
     true},
    {"a read-only edit refuses typing",
     ES_READONLY,
     nothing,
     [](HWND h) { sim::type(h, u"ab"); },
     u"",
     {},
     false,
     false},
    {"the limit refuses with EN_MAXTEXT",
     0,
     [](HWND h) { limit(h, 2); },
     [](HWND h) { sim::type(h, u"abc"); },
     u"ab",
     {kUpdate, kChange, kUpdate, kChange, kMax},
     true,
     true},
    {"typing replaces the selection",
     0,
     [](HWND h) { setText(h, u"hello"); },
     [](HWND h) {
       // The five selected characters go and the new one arrives as a single change, so one pair
       // of notices is expected, not one for the removal and another for the insertion.
       sim::selectAll(h);
       sim::type(h, u"x");
     },
     u"x",
     {kUpdate, kChange},
     true,
     true},
    {"backspace removes the character before the caret",
     0,
     [](HWND h) {
       setText(h, u"abc");
       // WM_SETTEXT leaves the caret at 0, where a backspace has nothing before it. Moving it to 3
       // makes the "c" the character that goes.
       SendMessageW(h, EM_SETSEL, 3, 3);
     },
     [](HWND h) { sim::type(h, u"\b"); },
     u"ab",
     {kUpdate, kChange},
     true,
     true},
    {"set text notifies even for the same text",
     0,
     [](HWND h) { setText(h, u"same"); },
     [](HWND h) { setText(h, u"same"); },
     u"same",
     {kUpdate, kChange},
     false,
     false},
    {"set text ignores the limit and forgets undo and modify",
     0,
     [](HWND h) {
       limit(h, 2);
       // Typing first sets both the undo state and the modify flag, so the row can show that
       // WM_SETTEXT clears them. Its six characters also pass the limit of 2.
       sim::type(h, u"a");
     },
     [](HWND h) { setText(h, u"longer"); },
     u"longer",
     {kUpdate, kChange},
     false,
     false},
    {"set text on a read-only edit",
     ES_READONLY,
     nothing,
     [](HWND h) { setText(h, u"shown"); },
     u"shown",
     {kUpdate, kChange},
     false,
     false},
    {"paste is one change that a number edit takes",
     ES_NUMBER,
     nothing,
     [](HWND h) { sim::paste(h, u"ab"); },
     u"ab",
     {kUpdate, kChange},
     true,
     true},
    {"paste is cut to the limit",
     0,
     [](HWND h) {
       // With a limit of 4 and "ab" present there is room for two more characters, so "cdef" is
       // cut to "cd". EN_MAXTEXT comes before the pair for the part that fitted.
       limit(h, 4);
       setText(h, u"ab");
       // Without this the caret would still be at 0 and the pasted part would land in front of
       // "ab".
       SendMessageW(h, EM_SETSEL, 2, 2);
     },
     [](HWND h) { sim::paste(h, u"cdef"); },
     u"abcd",
     {kMax, kUpdate, kChange},
     true,
     true},
    {"paste into a read-only edit changes nothing",
     ES_READONLY,
     [](HWND h) { setText(h, u"x"); },
     [](HWND h) { sim::paste(h, u"y"); },
     u"x",
     {},
     false,
     false},
    {"replace selection notifies and can be undone",
     0,
     [](HWND h) { setText(h, u"abc"); },
     [](HWND h) {
       // The range 1..2 covers just the "b", so "abc" becomes "aXYc".
       SendMessageW(h, EM_SETSEL, 1, 2);
       // TRUE in wParam makes the replacement undoable. The next row passes FALSE and expects no
       // undo, though the text still counts as modified.
       SendMessageW(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"XY"));
     },
     u"aXYc",
     {kUpdate, kChange},
     true,
     true},
    {"replace selection without undo",
     0,
     [](HWND h) { setText(h, u"abc"); },
     [](HWND h) { SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"Z")); },
     u"Zabc",
     {kUpdate, kChange},
     false,
     true},
    {"undo brings back the text before the first change",
     0,
     [](HWND h) { setText(h, u"ab"); },
     [](HWND h) {
       SendMessageW(h, EM_SETSEL, 2, 2);
       // The two characters send two pairs of notices but form one undo step, so the single
       // EM_UNDO takes back both. The undo sends the third pair, and EM_CANUNDO stays true because
       // the undo can itself be undone.
       sim::type(h, u"cd");
       SendMessageW(h, EM_UNDO, 0, 0);
     },
     u"ab",
     {kUpdate, kChange, kUpdate, kChange, kUpdate, kChange},
     true,
     true},
    {"undo twice redoes",
     0,
     nothing,
     [](HWND h) {
       sim::type(h, u"q");
       // The first undo empties the text and the second brings "q" back: undo swaps between two
       // states and keeps no longer history.
       SendMessageW(h, EM_UNDO, 0, 0);
       SendMessageW(h, EM_UNDO, 0, 0);
     },
     u"q",
     {kUpdate, kChange, kUpdate, kChange, kUpdate, kChange},
     true,
     true},
    {"an emptied undo buffer undoes nothing",
     0,
     [](HWND h) { sim::type(h, u"q"); },
     [](HWND h) {
       // Dropping the undo state leaves the modify flag alone, so the row ends with canUndo false
       // and modified true.
       SendMessageW(h, EM_EMPTYUNDOBUFFER, 0, 0);
       SendMessageW(h, EM_UNDO, 0, 0);
     },
     u"q",
     {},
     false,
     true},
    {"selection and limit send nothing",
     0,
     [](HWND h) { setText(h, u"abc"); },
     [](HWND h) {
       SendMessageW(h, EM_SETSEL, 0, -1);
       // A limit of 1 is below the three characters present. It restrains later input and does not
       // shorten the existing text.
       limit(h, 1);
       SendMessageW(h, EM_SETMODIFY, TRUE, 0);
     },
     u"abc",
     {},
     false,
     true},
    {"focus notices",
     0,
     nothing,
     [](HWND h) {
       // The messages are sent directly because the test has already given this edit the focus.
       SendMessageW(h, WM_SETFOCUS, 0, 0);
       SendMessageW(h, WM_KILLFOCUS, 0, 0);
     },
     u"",
     {command(EN_SETFOCUS, kId), command(EN_KILLFOCUS, kId)},
     false,
     false},
};

// Runs each row on an edit of its own, so that undo state, limit and flags cannot pass from one
// row to the next.
TEST_F(EditTest, EditChangesAndTheirNotices) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // In Windows a single-line edit without ES_AUTOHSCROLL takes no more typing than fits its
    // width, so every row gets the style.
    HWND edit = make(u"Edit", ES_AUTOHSCROLL | c.style, kId);
    ASSERT_NE(edit, nullptr);
    // The typing driver takes the focus itself. Doing it here, before the notes are cleared, keeps
    // EN_SETFOCUS out of the expected lists.
    SetFocus(edit);
    c.prepare(edit);
    notes().clear();
    c.act(edit);
    EXPECT_EQ(textOf(edit), c.text);
    EXPECT_EQ(commands(), c.commands);
    EXPECT_EQ(send(edit, EM_CANUNDO) != 0, c.canUndo);
    EXPECT_EQ(send(edit, EM_GETMODIFY) != 0, c.modified);
    DestroyWindow(edit);
  }
}

struct SelCase {
  WPARAM start;
  LPARAM end;
  DWORD gotStart;
  DWORD gotEnd;
};

// On the text "hello", after a selection of 1..3.
const SelCase kSelections[] = {
    {0, -1, 0, 5}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 99, 3, 5}, {99, 99, 5, 5}, {static_cast<WPARAM>(-1), 0, 3, 3},
};

// Reversed ends are swapped, so 4..2 becomes 2..4, and ends past the text are cut to its length,
// so 3..99 becomes 3..5. An end of -1 means the end of the text, while a start of -1 drops the
// selection and leaves the caret at its end, 3.
TEST_F(EditTest, EditSelectionIsKeptInOrderAndClampedToTheText) {
  HWND edit = make(u"Edit", 0, kId, u"hello");
  for (const SelCase& c : kSelections) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    // Restored for every row, because the result for a start of -1 depends on the selection before
    // it.
    send(edit, EM_SETSEL, 1, 3);
    send(edit, EM_SETSEL, c.start, c.end);
    // 9 lies outside "hello", so an output that was not written shows up.
    DWORD start = 9, end = 9;
    LRESULT both = send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.gotStart);
    EXPECT_EQ(end, c.gotEnd);
    // The return value carries the same pair, start in the low word and end in the high word.
    EXPECT_EQ(both, MAKELONG(c.gotStart, c.gotEnd));
  }
}

TEST_F(EditTest, EditSetTextPutsTheCaretAtTheStart) {
  HWND edit = make(u"Edit", 0, kId, u"hello");
  // The caret starts beyond the three characters of "bye", so 0 afterwards proves a reset;
  // clamping would have given 3.
  send(edit, EM_SETSEL, 5, 5);
  SetWindowTextW(edit, u"bye");
  EXPECT_EQ(send(edit, EM_GETSEL), MAKELONG(0, 0));
}

TEST_F(EditTest, EditLimitIsThirtyThousandCharactersUntilSet) {
  HWND edit = make(u"Edit", 0, kId);
  EXPECT_EQ(send(edit, EM_GETLIMITTEXT), 30000);
  send(edit, EM_LIMITTEXT, 8);
  EXPECT_EQ(send(edit, EM_GETLIMITTEXT), 8);
  send(edit, EM_LIMITTEXT, 0);
  EXPECT_EQ(send(edit, EM_GETLIMITTEXT), 0x7FFFFFFE);
}

// The parent handler runs while each keystroke is still in progress. After "a" it empties the undo
// buffer, so the undo at "ax" goes back to "a" and not to the empty text. The undo's own EN_UPDATE
// finds no "x" and does not undo again; "b" then gives "ab".
TEST_F(EditTest, EditUndoFromInsideItsOwnUpdateRefusesTheKeystroke) {
  HWND edit = make(u"Edit", 0, kId);
  parentHandler() = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_UPDATE) {
      if (textOf(edit).find(u'x') != std::u16string::npos)
        send(edit, EM_UNDO);
      else
        send(edit, EM_EMPTYUNDOBUFFER);
    }
    return false;
  };
  sim::type(edit, u"axb");
  EXPECT_EQ(textOf(edit), u"ab");
}

TEST_F(EditTest, PasswordEditReportsTheRealTextAndItsMask) {
  HWND edit = make(u"Edit", ES_PASSWORD, kId);
  EXPECT_EQ(send(edit, EM_GETPASSWORDCHAR), 0x25CF);
  sim::type(edit, u"s3cr");
  send(edit, EM_SETPASSWORDCHAR, u'*');
  EXPECT_EQ(send(edit, EM_GETPASSWORDCHAR), u'*');
  EXPECT_EQ(textOf(edit), u"s3cr");
  EXPECT_EQ(GetWindowTextLengthW(edit), 4);
  // A mask of 0 turns masking off, and the ES_PASSWORD style bit must go with it.
  send(edit, EM_SETPASSWORDCHAR, 0);
  EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD, 0);
  HWND plain = make(u"Edit", 0, kId + 1);
  EXPECT_EQ(send(plain, EM_GETPASSWORDCHAR), 0);
}

TEST_F(EditTest, EditSetReadOnlyTogglesTheStyleAndTyping) {
  HWND edit = make(u"Edit", 0, kId);
  EXPECT_TRUE(send(edit, EM_SETREADONLY, TRUE));
  EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY, 0);
  sim::type(edit, u"a");
  EXPECT_EQ(textOf(edit), u"");
  send(edit, EM_SETREADONLY, FALSE);
  sim::type(edit, u"a");
  EXPECT_EQ(textOf(edit), u"a");
}

TEST_F(EditTest, EditClassIsFoundByNameAndTemplateAtomWithItsText) {
  // The casts give both entries one type, which the braced list needs. The atom is a small number
  // carried in a pointer and is not a readable string.
  for (LPCWSTR cls : {static_cast<LPCWSTR>(u"edit"), static_cast<LPCWSTR>(MAKEINTATOM(0x0081))}) {
    HWND edit = make(cls, 0, kId, u"start");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(textOf(edit), u"start");
    WCHAR name[32] = {};
    // The registered spelling comes back whichever way the class was named.
    GetClassNameW(edit, name, 32);
    EXPECT_EQ(std::u16string(name), u"Edit");
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, TypingTakesTheFocusFirstAndAClickElsewhereTakesItAway) {
  HWND edit = make(u"Edit", 0, kId);
  HWND other = make(u"Edit", 0, kId + 1);
  HWND button = make(u"Button", BS_PUSHBUTTON, kId + 2);
  SetFocus(other);
  notes().clear();
  ASSERT_TRUE(sim::type(edit, u"a"));
  EXPECT_EQ(GetFocus(), edit);
  ASSERT_TRUE(sim::click(button));
  EXPECT_EQ(GetFocus(), button);
  // Typing moves the focus from the other edit before the text changes, and the click takes it
  // away before BN_CLICKED. The button's id has no focus notice, as it was made without BS_NOTIFY.
  const std::vector<Note> kExpected = {command(EN_KILLFOCUS, kId + 1), command(EN_SETFOCUS, kId),   kUpdate, kChange,
                                       command(EN_KILLFOCUS, kId),     command(BN_CLICKED, kId + 2)};
  EXPECT_EQ(commands(), kExpected);
}

TEST_F(EditTest, DisablingTheFocusedEditSendsItsKillFocusNotice) {
  HWND edit = make(u"Edit", 0, kId);
  SetFocus(edit);
  notes().clear();
  EnableWindow(edit, FALSE);
  EXPECT_EQ(commands(), std::vector<Note>{command(EN_KILLFOCUS, kId)});
  EXPECT_FALSE(sim::type(edit, u"a"));
}

TEST_F(EditTest, EditDriversRefuseWhatAUserCannotReach) {
  HWND disabled = make(u"Edit", WS_DISABLED, kId);
  HWND button = make(u"Button", 0, kId + 1);
  HWND gone = make(u"Edit", 0, kId + 2);
  // The destroyed handle stays in the list below as a stale one, next to a disabled edit and a
  // window of another class.
  DestroyWindow(gone);
  notes().clear();
  for (HWND h : {disabled, button, gone}) {
    EXPECT_FALSE(sim::type(h, u"a"));
    EXPECT_FALSE(sim::paste(h, u"a"));
    EXPECT_FALSE(sim::selectAll(h));
  }
  // A refused call must not even move the focus, since that would leave a notice here.
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(textOf(disabled), u"");
}

}  // namespace
