// The mail notice dialog of the Advanced tree: the address rule at OK, a
// blank refused with the same message, the length limit while typing.
#include "tests/ui/sd_dialog_fixture.h"
#include "ui/mailnotifydialog.h"
#include "ui/sheetdialogs.h"

namespace {

using sdtest::itemText;
using sdtest::modelText;

// Runs the mail notice dialog from a script that types an address and presses a button, then
// checks the result, the messages and the stored text. The script has to be registered before
// runMailNotifyDialog, and it hands out what it saw through captured locals. An accepted address
// closes the dialog and reaches the model, while a refused one brings a message and leaves the
// dialog open.
constexpr int kAddress = 10502, kOk = 10000, kCancel = 10001;
constexpr char kAddressKey[] = "$MailAddress";

class MailNotifyTest : public sdtest::DialogOn<featuretest::FeaturesTest> {
 protected:
  void SetUp() override {
    install();
    build();
    f().initValues(nullptr, 0, TRUE);
    attachSheet();
  }
  std::u16string stored() {
    LPCWSTR value = f().getText(kAddressKey);
    // The marker keeps a missing value apart from an empty one and avoids building a string from
    // null.
    return value ? value : u"<none>";
  }
};

struct AddressRow {
  std::u16string typed;
  bool accepted;
};

TEST_F(MailNotifyTest, OkTakesOnlyAnAddressThatPassesTheRuleWithoutBlanks) {
  const AddressRow rows[] = {{u"user@example.com", true},
                             {u"user @example.com", false},
                             {u"", false},
                             {u"mail\u3042@example.com", false}};
  for (const AddressRow& row : rows) {
    SCOPED_TRACE(std::string(row.typed.begin(), row.typed.end()));
    // Without this, the messages of earlier rows would add up and the count of one would fail at
    // the second refused row.
    sim::clearMessageBoxes();
    bool stayed = false;
    sim::scriptDialog(MAIL_NOTIFY_TEMPLATE, [&](HWND hDlg) {
      SetDlgItemTextW(hDlg, kAddress, u"");
      sim::type(GetDlgItem(hDlg, kAddress), row.typed);
      sim::pump();
      sim::click(GetDlgItem(hDlg, kOk));
      sim::pump();
      stayed = IsWindow(hDlg) && IsWindowVisible(hDlg);
      // A refused address leaves the dialog open, so the script cancels it to let the call below
      // return FALSE.
      if (stayed) sim::click(GetDlgItem(hDlg, kCancel));
    });
    const BOOL bConfirmed = runMailNotifyDialog(nullptr, &owner_);
    EXPECT_EQ(bConfirmed != FALSE, row.accepted);
    EXPECT_EQ(stayed, !row.accepted);
    const std::vector<std::u16string> texts = messageTexts();
    if (row.accepted) {
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(stored(), row.typed);
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], modelText(23113));
      EXPECT_EQ(sim::messageBoxes()[0].style & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
  }
}

TEST_F(MailNotifyTest, TheHundredTwentyNinthCharacterCannotBeTyped) {
  std::u16string typed;
  sim::scriptDialog(MAIL_NOTIFY_TEMPLATE, [&](HWND hDlg) {
    sim::type(GetDlgItem(hDlg, kAddress), std::u16string(129, u'a'));
    sim::pump();
    // The text is read inside the script, while the dialog still exists. Of 129 characters 128
    // remain before any button is pressed.
    typed = itemText(hDlg, kAddress);
    sim::click(GetDlgItem(hDlg, kCancel));
  });
  EXPECT_FALSE(runMailNotifyDialog(nullptr, &owner_));
  EXPECT_EQ(typed.size(), 128u);
}

}  // namespace
