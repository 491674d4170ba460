// The secure, sample and delayed print dialogs: the PIN and document name
// following the user ID and the name choice, the typing rules, the messages
// at OK and at Cancel, and the start time picker.
#include <commctrl.h>
#include <sim/commctrl.h>

#include <functional>

#include "tests/ui/sd_dialog_fixture.h"
#include "ui/delayedprintdialog.h"
#include "ui/sampleprintdialog.h"
#include "ui/secureprintdialog.h"

namespace {

using sdtest::enabled;
using sdtest::itemText;
using sdtest::modelText;

// The capability bit that lifts the need for a user ID. Tests take it out of kAllCapabilities to
// make the ID required and leave it in for the cases where an empty ID is accepted.
constexpr DWORD kNoUserIdNeeded = 0x200000;
constexpr int kUserId = 11104, kUserIdLabel = 11103, kPin = 11106, kPinLabel = 11105;
constexpr int kSpecifyName = 11108, kName = 11110, kNameLabel = 11109, kTime = 11112;
constexpr int kOk = 10000, kCancel = 10001;
constexpr char kUserIdKey[] = "$StoredJobUserId";
constexpr char kPinKey[] = "$StoredJobPassword";
// The test's own end code for a dialog that refused to close. It lets the result of run() tell a
// refusal from the dialog's own codes.
constexpr INT_PTR kStayed = 77;

// A rule message's words between the item's name and the limits.
std::u16string fixedPart(UINT id) {
  const std::u16string text = modelText(id);
  // Without a ']' find() gives npos, and npos + 1 wraps to 0, so the part starts at the beginning.
  // Without a '%' the length is larger than what is left, and substr() cuts it at the end of the
  // text.
  const size_t from = text.find(u']') + 1;
  return text.substr(from, text.find(u'%', from) - from);
}

// Each test calls start() once to build the features and the sheet, then runs a dialog with a
// script that acts on its controls. Tests that loop over cases call restart() before each start(),
// so that no message box or value of one case reaches the next.
class StoredJobTest : public sdtest::DialogOn<featuretest::FeaturesTest> {
 protected:
  void start(DWORD capability = featuretest::kAllCapabilities & ~kNoUserIdNeeded, const std::string& preConfig = "",
             const char16_t* userId = u"") {
    install({}, capability, "QVTEST.PPD", preConfig);
    build();
    f().initValues(nullptr, 0, TRUE);
    // Stored before the sheet is attached and any dialog opens, so this is the value a dialog
    // starts from and the one Cancel has to bring back.
    ASSERT_TRUE(f().setTextAndApply(kUserIdKey, userId));
    attachSheet();
  }
  std::u16string text(const char* keyword) {
    LPCWSTR value = f().getText(keyword);
    return value ? value : u"<none>";
  }
  INT_PTR secure(std::function<void(HWND)> script) {
    SecurePrintDialog dialog(&owner_, HELP_SECURE_PRINT);
    return run(dialog, IDD_SECURE_PRINT, std::move(script));
  }
  INT_PTR sample(std::function<void(HWND)> script) {
    SamplePrintDialog dialog(&owner_, HELP_SAMPLE_PRINT);
    return run(dialog, IDD_SAMPLE_PRINT, std::move(script));
  }
  static void typeInto(HWND hDlg, int id, const std::u16string& typed) {
    sim::type(GetDlgItem(hDlg, id), typed);
    // Lets the notices of the typing be handled before the helper returns, so the caller can check
    // the dialog and the features at once.
    sim::pump();
  }
  static void clear(HWND hDlg, int id) {
    // Pasting an empty text over the full selection empties the box in one change.
    sim::selectAll(GetDlgItem(hDlg, id));
    sim::paste(GetDlgItem(hDlg, id), u"");
    sim::pump();
  }
};

TEST_F(StoredJobTest, ThePinFollowsTheUserId) {
  start();
  secure([&](HWND hDlg) {
    EXPECT_FALSE(enabled(hDlg, kPin));
    EXPECT_FALSE(enabled(hDlg, kPinLabel));
    EXPECT_EQ(itemText(hDlg, kPin), u"");
    typeInto(hDlg, kUserId, u"ab");
    EXPECT_TRUE(enabled(hDlg, kPin));
    EXPECT_TRUE(enabled(hDlg, kPinLabel));
    typeInto(hDlg, kPin, u"4711");
    // The PIN is in the features while the dialog is still open; it does not wait for OK.
    EXPECT_EQ(text(kPinKey), u"4711");
    // Clearing the user ID must drop the PIN from the box and from the features as well. The new
    // user ID typed below enables an empty box, so the old 4711 cannot pass to another user.
    clear(hDlg, kUserId);
    EXPECT_FALSE(enabled(hDlg, kPin));
    EXPECT_FALSE(enabled(hDlg, kPinLabel));
    EXPECT_EQ(itemText(hDlg, kPin), u"");
    EXPECT_EQ(text(kPinKey), u"");
    typeInto(hDlg, kUserId, u"c");
    EXPECT_TRUE(enabled(hDlg, kPin));
    EXPECT_EQ(itemText(hDlg, kPin), u"");
    sim::click(GetDlgItem(hDlg, kOk));
  });
}

TEST_F(StoredJobTest, ThePinIsMaskedTakesDigitsOnlyAndIsNeverLogged) {
  start(featuretest::kAllCapabilities & ~kNoUserIdNeeded, "", u"ab");
  secure([&](HWND hDlg) {
    const LONG_PTR style = GetWindowLongPtrW(GetDlgItem(hDlg, kPin), GWL_STYLE);
    EXPECT_TRUE(style & ES_PASSWORD);
    EXPECT_TRUE(style & ES_NUMBER);
    sim::ControlView view;
    ASSERT_TRUE(sim::viewControl(GetDlgItem(hDlg, kPin), view));
    EXPECT_TRUE(view.masked);  // what a listing of the dialog must not print
    struct Case {
      const char16_t* typed;
      const char16_t* stays;
    };
    // The cases build on each other, since the box is not cleared between them. "12" stays, the
    // letter is refused, ten more digits reach the limit of twelve, and the thirteenth is dropped.
    const Case kCases[] = {{u"12", u"12"}, {u"a", u"12"}, {u"3456789012", u"123456789012"}, {u"3", u"123456789012"}};
    for (const Case& c : kCases) {
      typeInto(hDlg, kPin, c.typed);
      EXPECT_EQ(itemText(hDlg, kPin), c.stays);
    }
    sim::paste(GetDlgItem(hDlg, kPin), u"9x");  // a paste passes the window's digit check
    sim::pump();
    EXPECT_EQ(itemText(hDlg, kPin), u"123456789012");
    sim::click(GetDlgItem(hDlg, kOk));
  });
  EXPECT_EQ(text(kPinKey), u"123456789012");
  // Searched after the dialog has closed, so that what OK logs is covered too. The message boxes
  // are searched for the first four digits only, which also finds a PIN quoted in part.
  EXPECT_EQ(logText().find("123456789012"), std::string::npos);
  for (const std::u16string& box : messageTexts()) EXPECT_EQ(box.find(u"1234"), std::u16string::npos);
}

TEST_F(StoredJobTest, TheUserIdTakesAtMostEightBytes) {
  start();
  sample([&](HWND hDlg) {
    // These letters take one byte each, so eight fill the limit exactly. The ninth is dropped and
    // the first eight stay as they are.
    typeInto(hDlg, kUserId, u"abcdefgh");
    typeInto(hDlg, kUserId, u"i");
    EXPECT_EQ(itemText(hDlg, kUserId), u"abcdefgh");
    sim::click(GetDlgItem(hDlg, kOk));
  });
  EXPECT_EQ(text(kUserIdKey), u"abcdefgh");
}

TEST_F(StoredJobTest, TheDocumentNameFollowsTheNameChoice) {
  start();
  ASSERT_TRUE(f().setOptionAndApply("$SpecifyDocName", "Auto"));
  sample([&](HWND hDlg) {
    EXPECT_FALSE(enabled(hDlg, kName));
    EXPECT_FALSE(enabled(hDlg, kNameLabel));
    // The position in the combo box is taken to be the option's index in the list, so it is looked
    // up by keyword. The assertion stops the test if the option is missing, before a negative
    // index reaches the combo box.
    const LONG input = f().optionList("$SpecifyDocName")->indexOf("Input");
    ASSERT_GE(input, 0);
    sim::pickCombo(GetDlgItem(hDlg, kSpecifyName), static_cast<int>(input));
    sim::pump();
    EXPECT_TRUE(enabled(hDlg, kName));
    EXPECT_TRUE(enabled(hDlg, kNameLabel));
    sim::click(GetDlgItem(hDlg, kCancel));
  });
}

// Validation at OK: the message, and whether the dialog closes.
TEST_F(StoredJobTest, OkChecksTheUserIdAndTheDocumentName) {
  struct Case {
    const char* what;
    DWORD capability;
    const char16_t* userId;
    const char16_t* name;
    UINT message;  // 0: closes with 2
  };
  const DWORD kNeedsId = featuretest::kAllCapabilities & ~kNoUserIdNeeded;
  // An empty user ID and one of blanks fail differently: the first as missing, with 23119, the
  // second by its characters, with 23035. The tab in the document name gives the same 23035, so
  // one message serves both fields. The empty document name passes in the cases that close.
  const Case kCases[] = {
      {"empty, required", kNeedsId, u"", u"", 23119},
      {"blanks only", kNeedsId, u"  ", u"", 23035},
      {"empty, not required", featuretest::kAllCapabilities, u"", u"", 0},
      {"a user ID", kNeedsId, u"ab", u"", 0},
      {"a bad name character", kNeedsId, u"ab", u"a\tb", 23035},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    restart();
    start(c.capability);
    ASSERT_TRUE(f().setOptionAndApply("$SpecifyDocName", "Input"));
    const INT_PTR result = secure([&](HWND hDlg) {
      typeInto(hDlg, kUserId, c.userId);
      sim::paste(GetDlgItem(hDlg, kName), c.name);
      sim::pump();
      sim::click(GetDlgItem(hDlg, kOk));
      // A refused OK leaves the dialog open and run() waiting. The test ends it with kStayed,
      // which the check after the loop's run expects for every case with a message.
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, kStayed);
    });
    const std::vector<sim::MessageBoxRecord> boxes = sim::messageBoxes();
    if (c.message == 0) {
      EXPECT_EQ(result, SUBDIALOG_OK);
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    EXPECT_EQ(result, kStayed);
    ASSERT_EQ(boxes.size(), 1u);
    // Only the fixed words are compared, because the item's name and the limits are filled in when
    // the message is shown.
    EXPECT_NE(boxes[0].text.find(fixedPart(c.message)), std::u16string::npos);
    EXPECT_EQ(boxes[0].caption, modelText(23100));
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  }
}

TEST_F(StoredJobTest, CancelWithoutAUserIdSaysSoOrStays) {
  struct Case {
    const char* what;
    DWORD capability;
    const char* preConfig;
    const char16_t* userId;
    UINT message;  // 0: none
    bool closes;
  };
  const DWORD kNeedsId = featuretest::kAllCapabilities & ~kNoUserIdNeeded;
  // Cancel goes by the user ID stored before the dialog opened, not by the "ab" typed into it.
  // With nothing stored the user is told so and the dialog closes; with a job type record in the
  // pre-configuration it shows another message and stays open. A stored ID, or a capability
  // without the need for one, closes in silence.
  const Case kCases[] = {
      {"no user ID", kNeedsId, "", u"", 23145, true},
      {"no user ID, job type configured", kNeedsId, "JobType.display=show", u"", 23151, false},
      {"a stored user ID", kNeedsId, "", u"xy", 0, true},
      {"no user ID needed", featuretest::kAllCapabilities, "", u"", 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    restart();
    start(c.capability, c.preConfig, c.userId);
    if (*c.preConfig != 0) {
      // Makes sure that the pre-configuration was taken in; without the record this case would
      // behave like the first one.
      ASSERT_TRUE(f().hasPreConfigRecord("$JobType"));
    }
    bool stayed = false;
    const INT_PTR result = secure([&](HWND hDlg) {
      typeInto(hDlg, kUserId, u"ab");
      sim::click(GetDlgItem(hDlg, kCancel));
      // After a successful Cancel the window may be gone, so its existence is checked before its
      // visibility.
      stayed = IsWindow(hDlg) && IsWindowVisible(hDlg);
      if (stayed) {
        EXPECT_EQ(text(kUserIdKey), std::u16string(c.userId) + u"ab");  // nothing reverted
        // Ends the dialog that Cancel left open, so run() returns. The typed "ab" is now a valid
        // ID, which is why SUBDIALOG_OK is expected.
        sim::click(GetDlgItem(hDlg, kOk));
      }
    });
    EXPECT_EQ(stayed, !c.closes);
    EXPECT_EQ(result, c.closes ? SUBDIALOG_CANCEL : SUBDIALOG_OK);
    if (c.closes) {
      // The typing had already changed the stored value, so closing by Cancel has to restore it:
      // "xy" and not "xyab".
      EXPECT_EQ(text(kUserIdKey), c.userId);
    }
    const std::vector<sim::MessageBoxRecord> boxes = sim::messageBoxes();
    ASSERT_EQ(boxes.size(), c.message == 0 ? 0u : 1u);
    if (c.message == 0) continue;
    EXPECT_EQ(boxes[0].text, modelText(c.message));
    EXPECT_EQ(boxes[0].caption, modelText(23100));
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  }
}

TEST_F(StoredJobTest, TheSampleDialogCancelsAsTheSecureOne) {
  start();
  const INT_PTR result = sample([&](HWND hDlg) {
    // The sample dialog has no PIN box, yet it follows the same rule for Cancel without a user ID.
    EXPECT_EQ(GetDlgItem(hDlg, kPin), nullptr);
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_EQ(result, SUBDIALOG_CANCEL);
  ASSERT_EQ(sim::messageBoxes().size(), 1u);
  EXPECT_EQ(sim::messageBoxes()[0].text, modelText(23145));
}

TEST_F(StoredJobTest, TheStartTimeShowsAndStoresHourAndMinute) {
  start();
  // The selection packs the time as hour * 256 + minute: 23:05 is 5893, and 7:30, set below, is
  // 1822.
  ASSERT_TRUE(f().setSelectionAndApply("$StartPrintTime", 23 * 256 + 5));
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  // The picker's window class must be registered before the dialog is created, or its control
  // could not be made.
  ASSERT_TRUE(InitCommonControlsEx(&classes));
  DelayedPrintDialog dialog(&owner_, HELP_DELAYED_PRINT);
  const INT_PTR result = run(dialog, IDD_DELAYED_PRINT, [&](HWND hDlg) {
    HWND picker = GetDlgItem(hDlg, kTime);
    EXPECT_EQ(sim::dateTimeText(picker), u" 23 : 05");
    EXPECT_TRUE(sim::setTime(picker, 7, 30));
    EXPECT_EQ(sim::pendingMessages(), 0u);  // no change notice
    // Read without a sim::pump() in between: the new time is already stored when setTime()
    // returns.
    EXPECT_EQ(f().getSelection("$StartPrintTime"), 7 * 256 + 30);
    sim::click(GetDlgItem(hDlg, kOk));
  });
  EXPECT_EQ(result, SUBDIALOG_OK);
  // The user ID is required and empty here, and still OK closes without a message, so this dialog
  // does not make the check of the secure one.
  EXPECT_TRUE(sim::messageBoxes().empty());
}

}  // namespace
