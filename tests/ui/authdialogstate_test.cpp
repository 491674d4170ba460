// The owner and accounting records the authentication dialogs edit: the owner
// mode's encoding, both records for each source, scrambled secrets that must
// fit their stored fields, and no secret in the debug log.
#include <cstring>
#include <string>

#include "features_fixture.h"
#include "ui/authdialogstate.h"

namespace {

using featuretest::FeaturesTest;


// Writes the dialogs' state to the owner and accounting records through PDValue, reads it back
// into a second state and compares the two. Some tests also look at the stored record itself, to
// see which fields were used and that secrets are not kept as typed. The owner mode test converts
// numbers only and needs no printer. fill zeroes the whole state and then copies the characters
// without a terminator, so each text must be shorter than its field, and the zeros left behind it
// end the string.
void fill(AuthDialogState& state, const std::u16string& user, const std::u16string& password,
          const std::u16string& account, const std::u16string& storage, const std::u16string& pin) {
  std::memset(&state, 0, sizeof(state));
  std::copy(user.begin(), user.end(), state.szUserId);
  std::copy(password.begin(), password.end(), state.szPassword);
  std::copy(account.begin(), account.end(), state.szAccountId);
  std::copy(storage.begin(), storage.end(), state.szStorageUserId);
  std::copy(pin.begin(), pin.end(), state.szPin);
}

// One stored owner mode with the kind and the user flag it decodes to. Values 3 and 8 share a kind
// and differ only in the flag.
struct OwnerRow {
  WORD stored;
  WORD kind;
  bool user;
};

TEST(OwnerModeTest, EachStoredValueDecodesToItsKindAndMode) {
  const OwnerRow rows[] = {{0, OWNER_KIND_LOGIN, false},     {1, OWNER_KIND_NAME, false}, {2, OWNER_KIND_NONE, true},
                           {3, OWNER_KIND_LOGIN_HOST, false}, {4, OWNER_KIND_NAME_HOST, false},
                           {5, OWNER_KIND_NAME, true},       {6, OWNER_KIND_NAME_HOST, true},
                           {7, OWNER_KIND_LOGIN, true},      {8, OWNER_KIND_LOGIN_HOST, true},
                           {9, OWNER_KIND_NONE, true}};
  for (const OwnerRow& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(decodeOwnerKind(row.stored), row.kind);
    EXPECT_EQ(decodeOwnerModeUser(row.stored) != FALSE, row.user);
    // 9 decodes just like 2, so it cannot be encoded back: the encoder gives 2 for that kind.
    if (row.stored != 9) {
      // The kind NONE is encoded here with FALSE and below with TRUE, and both must give 2, so the
      // flag does not count for it. For other kinds it does: NAME gives 1 without it and 5 with
      // it.
      EXPECT_EQ(encodeOwnerMode(row.kind == OWNER_KIND_NONE ? FALSE : row.user, row.kind), row.stored);
    }
  }
  EXPECT_EQ(encodeOwnerMode(TRUE, OWNER_KIND_NONE), 2);
}

class AuthRecordsTest : public FeaturesTest {
 protected:
  void SetUp() override { install(); }
};

// One round trip: the source the record is stored under and the dialog whose fields are written.
struct RecordRow {
  DWORD source;
  DWORD dialog;
};

TEST_F(AuthRecordsTest, EachDialogsFieldsGoToTheSourceAndComeBack) {
  const RecordRow rows[] = {{PDSOURCE_PRINTER, AUTH_DIALOG_SETTINGS},
                            {PDSOURCE_USER, AUTH_DIALOG_SETTINGS},
                            {PDSOURCE_PRINTER, AUTH_DIALOG_INPUT},
                            {PDSOURCE_USER, AUTH_DIALOG_INPUT}};
  for (const RecordRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.source << "/" << row.dialog);
    // Each row starts on a restarted machine with a new printer, so a record stored by the row
    // before cannot make this one pass.
    restart();
    install();
    PDValue values(printer_->get());
    AuthDialogState state;
    fill(state, u"alice", u"s3cr3t-pw", u"acct-7", u"store-9", u"246813");
    state.wAskEveryJob = 1;
    state.wStorageMode = 1;
    state.dwMaskUserId = 1;
    ASSERT_TRUE(writeAccountState(&values, row.source, row.dialog, &state));

    AuthDialogState back;
    // Zeroed first, so the texts compared below can only come from the stored record.
    std::memset(&back, 0, sizeof(back));
    ASSERT_TRUE(readAccountState(&values, row.source, row.dialog, &back));
    EXPECT_EQ(std::u16string(back.szUserId), u"alice");
    EXPECT_EQ(std::u16string(back.szPassword), u"s3cr3t-pw");
    EXPECT_EQ(std::u16string(back.szAccountId), u"acct-7");
    EXPECT_EQ(std::u16string(back.szStorageUserId), u"store-9");
    EXPECT_EQ(std::u16string(back.szPin), u"246813");
    JobAccountInfo record;
    // The record is read without the dialog's mapping, to show where the fields went: the settings
    // dialog uses szUserId, the input dialog szPopupUserId, and the user field of the other dialog
    // stays empty.
    ASSERT_TRUE(values.getJobAccountInfo(&record, row.source));
    if (row.dialog == AUTH_DIALOG_SETTINGS) {
      EXPECT_EQ(back.wAskEveryJob, 1);
      EXPECT_EQ(back.dwMaskUserId, 1u);
      EXPECT_EQ(std::u16string(record.szUserId), u"alice");
      EXPECT_EQ(std::u16string(record.szPopupUserId), u"");
      EXPECT_NE(std::u16string(record.szPassword), u"s3cr3t-pw");  // scrambled
    } else {
      EXPECT_EQ(back.wStorageMode, 1);
      EXPECT_EQ(std::u16string(record.szPopupUserId), u"alice");
      EXPECT_EQ(std::u16string(record.szUserId), u"");
      // The input dialog's PIN is kept in the charge password field, and not as the digits typed.
      EXPECT_NE(std::u16string(record.szPopupChargePassword), u"246813");
    }
  }
}

