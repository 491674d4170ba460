// The Button class by its messages: clicks on each kind, radio groups,
// programmatic checks without notices, the class's style and the drivers'
// refusals.
#include <sim/controls.h>

#include "control_fixture.h"

namespace {

using namespace controltest;

class ButtonTest : public ControlTest {};

constexpr int kId = 101;

struct ClickCase {
  const char* name;
  DWORD style;
  WPARAM before;
  LRESULT after;
  bool accepted;
};

const ClickCase kClicks[] = {
    {"push button", BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED, true},
    {"default push button", BS_DEFPUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED, true},
    {"auto check box checks", BS_AUTOCHECKBOX, BST_UNCHECKED, BST_CHECKED, true},
    {"auto check box unchecks", BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED, true},
    {"auto radio checks", BS_AUTORADIOBUTTON | WS_GROUP, BST_UNCHECKED, BST_CHECKED, true},
    {"auto radio stays checked", BS_AUTORADIOBUTTON | WS_GROUP, BST_CHECKED, BST_CHECKED, true},
    {"plain check box keeps its state", BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED, true},
    {"group box takes no click", BS_GROUPBOX, BST_UNCHECKED, BST_UNCHECKED, false},
};

TEST_F(ButtonTest, ButtonClickOfEachKindChecksAsItsKindSaysThenNotifies) {
  for (const ClickCase& c : kClicks) {
    SCOPED_TRACE(c.name);
    HWND button = make(u"Button", c.style, kId, u"b");
    ASSERT_NE(button, nullptr);
    send(button, BM_SETCHECK, c.before);
    notes().clear();
    EXPECT_EQ(sim::click(button), c.accepted);
    EXPECT_EQ(send(button, BM_GETCHECK), c.after);
    std::vector<Note> expected;
    if (c.accepted) expected.push_back(command(BN_CLICKED, kId));
    EXPECT_EQ(commands(), expected);
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, ButtonClickMessageClicksAsTheMouseDoes) {
  HWND box = make(u"Button", BS_AUTOCHECKBOX, kId);
  notes().clear();
  send(box, BM_CLICK);
  EXPECT_EQ(send(box, BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(commands(), std::vector<Note>{command(BN_CLICKED, kId)});
}

struct CheckCase {
  const char* name;
  DWORD style;
  WPARAM set;
  LRESULT got;
};

const CheckCase kChecks[] = {
    {"check box checked", BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
    {"check box unchecked", BS_AUTOCHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
    {"two-state box takes no third state", BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},
    {"three-state box", BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
    {"radio", BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
    {"push button has no check", BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
    {"group box has no check", BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
};

TEST_F(ButtonTest, ButtonSetCheckKeepsTheStateWithoutANotice) {
  for (const CheckCase& c : kChecks) {
    SCOPED_TRACE(c.name);
    HWND button = make(u"Button", c.style, kId);
    notes().clear();
    send(button, BM_SETCHECK, c.set);
    EXPECT_EQ(send(button, BM_GETCHECK), c.got);
    EXPECT_TRUE(commands().empty());
    DestroyWindow(button);
  }
}

struct GroupCase {
  const char* name;
  size_t clicked;
  std::vector<LRESULT> states;  // a, b, c | d, e after the click
};

// a (WS_GROUP), b, a check box, c | d (WS_GROUP), e; d starts checked.
const GroupCase kGroups[] = {
    {"first of the group", 0, {BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}},
    {"middle of the group", 1, {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}},
    {"last, past a check box", 2, {BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED, BST_CHECKED, BST_UNCHECKED}},
    {"the next group", 4, {BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED}},
};

TEST_F(ButtonTest, AutoRadioClickChecksItselfAndUnchecksTheRestOfItsGroupOnly) {
  for (const GroupCase& c : kGroups) {
    SCOPED_TRACE(c.name);
    HWND a = make(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 1);
    HWND b = make(u"Button", BS_AUTORADIOBUTTON, 2);
    HWND box = make(u"Button", BS_AUTOCHECKBOX, 3);
    HWND cc = make(u"Button", BS_AUTORADIOBUTTON, 4);
    HWND d = make(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 5);
    HWND e = make(u"Button", BS_AUTORADIOBUTTON, 6);
    const HWND radios[] = {a, b, cc, d, e};
    send(a, BM_SETCHECK, BST_CHECKED);
    send(d, BM_SETCHECK, BST_CHECKED);
    send(box, BM_SETCHECK, BST_CHECKED);
    notes().clear();
    ASSERT_TRUE(sim::click(radios[c.clicked]));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(send(radios[i], BM_GETCHECK), c.states[i]) << "radio " << i;
    EXPECT_EQ(send(box, BM_GETCHECK), BST_CHECKED);
    UINT id = static_cast<UINT>(GetWindowLongPtrW(radios[c.clicked], GWLP_ID));
    EXPECT_EQ(commands(), std::vector<Note>{command(BN_CLICKED, id)});
    for (HWND h : {a, b, box, cc, d, e}) DestroyWindow(h);
  }
}

TEST_F(ButtonTest, ButtonClassIsFoundByNameAndTemplateAtomWithItsStyle) {
  for (LPCWSTR cls :
       {static_cast<LPCWSTR>(u"Button"), static_cast<LPCWSTR>(u"BUTTON"), static_cast<LPCWSTR>(MAKEINTATOM(0x0080))}) {
    HWND button = make(cls, BS_PUSHBUTTON, kId);
    ASSERT_NE(button, nullptr);
    WCHAR name[32] = {};
    GetClassNameW(button, name, 32);
    EXPECT_EQ(std::u16string(name), u"Button");
    EXPECT_EQ(GetClassLongW(button, GCL_STYLE), static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC));
    EXPECT_EQ(GetClassLongW(button, GCL_STYLE) & 0x7, 0x3u);
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, ButtonClickRefusesWhatAUserCannotReach) {
  HWND button = make(u"Button", BS_AUTOCHECKBOX, kId);
  HWND edit = make(u"Edit", 0, kId + 1);
  HWND hidden = make(u"Button", BS_AUTOCHECKBOX, kId + 2);
  SetWindowLongW(hidden, GWL_STYLE, static_cast<LONG>(GetWindowLongW(hidden, GWL_STYLE) & ~WS_VISIBLE));
  HWND disabled = make(u"Button", BS_AUTOCHECKBOX | WS_DISABLED, kId + 3);
  HWND gone = make(u"Button", BS_AUTOCHECKBOX, kId + 4);
  DestroyWindow(gone);
  notes().clear();
  for (HWND h : {edit, hidden, disabled, gone, static_cast<HWND>(nullptr)}) EXPECT_FALSE(sim::click(h));
  SetWindowLongW(parent, GWL_STYLE, static_cast<LONG>(GetWindowLongW(parent, GWL_STYLE) | WS_DISABLED));
  EXPECT_FALSE(sim::click(button));
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(send(button, BM_GETCHECK), BST_UNCHECKED);
}

}  // namespace
