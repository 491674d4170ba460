// The per-job authentication dialog: both modes and their fields, the masks,
// OK following the user ID, refusals refilled from the state, the mode choice.
#include "tests/ui/auth_dialog_fixture.h"
#include "ui/authinputdialog.h"

namespace {

using namespace authtest;

// Runs AuthInputDialog with scripts that act as the user and checks what the dialog shows, accepts
// and writes back. A test calls start() to choose the capability, stored() to fill state_, adjusts
// single fields, then calls run(). The script reads controls into locals while the window exists
// and must close it with OK or Cancel; the expectations follow once the call has returned. The
// result is 1 for an accepted OK and 0 for Cancel, and a cancelled dialog leaves state_ as it was.
constexpr int kAuthMode = 10301, kStorageMode = 10302, kUserId = 10303, kPassword = 10208, kAccount = 10210;
constexpr int kStorage = 10214, kPin = 10213;
constexpr DWORD kModesShown = featuretest::kAllCapabilities & ~CAP_NO_STORAGE_ID;

class AuthInputTest : public AuthDialogTest {
 protected:
  // The script has to be registered before the call, because AuthInputDialog only returns once the
  // dialog has been closed from inside the script.
  INT_PTR run(sim::DialogScript script) {
    sim::scriptDialog(AUTH_DIALOG_INPUT, std::move(script));
    return AuthInputDialog(nullptr, getModelLibrary(), &state_);
  }
  // Fills the values of both modes, so either can be accepted without typing. It also sets
  // dwShowPrevious to 1, so a test that wants empty fields must clear that flag after this call,
  // not before.
  void stored() {
    state_.dwShowPrevious = 1;
    put(state_.szUserId, u"alice");
    put(state_.szPassword, u"pass1234");
    put(state_.szAccountId, u"acct-7");
    put(state_.szStorageUserId, u"store-9");
    put(state_.szPin, u"2468");
  }
};

// One storage mode and the controls that belong to it. The two rows swap the same lists, so each
// control is checked in both roles.
struct ModeRow {
  WORD mode;
  std::vector<int> shown;
  std::vector<int> hidden;
};

TEST_F(AuthInputTest, EachModeShowsItsFieldsAndHidesTheOthers) {
  const ModeRow rows[] = {{0, {kUserId, kPassword, kAccount, 10205, 10207, 10209}, {kStorage, kPin, 10212, 10211}},
                          {1, {kStorage, kPin, 10212, 10211}, {kUserId, kPassword, kAccount, 10205, 10207, 10209}}};
  for (const ModeRow& row : rows) {
    SCOPED_TRACE(row.mode);
    restart();
    start(kModesShown);
    stored();
    state_.wStorageMode = row.mode;
    std::vector<int> wrong;
    bool radio = false;
    EXPECT_EQ(run([&](HWND hDlg) {
                for (int id : row.shown) {
                  if (!visible(hDlg, id) || !enabled(hDlg, id)) wrong.push_back(id);
                }
                for (int id : row.hidden) {
                  // Being invisible is not enough: a control of the other mode that is still
                  // enabled also counts as wrong.
                  if (visible(hDlg, id) || enabled(hDlg, id)) wrong.push_back(id);
                }
                radio = checked(hDlg, row.mode ? kStorageMode : kAuthMode);
                press(hDlg, kOk);
              }),
              1);
    EXPECT_TRUE(wrong.empty()) << wrong.size();
    EXPECT_TRUE(radio);
  }
}

TEST_F(AuthInputTest, TheMasksFollowTheFlagsAndThePasswordIsAlwaysMasked) {
  start(kModesShown);
  stored();
  state_.dwMaskUserId = 1;
  state_.dwMaskAccountId = 1;
  bool user = false, account = false, password = false, storage = false, pin = false;
  run([&](HWND hDlg) {
    user = view(hDlg, kUserId).masked;
    account = view(hDlg, kAccount).masked;
    password = view(hDlg, kPassword).masked;
    // The storage user ID and PIN are read only after the switch, when their mode is the active
    // one. The password has no mask flag set here and must be masked all the same.
    press(hDlg, kStorageMode);
    storage = view(hDlg, kStorage).masked;
    pin = view(hDlg, kPin).masked;
    press(hDlg, kCancel);
  });
  EXPECT_TRUE(user && account && password && storage && pin);
}

TEST_F(AuthInputTest, WithoutShowPreviousTheFieldsStartEmpty) {
  start(kModesShown);
  stored();
  state_.dwShowPrevious = 0;
  std::u16string user, password;
  // Starts as the opposite of the expected value, so the check fails if the script never runs.
  bool okOn = true;
  EXPECT_EQ(run([&](HWND hDlg) {
              user = itemText(hDlg, kUserId);
              password = itemText(hDlg, kPassword);
              okOn = enabled(hDlg, kOk);
              press(hDlg, kCancel);
            }),
            0);
  EXPECT_EQ(user, u"");
  EXPECT_EQ(password, u"");
  EXPECT_FALSE(okOn);
  EXPECT_EQ(std::u16string(state_.szPassword), u"pass1234");  // cancelled: untouched
}

TEST_F(AuthInputTest, ClearingTheUserIdDisablesOkAndTypingEnablesIt) {
  start(kModesShown);
  stored();
  bool before = false, cleared = true, typed = false;
  EXPECT_EQ(run([&](HWND hDlg) {
              before = enabled(hDlg, kOk);
              SetDlgItemTextW(hDlg, kUserId, u"");
              // Lets the dialog handle the change of text before the OK button's state is read.
              sim::pump();
              cleared = enabled(hDlg, kOk);
              // One character is enough to enable OK. The password that stored() supplied is still
              // in its field, so the press below is accepted and "b" replaces "alice" in the
              // state.
              typeInto(hDlg, kUserId, u"b");
              typed = enabled(hDlg, kOk);
              press(hDlg, kOk);
            }),
            1);
  EXPECT_TRUE(before);
  EXPECT_FALSE(cleared);
  EXPECT_TRUE(typed);
  EXPECT_EQ(std::u16string(state_.szUserId), u"b");
}

TEST_F(AuthInputTest, AShortPasswordIsRefusedAtOkAndTheDialogStays) {
  start(kModesShown);
  stored();
  bool stayed = false;
  EXPECT_EQ(run([&](HWND hDlg) {
              replaceText(hDlg, kPassword, u"abc");
              press(hDlg, kOk);
              // A refused OK must leave the window alive. The script then has to cancel, or the
              // dialog would never end.
              stayed = IsWindow(hDlg) != FALSE;
              press(hDlg, kCancel);
            }),
            0);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes().size(), 1u);
  // rfind with position 0 is a starts-with test, so the message may carry more text after the
  // rule's words.
  EXPECT_EQ(boxes()[0].rfind(ruleWords(23133), 0), 0u);
  EXPECT_EQ(std::u16string(state_.szPassword), u"pass1234");  // cancelled: the caller's stays
  EXPECT_FALSE(logHas(u"pass1234"));
}

