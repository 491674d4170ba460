// The mixed-size staple and punch dialog: the lists limited to the mixed-size
// options while it is open and restored after OK and Cancel, the partner
// size, and the Z-fold check box by the first page's size and orientation.
#include "ui/mixsizedialog.h"

#include <functional>

#include "tests/ui/sd_dialog_fixture.h"
#include "ui/features.h"
#include "ui/keywordlist.h"

namespace {

using sdtest::checked;
using sdtest::entries;
using sdtest::itemText;

// Runs the mixed-size dialog by script on a feature model and compares its lists, partner size and
// Z-fold box with that model. start builds the model, and open runs a new dialog until the script
// presses OK or Cancel. Expected texts come from the model's display names, so the tests state
// option keywords only. Tests that loop over whole dialogs call restart before start, so that each
// case begins with its own model.
constexpr int kStaple = 11204, kPunch = 11206, kFold = 11209, kPageSize = 11212, kPartner = 11217;
constexpr int kOk = 10000, kCancel = 10001;

class MixSizeTest : public sdtest::DialogOn<featuretest::FeaturesTest> {
 protected:
  void start(const featuretest::PpdVariant& variant = {}) {
    install(variant);
    build();
    f().initValues(nullptr, 0, TRUE);
    attachSheet();
  }
  // The dialog object lives for one run only, so whatever it changes in the model must be restored
  // by the time this returns. The script has to press a button to end the run.
  INT_PTR open(std::function<void(HWND)> script) {
    MixSizeDialog dialog(&owner_, HELP_MIX_SIZE);
    return run(dialog, IDD_MIX_SIZE, std::move(script));
  }
  // The display names of the options not hidden, in option order.
  std::vector<std::u16string> shown(const char* keyword) {
    std::vector<std::u16string> out;
    const KeywordList* options = f().optionList(keyword);
    for (LONG l = 0; options != nullptr && l < options->count(); ++l) {
      // Only the hidden state leaves an option out; an option in any other state still counts as
      // shown.
      if (f().getOptionState(keyword, options->at(l)) == OPTSTATE_HIDDEN) continue;
      out.push_back(name(keyword, options->at(l)));
    }
    return out;
  }
  std::u16string name(const char* keyword, const char* option) {
    WCHAR feature[256] = {};
    WCHAR text[256] = {};
    // The sizes passed are in bytes, not in characters. The buffers start as zeros, so a text that
    // is never written reads as empty.
    f().getDisplayNames(keyword, option, feature, sizeof(feature), text, sizeof(text));
    return text;
  }
  std::vector<std::u16string> names(const char* keyword, std::vector<const char*> options) {
    std::vector<std::u16string> out;
    for (const char* option : options) out.push_back(name(keyword, option));
    return out;
  }
};

// Both buttons are tried, because the lists must come back however the dialog is closed. The lists
// taken before it opens are the measure for those read after it.
TEST_F(MixSizeTest, TheListsShowOnlyMixedSizeOptionsAndAllAgainAfterOkAndCancel) {
  for (const int button : {kOk, kCancel}) {
    SCOPED_TRACE(button);
    restart();
    start();
    const std::vector<std::u16string> staples = shown("$UIStaple");
    const std::vector<std::u16string> punches = shown("$UIPunch");
    const std::vector<std::u16string> sizes = shown("PageSize");
    // The dialog offers three staple options. With no more than three visible beforehand, the test
    // could pass without anything being limited.
    ASSERT_GT(staples.size(), 3u);
    open([&](HWND hDlg) {
      EXPECT_EQ(entries(hDlg, kStaple), names("$UIStaple", {"None", "MixStapleSingle", "MixStapleDouble"}));
      EXPECT_EQ(entries(hDlg, kPunch), names("$UIPunch", {"None", "MixPunch"}));
      EXPECT_EQ(entries(hDlg, kPageSize),
                names("PageSize", {"A3", "B4", "A4", "B5", "Letter", "Tabloid", "QV8-KAI", "QV16-KAI", "QV8-KAI-GCO",
                                   "QV16-KAI-GCO"}));
      sim::click(GetDlgItem(hDlg, button));
    });
    EXPECT_EQ(shown("$UIStaple"), staples);
    EXPECT_EQ(shown("$UIPunch"), punches);
    EXPECT_EQ(shown("PageSize"), sizes);
  }
}

// The dialog must put back the states it found. Simply showing every option at the end would pass
// the test above but fail here.
TEST_F(MixSizeTest, AnOptionHiddenBeforeTheDialogStaysHidden) {
  start();
  const KeywordList* options = f().optionList("$UIStaple");
  LPCSTR hidden = nullptr;
  for (LONG l = 0; l < options->count() && hidden == nullptr; ++l) {
    const std::string option = options->at(l);
    // None and the options starting with Mix stay listed in the dialog. Any other option is one
    // the dialog leaves out by itself, so its earlier hidden state is the one that could be lost.
    if (option != "None" && option.rfind("Mix", 0) != 0) hidden = options->at(l);
  }
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(f().setOptionState("$UIStaple", hidden, OPTSTATE_HIDDEN, TRUE));
  open([&](HWND hDlg) {
    EXPECT_EQ(entries(hDlg, kStaple), names("$UIStaple", {"None", "MixStapleSingle", "MixStapleDouble"}));
    sim::click(GetDlgItem(hDlg, kOk));
  });
  EXPECT_EQ(f().getOptionState("$UIStaple", hidden), static_cast<DWORD>(OPTSTATE_HIDDEN));
  // Exactly one option is missing from the full list, so nothing but the option hidden by the test
  // is left hidden.
  EXPECT_EQ(shown("$UIStaple").size(), options->count() - 1u);
}

// The pairs work in both directions, A4 to A3 and A3 to A4. The GCO sizes pair among themselves
// and not with the plain KAI sizes.
TEST_F(MixSizeTest, ThePartnerSizeFollowsTheFirstPage) {
  struct Case {
    const char* size;
    const char* partner;
  };
  const Case kCases[] = {{"A4", "A3"}, {"A3", "A4"}, {"B5", "B4"}, {"Tabloid", "Letter"}, {"QV8-KAI", "QV16-KAI"},
                         {"QV16-KAI-GCO", "QV8-KAI-GCO"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.size);
    restart();
    start();
    ASSERT_TRUE(f().setOptionAndApply("PageSize", c.size));
    open([&](HWND hDlg) {
      EXPECT_EQ(itemText(hDlg, kPartner), name("PageSize", c.partner));
      sim::click(GetDlgItem(hDlg, kCancel));
    });
  }
}

// Legal belongs to no pair, so nothing is written and the text of the newly opened dialog stays
// empty.
TEST_F(MixSizeTest, ASizeWithoutAPartnerLeavesThePartnerText) {
  start();
  ASSERT_TRUE(f().setOptionAndApply("PageSize", "Legal"));
  open([&](HWND hDlg) {
    EXPECT_EQ(itemText(hDlg, kPartner), u"");
    sim::click(GetDlgItem(hDlg, kCancel));
  });
}

// ZFoldLeft needs both a large size and landscape: A3 Landscape gives it, while A3 Portrait and A4
// Landscape give ZFoldRight. Legal has no fold to choose, so its option stays None and the box
// ends cleared despite the click.
TEST_F(MixSizeTest, TheZFoldBoxChoosesBySizeClassAndOrientation) {
  struct Case {
    const char* size;
    const char* orientation;
    const char* fold;  // after the box is set
  };
  const Case kCases[] = {
      {"A3", "Landscape", "ZFoldLeft"},       {"A3", "Portrait", "ZFoldRight"},
      {"A4", "Portrait", "ZFoldRight"},       {"A4", "Landscape", "ZFoldRight"},
      {"QV8-KAI", "Landscape", "ZFoldLeft"},  {"QV16-KAI-GCO", "Landscape", "ZFoldRight"},
      {"Legal", "Portrait", "None"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.size) + " " + c.orientation);
    restart();
    start();
    ASSERT_TRUE(f().setOptionAndApply("PageSize", c.size));
    ASSERT_TRUE(f().setOptionAndApply("%Orientation", c.orientation));
    // Set after the size and the orientation, so that the box starts cleared whatever those two
    // settings brought with them.
    ASSERT_TRUE(f().setOptionAndApply("QVFold", "None"));
    const INT_PTR result = open([&](HWND hDlg) {
      EXPECT_TRUE(sdtest::visible(hDlg, kFold));
      EXPECT_FALSE(checked(hDlg, kFold));
      sim::click(GetDlgItem(hDlg, kFold));
      // Messages posted by the click must be handled before the model and the box are read.
      sim::pump();
      EXPECT_EQ(std::string(f().getOptionKeyword("QVFold")), c.fold);
      EXPECT_EQ(checked(hDlg, kFold), std::string(c.fold) != "None");  // the refresh shows the option
      sim::click(GetDlgItem(hDlg, kOk));
    });
    EXPECT_EQ(result, SUBDIALOG_OK);
  }
}

