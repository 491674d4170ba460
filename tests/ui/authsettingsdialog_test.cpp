// The authentication settings dialog: the radio change with good and bad
// passwords, typing refusals, the source change, locks and the storage fields.
#include <sim/gdi.h>

#include "tests/ui/auth_dialog_fixture.h"
#include "ui/authsettingsdialog.h"

namespace {

using namespace authtest;

// Drives AuthSettingsDialog through scripted clicks and typing, and compares the controls, the
// message boxes and state_. The dialog edits its own copy of the state, reachable through the
// window's user data while it is open. OK with a change writes the copy to state_ and returns 1;
// Cancel, or OK without a change, returns 0 and leaves state_ alone. Tests call start(), then
// entered(), then run(), and the script must close the dialog itself.
constexpr int kSame = 10201, kAsk = 10202, kSource = 10204, kUserId = 10206, kPassword = 10208;
constexpr int kAccount = 10210, kStorage = 10214, kPin = 10213, kShowPrevious = 10215, kMaskUser = 10217;
constexpr int kDefaults = 10002;
// Needed by the tests that use the storage user ID or PIN; with start()'s default capability those
// fields are hidden.
constexpr DWORD kStorageShown = featuretest::kAllCapabilities & ~CAP_NO_STORAGE_ID;

class AuthSettingsTest : public AuthDialogTest {
 protected:
  INT_PTR run(sim::DialogScript script) {
    sim::scriptDialog(AUTH_DIALOG_SETTINGS, std::move(script));
    return AuthSettingsDialog(nullptr, &state_);
  }
  // Source 1 keeps the user ID editable. With source 0 the dialog shows the login name read-only,
  // and the user given here would not be what the edit holds.
  void entered(const std::u16string& user, const std::u16string& password) {
    state_.wUserIdSource = 1;
    put(state_.szUserId, user);
    put(state_.szPassword, password);
  }
};

TEST_F(AuthSettingsTest, AskingAtEveryJobDisablesTheIdsAndEnablesTheBoxes) {
  start();
  entered(u"alice", u"pass1234");
  bool idsOff = false, boxesOn = false;
  EXPECT_EQ(run([&](HWND hDlg) {
              // The starting states are checked first, so the reversed values after the press show
              // that the radio button caused them.
              EXPECT_TRUE(enabled(hDlg, kUserId));
              EXPECT_FALSE(enabled(hDlg, kShowPrevious));
              press(hDlg, kAsk);
              idsOff = !enabled(hDlg, kUserId) && !enabled(hDlg, kPassword) && !enabled(hDlg, kAccount) &&
                       !enabled(hDlg, kSource);
              boxesOn = enabled(hDlg, kShowPrevious) && enabled(hDlg, kMaskUser);
              press(hDlg, kOk);
            }),
            1);
  EXPECT_TRUE(idsOff);
  EXPECT_TRUE(boxesOn);
  EXPECT_EQ(state_.wAskEveryJob, 1);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(AuthSettingsTest, ABadPasswordRefusesTheRadioChangeWithItsMessage) {
  start();
  entered(u"alice", u"abc");  // 3 of 4..12
  bool stillSame = false;
  EXPECT_EQ(run([&](HWND hDlg) {
              press(hDlg, kAsk);
              // The refusal has to put the selection back as well: the old radio is checked again
              // and the user ID stays editable.
              stillSame = checked(hDlg, kSame) && !checked(hDlg, kAsk) && enabled(hDlg, kUserId);
              press(hDlg, kCancel);
            }),
            0);
  EXPECT_TRUE(stillSame);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind(ruleWords(23133), 0), 0u);
  EXPECT_EQ(state_.wAskEveryJob, 0);
  EXPECT_FALSE(logHas(u"abc"));
}

// One edit, the keys typed into it and the two results. The stored text is compared with the
// dialog's own copy, read while the dialog is still open.
struct TypingRow {
  int id;
  std::u16string typed;
  std::u16string shown;   // what the edit holds afterwards
  std::u16string stored;  // the state's text after OK
};

TEST_F(AuthSettingsTest, TypingRefusals) {
  // Each row gets a dialog of its own. For the PIN, "12a4" gives "124": only the letter is dropped
  // and the digit after it still counts. For the password, 13 characters give 12, the upper limit.
  const TypingRow rows[] = {
      {kPassword, u"pass1234X", u"pass1234X", u"pass1234X"},
      {kPassword, u"pass\u3042", u"pass", u"pass"},              // a bad character is undone
      {kPassword, u"1234567890123", u"123456789012", u"123456789012"},  // the 13th cannot be typed
      {kPin, u"12a4", u"124", u"124"},
      {kAccount, u"acc\u3042", u"acc\u3042", u"acc"},  // stays shown, not stored
      {kUserId, u"bob", u"bob", u"bob"},
  };
  for (const TypingRow& row : rows) {
    SCOPED_TRACE(row.id);
    restart();
    start(kStorageShown);
    entered(u"alice", u"");
    std::u16string shown, stored;
    run([&](HWND hDlg) {
      // Empties the edit first; otherwise "bob" would be mixed with the "alice" that entered() put
      // there.
      SetDlgItemTextW(hDlg, row.id, u"");
      typeInto(hDlg, row.id, row.typed);
      shown = itemText(hDlg, row.id);
      // The dialog's own copy of the state.
      const auto* pLive = reinterpret_cast<const AuthDialogState*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
      ASSERT_NE(pLive, nullptr);
      // A separate copy is what lets Cancel drop the edits; if the dialog worked on state_
      // directly, the check after run() would find "bob" there.
      ASSERT_NE(pLive, &state_);
      switch (row.id) {
        case kPassword: stored = pLive->szPassword; break;
        case kPin: stored = pLive->szPin; break;
        case kAccount: stored = pLive->szAccountId; break;
        default: stored = pLive->szUserId; break;
      }
      press(hDlg, kCancel);
    });
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(stored, row.stored);
    EXPECT_EQ(std::u16string(state_.szUserId), u"alice");  // cancelled: untouched
  }
}

TEST_F(AuthSettingsTest, TheLoginNameSourceShowsItReadOnlyAndEmptiesThePassword) {
  start();
  entered(u"alice", u"pass1234");
  sim::ControlView user;
  bool readOnly = false;
  std::u16string password;
  std::vector<std::u16string> listed;
  EXPECT_EQ(run([&](HWND hDlg) {
              listed = sdtest::entries(hDlg, kSource);
              sim::pickCombo(GetDlgItem(hDlg, kSource), 0);
              // The read-only style, the login name and the emptied password are reactions to the
              // pick, so pending messages are handled before they are read.
              sim::pump();
              user = view(hDlg, kUserId);
              // Tests the edit's style bit, because a read-only edit is still an enabled window.
              readOnly = (GetWindowLongW(GetDlgItem(hDlg, kUserId), GWL_STYLE) & ES_READONLY) != 0;
              password = itemText(hDlg, kPassword);
              // The source change emptied the password, so a new one of 8 characters, within
              // 4..12, is typed before OK.
              typeInto(hDlg, kPassword, u"newpass1");
              press(hDlg, kOk);
            }),
            1);
  // The order matters: the entry's index is the source number, so picking entry 0 gives
  // wUserIdSource 0 below.
  EXPECT_EQ(listed, (std::vector<std::u16string>{modelText(20200), modelText(20201)}));
  EXPECT_EQ(user.text, u"loginuser");
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(password, u"");
  EXPECT_EQ(state_.wUserIdSource, 0);
  EXPECT_EQ(std::u16string(state_.szPassword), u"newpass1");
}

TEST_F(AuthSettingsTest, OkWithoutAChangeEndsWithZeroAndWritesNothing) {
  start();
  entered(u"alice", u"pass1234");
  const AuthDialogState before = state_;
  EXPECT_EQ(run([&](HWND hDlg) { press(hDlg, kOk); }), 0);
  // Compares the whole record byte by byte, so a write to a field that no other test looks at
  // would also show.
  EXPECT_EQ(std::memcmp(&before, &state_, sizeof(state_)), 0);
}

TEST_F(AuthSettingsTest, LockedEverythingIsDisabled) {
  // With the storage fields on show, finding them disabled can be put down to the lock and not to
  // the capability.
  start(kStorageShown);
  entered(u"alice", u"pass1234");
  state_.dwLockBits = 255;
  std::vector<int> on;
  run([&](HWND hDlg) {
    for (int id : {kSame, kAsk, kSource, kUserId, kPassword, kAccount, kStorage, kPin, kShowPrevious, kDefaults}) {
      if (enabled(hDlg, id)) on.push_back(id);
    }
    // Cancel is not in the list above, as it must still work under the lock to end the dialog.
    press(hDlg, kCancel);
  });
  EXPECT_TRUE(on.empty());
}

TEST_F(AuthSettingsTest, WithoutStorageIdsTheirFieldsAreHiddenAndPass) {
  start();  // capability 0x80000
  entered(u"alice", u"pass1234");
  bool hidden = false;
  EXPECT_EQ(run([&](HWND hDlg) {
              hidden = !visible(hDlg, kStorage) && !visible(hDlg, kPin) && !visible(hDlg, 10004);
              // entered() leaves the storage user ID and PIN alone, and neither the radio change
              // nor OK may complain about these hidden fields.
              press(hDlg, kAsk);
              press(hDlg, kOk);
            }),
            1);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(AuthSettingsTest, DefaultsGiveTheBuiltInRecordAndTheComboIsOwnerDrawn) {
  start();
  entered(u"alice", u"pass1234");
  bool drawn = false;
  EXPECT_EQ(run([&](HWND hDlg) {
              press(hDlg, kDefaults);
              HDC hdc = CreateCompatibleDC(nullptr);
              // A new memory DC holds only a 1 by 1 bitmap, so a larger one is selected to give
              // the combo something to draw on.
              HBITMAP bitmap = CreateCompatibleBitmap(hdc, 200, 200);
              HGDIOBJ old = SelectObject(hdc, bitmap);
              drawn = sim::renderCombo(GetDlgItem(hDlg, kSource), hdc);
              // The bitmap must be out of the DC before it is deleted, because GDI does not delete
              // one that is still selected.
              SelectObject(hdc, old);
              DeleteObject(bitmap);
              DeleteDC(hdc);
              // The defaults differ from what entered() set, so this OK counts as a change and
              // returns 1.
              press(hDlg, kOk);
            }),
            1);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(state_.wUserIdSource, 0);
  EXPECT_EQ(std::u16string(state_.szUserId), u"");
  EXPECT_EQ(std::u16string(state_.szPassword), u"");
}

}  // namespace

namespace {

using namespace authtest;

// Pairs of control ID and help ID, ended by a pair of zeros. Help on control 10208 therefore gives
// 11202.
const DWORD kHelpMap[] = {10206, 11201, 10208, 11202, 0, 0};

TEST_F(AuthDialogTest, TheSettingsHelpButtonAndF1UseTheStatesHelp) {
  start();
  state_.pHelpMap = kHelpMap;
  sim::clearHelpCalls();
  // Registers the script by hand, because run() belongs to AuthSettingsTest and this test uses the
  // base fixture.
  sim::scriptDialog(AUTH_DIALOG_SETTINGS, [&](HWND hDlg) {
    sim::click(GetDlgItem(hDlg, 10003));
    // Help on a single control looks up the map in the state, while the Help button above uses the
    // dialog's fixed context.
    sim::help(GetDlgItem(hDlg, 10208));
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_EQ(AuthSettingsDialog(nullptr, &state_), 0);
  const std::vector<sim::HelpCall> calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].helpId, static_cast<DWORD>(AUTH_SETTINGS_HELP));
  EXPECT_EQ(calls[0].file, u"C:\\drivers\\kalpdrvj.hlp");
  EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_WM_HELP));
  EXPECT_EQ(calls[1].helpId, 11202u);
}

}  // namespace
