// The Paper/Output page's job types and the dialogs its lists open: each job
// type with and without a hard disk and a user ID, the stored-job check when
// the page is left and when the sheet is cancelled, the custom size and
// mixed-size dialogs, the home-page link.
#include "paperoutputpage_fixture.h"

namespace potest {
namespace {

// One pick from the job-type list and what must follow it. The dialog and the message vary
// independently: a row may expect a dialog alone, a message alone, both or neither.
struct JobTypeCase {
  const char* what;
  DWORD capability;
  bool hardDisk;
  const char* jobType;
  const char16_t* userId;
  WORD dialog;  // opened and cancelled; 0: none opens
  UINT box;     // the refusal's message, or the dialog's at Cancel; 0: none
  const char* after;
};

// Without a hard disk the pick is refused with 23118 on either page and the type goes back to
// Normal, whatever the user ID. With one, the older page opens a dialog for each stored type;
// cancelling it without a user ID gives 23145 and Normal for Secure and Proof, while Delay stays,
// since it needs no ID. The newer page keeps Secure without a dialog or a message.
const JobTypeCase kJobTypeCases[] = {
    {"secure without a user ID", kOlderCapabilities, true, "Secure", u"", 11100, 23145, "Normal"},
    {"secure with a user ID", kOlderCapabilities, true, "Secure", u"user1", 11100, 0, "Secure"},
    {"sample without a user ID", kOlderCapabilities, true, "Proof", u"", 11101, 23145, "Normal"},
    {"sample with a user ID", kOlderCapabilities, true, "Proof", u"user1", 11101, 0, "Proof"},
    {"delayed without a user ID stays", kOlderCapabilities, true, "Delay", u"", 11102, 0, "Delay"},
    {"delayed with a user ID", kOlderCapabilities, true, "Delay", u"user1", 11102, 0, "Delay"},
    {"secure without a hard disk", kOlderCapabilities, false, "Secure", u"user1", 0, 23118, "Normal"},
    {"delayed without a hard disk", kOlderCapabilities, false, "Delay", u"", 0, 23118, "Normal"},
    {"the newer page opens no dialog", featuretest::kAllCapabilities, true, "Secure", u"", 0, 0, "Secure"},
    {"the newer page without a hard disk", featuretest::kAllCapabilities, false, "Proof", u"user1", 0, 23118,
     "Normal"},
};

TEST_F(PaperOutputTest, EachJobTypeWithAndWithoutAHardDiskAndAUserId) {
  bool first = true;
  for (const JobTypeCase& c : kJobTypeCases) {
    SCOPED_TRACE(c.what);
    // Every case installs its own capability and hard-disk record through open(), so restart() has
    // to come before each open() but the first.
    if (!first) restart();
    first = false;
    open(c.capability, c.hardDisk);
    // run() shows whatever template it is given and does not derive it, so the test must match it
    // to the capability: 10937 with the kNewerPage bit set, 10900 with it cleared.
    const WORD templateId = (c.capability & kNewerPage) ? 10937 : 10900;
    run(templateId, [&](PaperOutputPage&, HWND hPage, HWND) {
      // The user ID has to be in the model before the pick, because the outcome at Cancel depends
      // on it: Proof with an empty ID ends as Normal, with user1 it stays Proof.
      ASSERT_TRUE(f().storeText("$StoredJobUserId", c.userId));
      sim::clearDialogEvents();
      // The script is registered before the pick, since the dialog opens while the pick and the
      // pump after it are being handled. Esc takes the dialog's Cancel path, where 23145 is shown.
      if (c.dialog != 0) sim::scriptDialog(c.dialog, [](HWND dialog) { sim::pressEsc(dialog); });
      const int entry = entryOf(hPage, 10902, "$JobType", c.jobType);
      ASSERT_GE(entry, 0);
      ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10902), entry));
      sim::pump();
      EXPECT_EQ(opened(), c.dialog ? std::vector<WORD>{c.dialog} : std::vector<WORD>{});
      const auto boxes = boxTexts();
      if (c.box != 0) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], modelString(c.box));
      } else {
        EXPECT_TRUE(boxes.empty());
      }
      EXPECT_EQ(option("$JobType"), c.after);
      // The list is compared as well as the model, so that a refused type cannot stay on display
      // after the option has gone back to Normal.
      EXPECT_EQ(shown(hPage, 10902), nameOf("$JobType", c.after));
      // The settings button is usable only for a stored or delayed job.
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(hPage, 10903)) != FALSE, std::string(c.after) != "Normal");
    });
    // Asked after run() has closed the sheet: a script still waiting here would mean that the
    // expected dialog never opened.
    EXPECT_EQ(sim::unusedDialogScripts(), 0u);
  }
}

