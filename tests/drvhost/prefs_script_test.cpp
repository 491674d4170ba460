// The prefs script language: each line read into its action, or refused
// with its reason, as a table.
#include <gtest/gtest.h>

#include "prefs_script.h"

namespace drvhost {
namespace {

struct LineCase {
  const char* line;
  ActionKind kind;
  int id;
  const char* text;
  const char* keyword;
  int number;
};

const LineCase kLines[] = {
    {"page Advanced", ActionKind::Page, -1, "Advanced", "", 0},
    {"page 10100", ActionKind::Page, -1, "10100", "", 10100},
    {"page Paper/Output", ActionKind::Page, -1, "Paper/Output", "", 0},
    {"click 10409", ActionKind::Click, 10409, "", "", 0},
    {"  picture 10905  ", ActionKind::Picture, 10905, "", "", 0},
    {"pick 10902 #2", ActionKind::Pick, 10902, "#2", "", 0},
    {"pick 10902 A4 (210 x 297 mm)", ActionKind::Pick, 10902, "A4 (210 x 297 mm)", "", 0},
    {"list 10950 Letter", ActionKind::List, 10950, "Letter", "", 0},
    {"type 10101 ab c", ActionKind::Type, 10101, "ab c", "", 0},
    {"type 10101 \" padded \"", ActionKind::Type, 10101, " padded ", "", 0},
    {"paste 10101 1234", ActionKind::Paste, 10101, "1234", "", 0},
    {"select-all 10101", ActionKind::SelectAll, 10101, "", "", 0},
    {"spin 10103 +3", ActionKind::Spin, 10103, "", "", 3},
    {"spin 10103 -1", ActionKind::Spin, 10103, "", "", -1},
    {"track 10200 -2", ActionKind::Track, 10200, "", "", -2},
    {"tree MediaType Plain Paper", ActionKind::Tree, -1, "Plain Paper", "MediaType", 0},
    {"tree TVHardDisk #0", ActionKind::Tree, -1, "#0", "TVHardDisk", 0},
    {"help 10409", ActionKind::Help, 10409, "", "", 0},
    {"key esc", ActionKind::Key, -1, "esc", "", 0},
    {"key enter", ActionKind::Key, -1, "enter", "", 0},
    {"answer IDYES", ActionKind::Answer, -1, "", "", 6},
    {"answer IDNO", ActionKind::Answer, -1, "", "", 7},
    {"answer IDOK", ActionKind::Answer, -1, "", "", 1},
    {"answer IDCANCEL", ActionKind::Answer, -1, "", "", 2},
    {"show", ActionKind::Show, -1, "", "", 0},
    {"show 10409", ActionKind::Show, 10409, "", "", 0},
    {"ok", ActionKind::Ok, -1, "", "", 0},
    {"apply\r", ActionKind::Apply, -1, "", "", 0},
    {"cancel", ActionKind::Cancel, -1, "", "", 0},
};

TEST(PrefsScript, EachActionIsReadWithItsArguments) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto action = ScriptReader().readLine(c.line, 7, error);
    ASSERT_TRUE(action) << error;
    EXPECT_EQ(action->kind, c.kind);
    EXPECT_EQ(action->line, 7);
    EXPECT_EQ(action->id, c.id);
    EXPECT_EQ(action->text, c.text);
    EXPECT_EQ(action->keyword, c.keyword);
    EXPECT_EQ(action->number, c.number);
  }
}

TEST(PrefsScript, TimeIsReadAsHourAndMinute) {
  std::string error;
  auto action = ScriptReader().readLine("time 10600 09:05", 1, error);
  ASSERT_TRUE(action) << error;
  EXPECT_EQ(action->kind, ActionKind::Time);
  EXPECT_EQ(action->hour, 9);
  EXPECT_EQ(action->minute, 5);
}

struct BadCase {
  const char* line;
  const char* reason;
};

const BadCase kBad[] = {
    {"jump 10", "unknown action \"jump\""},
    {"click", "a control id is needed"},
    {"click ten", "\"ten\" is no control id"},
    {"click 70000", "\"70000\" is no control id"},
    {"click 10 11", "nothing may follow the control id"},
    {"pick 10902", "a text is needed after the control id"},
    {"type 10101", "a text is needed after the control id"},
    {"spin 10103 3", "the steps are +N or -N"},
    {"spin 10103 +0", "the steps are +N or -N"},
    {"track 10200 far", "the position is a number"},
    {"time 10600 24:00", "the time is HH:MM (00:00 to 23:59)"},
    {"time 10600 09:60", "the time is HH:MM (00:00 to 23:59)"},
    {"time 10600 9", "the time is HH:MM (00:00 to 23:59)"},
    {"tree MediaType", "tree takes an item's keyword and an option"},
    {"key space", "the key is esc or enter"},
    {"answer YES", "the answer is IDYES, IDNO, IDOK or IDCANCEL"},
    {"show x", "\"x\" is no control id"},
    {"ok now", "takes no arguments"},
    {"page", "a page title or template id is needed"},
};

TEST(PrefsScript, BadLinesAreRefusedWithTheirReason) {
  for (const BadCase& c : kBad) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_FALSE(ScriptReader().readLine(c.line, 1, error));
    EXPECT_EQ(error, c.reason);
  }
}

TEST(PrefsScript, CommentsAndBlankLinesAreSkipped) {
  std::string error;
  auto actions = ScriptReader().read("# a comment\n\n  # indented\nclick 1\r\n\nok", error);
  ASSERT_TRUE(actions) << error;
  ASSERT_EQ(actions->size(), 2u);
  EXPECT_EQ((*actions)[0].line, 4);
  EXPECT_EQ((*actions)[0].source, "click 1");
  EXPECT_EQ((*actions)[1].line, 6);
}

TEST(PrefsScript, TheFirstBadLineRefusesTheWholeScriptNamingIt) {
  std::string error;
  EXPECT_FALSE(ScriptReader().read("click 1\nspin 5 up\nok\n", error));
  EXPECT_EQ(error, "line 2 \"spin 5 up\": the steps are +N or -N");
}

}  // namespace
}  // namespace drvhost

namespace drvhost {
namespace {

struct ShownCase {
  const char* line;
  const char* shown;
};

const ShownCase kShown[] = {
    {"type 10101 1234", "type 10101 ****"},
    {"  paste 10101 secret words ", "paste 10101 ****"},
    {"type 10101", "type 10101"},
    {"type x1 1234", "type x1 ****"},
    {"pick 10902 #2", "pick 10902 #2"},
};

TEST(PrefsScript, WhatTypeAndPasteWouldEnterIsNeverShown) {
  for (const ShownCase& c : kShown) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ScriptReader::shown(c.line), c.shown);
  }
  std::string error;
  auto action = ScriptReader().readLine("type 10101 1234", 1, error);
  ASSERT_TRUE(action) << error;
  EXPECT_EQ(action->source, "type 10101 ****");
  EXPECT_EQ(action->text, "1234");
  EXPECT_FALSE(ScriptReader().read("click 1\ntype 1x 9876\n", error));
  EXPECT_EQ(error, "line 2 \"type 1x ****\": \"1x\" is no control id");
}

}  // namespace
}  // namespace drvhost