TEST_F(AuthRecordsTest, TheOtherDialogsFieldsKeepTheirStoredValues) {
  PDValue values(printer_->get());
  AuthDialogState state;
  fill(state, u"settings", u"pass1234", u"", u"", u"");
  ASSERT_TRUE(writeAccountState(&values, PDSOURCE_USER, AUTH_DIALOG_SETTINGS, &state));
  fill(state, u"perjob", u"word5678", u"", u"", u"");
  // Both writes go to the same source, so the second must keep the fields it does not own: after
  // "perjob" is stored, the settings dialog still reads "settings".
  ASSERT_TRUE(writeAccountState(&values, PDSOURCE_USER, AUTH_DIALOG_INPUT, &state));
  AuthDialogState back;
  ASSERT_TRUE(readAccountState(&values, PDSOURCE_USER, AUTH_DIALOG_SETTINGS, &back));
  EXPECT_EQ(std::u16string(back.szUserId), u"settings");
  EXPECT_EQ(std::u16string(back.szPassword), u"pass1234");
}

TEST_F(AuthRecordsTest, TheBuiltInDefaultsGiveAnEmptyRecord) {
  PDValue values(printer_->get());
  AuthDialogState state;
  // Filled with other text first, so the empty strings below show that the read overwrites old
  // values and does not merely leave them alone.
  fill(state, u"x", u"y", u"z", u"w", u"1");
  ASSERT_TRUE(readAccountState(&values, PDSOURCE_DEFAULT, AUTH_DIALOG_SETTINGS, &state));
  EXPECT_EQ(std::u16string(state.szUserId), u"");
  EXPECT_EQ(std::u16string(state.szPassword), u"");
  EXPECT_EQ(state.wUserIdSource, 0);
  EXPECT_EQ(state.dwShowPrevious, 1u);  // flags 0x1C
}

