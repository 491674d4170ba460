// The ComboBox class as a drop-down list by its messages: items with their
// data, selection, both item heights, the user's pick and the owner-drawn
// field and items drawn through the parent.
#include <sim/controls.h>

#include "control_fixture.h"

namespace {

using namespace controltest;

class ComboBoxTest : public ControlTest {};

constexpr int kId = 301;
constexpr DWORD kOwnerDrawn = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

HWND fill(HWND combo, std::initializer_list<LPCWSTR> entries) {
  for (LPCWSTR entry : entries) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  return combo;
}

std::u16string entry(HWND combo, WPARAM index) {
  WCHAR buffer[64] = {};
  LRESULT length = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
  return length == CB_ERR ? u"<err>" : std::u16string(buffer);
}

struct MessageCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
  LRESULT selection;  // CB_GETCURSEL afterwards
};

// On the entries A, B, C with B selected.
const MessageCase kMessages[] = {
    {"count", CB_GETCOUNT, 0, 0, 3, 1},
    {"add appends", CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"D"), 3, 1},
    {"insert before the selection moves it", CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"Z"), 0, 2},
    {"select", CB_SETCURSEL, 2, 0, 2, 2},
    {"select -1 clears", CB_SETCURSEL, static_cast<WPARAM>(-1), 0, CB_ERR, -1},
    {"select a UINT -1 clears", CB_SETCURSEL, static_cast<UINT>(-1), 0, CB_ERR, -1},
    {"insert at a UINT -1 appends", CB_INSERTSTRING, static_cast<UINT>(-1), reinterpret_cast<LPARAM>(u"E"), 3, 1},
    {"select out of range clears with CB_ERR", CB_SETCURSEL, 3, 0, CB_ERR, -1},
    {"text length", CB_GETLBTEXTLEN, 0, 0, 1, 1},
    {"text length of a bad index", CB_GETLBTEXTLEN, 7, 0, CB_ERR, 1},
    {"item data of a bad index", CB_GETITEMDATA, 9, 0, CB_ERR, 1},
    {"set item data of a bad index", CB_SETITEMDATA, 9, 5, CB_ERR, 1},
    {"delete the selected entry", CB_DELETESTRING, 1, 0, 2, -1},
    {"delete a bad index", CB_DELETESTRING, 5, 0, CB_ERR, 1},
    {"reset", CB_RESETCONTENT, 0, 0, CB_OKAY, -1},
    {"field height set", CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20, 0, 1},
    {"a height above 255 is refused", CB_SETITEMHEIGHT, 0, 256, CB_ERR, 1},
};

TEST_F(ComboBoxTest, ComboBoxMessagesAnswerAndSendNoNotice) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(c.name);
    HWND combo = fill(make(u"ComboBox", CBS_DROPDOWNLIST, kId), {u"A", u"B", u"C"});
    ASSERT_NE(combo, nullptr);
    send(combo, CB_SETCURSEL, 1);
    notes().clear();
    EXPECT_EQ(send(combo, c.message, c.wParam, c.lParam), c.answer);
    EXPECT_EQ(send(combo, CB_GETCURSEL), c.selection);
    EXPECT_TRUE(notes().empty());
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxTest, ComboBoxKeepsEntriesInOrderWithTheirDataAndShowsTheSelection) {
  HWND combo = fill(make(MAKEINTATOM(0x0085), kOwnerDrawn, kId), {u"one", u"two"});
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(send(combo, CB_SETITEMDATA, 1, 0x1234), TRUE);
  EXPECT_EQ(send(combo, CB_GETITEMDATA, 1), 0x1234);
  EXPECT_EQ(send(combo, CB_GETITEMDATA, 0), 0);
  EXPECT_EQ(entry(combo, 0), u"one");
  EXPECT_EQ(entry(combo, 1), u"two");
  EXPECT_EQ(entry(combo, 2), u"<err>");
  send(combo, CB_SETCURSEL, 1);
  EXPECT_EQ(textOf(combo), u"two");
}

TEST_F(ComboBoxTest, BothItemHeightsAreKeptApartAndMeasuredByNoneButTheDialogManager) {
  HWND combo = make(u"ComboBox", kOwnerDrawn, kId);
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 15);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, 0), 13);
  EXPECT_EQ(send(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 21), 0);
  EXPECT_EQ(send(combo, CB_SETITEMHEIGHT, 0, 17), 0);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 21);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, 0), 17);
  EXPECT_EQ(send(combo, CB_SETITEMHEIGHT, 0, 0), CB_ERR);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, 0), 17);
  // -1 widened from a UINT is the field too, as from an int.
  EXPECT_EQ(send(combo, CB_SETITEMHEIGHT, static_cast<UINT>(-1), 22), 0);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, static_cast<UINT>(-1)), 22);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, 0), 17);
}

