// The custom page size dialog: the size and limits read from the core
// driver, the unit buttons' conversions, range refusals at OK and at a unit
// change, the typing rule, Defaults, and the whole points written at OK.
#include "ui/custompagesizedialog.h"

#include <functional>
#include <memory>

#include "tests/ui/sd_custom_core.h"
#include "tests/ui/sd_dialog_fixture.h"

namespace {

using sdtest::checked;
using sdtest::itemText;
using sdtest::modelText;

// Drives the custom page size dialog with simulated clicks, pastes and key presses, then checks
// what it shows and what reaches the core driver. SetUp builds the features over a CustomSizeCore,
// whose fields decide the stored size, the limits and the answer to a write, so a test changes
// them before calling open. The script handed to open works on the running dialog and ends with a
// click on OK or Cancel, and open returns how the dialog closed. Write attempts collect in
// custom_->sets, and refusals appear as recorded message boxes.
constexpr int kWidth = 10403, kHeight = 10406, kMm = 10409, kInch = 10410, kPoint = 10411;
constexpr int kOk = 10000, kCancel = 10001, kDefaults = 10002;

class CustomPageSizeTest : public sdtest::DialogOn<featuretest::FeaturesTest> {
 protected:
  void SetUp() override {
    install();
    // The core has to exist before Features, whose constructor takes its pointer, and the option
    // items have to exist before initValues fills them and the sheet is attached.
    custom_ = std::make_unique<sdtest::CustomSizeCore>(proxy_);
    features_ = std::make_unique<Features>(custom_.get(), core_->session(), printer_->get());
    ASSERT_TRUE(features_->isReady());
    ASSERT_NE(features_->createOptItems(dm()), nullptr);
    f().initValues(nullptr, 0, TRUE);
    attachSheet();
  }
  INT_PTR open(std::function<void(HWND)> script) {
    CustomPageSizeDialog dialog(&owner_, HELP_CUSTOM_PAGE_SIZE);
    return run(dialog, IDD_CUSTOM_PAGE_SIZE, std::move(script));
  }
  static void replace(HWND hDlg, int id, const std::u16string& text) {
    sim::selectAll(GetDlgItem(hDlg, id));
    sim::paste(GetDlgItem(hDlg, id), text);
  }
  // Pumps the queue after the click, so that work the click has posted is done before a test reads
  // the fields.
  static void pickUnit(HWND hDlg, int id) {
    sim::click(GetDlgItem(hDlg, id));
    sim::pump();
  }

