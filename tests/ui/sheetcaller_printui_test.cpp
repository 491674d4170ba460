// Caller detection through the system print dialog library's own title: the
// system's file, the user's multilingual fallback file under a valid
// "MultiUILanguageID", the system's file under a bad one, and the library
// read for its strings only.
#include "sheetcaller_fixture.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using callertest::SheetCallerTest;
using callertest::setLanguageText;
using callertest::setLanguageValue;

// The two titles differ only in the words after the printer name. Whichever library file is in
// force, the tests expect one of them to be recognized and the other to fall to
// PSCALLER_PRINTER_DEFAULTS, so checking both shows which file was read.
const std::u16string kSystemTitle = u"Lumaprint 4150D " PRINTDIALOG_SYSTEM_TITLE;
const std::u16string kFallbackTitle = u"Lumaprint 4150D " PRINTDIALOG_FALLBACK_TITLE;

// A failed call comes back as "(failed)", which keeps it apart from a call that succeeds with an
// empty title, the result NoCodeOfTheLibraryRuns expects.
std::u16string printUiTitle() {
  WCHAR title[SHEET_TITLE_CHARS] = {};
  if (!getPrintUiTitle(title, SHEET_TITLE_CHARS)) return u"(failed)";
  return title;
}

TEST_F(SheetCallerTest, WithoutALanguageIdTheSystemsFileGivesTheTitle) {
  EXPECT_EQ(printUiTitle(), PRINTDIALOG_SYSTEM_TITLE);
  EXPECT_EQ(callerOf(kSystemTitle), PSCALLER_SYSTEM_TITLE);
  // With no language id the fallback file is not tried as a second source, so its title stays
  // unknown.
  EXPECT_EQ(callerOf(kFallbackTitle), PSCALLER_PRINTER_DEFAULTS);
}

TEST_F(SheetCallerTest, TheLanguageIdIsReadStrictlyAsHexadecimalUpToFFFF) {
  struct Case {
    const char* what;
    DWORD type;
    std::u16string text;
    bool fallback;  // the multilingual file gives the title
  };
  // The accepted form is REG_SZ text of one to eight hexadecimal digits with a value up to 0xFFFF.
  // "0000041a" has eight digits and gives 0x41A; "00000041a" has the same value but nine digits
  // and is refused, while "1041a" is short enough but too large. A refused value leads back to the
  // system's file and is no failure.
  const Case kCases[] = {
      {"lower-case digits", REG_SZ, u"041a", true},
      {"upper-case digits", REG_SZ, u"041A", true},
      {"leading zeros", REG_SZ, u"0000041a", true},
      {"no leading zeros", REG_SZ, u"41a", true},
      {"a 0x prefix", REG_SZ, u"0x41a", false},
      {"a trailing space", REG_SZ, u"041a ", false},
      {"a leading space", REG_SZ, u" 41a", false},
      {"a sign", REG_SZ, u"-41a", false},
      {"above 0xFFFF", REG_SZ, u"1041a", false},
      {"nine digits", REG_SZ, u"00000041a", false},
      {"not hexadecimal", REG_SZ, u"041g", false},
      {"empty", REG_SZ, u"", false},
      {"a path", REG_SZ, u"..\\..\\x", false},
      {"expandable text", REG_EXPAND_SZ, u"041a", false},
  };
  for (const Case& c : kCases) {
    setLanguageValue(c.type, c.text);
    // Each case is seen from three sides: the title read, the title that must now match, and the
    // other file's title, which must no longer match.
    EXPECT_EQ(printUiTitle(), c.fallback ? PRINTDIALOG_FALLBACK_TITLE : PRINTDIALOG_SYSTEM_TITLE) << c.what;
    EXPECT_EQ(callerOf(kFallbackTitle), c.fallback ? PSCALLER_SYSTEM_TITLE : PSCALLER_PRINTER_DEFAULTS) << c.what;
    EXPECT_EQ(callerOf(kSystemTitle), c.fallback ? PSCALLER_PRINTER_DEFAULTS : PSCALLER_SYSTEM_TITLE) << c.what;
  }
}

TEST_F(SheetCallerTest, ABadLanguageIdIsLogged) {
  setLanguageText(u"0x41a");
  EXPECT_EQ(callerOf(kSystemTitle), PSCALLER_SYSTEM_TITLE);
  EXPECT_NE(logText().find("MultiUILanguageID is no hexadecimal language id"), std::string::npos) << logText();
}

TEST_F(SheetCallerTest, ALanguageWithoutAFallbackFileHasNoSystemTitle) {
  // 0407 is well formed, so it selects the fallback file even though none is there for that
  // language. Only a malformed id leads back to the system's file.
  setLanguageText(u"0407");
  EXPECT_EQ(printUiTitle(), u"(failed)");
  EXPECT_EQ(callerOf(kSystemTitle), PSCALLER_PRINTER_DEFAULTS);
  // The built-in titles still work when the library gives none; a failed load does not end the
  // detection.
  EXPECT_EQ(callerOf(u"Lumaprint 4150D Druckeinstellungen"), PSCALLER_BUILTIN_TITLE);
  EXPECT_NE(logText().find("The print dialog library cannot be loaded. error=[126]"), std::string::npos)
      << logText();
}

