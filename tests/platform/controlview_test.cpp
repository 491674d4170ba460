// What sim::viewControl reports of each standard control: class, id, its
// own enabled and visible flags, check state, selection and entry, text.
#include <sim/controls.h>

#include "control_fixture.h"

namespace {

using namespace controltest;

// Creates one control of each kind from a table, brings it into a state by messages, and compares
// what sim::viewControl reports with an expected view. The expected views are put together from
// small helpers: view sets the common fields, and checked, selected and masked add what only some
// classes have. A last test covers a hidden control and handles that name no window.
class ControlViewTest : public ControlTest {};

// prepare runs once the control exists, for state that cannot be given at creation, such as
// entries or a check mark.
struct ViewCase {
  const char* name;
  LPCWSTR cls;
  DWORD style;
  LPCWSTR text;
  std::function<void(HWND)> prepare;
  sim::ControlView expected;
};

// Fields not set here keep ControlView's defaults, so a plain push button or label is expected to
// have no check state, selection or mask.
sim::ControlView view(LPCWSTR cls, int id, bool enabled, bool visible, LPCWSTR text) {
  sim::ControlView v;
  v.className = cls;
  v.id = id;
  v.enabled = enabled;
  v.visible = visible;
  v.text = text;
  return v;
}

// Takes and returns a copy, so the helpers can be nested in the table. checkable is set even for
// an unchecked box, which tells "not checked" from "cannot be checked".
sim::ControlView checked(sim::ControlView v, bool state) {
  v.checkable = true;
  v.checked = state;
  return v;
}

// An index of -1 with an empty entry means that the control has a list but nothing is selected.
sim::ControlView selected(sim::ControlView v, int index, LPCWSTR entry) {
  v.hasSelection = true;
  v.selection = index;
  v.entry = entry;
  return v;
}

sim::ControlView masked(sim::ControlView v) {
  v.masked = true;
  return v;
}

// The messages are parameters because combo and list boxes use different ones for the same steps.
// The styles in the table do not sort, so index 1 is "second".
void addTwo(HWND h, UINT add, UINT select) {
  for (LPCWSTR entry : {u"first", u"second"}) SendMessageW(h, add, 0, reinterpret_cast<LPARAM>(entry));
  SendMessageW(h, select, 1, 0);
}

// The 7 in each view must match the id the test gives the control. A combo box's text is its
// selected entry, while a list box reports the entry but no text.
const ViewCase kCases[] = {
    {"push button", u"Button", BS_PUSHBUTTON, u"OK", [](HWND) {}, view(u"Button", 7, true, true, u"OK")},
    {"checked box", u"Button", BS_AUTOCHECKBOX, u"Box", [](HWND h) { SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0); },
     checked(view(u"Button", 7, true, true, u"Box"), true)},
    {"disabled radio", u"Button", BS_AUTORADIOBUTTON | WS_DISABLED, u"R", [](HWND) {},
     checked(view(u"Button", 7, false, true, u"R"), false)},
    {"combo box", u"ComboBox", CBS_DROPDOWNLIST, u"", [](HWND h) { addTwo(h, CB_ADDSTRING, CB_SETCURSEL); },
     selected(view(u"ComboBox", 7, true, true, u"second"), 1, u"second")},
    {"empty combo box", u"ComboBox", CBS_DROPDOWNLIST, u"", [](HWND) {},
     selected(view(u"ComboBox", 7, true, true, u""), -1, u"")},
    {"list box", u"ListBox", 0, u"", [](HWND h) { addTwo(h, LB_ADDSTRING, LB_SETCURSEL); },
     selected(view(u"ListBox", 7, true, true, u""), 1, u"second")},
    {"password edit shows its real text", u"Edit", ES_PASSWORD, u"pin", [](HWND) {},
     masked(view(u"Edit", 7, true, true, u"pin"))},
    {"label", u"Static", SS_LEFT, u"Label", [](HWND) {}, view(u"Static", 7, true, true, u"Label")},
};

// Compares field by field so that a failure names the field; a field added to ControlView goes
// unchecked until it gets a line here.
void expectSame(const sim::ControlView& got, const sim::ControlView& want) {
  EXPECT_EQ(got.className, want.className);
  EXPECT_EQ(got.id, want.id);
  EXPECT_EQ(got.enabled, want.enabled);
  EXPECT_EQ(got.visible, want.visible);
  EXPECT_EQ(got.checkable, want.checkable);
  EXPECT_EQ(got.checked, want.checked);
  EXPECT_EQ(got.hasSelection, want.hasSelection);
  EXPECT_EQ(got.selection, want.selection);
  EXPECT_EQ(got.entry, want.entry);
  EXPECT_EQ(got.text, want.text);
  EXPECT_EQ(got.masked, want.masked);
}

TEST_F(ControlViewTest, EachClassReportsWhatItShows) {
  for (const ViewCase& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND control = make(c.cls, c.style, 7, c.text);
    ASSERT_NE(control, nullptr);
    c.prepare(control);
    sim::ControlView got;
    ASSERT_TRUE(sim::viewControl(control, got));
    expectSame(got, c.expected);
    // Removed before the next row, which uses the same id.
    DestroyWindow(control);
  }
}

TEST_F(ControlViewTest, HiddenControlAndMissingWindow) {
  // Created directly because make() adds WS_VISIBLE to every control.
  HWND hidden = CreateWindowExW(0, u"Button", u"H", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(8)), nullptr, nullptr);
  sim::ControlView got;
  ASSERT_TRUE(sim::viewControl(hidden, got));
  EXPECT_FALSE(got.visible);
  DestroyWindow(hidden);
  // A destroyed handle is refused just like a null one.
  EXPECT_FALSE(sim::viewControl(hidden, got));
  EXPECT_FALSE(sim::viewControl(nullptr, got));
}

}  // namespace
