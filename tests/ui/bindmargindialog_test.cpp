// The binding margin dialog opened from the Layout page's button: the widths
// and their labels follow the location, typed millimetres are stored as
// micrometres, OK keeps them and Cancel puts them back.
#include "ui/bindmargindialog.h"

#include <sim/controls.h>
#include <sim/ui.h>

#include <functional>

#include "lgpage_fixture.h"
#include "ui/layoutpage.h"

namespace {

// Opens the binding margin dialog from the Layout page and checks it against the settings behind
// the page. given() sets the starting options, run() clicks the page's button and plays the
// script, and the script must close the dialog itself. Picks and typed widths reach the settings
// while the dialog is still open, so scripts can read them there; OK leaves them and Cancel
// restores the earlier values. Locations are picked by their place among the visible options,
// which locationIndex() works out.
class BindMarginTest : public lgtest::PageTest {
 protected:
  void SetUp() override {
    openPage<LayoutPage>(IDD_LAYOUT_PAGE, HELP_LAYOUT_PAGE);
  }
  // The button clicked; the script runs in the modal dialog.
  void run(const std::function<void(HWND)>& script) {
    // Drops earlier events, so the last one recorded belongs to the dialog opened here.
    sim::clearDialogEvents();
    // Set before the click, because the click opens a modal dialog and returns only after the
    // script has closed it.
    sim::scriptDialog(IDD_BIND_MARGIN, script);
    ASSERT_TRUE(sim::click(item(11314)));
    settle();
  }
  static bool enabledIn(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  static bool shownIn(HWND dialog, int id) {
    // Reads the control's own style bit; IsWindowVisible would also depend on its parent windows
    // being visible.
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  int locationIndex(const char* option) {
    const auto names = visibleOptions("$BindMarginLocation");
    const auto name = optionName("$BindMarginLocation", option);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    // The option is not offered at present. Callers check for this before they use the index for a
    // pick.
    return -1;
  }
};

struct WidthState {
  const char* location;
  bool widths;  // the width edits and their labels enabled
};

TEST_F(BindMarginTest, TheWidthsAndTheirLabelsAreEnabledExactlyWithALocation) {
  // "None" comes again at the end to show that the widths are disabled once more after a location
  // had enabled them.
  const WidthState cases[] = {{"None", false}, {"LeftSef", true}, {"TopLef", true}, {"None", false}};
  for (const WidthState& c : cases) {
    given({{"$BindMarginLocation", c.location}});
    if (option("$BindMarginLocation") != c.location) continue;  // the model's rules refuse it here
    std::vector<bool> seen;
    run([&](HWND dialog) {
      for (int id : {11504, 11503, 11505, 11507, 11506, 11508, 11509, 11510}) seen.push_back(enabledIn(dialog, id));
      // Without a location these four are only disabled; they must not be hidden.
      for (int id : {11503, 11506, 11509, 11510}) EXPECT_TRUE(shownIn(dialog, id)) << id;
      sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_CANCEL));
    });
    // If the script had not run, the list would be empty and the loop below would pass without
    // checking anything.
    ASSERT_EQ(seen.size(), 8u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.widths) << c.location << " " << i;
  }
}

TEST_F(BindMarginTest, TypedMillimetresAreStoredAsMicrometresAndKeptByOk) {
  given({{"$BindMarginLocation", "LeftSef"}});
  ASSERT_EQ(option("$BindMarginLocation"), "LeftSef");
  run([&](HWND dialog) {
    HWND front = GetDlgItem(dialog, 11504);
    // Selecting the text makes the typing replace the old width instead of adding digits to it.
    sim::selectAll(front);
    sim::type(front, u"12");
    HWND back = GetDlgItem(dialog, 11507);
    sim::selectAll(back);
    // Only the 5 is taken, giving 5 x 1000 = 5000. The 7 would make 57 mm, which the edit refuses,
    // while 40 mm is accepted in the Cancel test.
    sim::type(back, u"57");
    EXPECT_EQ(number("$BindMarginFrontWidth"), 12000);
    EXPECT_EQ(number("$BindMarginBackWidth"), 5000);
    sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_OK));
  });
  EXPECT_EQ(number("$BindMarginFrontWidth"), 12000);
  EXPECT_EQ(number("$BindMarginBackWidth"), 5000);
  const auto events = sim::dialogEvents();
  // Calling back() on an empty list is undefined, so this has to stop the test first.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().result, SUBDIALOG_OK);
}

