// The combo box control on the Paper/Output template: what it lists and
// selects, what a pick through the list does to the feature model (a refused
// one shown as the rules' message box), and the picture click's stepping.
#include "ui/uicombobox.h"

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Keyword, box id and label id come first, so the tests below read the list at 10913 and the label
// at 10912.
constexpr ControlDesc kDuplex = {"Duplex", 10913, 10912, 0};
constexpr ControlDesc kJobType = {"$JobType", 10902, 10901, 0};

class ComboBoxTest : public ControlDialogTest {
 protected:
  UIComboBox* combo(const ControlDesc& desc) {
    // add deletes a box whose attach is refused and returns nullptr, so initialize runs on an
    // attached box alone. The fixture owns the box from then on and deletes it in TearDown.
    UIComboBox* box = add(new UIComboBox(desc, dialog_, 0, 0));
    EXPECT_NE(box, nullptr);
    if (box != nullptr) box->initialize();
    return box;
  }
  // Finds the list position of an option by its display name. This can differ from the option's
  // index in the model, because hidden options take no place in the list. Returns -1 when the
  // option is not listed. Any keyword other than Duplex is looked up in the job type box, so a
  // third box needs its own branch here.
  int entryOf(const char* keyword, const char* option) {
    const auto list = entries(keyword == std::string("Duplex") ? 10913 : 10902);
    const auto name = optionName(keyword, option);
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(ComboBoxTest, ListsTheVisibleOptionsAndSelectsTheCurrentOne) {
  open(10900);
  given({{"Duplex", "DuplexTumble"}});
  ASSERT_NE(combo(kDuplex), nullptr);
  EXPECT_EQ(entries(10913), visibleOptions("Duplex"));
  EXPECT_EQ(entry(10913), optionName("Duplex", "DuplexTumble"));
  EXPECT_TRUE(shown(10913) && enabled(10913) && shown(10912) && enabled(10912));
  EXPECT_EQ(settle(), 0u);  // showing posts no change notice
}

// The refused box has already been deleted by add, yet both its windows must stay hidden
// afterwards.
TEST_F(ComboBoxTest, AKeywordWithoutItemHidesTheBoxAndItsLabel) {
  open(10900);
  const ControlDesc desc = {"QVNoSuchFeature", 10913, 10912, 0};
  EXPECT_EQ(add(new UIComboBox(desc, dialog_, 0, 0)), nullptr);
  EXPECT_FALSE(shown(10913));
  EXPECT_FALSE(shown(10912));
}

struct PickCase {
  const char* what;
  Settings given;
  ControlDesc desc;
  const char* pick;
  // Option the model holds after the pick; it equals pick when the rules accept it.
  const char* after;
  UINT box;  // message shown; 0: none
  size_t refreshes;
};

// A refresh is expected where the model really changes. None to DuplexNoTumble gives one, picking
// DuplexNoTumble again gives none, and a refused DuplexTumble leaves None with a message box and
// no refresh.
const PickCase kPicks[] = {
    {"another option", {{"Duplex", "None"}}, kDuplex, "DuplexNoTumble", "DuplexNoTumble", 0, 1},
    {"the current option", {{"Duplex", "DuplexNoTumble"}}, kDuplex, "DuplexNoTumble", "DuplexNoTumble", 0, 0},
    {"an option in conflict", {{"MediaType", "Transparency"}}, kDuplex, "DuplexTumble", "None", 23143, 0},
    {"a stored job with a banner sheet", {{"$BannerSheet", "PrintStartPage"}}, kJobType, "Secure", "Normal", 23144, 0},
};

class ComboPickTest : public ComboBoxTest, public testing::WithParamInterface<PickCase> {};

TEST_P(ComboPickTest, APickGoesThroughTheRules) {
  const PickCase& c = GetParam();
  open(10900);
  given(c.given);
  ASSERT_NE(combo(c.desc), nullptr);
  const int index = entryOf(c.desc.pszKeyword, c.pick);
  ASSERT_GE(index, 0);
  // The message box opens inside the pick, so its answer has to be queued beforehand. Cases
  // without a box queue nothing.
  if (c.box != 0) sim::answerMessageBox(IDOK);
  ASSERT_TRUE(sim::pickCombo(item(c.desc.dwControlId), index));
  EXPECT_EQ(option(c.desc.pszKeyword), c.after);
  const auto boxes = sim::messageBoxes();
  // Fatal on a wrong count, because boxes[0] is read next.
  ASSERT_EQ(boxes.size(), c.box != 0 ? 1u : 0u);
  if (c.box != 0) {
    EXPECT_EQ(boxes[0].owner, dialog_);
    EXPECT_EQ(boxes[0].caption, modelString(23100));
    // For 23143 the text is not compared with the model string; owner and caption are still
    // checked.
    if (c.box != 23143) {
      EXPECT_EQ(boxes[0].text, modelString(c.box));
    }
  }
  // The box shows what the model holds, the refused pick undone.
  EXPECT_EQ(entry(c.desc.dwControlId), optionName(c.desc.pszKeyword, c.after));
  // Pumped last on purpose: a refresh calls update on the box, which could hide that the pick
  // itself had failed to restore the entry.
  EXPECT_EQ(settle(), c.refreshes);
}

INSTANTIATE_TEST_SUITE_P(Picks, ComboPickTest, testing::ValuesIn(kPicks),
                         [](const testing::TestParamInfo<PickCase>& info) {
                           // Test names may hold letters, digits and underscores, so "another
                           // option" becomes "another_option". The cast keeps a negative char out
                           // of isalnum, where it would be undefined.
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

struct StepCase {
  const char* what;
  const char* current;
  std::vector<std::pair<const char*, DWORD>> marks;  // option, OPTSTATE_* kind
  const char* after;
  bool stepped;
};

// The option order is None, DuplexNoTumble, DuplexTumble. From DuplexNoTumble with DuplexTumble in
// conflict, the step skips the last option, wraps and ends on None. With both others marked, the
// search comes round to None again and reports that nothing was done.
const StepCase kSteps[] = {
    {"to the next option", "None", {}, "DuplexNoTumble", true},
    {"wrapping to the first", "DuplexTumble", {}, "None", true},
    {"past an option in conflict", "DuplexNoTumble", {{"DuplexTumble", OPTSTATE_WARNING}}, "None", true},
    {"past a disabled option", "None", {{"DuplexNoTumble", OPTSTATE_DISABLED}}, "DuplexTumble", true},
    {"nowhere when every other option is unselectable",
     "None",
     {{"DuplexNoTumble", OPTSTATE_DISABLED}, {"DuplexTumble", OPTSTATE_WARNING}},
     "None",
     false},
};

class ComboStepTest : public ComboBoxTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ComboStepTest, APictureClickStepsToTheNextSelectableOption) {
  const StepCase& c = GetParam();
  open(10900);
  given({{"Duplex", c.current}});
  UIComboBox* box = combo(kDuplex);
  ASSERT_NE(box, nullptr);
  // The marks are set after initialize has filled the box, so the step has to go by the option
  // states at the time of the click.
  for (const auto& [opt, kind] : c.marks) ASSERT_TRUE(f().setOptionState("Duplex", opt, kind, TRUE));
  // Handed straight to the control instead of through the dialog's routing, so that its return
  // value can be checked.
  DialogMessage msg(UIM_CONTROLCOMMAND, 10913, 0, dialog_);
  EXPECT_EQ(box->onControlCommand(&msg) != FALSE, c.stepped);
  EXPECT_EQ(option("Duplex"), c.after);
  EXPECT_EQ(settle(), c.stepped ? 1u : 0u);
  // Read after settle, when a posted refresh has already run update on the box.
  EXPECT_EQ(entry(10913), optionName("Duplex", c.after));
}

INSTANTIATE_TEST_SUITE_P(Steps, ComboStepTest, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// The constructor is enough to load the icon; no attach is needed. With two boxes alive, deleting
// the first keeps the same handle, and deleting the second drops it to nullptr.
TEST_F(ComboBoxTest, TheConflictIconIsSharedAndLoadedAgainAfterTheLastBox) {
  open(10900);
  EXPECT_EQ(UIComboBox::conflictIcon(), nullptr);
  // Created without add, so the fixture does not own these boxes and the test decides when they
  // are deleted.
  auto* first = new UIComboBox(kDuplex, dialog_, 0, 0);
  auto* second = new UIComboBox(kJobType, dialog_, 0, 0);
  const HICON shared = UIComboBox::conflictIcon();
  EXPECT_NE(shared, nullptr);
  delete first;
  EXPECT_EQ(UIComboBox::conflictIcon(), shared);
  delete second;
  EXPECT_EQ(UIComboBox::conflictIcon(), nullptr);
  auto* again = new UIComboBox(kDuplex, dialog_, 0, 0);
  // The new handle is not compared with the old one, since a reloaded icon may get either the same
  // value or another.
  EXPECT_NE(UIComboBox::conflictIcon(), nullptr);
  delete again;
}

}  // namespace

namespace {

struct DrawCase {
  const char* what;
  const char* option;  // the entry drawn
  UINT action;
  UINT state;
  // Expected return value of onDrawItem, which tells whether it handled the entry.
  bool drawn;
  int background;  // COLOR_*; -1: nothing painted
  bool icon;
};

// Disabled wins over selected: with both state bits set, the background is COLOR_BTNFACE and not
// COLOR_HIGHLIGHT.
const DrawCase kDraws[] = {
    {"a plain entry", "None", ODA_DRAWENTIRE, 0, true, COLOR_WINDOW, false},
    {"the selected entry", "None", ODA_SELECT, ODS_SELECTED, true, COLOR_HIGHLIGHT, false},
    {"a disabled box", "None", ODA_DRAWENTIRE, ODS_DISABLED | ODS_SELECTED, true, COLOR_BTNFACE, false},
    {"an entry in conflict carries the icon", "DuplexTumble", ODA_DRAWENTIRE, 0, true, COLOR_WINDOW, true},
    {"focus alone draws nothing", "None", ODA_FOCUS, 0, false, -1, false},
};

class ComboDrawTest : public ComboBoxTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(ComboDrawTest, AnEntryIsDrawnInTheColoursOfItsState) {
  const DrawCase& c = GetParam();
  open(10900);
  given({{"MediaType", "Transparency"}});  // DuplexTumble in conflict
  UIComboBox* box = combo(kDuplex);
  ASSERT_NE(box, nullptr);
  // The icon case depends on this mark. The other cases draw None, which is left unmarked.
  ASSERT_TRUE(f().setOptionState("Duplex", "DuplexTumble", OPTSTATE_WARNING, TRUE));
  // The bitmap is filled with this colour first, so a corner that still has it shows that nothing
  // was painted there.
  constexpr COLORREF kUntouched = RGB(1, 2, 3);
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory DC holds a 1 x 1 monochrome bitmap. Without this one selected, neither the
  // colours nor the pixel positions below could be read back.
  HBITMAP bitmap = CreateBitmap(200, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 200, 40};
  HBRUSH fill = CreateSolidBrush(kUntouched);
  FillRect(dc, &all, fill);
  DeleteObject(fill);
  const COLORREF text = GetTextColor(dc);
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = 10913;
  dis.itemID = static_cast<UINT>(entryOf("Duplex", c.option));
  dis.itemAction = c.action;
  dis.itemState = c.state;
  dis.hwndItem = item(10913);
  dis.hDC = dc;
  dis.rcItem = {0, 0, 200, 40};
  EXPECT_EQ(box->onDrawItem(&dis) != FALSE, c.drawn);
  // The last pixel inside the 200 x 40 entry, far from the icon at the left, stands for the
  // background.
  const COLORREF corner = GetPixel(dc, 199, 39);
  EXPECT_EQ(corner, c.background < 0 ? kUntouched : GetSysColor(c.background));
  // Scans x 1 to 13 and y 0 to 12. Entries without an icon must leave this square plain, so their
  // text may not reach into it. When nothing is painted, square and corner share the fill colour
  // and marked stays false.
  bool marked = false;  // something other than the background where the icon goes
  for (int y = 0; y < 13; ++y) {
    for (int x = 1; x < 14; ++x) marked = marked || GetPixel(dc, x, y) != corner;
  }
  EXPECT_EQ(marked, c.icon);
  EXPECT_EQ(GetTextColor(dc), text);  // the DC's colours are given back
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The action asks for a full draw, so the refusal must come from the item id -1, which Windows
// sends for an empty box. The DC and window handles are null here.
TEST_F(ComboBoxTest, NoEntryNoDrawing) {
  open(10900);
  UIComboBox* box = combo(kDuplex);
  ASSERT_NE(box, nullptr);
  DRAWITEMSTRUCT dis = {};
  dis.itemID = static_cast<UINT>(-1);
  dis.itemAction = ODA_DRAWENTIRE;
  EXPECT_FALSE(box->onDrawItem(&dis));
}

INSTANTIATE_TEST_SUITE_P(Draws, ComboDrawTest, testing::ValuesIn(kDraws),
                         [](const testing::TestParamInfo<DrawCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
