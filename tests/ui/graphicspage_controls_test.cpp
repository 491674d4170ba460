// The Graphics page on its template: brightness through the track bar and the
// number kept in step, the output mode's picture and its click, what the
// colour mode and ICM disable, the lists and the Expert rule at page init.
#include <sim/commctrl.h>
#include <sim/controls.h>

#include <algorithm>

#include "lgpage_fixture.h"
#include "ui/graphicspage.h"
#include "ui/uibitmap.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Opens the Graphics page for each test. Of the two lists of settings, beforeInit is for values
// that page initialisation itself must find, as the Expert rule tests need. Brightness is seen in
// two scales: the option index runs from 0 to 10 and the track bar from 5 down to -5, so index = 5
// - position.
class GraphicsPageTest : public lgtest::PageTest {
 protected:
  void openGraphics(const Settings& settings = {}, const Settings& beforeInit = {},
                    const featuretest::PpdVariant& variant = {}) {
    openPage<GraphicsPage>(IDD_GRAPHICS_PAGE, HELP_GRAPHICS_PAGE, variant, settings, beforeInit);
  }
  LONG brightnessIndex() { return f().getSelection("QVBrightness"); }
  LONG trackPosition() { return static_cast<LONG>(SendMessageW(item(12226), TBM_GETPOS, 0, 0)); }
};

TEST_F(GraphicsPageTest, TheTrackBarStoresOnceWhenTheThumbIsLetGo) {
  openGraphics();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    int position;
    LONG index;
    std::u16string shown;
  } cases[] = {{5, 0, u"5"}, {-5, 10, u"-5"}, {2, 3, u"2"}, {0, 5, u"0"}};
  // Each drag must end in exactly one notice, with the option and the number following the thumb.
  // Position 2 gives index 5 - 2 = 3, and -5 gives 10.
  for (const auto& c : cases) {
    ASSERT_TRUE(sim::dragTrack(item(12226), c.position));
    EXPECT_EQ(notices(), 1u) << c.position;
    EXPECT_EQ(brightnessIndex(), c.index) << c.position;
    EXPECT_EQ(text(12224), c.shown) << c.position;
  }
}

TEST_F(GraphicsPageTest, MovingTheThumbStoresNothingUntilItIsLetGo) {
  openGraphics();
  ASSERT_FALSE(HasFatalFailure());
  const LONG before = brightnessIndex();
  // Setting the position by message moves the thumb but sends the dialog no scroll message, so the
  // test sends those itself and can look at the state between them.
  SendMessageW(item(12226), TBM_SETPOS, TRUE, -4);
  for (WORD code : {TB_THUMBTRACK, TB_THUMBPOSITION}) {
    // The position travels in the high word as 16 bits, hence the cast of -4. Neither of these
    // codes may store anything, even though the thumb already stands at its new place.
    SendMessageW(dialog_, WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(-4)), reinterpret_cast<LPARAM>(item(12226)));
    EXPECT_EQ(notices(), 0u) << code;
    EXPECT_EQ(brightnessIndex(), before) << code;
  }
  // This code carries no position, only a zero. The page must ask the track bar instead: -4 gives
  // index 9, whereas taking the zero would give 5.
  SendMessageW(dialog_, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(item(12226)));
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(brightnessIndex(), 9);
  EXPECT_EQ(text(12224), u"-4");
}

TEST_F(GraphicsPageTest, TheNumberTypedMovesTheTrackBar) {
  openGraphics();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    std::u16string typed;
    LONG index;
    LONG position;
  } cases[] = {{u"-2", 7, -2}, {u"5", 0, 5}, {u"3", 2, 3}, {u"-5", 10, -5}};
  for (const auto& c : cases) {
    // Selecting the old number first makes the typed text replace it rather than join it.
    ASSERT_TRUE(sim::selectAll(item(12224)));
    ASSERT_TRUE(sim::type(item(12224), c.typed));
    // The typed number is handled through queued work, so the option and the thumb are read only
    // after this.
    settle();
    EXPECT_EQ(brightnessIndex(), c.index) << sim::toUtf8(c.typed);
    EXPECT_EQ(trackPosition(), c.position) << sim::toUtf8(c.typed);
  }
}