TEST_F(AuthRecordsTest, APinWhoseScrambledFormDoesNotFitIsRefusedNotCut) {
  PDValue values(printer_->get());
  AuthDialogState state;
  fill(state, u"bob", u"pass1234", u"", u"", u"1234567890123");  // 13 digits: 20 scrambled characters
  // The stored data is saved before the refused write. Afterwards it must be the same, or still be
  // absent if there was none.
  const auto before = uitest::data(u"OEMJobAccountInfo");
  EXPECT_FALSE(writeAccountState(&values, PDSOURCE_PRINTER, AUTH_DIALOG_SETTINGS, &state));
  const auto after = uitest::data(u"OEMJobAccountInfo");
  EXPECT_EQ(before.has_value(), after.has_value());
  if (before && after) {
    EXPECT_EQ(before->data, after->data);
  }
  EXPECT_NE(logText().find("PIN does not fit its field: refused"), std::string::npos);
}

TEST_F(AuthRecordsTest, OwnerRecordScrambledAndReadBack) {
  PDValue values(printer_->get());
  ASSERT_TRUE(encodeSpecifyJobOwner(&values, TRUE, OWNER_KIND_NAME));
  // 5 is the stored value for OWNER_KIND_NAME with the user flag, as in the table of the owner
  // mode test.
  EXPECT_EQ(uitest::dwordData(u"OEMSpecifyJobOwner"), 5u);
  AuthDialogState state;
  fill(state, u"owner-1", u"ownerpw9", u"", u"", u"");
  ASSERT_TRUE(writeOwnerState(&values, PDSOURCE_PRINTER, &state));
  EXPECT_EQ(uitest::textData(u"OEMJobOwnerName"), u"owner-1");
  // The password must differ from the typed one in storage, yet come back as typed through
  // readOwnerState below.
  EXPECT_NE(uitest::textData(u"OEMJobOwnerPassword"), u"ownerpw9");
  AuthDialogState back;
  std::memset(&back, 0, sizeof(back));
  ASSERT_TRUE(readOwnerState(&values, PDSOURCE_PRINTER, &back));
  EXPECT_EQ(std::u16string(back.szUserId), u"owner-1");
  EXPECT_EQ(std::u16string(back.szPassword), u"ownerpw9");
  EXPECT_EQ(back.wUserIdSource, OWNER_KIND_NAME);
  EXPECT_TRUE(isOwnerModeUser(&values, TRUE));
}

TEST_F(AuthRecordsTest, AnUnscrambledStoredPasswordTooLongForTheStateIsLeftEmpty) {
  restart();
  // SetUp has already installed a printer, so the machine is restarted to install one without
  // scrambled passwords, where the password is stored as it is.
  install({}, featuretest::kAllCapabilities & ~CAP_SCRAMBLED_PASSWORDS);
  PDValue values(printer_->get());
  ASSERT_TRUE(values.setJobOwnerPassword(u"fifteen-chars-x", PDSOURCE_PRINTER));
  AuthDialogState state;
  std::memset(&state, 0, sizeof(state));
  // The 15 characters do not fit the state's field, so the read must fail and leave the password
  // empty, not cut short.
  EXPECT_FALSE(readOwnerState(&values, PDSOURCE_PRINTER, &state));
  EXPECT_EQ(std::u16string(state.szPassword), u"");
}

TEST_F(AuthRecordsTest, NoSecretReachesTheDebugLog) {
  PDValue values(printer_->get());
  AuthDialogState state;
  fill(state, u"carol", u"pw-in-log?", u"", u"", u"99887766");
  ASSERT_TRUE(writeAccountState(&values, PDSOURCE_PRINTER, AUTH_DIALOG_SETTINGS, &state));
  ASSERT_TRUE(readAccountState(&values, PDSOURCE_PRINTER, AUTH_DIALOG_SETTINGS, &state));
  // This PIN is refused, and the refusal itself writes to the log, so that message must not
  // contain the digits either.
  fill(state, u"carol", u"pw-in-log?", u"", u"", u"1234567890123");
  EXPECT_FALSE(writeAccountState(&values, PDSOURCE_PRINTER, AUTH_DIALOG_SETTINGS, &state));
  // Taken once after the write, the read and the refused write, so one search for each secret
  // covers all three.
  const std::string log = logText();
  EXPECT_EQ(log.find("pw-in-log?"), std::string::npos);
  EXPECT_EQ(log.find("99887766"), std::string::npos);
  EXPECT_EQ(log.find("1234567890123"), std::string::npos);
}

}  // namespace