TEST_F(PaperOutputTest, WithoutAHardDiskTheStoredJobsAreListedInConflict) {
  const struct {
    bool hardDisk;
    WORD stored;  // the state of every job type but Normal
  } kCases[] = {{false, FEATURE_STATE_CONFLICT}, {true, FEATURE_STATE_NORMAL}};
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hardDisk);
    if (!first) restart();
    first = false;
    open(kOlderCapabilities, c.hardDisk);
    run(10900, [&](PaperOutputPage&, HWND hPage, HWND) {
      FeatureItem item;
      ASSERT_TRUE(item.bind(&f(), "$JobType"));
      const char* kTypes[] = {"Normal", "Secure", "Proof", "Delay"};
      for (const char* type : kTypes) {
        SCOPED_TRACE(type);
        // A job type in conflict still has its entry in the list. That is what allows a user to
        // pick Secure without a hard disk and be told why it is refused.
        ASSERT_GE(entryOf(hPage, 10902, "$JobType", type), 0);
        const WORD expected = std::string(type) == "Normal" ? FEATURE_STATE_NORMAL : c.stored;
        EXPECT_EQ(item.optionState(item.optionIndexOf(type)), expected);
      }
    });
  }
}

TEST_F(PaperOutputTest, LeavingWithAStoredJobAndNoUserIdKeepsThePageAndOpensItsDialog) {
  const struct {
    const char* what;
    DWORD capability;
    const char* jobType;
    const char16_t* userId;
    bool stays;
    UINT cancelBox;     // the dialog's own message at Cancel; 0: none
    const char* after;  // once the dialog is cancelled
  } kCases[] = {
      {"sample, older page", kOlderCapabilities, "Proof", u"", true, 23145, "Normal"},
      {"secure, newer page", featuretest::kAllCapabilities, "Secure", u"", true, 0, "Secure"},
      {"sample with a user ID", kOlderCapabilities, "Proof", u"user1", false, 0, "Proof"},
      {"delayed without a user ID", kOlderCapabilities, "Delay", u"", false, 0, "Delay"},
  };
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (!first) restart();
    first = false;
    open(c.capability);
    // Used only by the cases that stay. The Delay row gets 11100 here too, but nothing reads it,
    // as leaving with Delay opens no dialog.
    const WORD dialog = std::string(c.jobType) == "Proof" ? 11101 : 11100;
    run((c.capability & kNewerPage) ? 10937 : 10900, [&](PaperOutputPage&, HWND, HWND sheet) {
      ASSERT_TRUE(f().storeText("$StoredJobUserId", c.userId));
      // Set through the model and not picked from the list, because on the older page a pick would
      // already open the dialog and settle the missing user ID before the page is left.
      ASSERT_TRUE(f().setOptionAndApply("$JobType", c.jobType));
      sim::pump();
      sim::clearDialogEvents();
      if (c.stays) sim::scriptDialog(dialog, [](HWND d) { sim::pressEsc(d); });
      // A page that refuses to be left makes OK fail, so the result is the opposite of stays. The
      // sheet is then still open, and run() cancels it after the script.
      EXPECT_EQ(sim::pressOk(sheet), !c.stays);
      sim::pump();
      if (c.stays) {
        // The order matters: the page's own message 23142 comes first, then the dialog's message
        // at Cancel. The older page's sample job gives 23142 and 23145, the newer page's secure
        // job only 23142.
        std::vector<std::u16string> expected{modelString(23142)};
        if (c.cancelBox != 0) expected.push_back(modelString(c.cancelBox));
        ASSERT_EQ(boxTexts(), expected);
        EXPECT_EQ(opened(), std::vector<WORD>{dialog});
      } else {
        EXPECT_TRUE(boxTexts().empty());
      }
      EXPECT_EQ(option("$JobType"), c.after);
    });
  }
}