TEST_F(ComboBoxTest, ComboBoxPickSendsTheMouseOrder) {
  HWND combo = fill(make(u"ComboBox", kOwnerDrawn, kId), {u"A", u"B", u"C"});
  std::vector<LRESULT> droppedAt;
  parentHandler() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_COMMAND) droppedAt.push_back(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    return false;
  };
  notes().clear();
  ASSERT_TRUE(sim::pickCombo(combo, 2));
  EXPECT_EQ(send(combo, CB_GETCURSEL), 2);
  const std::vector<Note> kExpected = {command(CBN_SETFOCUS, kId), command(CBN_DROPDOWN, kId),
                                       command(CBN_SELCHANGE, kId), command(CBN_SELENDOK, kId),
                                       command(CBN_CLOSEUP, kId)};
  EXPECT_EQ(commands(), kExpected);
  EXPECT_EQ(droppedAt, (std::vector<LRESULT>{FALSE, FALSE, TRUE, TRUE, FALSE}));
  EXPECT_EQ(GetFocus(), combo);
  notes().clear();
  EXPECT_FALSE(sim::pickCombo(combo, 3));
  EXPECT_FALSE(sim::pickCombo(combo, -1));
  SetWindowLongW(combo, GWL_STYLE, static_cast<LONG>(GetWindowLongW(combo, GWL_STYLE) | WS_DISABLED));
  EXPECT_FALSE(sim::pickCombo(combo, 0));
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(send(combo, CB_GETCURSEL), 2);
}

struct Drawn {
  UINT itemID;
  UINT itemState;
  ULONG_PTR itemData;
  LONG top;
  LONG bottom;
  bool operator==(const Drawn&) const = default;
};

struct DrawCase {
  const char* name;
  bool disabled;
  WPARAM selection;
  std::vector<Drawn> drawn;
};

constexpr UINT kNone = static_cast<UINT>(-1);
const DrawCase kDraws[] = {
    {"selection", false, 1, {{1, ODS_COMBOBOXEDIT, 0xB, 0, 15}, {0, 0, 0xA, 0, 13}, {1, ODS_SELECTED, 0xB, 13, 26}}},
    {"no selection",
     false,
     static_cast<WPARAM>(-1),
     {{kNone, ODS_COMBOBOXEDIT, 0, 0, 15}, {0, 0, 0xA, 0, 13}, {1, 0, 0xB, 13, 26}}},
    {"disabled",
     true,
     0,
     {{0, ODS_COMBOBOXEDIT | ODS_DISABLED, 0xA, 0, 15},
      {0, ODS_SELECTED | ODS_DISABLED, 0xA, 0, 13},
      {1, ODS_DISABLED, 0xB, 13, 26}}},
};

TEST_F(ComboBoxTest, RenderComboDrawsTheFieldThenEveryItemThroughTheParent) {
  HDC given = reinterpret_cast<HDC>(static_cast<INT_PTR>(0x5150));
  for (const DrawCase& c : kDraws) {
    SCOPED_TRACE(c.name);
    HWND combo = fill(make(u"ComboBox", kOwnerDrawn | (c.disabled ? WS_DISABLED : 0), kId), {u"A", u"B"});
    send(combo, CB_SETITEMDATA, 0, 0xA);
    send(combo, CB_SETITEMDATA, 1, 0xB);
    send(combo, CB_SETCURSEL, c.selection);
    std::vector<Drawn> drawn;
    parentHandler() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
      if (message != WM_DRAWITEM) return false;
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      EXPECT_EQ(wParam, static_cast<WPARAM>(kId));
      EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_COMBOBOX));
      EXPECT_EQ(dis->itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
      EXPECT_EQ(dis->hwndItem, combo);
      EXPECT_EQ(dis->hDC, given);
      drawn.push_back({dis->itemID, dis->itemState, dis->itemData, dis->rcItem.top, dis->rcItem.bottom});
      answer = TRUE;
      return true;
    };
    EXPECT_TRUE(sim::renderCombo(combo, given));
    EXPECT_EQ(drawn, c.drawn);
    parentHandler() = nullptr;
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxTest, RenderComboRefusesAPlainOrHiddenComboBox) {
  HWND plain = fill(make(u"ComboBox", CBS_DROPDOWNLIST, kId), {u"A"});
  HWND hidden = fill(make(u"ComboBox", kOwnerDrawn, kId + 1), {u"A"});
  SetWindowLongW(hidden, GWL_STYLE, static_cast<LONG>(GetWindowLongW(hidden, GWL_STYLE) & ~WS_VISIBLE));
  notes().clear();
  EXPECT_FALSE(sim::renderCombo(plain, nullptr));
  EXPECT_FALSE(sim::renderCombo(hidden, nullptr));
  EXPECT_TRUE(notes().empty());
}

}  // namespace