TEST_F(SheetCallerTest, WithoutTheSystemsFileThereIsNoSystemTitle) {
  const std::filesystem::path file = uitest::hostPath(machine_->systemDir() + PRINTDIALOG_FILE);
  // remove() returns false when there was nothing to delete, so the assertion also proves that the
  // file had been in place.
  ASSERT_TRUE(std::filesystem::remove(file));
  EXPECT_EQ(printUiTitle(), u"(failed)");
  EXPECT_EQ(callerOf(kSystemTitle), PSCALLER_PRINTER_DEFAULTS);
}

TEST_F(SheetCallerTest, ThePrinterNameCountsAgainstTheSystemsTitleToo) {
  const std::u16string title = PRINTDIALOG_SYSTEM_TITLE;
  // The system's title stands once in the printer name and once in the window title, so the
  // printer name accounts for it. In the next check it stands twice against once, and the one left
  // over decides.
  EXPECT_EQ(callerOf(title + u" 4150D", (title + u" 4150D").c_str()), PSCALLER_PRINTER_DEFAULTS);
  EXPECT_EQ(callerOf(title + u" 4150D " + title, (title + u" 4150D").c_str()), PSCALLER_SYSTEM_TITLE);
}

TEST_F(SheetCallerTest, TheTitleIsCutToTheCallersBuffer) {
  WCHAR title[6] = {};
  // Six characters hold five of the title and the terminating zero. A cut title still counts as
  // success; a buffer of zero characters has no room for the terminator and fails.
  ASSERT_TRUE(getPrintUiTitle(title, 6));
  EXPECT_EQ(std::u16string(title), std::u16string(PRINTDIALOG_SYSTEM_TITLE).substr(0, 5));
  EXPECT_FALSE(getPrintUiTitle(title, 0));
}

TEST_F(SheetCallerTest, TheLibraryIsLoadedForItsStringsOnlyAndFreedAgain) {
  // Both files are read in turn, the fallback file through 041a and the system's through the
  // invalid "zz", so that the load counts below cover both.
  setLanguageText(u"041a");
  ASSERT_EQ(printUiTitle(), PRINTDIALOG_FALLBACK_TITLE);
  setLanguageText(u"zz");
  ASSERT_EQ(printUiTitle(), PRINTDIALOG_SYSTEM_TITLE);
  EXPECT_EQ(sim::moduleLoadCount(PRINTDIALOG_FILE), 0);
  EXPECT_EQ(sim::moduleLoadCount(PRINTDIALOG_FALLBACK_FILE), 0);
  EXPECT_EQ(GetModuleHandleW(PRINTDIALOG_FILE), nullptr);
}

// A global, because the probe's callback gets no context argument through which it could reach the
// test.
std::vector<DWORD> g_reasons;

void WINAPI probeNotify(LPCWSTR, DWORD reason) { g_reasons.push_back(reason); }

// Stands for the probe module's export table: one known name gives probeNotify, other names give
// NULL as GetProcAddress does.
FARPROC probeLookup(const char* name) {
  if (std::strcmp(name, FIXTURE_PROBE_EXPORT) != 0) return nullptr;
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&probeNotify));
}

TEST_F(SheetCallerTest, NoCodeOfTheLibraryRuns) {
  // A library with a DllMain in the print dialog library's place, told by the probe when it runs.
  for (const std::u16string& dir : {machine_->systemDir(), callertest::fallbackDir(PRINTDIALOG_FALLBACK_LANGUAGE)}) {
    ASSERT_TRUE(sim::installModule("fixture_ok.dll", dir));
    // The fixture library is installed under its own name, then renamed to the one looked for in
    // that folder: PRINTDIALOG_FALLBACK_FILE in the language folder, PRINTDIALOG_FILE in the
    // system folder.
    const bool fallback = dir != machine_->systemDir();
    std::filesystem::rename(uitest::hostPath(dir + u"fixture_ok.dll"),
                            uitest::hostPath(dir + (fallback ? PRINTDIALOG_FALLBACK_FILE : PRINTDIALOG_FILE)));
  }
  HMODULE probe = sim::registerProcessModule(machine_->systemDir() + FIXTURE_PROBE_NAME, nullptr, &probeLookup);
  ASSERT_NE(probe, nullptr);
  // The empty id leads to the system folder's file and 041a to the fallback folder's, so both
  // replaced libraries are opened.
  for (const char16_t* language : {u"", u"041a"}) {
    setLanguageText(language);
    // An empty title and not "(failed)": the library was opened, but it holds no such string. This
    // matters for the check below, since a library that was not found could not have run code
    // either.
    EXPECT_EQ(printUiTitle(), u"") << sim::toUtf8(language);
  }
  EXPECT_TRUE(g_reasons.empty()) << g_reasons.size() << " DllMain calls";
  sim::unregisterProcessModule(probe);
}

// Runs the base set-up first and then installs the w32x86 model library, so tests on this class
// start with a model library that has no title string.
class OlderModelSheetCallerTest : public SheetCallerTest {
 protected:
  void SetUp() override {
    SheetCallerTest::SetUp();
    // The older build's model library has no title of its own.
    ASSERT_TRUE(sim::installModule("w32x86/kalpdrvj.fpl"));
  }
};

TEST_F(OlderModelSheetCallerTest, AModelWithoutItsTitleLeavesTheBuiltInTitles) {
  // The same words give PSCALLER_MODEL_TITLE when the model library has them as its title. They
  // are also among the built-in titles, so the model's title must be tried before those.
  EXPECT_EQ(callerOf(u"Lumaprint 4150D 印刷設定"), PSCALLER_BUILTIN_TITLE);
}

}  // namespace