TEST_F(GraphicsPageTest, TheOutputModePictureFollowsTheModeAndAClickStepsIt) {
  openGraphics();
  ASSERT_FALSE(HasFatalFailure());
  // The cast is not checked at run time. The test below it catches a missing control but not one
  // of another class, so this name must stay with a UIBitmap.
  auto* picture = static_cast<UIBitmap*>(control("!OutputModeBitmap"));
  ASSERT_NE(picture, nullptr);
  const std::string before = option("QVOutputMode");
  ASSERT_TRUE(sim::clickStatic(item(12201)));
  settle();
  // Only a change is asked for, because which mode comes next depends on the modes this printer
  // offers.
  EXPECT_NE(option("QVOutputMode"), before);
  const struct {
    const char* mode;
    DWORD bitmap;
  } cases[] = {{"Standard", 12218}, {"HighQuality", 12219}, {"HighSpeed", 12221}, {"HighResolution", 12220}};
  for (const auto& c : cases) {
    if (f().getOptionKeyword("QVOutputMode") == nullptr) break;
    FeatureItem mode;
    mode.bind(&f(), "QVOutputMode");
    // An unknown option gives an index at or past the option count, which is how a missing mode is
    // told apart.
    if (mode.optionIndexOf(c.mode) >= mode.optionCount()) continue;  // the printer lacks that mode
    given({{"QVOutputMode", c.mode}});
    refresh();
    // The picture is asked for directly, with the arguments a paint message would bring, so
    // nothing needs to be drawn.
    EXPECT_EQ(picture->pictureId(12201, WM_PAINT, 0, 0), c.bitmap) << c.mode;
  }
}

TEST_F(GraphicsPageTest, IcmInUseDisablesWhatItOverrides) {
  openGraphics({{"#ICMMethod", "System"}});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(option("#ICMMethod"), "System");
  // Covers the three colour controls that black mode also disables and five more, among them the
  // track bar (12226) and its number (12224).
  for (int id : {12203, 12226, 12224, 12217, 12215, 12206, 12207, 12216}) EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(GraphicsPageTest, BlackModeDisablesTheColourChoices) {
  openGraphics({{"QVColorMode", "Black"}});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(option("QVColorMode"), "Black");
  for (int id : {12206, 12207, 12216}) EXPECT_FALSE(enabled(id)) << id;
  // Brightness still counts in black, so the track bar and its number stay usable, unlike with
  // ICM.
  for (int id : {12203, 12226, 12224, 12217, 12215}) EXPECT_TRUE(enabled(id)) << id;
}

TEST_F(GraphicsPageTest, ExpertModeWithoutAnRgbCorrectionTakesPerceptualAtInit) {
  // The values go in through the second argument so that they are there when the page initialises.
  // The rule under test runs at that moment.
  openGraphics({}, {{"$GraphicsMode", "Expert"}, {"QVRGBCorrection", "None"}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(option("QVRGBCorrection"), "Perceptual");
}

TEST_F(GraphicsPageTest, GeneralModeKeepsNoRgbCorrectionAtInit) {
  openGraphics({}, {{"$GraphicsMode", "General"}, {"QVRGBCorrection", "None"}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(option("QVRGBCorrection"), "None");
}

TEST_F(GraphicsPageTest, TheRgbListNeverOffersNoneAndPicksByName) {
  openGraphics({{"$GraphicsMode", "Expert"}});
  ASSERT_FALSE(HasFatalFailure());
  const LRESULT count = SendMessageW(item(12211), LB_GETCOUNT, 0, 0);
  // An empty list would pass the search for "None" below without proving anything, so at least one
  // entry is required.
  ASSERT_GT(count, 0);
  std::vector<std::u16string> names;
  for (LRESULT l = 0; l < count; ++l) {
    WCHAR buffer[128] = {};
    SendMessageW(item(12211), LB_GETTEXT, l, reinterpret_cast<LPARAM>(buffer));
    names.emplace_back(buffer);
  }
  EXPECT_EQ(std::find(names.begin(), names.end(), optionName("QVRGBCorrection", "None")), names.end());
  // With "None" left out, a list position need not equal the option index. The entry is therefore
  // found by its displayed name, and the stored option is checked by keyword.
  const auto saturation = std::find(names.begin(), names.end(), optionName("QVRGBCorrection", "Saturation"));
  ASSERT_NE(saturation, names.end());
  ASSERT_TRUE(sim::pickList(item(12211), static_cast<int>(saturation - names.begin())));
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(option("QVRGBCorrection"), "Saturation");
  ASSERT_TRUE(sim::pickList(item(12211), static_cast<int>(saturation - names.begin())));
  EXPECT_EQ(notices(), 0u);  // the same entry again changes nothing
}

}  // namespace