TEST_F(BindMarginTest, CancelPutsTheWidthsBack) {
  given({{"$BindMarginLocation", "LeftSef"}});
  ASSERT_TRUE(f().storeNumber("$BindMarginFrontWidth", 3000));
  run([&](HWND dialog) {
    HWND front = GetDlgItem(dialog, 11504);
    // The stored 3000 micrometres appear as the single character "3".
    EXPECT_EQ(GetWindowTextLengthW(front), 1);
    sim::selectAll(front);
    sim::type(front, u"40");
    // Confirms that the new width really reached the settings; otherwise the 3000 found after
    // Cancel would prove nothing.
    EXPECT_EQ(number("$BindMarginFrontWidth"), 40000);
    sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_CANCEL));
  });
  EXPECT_EQ(number("$BindMarginFrontWidth"), 3000);
}

// A refused pick (the setting rules' notice) leaves the location and the
// widths as they were; an accepted one enables the widths.
struct PickCase {
  const char* orientation;
  const char* location;
  bool taken;
};

TEST_F(BindMarginTest, PickingALocationEnablesTheWidthsWhenTheRulesAcceptIt) {
  // Covers the eight locations in both orientations, and the answers are exact opposites: Portrait
  // accepts TopSef, BottomSef, LeftLef and RightLef, Landscape the other four.
  const PickCase cases[] = {
      {"Portrait", "TopSef", true},    {"Portrait", "LeftSef", false},  {"Portrait", "RightSef", false},
      {"Portrait", "BottomSef", true}, {"Portrait", "TopLef", false},   {"Portrait", "LeftLef", true},
      {"Portrait", "RightLef", true},  {"Portrait", "BottomLef", false}, {"Landscape", "TopSef", false},
      {"Landscape", "LeftSef", true},  {"Landscape", "RightSef", true}, {"Landscape", "BottomSef", false},
      {"Landscape", "TopLef", true},   {"Landscape", "LeftLef", false}, {"Landscape", "RightLef", false},
      {"Landscape", "BottomLef", true},
  };
  for (const PickCase& c : cases) {
    const char* location = c.location;
    // Each row starts from "None", so a refused pick can be recognised by the option still being
    // "None".
    given({{"%Orientation", c.orientation}, {"$BindMarginLocation", "None"}});
    const int at = locationIndex(location);
    ASSERT_GE(at, 0) << location;
    run([&](HWND dialog) {
      // Only a notice raised by the pick below may count.
      sim::clearMessageBoxes();
      sim::pickCombo(GetDlgItem(dialog, 11502), at);
      sim::pump();
      const bool taken = option("$BindMarginLocation") == location;
      EXPECT_EQ(taken, c.taken) << c.orientation << " " << location;
      EXPECT_EQ(sim::messageBoxes().empty(), taken) << location;
      EXPECT_EQ(option("$BindMarginLocation"), taken ? location : "None");
      for (int id : {11504, 11507, 11503, 11509}) EXPECT_EQ(enabledIn(dialog, id), taken) << location << " " << id;
      sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_CANCEL));
    });
  }
}

// Settings to apply before the pick, and whether the rules then accept the location. The failure
// message reads the first two entries, so a row needs at least two.
struct RuleCase {
  std::vector<std::pair<std::string, std::string>> settings;
  bool taken;
};

// A location next to a signature is refused with the rules' notice.
class BindMarginWithSignature : public BindMarginTest {
 protected:
  void SetUp() override { openPage<LayoutPage>(IDD_LAYOUT_PAGE, HELP_LAYOUT_PAGE, {.signature = true}); }
};

TEST_F(BindMarginWithSignature, ALocationIsRefusedBesideASignature) {
  // The first row is repeated last to show that the refusal ends when the signature is taken away.
  const RuleCase cases[] = {
      {{{"QVSignature", "None"}, {"%PagePerSheet", "1"}}, true},
      {{{"QVSignature", "Saddle"}, {"%PagePerSheet", "1"}}, false},
      {{{"QVSignature", "None"}, {"%PagePerSheet", "1"}}, true},
  };
  for (const RuleCase& c : cases) {
    auto settings = c.settings;
    // Portrait accepts TopSef on its own, so a refusal here can only come from the signature.
    settings.push_back({"%Orientation", "Portrait"});
    settings.push_back({"$BindMarginLocation", "None"});
    given(settings);
    const int at = locationIndex("TopSef");
    ASSERT_GE(at, 0);
    run([&](HWND dialog) {
      sim::clearMessageBoxes();
      sim::pickCombo(GetDlgItem(dialog, 11502), at);
      sim::pump();
      EXPECT_EQ(option("$BindMarginLocation"), c.taken ? "TopSef" : "None") << c.settings[0].second << " "
                                                                            << c.settings[1].second;
      EXPECT_EQ(sim::messageBoxes().empty(), c.taken);
      EXPECT_EQ(enabledIn(dialog, 11504), c.taken);
      sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_CANCEL));
    });
  }
}

}  // namespace
