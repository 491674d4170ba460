// Features: the data source of the per-user texts told from the sheet that
// loads the values, through the caller detection on the sheet's windows and
// the printer's own name.
#include "common/pdvalue.h"
#include "features_fixture.h"
#include "sheetcaller_fixture.h"

namespace {

class FeaturesCallerTest : public featuretest::FeaturesOn<callertest::SheetCallerTest> {
 protected:
  HWND sheetWindow(const char16_t* title) { return title ? sheetPage(title) : nullptr; }
  // The mail address stored at apply goes to the source, and a new sheet
  // reads it back; each row stores its own.
  void expectTextsAt(DWORD source, HWND hWnd, DWORD flags, BOOL xp) {
    PDValue value(printer_->get());
    const std::u16string address = u"desk" + sim::toUtf16(std::to_string(++rows_)) + u"@example.org";
    ASSERT_TRUE(f().storeText("$MailAddress", address.c_str()));
    WCHAR stored[128] = {};
    EXPECT_FALSE(value.getMailAddress(stored, sizeof(stored), source) && std::u16string(stored) == address);
    ASSERT_TRUE(f().storeOption("$MailNotify", "True"));
    EXPECT_TRUE(f().applyUserTexts());
    ASSERT_TRUE(value.getMailAddress(stored, sizeof(stored), source));
    EXPECT_EQ(std::u16string(stored), address);
    EXPECT_TRUE(value.isMailNotifyEnabled(source));
    build();
    f().initValues(hWnd, flags, xp);
    EXPECT_EQ(std::u16string(f().getText("$MailAddress")), address);
    EXPECT_STREQ(f().getOptionKeyword("$MailNotify"), "True");
  }

  int rows_ = 0;
};

struct SourceCase {
  const char* what;
  const char16_t* title;  // the sheet frame's title; NULL: no window
  DWORD flags;
  BOOL xp;
  bool psFeaturesOff;
  DWORD source;
};

// Per-user texts go where the sheet's data source says, and only at apply.
TEST_F(FeaturesCallerTest, PrinterDataTextsFollowTheSheetsCaller) {
  const SourceCase kCases[] = {
      {"the user's printing preferences", u"Lumaprint 4150D Printing Preferences", DM_USER_DEFAULT, TRUE, false,
       PDSOURCE_USER},
      {"the model's title", u"Lumaprint 4150D 印刷設定", DM_USER_DEFAULT, TRUE, false, PDSOURCE_USER},
      {"the system print dialog's title", u"Lumaprint 4150D " PRINTDIALOG_SYSTEM_TITLE, DM_USER_DEFAULT, TRUE,
       false, PDSOURCE_USER},
      {"the printer's defaults", u"Lumaprint 4150D Document Defaults", DM_USER_DEFAULT, TRUE, false,
       PDSOURCE_PRINTER_DEFAULT},
      {"a sheet without the user-default flag", u"Lumaprint 4150D Document Defaults", 0, TRUE, false,
       PDSOURCE_USER},
      {"before 5.1, a sheet outside the shell", u"Lumaprint 4150D Document Defaults", DM_USER_DEFAULT, FALSE, false,
       PDSOURCE_USER},
      {"no window", nullptr, DM_USER_DEFAULT, TRUE, false, PDSOURCE_USER},
      {"print-speed priority", u"Lumaprint 4150D Document Defaults", DM_USER_DEFAULT, TRUE, true, PDSOURCE_PRINTER},
  };
  install();
  for (const SourceCase& c : kCases) {
    SCOPED_TRACE(c.what);
    PDValue value(printer_->get());
    if (c.psFeaturesOff) {
      ASSERT_TRUE(value.disablePsFeature(0));
    }
    build();
    HWND hWnd = sheetWindow(c.title);
    f().initValues(hWnd, c.flags, c.xp);
    EXPECT_EQ(f().dataSource(), c.source);
    expectTextsAt(c.source, hWnd, c.flags, c.xp);
    if (c.psFeaturesOff) {
      ASSERT_TRUE(value.enablePsFeature(0));
    }
  }
}

// The spooler's name of the printer counts against the title: a printer
// named like a built-in title is told apart.
TEST_F(FeaturesCallerTest, ThePrintersNameIsCountedAgainstTheTitle) {
  const char16_t kEnglish[] = u"Printing Preferences";
  struct Case {
    const char* what;
    std::u16string title;
    DWORD source;
  };
  const Case kCases[] = {
      {"the title once, in the printer's name", std::u16string(kEnglish) + u" Document Defaults",
       PDSOURCE_PRINTER_DEFAULT},
      {"the title twice", std::u16string(kEnglish) + u" " + kEnglish, PDSOURCE_USER},
  };
  install({}, featuretest::kAllCapabilities, "QVTEST.PPD", "", kEnglish);
  for (const Case& c : kCases) {
    build();
    f().initValues(sheetPage(c.title), DM_USER_DEFAULT, TRUE);
    EXPECT_EQ(f().dataSource(), c.source) << c.what;
  }
}

TEST_F(FeaturesCallerTest, TheCallerIsAskedOnceWithTheValues) {
  install();
  build();
  f().initValues(sheetPage(u"Lumaprint 4150D Document Defaults"), DM_USER_DEFAULT, TRUE);
  f().initValues(nullptr, 0, TRUE);
  EXPECT_EQ(f().dataSource(), PDSOURCE_PRINTER_DEFAULT);
}

}  // namespace