// The opposite direction: the fold is set in the model first, so the box must open checked and one
// click must take the option back to None.
TEST_F(MixSizeTest, ClearingTheZFoldBoxSetsNone) {
  start();
  ASSERT_TRUE(f().setOptionAndApply("PageSize", "A3"));
  ASSERT_TRUE(f().setOptionAndApply("QVFold", "ZFoldRight"));
  open([&](HWND hDlg) {
    EXPECT_TRUE(checked(hDlg, kFold));
    sim::click(GetDlgItem(hDlg, kFold));
    sim::pump();
    EXPECT_EQ(std::string(f().getOptionKeyword("QVFold")), "None");
    EXPECT_FALSE(checked(hDlg, kFold));
    sim::click(GetDlgItem(hDlg, kOk));
  });
}

TEST_F(MixSizeTest, F1ShowsEachControlsAndEachFramesHelp) {
  start();
  open([&](HWND hDlg) {
    // The two lists pair by position: the staple list 11204 brings help 11301. The last two
    // controls, 11216 and the partner text, share help 11310.
    EXPECT_EQ(helpIdsOf(hDlg, {kStaple, kPunch, kFold, 11202, kPageSize, 11214, 11210, 11215, 11216, kPartner}),
              (std::vector<DWORD>{11301, 11302, 11304, 11305, 11307, 11308, 11306, 11309, 11310, 11310}));
    sim::click(GetDlgItem(hDlg, kCancel));
  });
}

TEST_F(MixSizeTest, APrinterWithoutFoldingHidesTheZFoldBox) {
  start({.fold = false});
  open([&](HWND hDlg) {
    EXPECT_FALSE(sdtest::visible(hDlg, kFold));
    // Hiding alone is not enough, since a hidden control that is still enabled can be reached by
    // its access key.
    EXPECT_FALSE(sdtest::enabled(hDlg, kFold));
    sim::click(GetDlgItem(hDlg, kCancel));
  });
}

}  // namespace