TEST_F(AuthInputTest, TheStorageModeChecksOnlyItsOwnFields) {
  start(kModesShown);
  stored();
  state_.dwShowPrevious = 0;  // the hidden user ID and password stay empty
  // With the storage mode active, the empty user ID neither disables OK nor raises a message.
  state_.wStorageMode = 1;
  EXPECT_EQ(run([&](HWND hDlg) {
              typeInto(hDlg, kStorage, u"store-1");
              typeInto(hDlg, kPin, u"1357");
              press(hDlg, kOk);
            }),
            1);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(std::u16string(state_.szStorageUserId), u"store-1");
  EXPECT_EQ(std::u16string(state_.szPin), u"1357");
  EXPECT_FALSE(logHas(u"1357"));
}

TEST_F(AuthInputTest, WithoutStorageIdsThereIsNoModeChoice) {
  start();  // capability 0x80000
  stored();
  state_.wStorageMode = 1;
  bool radios = true;
  EXPECT_EQ(run([&](HWND hDlg) {
              radios = visible(hDlg, kAuthMode) || visible(hDlg, kStorageMode) || visible(hDlg, 10004);
              press(hDlg, kOk);
            }),
            1);
  EXPECT_FALSE(radios);
  // The mode in the state survives OK even though the dialog offered no way to choose it.
  EXPECT_EQ(state_.wStorageMode, 1);
}

}  // namespace

namespace {

TEST_F(AuthInputTest, TheHelpButtonShowsTheDialogsContext) {
  start(kModesShown);
  stored();
  sim::clearHelpCalls();
  EXPECT_EQ(run([&](HWND hDlg) {
              press(hDlg, 10003);
              // Help leaves the dialog open, so the script still has to close it, and the result
              // is that of Cancel.
              press(hDlg, kCancel);
            }),
            0);
  const std::vector<sim::HelpCall> calls = sim::helpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].helpId, static_cast<DWORD>(AUTH_INPUT_HELP));
}

}  // namespace
