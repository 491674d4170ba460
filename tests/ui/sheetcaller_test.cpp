// Caller detection on real windows: the title walk, the gate before 5.1 and
// after, the model's and the built-in titles, and the occurrence count
// against the printer name.
#include "sheetcaller_fixture.h"

namespace {

using callertest::SheetCallerTest;

// These words are the model's title and also one of the built-in titles. The expected
// PSCALLER_MODEL_TITLE therefore depends on the model's title being tried first.
const char16_t kModelTitle[] = u"印刷設定";
const char16_t kEnglish[] = u"Printing Preferences";

struct TitleCase {
  const char* what;
  std::u16string printer;
  std::u16string title;
  WORD caller;
};

TEST_F(SheetCallerTest, TitlesAreToldApartFromThePrinterName) {
  const std::u16string english = kEnglish;
  const std::u16string model = kModelTitle;
  // A known title decides only if it occurs more often in the window's title than in the printer
  // name. For a printer named "Printing Preferences", the title "Printing Preferences Printing
  // Preferences" counts 2 against 1 and matches, while "Printing Preferences Document Defaults"
  // counts 1 against 1 and does not. For "Druckeinstellungen 4150D Printing Preferences" the
  // German title is used up by the printer name, and the English one, 1 against 0, decides.
  const TitleCase kCases[] = {
      {"the model's title", u"Lumaprint 4150D", u"Lumaprint 4150D " + model, PSCALLER_MODEL_TITLE},
      {"an English built-in title", u"Lumaprint 4150D", u"Lumaprint 4150D " + english, PSCALLER_BUILTIN_TITLE},
      {"a German built-in title", u"Lumaprint 4150D", u"Druckeinstellungen für Lumaprint 4150D",
       PSCALLER_BUILTIN_TITLE},
      {"the last built-in title", u"Lumaprint 4150D", u"Настройки друку Lumaprint 4150D", PSCALLER_BUILTIN_TITLE},
      {"the right-to-left title with its marks", u"Lumaprint 4150D",
       u"Lumaprint 4150D \u200F\u200Fانخفاض مسحوق الحبر", PSCALLER_BUILTIN_TITLE},
      {"the right-to-left title without its marks", u"Lumaprint 4150D", u"Lumaprint 4150D انخفاض مسحوق الحبر",
       PSCALLER_PRINTER_DEFAULTS},
      {"no known title", u"Lumaprint 4150D", u"Lumaprint 4150D Properties", PSCALLER_PRINTER_DEFAULTS},
      {"an empty title", u"Lumaprint 4150D", u"", PSCALLER_PRINTER_DEFAULTS},
      {"titles compare with case", u"Lumaprint 4150D", u"Lumaprint 4150D printing preferences",
       PSCALLER_PRINTER_DEFAULTS},
      {"a printer named like a built-in title, twice in the title", english, english + u" " + english,
       PSCALLER_BUILTIN_TITLE},
      {"a printer named like a built-in title, once in the title", english, english + u" Document Defaults",
       PSCALLER_PRINTER_DEFAULTS},
      {"a printer named like the model's title, twice in the title", model + u" 4150D", model + u" 4150D " + model,
       PSCALLER_MODEL_TITLE},
      {"a printer named like the model's title, once in the title", model + u" 4150D", model + u" 4150D Properties",
       PSCALLER_PRINTER_DEFAULTS},
      {"a printer whose name holds another title", u"Druckeinstellungen 4150D",
       u"Druckeinstellungen 4150D " + english, PSCALLER_BUILTIN_TITLE},
  };
  for (const TitleCase& c : kCases) EXPECT_EQ(callerOf(c.title, c.printer.c_str()), c.caller) << c.what;
}

TEST_F(SheetCallerTest, WithoutAPrinterNameOneOccurrenceIsEnough) {
  // A NULL printer name counts as no occurrences, so a single one in the title is more than
  // enough.
  EXPECT_EQ(getPropertySheetCaller(sheetPage(kEnglish), nullptr, TRUE, DM_USER_DEFAULT), PSCALLER_BUILTIN_TITLE);
}

TEST_F(SheetCallerTest, OnFivePointOneAndLaterASheetWithoutTheUserDefaultFlagIsUndecided) {
  struct Case {
    DWORD flags;
    WORD caller;
  };
  // Only the DM_USER_DEFAULT bit matters. The third row sets every other bit and is still
  // undecided; the last adds a second bit to the flag and changes nothing.
  const Case kCases[] = {
      {0, PSCALLER_UNDECIDED},
      {0x20, PSCALLER_UNDECIDED},  // no permission only
      {~static_cast<DWORD>(DM_USER_DEFAULT), PSCALLER_UNDECIDED},
      {DM_USER_DEFAULT, PSCALLER_BUILTIN_TITLE},
      {DM_USER_DEFAULT | 0x20, PSCALLER_BUILTIN_TITLE},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(getPropertySheetCaller(sheetPage(kEnglish), uitest::kPrinter, TRUE, c.flags), c.caller) << c.flags;
    // An unknown title shows the order of the checks: without the flag the answer is
    // PSCALLER_UNDECIDED and not PSCALLER_PRINTER_DEFAULTS, so the title has no say until the flag
    // is set.
    EXPECT_EQ(getPropertySheetCaller(sheetPage(u"Properties"), uitest::kPrinter, TRUE, c.flags),
              c.caller == PSCALLER_UNDECIDED ? PSCALLER_UNDECIDED : PSCALLER_PRINTER_DEFAULTS)
        << c.flags;
  }
}

TEST_F(SheetCallerTest, TheTitleIsTheTextOfTheLastWindowWithAParent) {
  // The chain is control, page, frame, app. GetParent gives the owner of a WS_POPUP window, so
  // frame has app as its parent while app has none, which makes frame the last window with a
  // parent. The other three carry a known title, so reading the wrong one would give
  // PSCALLER_BUILTIN_TITLE.
  HWND app = window(kEnglish, WS_OVERLAPPED, nullptr);
  HWND frame = window(u"Lumaprint 4150D Properties", WS_POPUP, app);
  HWND page = window(kEnglish, WS_CHILD, frame);
  HWND control = window(kEnglish, WS_CHILD, page);
  // The start may be at any depth below the top; the walk ends at the same frame.
  for (HWND start : {control, page, frame}) {
    EXPECT_EQ(getPropertySheetCaller(start, uitest::kPrinter, TRUE, DM_USER_DEFAULT), PSCALLER_PRINTER_DEFAULTS);
  }
  SetWindowTextW(frame, u"Lumaprint 4150D Printing Preferences");
  EXPECT_EQ(getPropertySheetCaller(control, uitest::kPrinter, TRUE, DM_USER_DEFAULT), PSCALLER_BUILTIN_TITLE);
  // A window without a parent is its own title.
  EXPECT_EQ(getPropertySheetCaller(app, uitest::kPrinter, TRUE, DM_USER_DEFAULT), PSCALLER_BUILTIN_TITLE);
}

TEST_F(SheetCallerTest, AnOwnedOverlappedWindowEndsTheWalk) {
  // GetParent gives no owner for a top-level window without WS_POPUP.
  HWND app = window(u"Application", WS_OVERLAPPED, nullptr);
  // Although app owns it, GetParent(frame) is NULL here. The last window with a parent is
  // therefore page, whose "Advanced" is no known title; the known title on frame must not be read.
  HWND frame = window(kEnglish, WS_OVERLAPPED, app);
  HWND page = window(u"Advanced", WS_CHILD, frame);
  EXPECT_EQ(getPropertySheetCaller(page, uitest::kPrinter, TRUE, DM_USER_DEFAULT), PSCALLER_PRINTER_DEFAULTS);
}

TEST_F(SheetCallerTest, ATitleIsReadToTwoHundredAndFiftyNineCharacters) {
  const std::u16string english = kEnglish;
  // Fills the title up to exactly the readable length. With SHEET_TITLE_CHARS at 260 and the 20
  // characters of "Printing Preferences", that is 239 times x, 259 characters in all. One more x
  // in front pushes the final "s" out of the buffer, and the cut title no longer matches.
  const std::u16string fits(SHEET_TITLE_CHARS - 1 - english.size(), u'x');
  EXPECT_EQ(callerOf(fits + english), PSCALLER_BUILTIN_TITLE);
  EXPECT_EQ(callerOf(u"x" + fits + english), PSCALLER_PRINTER_DEFAULTS);
}

TEST_F(SheetCallerTest, NoWindowIsUndecided) {
  EXPECT_EQ(getPropertySheetCaller(nullptr, uitest::kPrinter, TRUE, DM_USER_DEFAULT), PSCALLER_UNDECIDED);
  HWND page = sheetPage(kEnglish);
  // The frame is fetched while the page still exists. Destroying it destroys the page too, which
  // leaves a handle that is not NULL but no longer names a window.
  HWND frame = GetParent(page);
  DestroyWindow(frame);
  EXPECT_EQ(getPropertySheetCaller(page, uitest::kPrinter, TRUE, DM_USER_DEFAULT), PSCALLER_UNDECIDED);
}

TEST_F(SheetCallerTest, BeforeFivePointOneOnlyTheShellsWindowsCanTell) {
  struct Case {
    const char* what;
    const char16_t* module;  // the top window's module; NULL: none
    WORD caller;
  };
  // The folder and the case of the extension do not matter, but the name SHELL32 is compared with
  // case, so "shell32.dll" leaves the sheet undecided. A window without a module cannot tell
  // either.
  const Case kCases[] = {
      {"the shell", u"C:\\Windows\\System32\\SHELL32.dll", PSCALLER_BUILTIN_TITLE},
      {"the shell in another folder", u"C:\\Program Files\\Shell\\SHELL32.DLL", PSCALLER_BUILTIN_TITLE},
      {"the shell's name in other case", u"C:\\Windows\\System32\\shell32.dll", PSCALLER_UNDECIDED},
      {"another program", u"C:\\Program Files\\Editor\\editor.exe", PSCALLER_UNDECIDED},
      {"a window without a module", nullptr, PSCALLER_UNDECIDED},
  };
  for (const Case& c : kCases) {
    HMODULE module = c.module ? sim::registerProcessModule(c.module, nullptr, nullptr) : nullptr;
    // A window class belongs to the module that registered it, so each case's module needs its own
    // registration before a window can be made for it.
    if (module) registerClass(module);
    // Only the top window gets the module. The title is on the frame it owns, so the gate and the
    // title look at different windows of one chain.
    HWND app = window(u"Application", WS_OVERLAPPED, nullptr, module);
    HWND frame = window(kEnglish, WS_POPUP, app);
    HWND page = window(u"Advanced", WS_CHILD, frame);
    // The sheet's flags do not count before 5.1.
    EXPECT_EQ(getPropertySheetCaller(page, uitest::kPrinter, FALSE, 0), c.caller) << c.what;
    EXPECT_EQ(getPropertySheetCaller(page, uitest::kPrinter, FALSE, DM_USER_DEFAULT), c.caller) << c.what;
    // Destroying app also destroys the frame it owns and the frame's page. This has to come first,
    // because a class cannot be unregistered while windows of it exist.
    DestroyWindow(app);
    if (module) {
      UnregisterClassW(callertest::kClass, module);
      sim::unregisterProcessModule(module);
    }
  }
}

TEST_F(SheetCallerTest, OccurrencesCountWithoutOverlap) {
  struct Case {
    const char16_t* pattern;
    const char16_t* title;
    const char16_t* printer;
    BOOL matches;
  };
  // The search goes on after the end of each match. "aa" is thus found once in "aaa" and twice in
  // "aaaa": against the printer "aaa" that is 2 to 1 and matches, against "aaaa" 2 to 2 and does
  // not. An empty printer name acts like NULL. An empty or NULL pattern and a NULL title never
  // match; an empty pattern would otherwise be found everywhere.
  const Case kCases[] = {
      {u"aa", u"aaa", nullptr, TRUE},     {u"aa", u"aaa", u"aa", FALSE},   {u"aa", u"aaaa", u"aaa", TRUE},
      {u"aa", u"aaaa", u"aaaa", FALSE},   {u"ab", u"xabyab", u"ab", TRUE}, {u"ab", u"xab", u"", TRUE},
      {u"", u"anything", nullptr, FALSE}, {nullptr, u"title", nullptr, FALSE},
      {u"ab", nullptr, nullptr, FALSE},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(matchesSheetTitle(c.pattern, c.title, c.printer), c.matches)
        << sim::toUtf8(c.pattern ? c.pattern : u"(null)") << " in " << sim::toUtf8(c.title ? c.title : u"(null)");
  }
}

TEST_F(SheetCallerTest, TheAnswerIsLogged) {
  EXPECT_EQ(callerOf(u"Lumaprint 4150D Properties"), PSCALLER_PRINTER_DEFAULTS);
  // The log gives the answer as a number, so a changed value of PSCALLER_PRINTER_DEFAULTS shows up
  // here.
  EXPECT_NE(logText().find("Property sheet caller=[2]"), std::string::npos) << logText();
}

}  // namespace