TEST_F(PaperOutputTest, CancellingTheSheetShowsAndOpensNothing) {
  // The stored record makes the page open with Secure, and the hard disk keeps that from being
  // explained at opening, so the sheet is cancelled with a job that came from the administrator.
  open(kOlderCapabilities, true, {}, "JobType=secure_print");
  run(10900, [&](PaperOutputPage&, HWND, HWND sheet) {
    // An empty user ID beside a stored job is the state in which OK is refused; Cancel must let
    // the user out of it without a question.
    ASSERT_TRUE(f().storeText("$StoredJobUserId", u""));
    ASSERT_EQ(option("$JobType"), "Secure");
    sim::clearDialogEvents();
    EXPECT_TRUE(sim::pressCancel(sheet));
    sim::pump();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(opened().empty());
    // A message still queued could open something after the sheet has gone, so the queue has to be
    // empty as well.
    EXPECT_EQ(sim::pendingMessages(), 0u);
  });
}

TEST_F(PaperOutputTest, TheCustomSizeAndTheMixedSizesOpenTheirDialogs) {
  const struct {
    int comboId;
    const char* keyword;
    const char* option;
    WORD dialog;
  } kCases[] = {
      {10907, "PageSize", "CustomPageSize", 10400},
      {10915, "$UIStaple", "MixStapleSingle", 11200},
      {10915, "$UIStaple", "MixStapleDouble", 11200},
      {10917, "$UIPunch", "MixPunch", 11200},
      {10907, "PageSize", "A3", 0},
      {10915, "$UIStaple", "UpperLeftSinglePort", 0},
  };
  open(kOlderCapabilities);
  run(10900, [&](PaperOutputPage&, HWND hPage, HWND) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.option);
      // Staple and punch are reset before the size: a mixed-size staple left by the row before
      // would hold the paper among the mixed sizes and could keep A4 from being set.
      ASSERT_TRUE(f().setOptionAndApply("$UIStaple", "None"));
      ASSERT_TRUE(f().setOptionAndApply("$UIPunch", "None"));
      ASSERT_TRUE(f().setOptionAndApply("PageSize", "A4"));
      sim::pump();
      sim::clearDialogEvents();
      if (c.dialog != 0) sim::scriptDialog(c.dialog, [](HWND d) { sim::pressEsc(d); });
      const int entry = entryOf(hPage, c.comboId, c.keyword, c.option);
      ASSERT_GE(entry, 0);
      ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, c.comboId), entry));
      sim::pump();
      EXPECT_EQ(opened(), c.dialog ? std::vector<WORD>{c.dialog} : std::vector<WORD>{});
      // Unlike the stored-job dialogs, these leave the picked option in place when they are
      // cancelled.
      EXPECT_EQ(option(c.keyword), c.option);
    }
  });
}

TEST_F(PaperOutputTest, TheCustomSizeButtonIsUsableOnlyForTheCustomSize) {
  const struct {
    DWORD capability;
    WORD templateId;
    bool visibleBefore;
  } kCases[] = {{kOlderCapabilities, 10900, false}, {featuretest::kAllCapabilities, 10937, true}};
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.templateId);
    if (!first) restart();
    first = false;
    open(c.capability);
    run(c.templateId, [&](PaperOutputPage&, HWND hPage, HWND) {
      ASSERT_TRUE(f().setOptionAndApply("PageSize", "A4"));
      // The size was set in the model and not through the list, so the page is asked to bring its
      // controls in line before the button is looked at.
      PostMessageW(hPage, UIM_REFRESH, 0, 0);
      sim::pump();
      HWND button = GetDlgItem(hPage, 10925);
      // Away from the custom size the older page hides the button, while the newer one shows it
      // disabled.
      EXPECT_EQ(IsWindowVisible(button) != FALSE, c.visibleBefore);
      EXPECT_FALSE(IsWindowEnabled(button));
      sim::scriptDialog(10400, [](HWND d) { sim::pressEsc(d); });
      ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10907), entryOf(hPage, 10907, "PageSize", "CustomPageSize")));
      sim::pump();
      EXPECT_EQ(opened(), std::vector<WORD>{10400});
      EXPECT_TRUE(IsWindowVisible(button));
      EXPECT_TRUE(IsWindowEnabled(button));
      // The button opens the dialog again.
      sim::clearDialogEvents();
      // Each script serves one opening, so the second opening needs its own.
      sim::scriptDialog(10400, [](HWND d) { sim::pressEsc(d); });
      ASSERT_TRUE(sim::click(button));
      sim::pump();
      EXPECT_EQ(opened(), std::vector<WORD>{10400});
    });
  }
}

