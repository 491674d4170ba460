// The ListBox class by its messages: items with their data, selection,
// prefix and exact search, tab stops, and the user's pick with and without
// LBS_NOTIFY.
#include <sim/controls.h>

#include "control_fixture.h"

namespace {

using namespace controltest;

class ListBoxTest : public ControlTest {};

constexpr int kId = 401;

HWND fill(HWND list, std::initializer_list<LPCWSTR> entries) {
  for (LPCWSTR entry : entries) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  return list;
}

LPARAM text(LPCWSTR value) { return reinterpret_cast<LPARAM>(value); }

struct MessageCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
  LRESULT selection;  // LB_GETCURSEL afterwards
};

constexpr WPARAM kFromStart = static_cast<WPARAM>(-1);

// On the entries "Apple", "banana", "Apricot", "Cherry" with "banana" selected.
const MessageCase kMessages[] = {
    {"count", LB_GETCOUNT, 0, 0, 4, 1},
    {"add appends", LB_ADDSTRING, 0, text(u"Date"), 4, 1},
    {"insert before the selection moves it", LB_INSERTSTRING, 0, text(u"Z"), 0, 2},
    {"insert past the end", LB_INSERTSTRING, 9, text(u"Z"), LB_ERR, 1},
    {"select", LB_SETCURSEL, 3, 0, 3, 3},
    {"select -1 clears", LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR, -1},
    {"select out of range clears", LB_SETCURSEL, 4, 0, LB_ERR, -1},
    {"text length", LB_GETTEXTLEN, 2, 0, 7, 1},
    {"text length of a bad index", LB_GETTEXTLEN, 4, 0, LB_ERR, 1},
    {"find a prefix without case from the start", LB_FINDSTRING, kFromStart, text(u"ap"), 0, 1},
    {"find a prefix after an index", LB_FINDSTRING, 0, text(u"AP"), 2, 1},
    {"find wraps round", LB_FINDSTRING, 2, text(u"ap"), 0, 1},
    {"find nothing", LB_FINDSTRING, kFromStart, text(u"x"), LB_ERR, 1},
    {"find exact does not take a prefix", LB_FINDSTRINGEXACT, kFromStart, text(u"Apric"), LB_ERR, 1},
    {"find exact without case", LB_FINDSTRINGEXACT, kFromStart, text(u"CHERRY"), 3, 1},
    {"delete the selected entry", LB_DELETESTRING, 1, 0, 3, -1},
    {"delete before the selection moves it", LB_DELETESTRING, 0, 0, 3, 0},
    {"reset", LB_RESETCONTENT, 0, 0, 0, -1},
    {"item data of a bad index", LB_GETITEMDATA, 4, 0, LB_ERR, 1},
    {"tab stops need LBS_USETABSTOPS", LB_SETTABSTOPS, 0, 0, FALSE, 1},
};

TEST_F(ListBoxTest, MessagesAnswerAndSendNoNotice) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(c.name);
    HWND list = fill(make(u"ListBox", LBS_NOTIFY, kId), {u"Apple", u"banana", u"Apricot", u"Cherry"});
    ASSERT_NE(list, nullptr);
    send(list, LB_SETCURSEL, 1);
    notes().clear();
    EXPECT_EQ(send(list, c.message, c.wParam, c.lParam), c.answer);
    EXPECT_EQ(send(list, LB_GETCURSEL), c.selection);
    EXPECT_TRUE(notes().empty());
    DestroyWindow(list);
  }
}

TEST_F(ListBoxTest, EntriesKeepTheirTextAndData) {
  HWND list = fill(make(MAKEINTATOM(0x0083), 0, kId), {u"one", u"two"});
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(send(list, LB_SETITEMDATA, 1, 77), TRUE);
  EXPECT_EQ(send(list, LB_GETITEMDATA, 1), 77);
  WCHAR buffer[16] = {};
  EXPECT_EQ(send(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_EQ(std::u16string(buffer), u"two");
  EXPECT_EQ(send(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
}

TEST_F(ListBoxTest, TabStopsAreTakenWithTheirStyle) {
  HWND list = make(u"ListBox", LBS_USETABSTOPS, kId);
  const int kStops[] = {40, 80};
  EXPECT_EQ(send(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(kStops)), TRUE);
  EXPECT_EQ(send(list, LB_SETTABSTOPS, 0, 0), TRUE);
}

struct PickCase {
  const char* name;
  DWORD style;
  int index;
  bool accepted;
  LRESULT selection;
  std::vector<Note> commands;
};

const PickCase kPicks[] = {
    {"with LBS_NOTIFY", LBS_NOTIFY, 2, true, 2, {command(LBN_SETFOCUS, kId), command(LBN_SELCHANGE, kId)}},
    {"the selected entry again", LBS_NOTIFY, 0, true, 0, {command(LBN_SETFOCUS, kId), command(LBN_SELCHANGE, kId)}},
    {"without LBS_NOTIFY", 0, 1, true, 1, {}},
    {"past the end", LBS_NOTIFY, 3, false, 0, {}},
    {"negative", LBS_NOTIFY, -1, false, 0, {}},
    {"disabled", LBS_NOTIFY | WS_DISABLED, 1, false, 0, {}},
};

TEST_F(ListBoxTest, PickSelectsThenNotifiesOnlyWithLbsNotify) {
  for (const PickCase& c : kPicks) {
    SCOPED_TRACE(c.name);
    HWND list = fill(make(u"ListBox", c.style, kId), {u"a", u"b", u"c"});
    send(list, LB_SETCURSEL, 0);
    notes().clear();
    EXPECT_EQ(sim::pickList(list, c.index), c.accepted);
    EXPECT_EQ(send(list, LB_GETCURSEL), c.selection);
    EXPECT_EQ(commands(), c.commands);
    DestroyWindow(list);
  }
}

}  // namespace