  std::unique_ptr<sdtest::CustomSizeCore> custom_;
};

TEST_F(CustomPageSizeTest, OpensInMillimetresWithTheLimitsInTheLabels) {
  const INT_PTR result = open([&](HWND hDlg) {
    EXPECT_TRUE(checked(hDlg, kMm));
    EXPECT_FALSE(checked(hDlg, kInch));
    // The stored size is 595 by 842 points: 595 * 25.4 / 72 is 209.90 and 842 * 25.4 / 72 is
    // 297.04, both shown with one decimal.
    EXPECT_EQ(itemText(hDlg, kWidth), u"209.9");
    EXPECT_EQ(itemText(hDlg, kHeight), u"297.0");
    EXPECT_EQ(itemText(hDlg, 10402), modelText(22300, {u"98.0", u"297.0", u"mm"}));
    EXPECT_EQ(itemText(hDlg, 10405), modelText(22301, {u"148.0", u"431.8", u"mm"}));
    EXPECT_EQ(itemText(hDlg, 10404), u"mm");
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_EQ(result, SUBDIALOG_CANCEL);
  EXPECT_TRUE(custom_->sets.empty());
}

TEST_F(CustomPageSizeTest, EachUnitShowsTheSizeAndLimitsAtItsDecimals) {
  struct Case {
    int button;
    const char16_t *width, *height, *unit, *widthMin, *widthMax;
  };
  // The dialog opens in millimetres, so this order makes each click a real change of unit and the
  // last row checks the way back. The lower width limit of 98.0 mm is 3.858 inches, shown as 3.86,
  // and 277.8 points, shown as 278.
  const Case kCases[] = {
      {kInch, u"8.26", u"11.69", u"inch", u"3.86", u"11.69"},
      {kPoint, u"595", u"842", u"point", u"278", u"842"},
      {kMm, u"209.9", u"297.0", u"mm", u"98.0", u"297.0"},
  };
  open([&](HWND hDlg) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.button);
      pickUnit(hDlg, c.button);
      EXPECT_EQ(itemText(hDlg, kWidth), c.width);
      EXPECT_EQ(itemText(hDlg, kHeight), c.height);
      EXPECT_EQ(itemText(hDlg, 10404), c.unit);
      EXPECT_EQ(itemText(hDlg, 10407), c.unit);
      EXPECT_EQ(itemText(hDlg, 10402), modelText(22300, {c.widthMin, c.widthMax, c.unit}));
    }
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_TRUE(messageTexts().empty());
}

TEST_F(CustomPageSizeTest, OkWritesWholePointsRoundedHalfUpWithoutANoticeWhileTyping) {
  const INT_PTR result = open([&](HWND hDlg) {
    replace(hDlg, kWidth, u"100.04");
    EXPECT_EQ(sim::pendingMessages(), 0u);  // typing posts no refresh
    sim::click(GetDlgItem(hDlg, kOk));
  });
  EXPECT_EQ(result, SUBDIALOG_OK);
  ASSERT_EQ(custom_->sets.size(), 1u);
  // 100.04 mm is 283.58 points, which rounds to 284, while the untouched height goes out as 842.
  // The record ends with a size: kCustomKeyword's bytes, the 21 characters of the value and 2
  // more.
  const std::string value = "284 842 0 0 ShortEdge";
  EXPECT_EQ(custom_->sets[0], "2|" + value + "|" + std::to_string(sizeof(sdtest::kCustomKeyword) + value.size() + 2));
}

TEST_F(CustomPageSizeTest, AnEditedValueIsConvertedAtAUnitChange) {
  open([&](HWND hDlg) {
    replace(hDlg, kWidth, u"100.04");
    pickUnit(hDlg, kPoint);
    EXPECT_EQ(itemText(hDlg, kWidth), u"284");
    pickUnit(hDlg, kMm);
    // The way back starts from the unrounded size and not from the text on screen: 284 points
    // would be 100.19 mm, which could not show as 100.0.
    EXPECT_EQ(itemText(hDlg, kWidth), u"100.0");
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_TRUE(custom_->sets.empty());  // Cancel writes nothing
}

TEST_F(CustomPageSizeTest, OutOfRangeEntriesAreRefusedWithTheRangeAndTheOldText) {
  struct Case {
    const char* what;
    int edit;
    const char16_t* typed;
    bool atUnitChange;
    UINT message;
    std::vector<std::u16string> range;
    const char16_t* restored;
  };
  // 97.9 and 431.9 lie just 0.1 mm beyond a limit and so pin the edges of the range. The
  // unit-change rows expect the range in millimetres, the unit in which the entry was typed.
  const Case kCases[] = {
      {"width above at OK", kWidth, u"300.0", false, 23039, {u"98.0", u"297.0"}, u"209.9"},
      {"width below at OK", kWidth, u"97.9", false, 23039, {u"98.0", u"297.0"}, u"209.9"},
      {"height above at OK", kHeight, u"431.9", false, 23040, {u"148.0", u"431.8"}, u"297.0"},
      {"width at a unit change", kWidth, u"300.0", true, 23039, {u"98.0", u"297.0"}, u"209.9"},
      {"height at a unit change", kHeight, u"10", true, 23040, {u"148.0", u"431.8"}, u"297.0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    sim::clearMessageBoxes();
    custom_->sets.clear();
    const INT_PTR result = open([&](HWND hDlg) {
      replace(hDlg, c.edit, c.typed);
      if (c.atUnitChange) {
        pickUnit(hDlg, kInch);
        EXPECT_TRUE(checked(hDlg, kMm));  // the old unit's button again
        EXPECT_FALSE(checked(hDlg, kInch));
      } else {
        sim::click(GetDlgItem(hDlg, kOk));
        EXPECT_TRUE(IsWindowVisible(hDlg));  // the dialog stays
      }
      // A refused entry gives way to the last accepted size and not to the nearest limit: 300.0
      // becomes 209.9, not 297.0.
      EXPECT_EQ(itemText(hDlg, c.edit), c.restored);
      EXPECT_EQ(itemText(hDlg, c.edit == kWidth ? kHeight : kWidth), c.edit == kWidth ? u"297.0" : u"209.9");
      sim::click(GetDlgItem(hDlg, kCancel));
    });
    EXPECT_EQ(result, SUBDIALOG_CANCEL);
    const std::vector<sim::MessageBoxRecord> boxes = sim::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, modelText(c.message, c.range));
    EXPECT_EQ(boxes[0].caption, modelText(23100));
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(custom_->sets.empty());
  }
}

TEST_F(CustomPageSizeTest, ALetterOrAnEleventhCharacterIsUndoneAtOnce) {
  open([&](HWND hDlg) {
    HWND edit = GetDlgItem(hDlg, kWidth);
    sim::type(edit, u"a");
    EXPECT_EQ(itemText(hDlg, kWidth), u"209.9");
    // Ten characters are accepted although the number is far above the width limit, because
    // entering text does not check the range; the eleventh character is what gets undone.
    replace(hDlg, kWidth, u"1234567890");
    sim::type(edit, u"1");
    EXPECT_EQ(itemText(hDlg, kWidth), u"1234567890");
    sim::click(GetDlgItem(hDlg, kCancel));
  });
}

TEST_F(CustomPageSizeTest, DefaultsShowsA4InMillimetresWhateverWasLoaded) {
  custom_->current = "300 400 0 0 ShortEdge";
  open([&](HWND hDlg) {
    EXPECT_EQ(itemText(hDlg, kWidth), u"105.8");
    pickUnit(hDlg, kPoint);
    sim::click(GetDlgItem(hDlg, kDefaults));
    EXPECT_TRUE(checked(hDlg, kMm));
    EXPECT_FALSE(checked(hDlg, kPoint));
    EXPECT_EQ(itemText(hDlg, kWidth), u"209.9");
    EXPECT_EQ(itemText(hDlg, kHeight), u"297.0");
    EXPECT_EQ(itemText(hDlg, 10404), u"mm");
    sim::click(GetDlgItem(hDlg, kOk));
  });
  ASSERT_EQ(custom_->sets.size(), 1u);
  EXPECT_EQ(custom_->sets[0].substr(0, 24), "2|595 842 0 0 ShortEdge|");
}

TEST_F(CustomPageSizeTest, ARefusedWriteKeepsTheDialogOpenWithoutAMessage) {
  custom_->setAnswer = E_FAIL;
  const INT_PTR result = open([&](HWND hDlg) {
    sim::click(GetDlgItem(hDlg, kOk));
    EXPECT_TRUE(IsWindowVisible(hDlg));
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_EQ(result, SUBDIALOG_CANCEL);
  // The core records the attempt even when it answers E_FAIL, so the single entry is the refused
  // write and Cancel has added none.
  EXPECT_EQ(custom_->sets.size(), 1u);
  EXPECT_TRUE(messageTexts().empty());
}

TEST_F(CustomPageSizeTest, F1ShowsEachControlsAndEachFramesHelp) {
  open([&](HWND hDlg) {
    EXPECT_EQ(helpIdsOf(hDlg, {kWidth, kHeight, kMm, kInch, kPoint, 10401, 10408}),
              (std::vector<DWORD>{11002, 11003, 11006, 11005, 11007, 11001, 11004}));
    sim::click(GetDlgItem(hDlg, kCancel));
  });
}

TEST_F(CustomPageSizeTest, FailedReadsLeaveZerosAndOnlyZeroPasses) {
  custom_->currentFails = true;
  custom_->limitsFail = true;
  const INT_PTR result = open([&](HWND hDlg) {
    EXPECT_EQ(itemText(hDlg, kWidth), u"0.0");
    EXPECT_EQ(itemText(hDlg, 10402), modelText(22300, {u"0.0", u"0.0", u"mm"}));
    // 0.1 mm is 0.28 points and would round to 0, yet it is refused, so the range check looks at
    // the size before it is rounded to whole points.
    replace(hDlg, kWidth, u"0.1");
    sim::click(GetDlgItem(hDlg, kOk));
    EXPECT_EQ(itemText(hDlg, kWidth), u"0.0");
    sim::click(GetDlgItem(hDlg, kOk));
  });
  EXPECT_EQ(result, SUBDIALOG_OK);
  ASSERT_EQ(custom_->sets.size(), 1u);
  EXPECT_EQ(custom_->sets[0].substr(0, 20), "2|0 0 0 0 ShortEdge|");
  // The one box belongs to the refused 0.1. The second OK finds 0.0 inside the range 0.0 to 0.0
  // and shows none.
  EXPECT_EQ(sim::messageBoxes().size(), 1u);
}

}  // namespace