TEST_F(PaperOutputTest, TheSizeEnteredInTheCustomSizeDialogReachesTheCoreDriver) {
  open(kOlderCapabilities);
  run(10900, [&](PaperOutputPage&, HWND hPage, HWND sheet) {
    ASSERT_TRUE(f().setOptionAndApply("PageSize", "A4"));
    sim::pump();
    sim::scriptDialog(10400, [](HWND d) {
      // Selecting the old text first makes the paste replace it; otherwise the number would be
      // added to what the field already holds.
      ASSERT_TRUE(sim::selectAll(GetDlgItem(d, 10403)));
      ASSERT_TRUE(sim::paste(GetDlgItem(d, 10403), u"100.04"));
      ASSERT_TRUE(sim::click(GetDlgItem(d, 10000)));
    });
    ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10907), entryOf(hPage, 10907, "PageSize", "CustomPageSize")));
    sim::pump();
    ASSERT_EQ(opened(), std::vector<WORD>{10400});
    EXPECT_EQ(sim::dialogEvents().back().result, 2);
    // Read as millimetres, 100.04 * 72 / 25.4 is 283.58 points, or 284 to the nearest point,
    // whereas 100.0 would give 283.46 and 283. The space is compared too, so that a longer number
    // beginning with 284 does not pass.
    EXPECT_EQ(coreOption("%CustomPageSize").substr(0, 4), "284 ");
    EXPECT_EQ(option("PageSize"), "CustomPageSize");
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(sheet, info));
    EXPECT_TRUE(info.changedSent);
  });
}

TEST_F(PaperOutputTest, ARefusedCustomSizeOpensNothing) {
  open(kOlderCapabilities);
  run(10900, [&](PaperOutputPage&, HWND hPage, HWND) {
    // A mixed-size staple keeps the paper among the mixed sizes.
    ASSERT_TRUE(f().setOptionAndApply("$UIStaple", "MixStapleSingle"));
    sim::pump();
    // Setting the staple may leave records of its own; both lists are emptied so that the counts
    // below belong to the pick alone.
    sim::clearDialogEvents();
    sim::clearMessageBoxes();
    ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10907), entryOf(hPage, 10907, "PageSize", "CustomPageSize")));
    sim::pump();
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_TRUE(opened().empty());
    // Only the custom size is ruled out, as the test does not depend on which mixed size the paper
    // keeps.
    EXPECT_NE(option("PageSize"), "CustomPageSize");
  });
}

TEST_F(PaperOutputTest, TheHomePageLinkOpensTheModelsAddress) {
  open(kOlderCapabilities);
  run(10900, [&](PaperOutputPage&, HWND hPage, HWND) {
    sim::clearShellCalls();
    sim::clearCursors();
    ASSERT_TRUE(sim::clickStatic(GetDlgItem(hPage, 10905)));
    sim::pump();
    const auto calls = sim::shellCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].verb, u"open");
    EXPECT_EQ(calls[0].file, modelString(10));
    EXPECT_EQ(calls[0].show, SW_SHOW);
    bool waited = false;
    // 32514 is IDC_WAIT. It is searched for among all the cursors set, since others may be set
    // before or after it.
    for (const sim::CursorSet& set : sim::cursorsSet()) waited = waited || set.id == 32514;
    EXPECT_TRUE(waited);
  });
}

}  // namespace
}  // namespace potest
