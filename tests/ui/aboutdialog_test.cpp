// The about box over the model library's template: its texts, fonts, the
// home-page link, the driver files' details and the logo drawn by pixels.
#include <gtest/gtest.h>
#include <sim/controls.h>
#include <sim/gdi.h>
#include <sim/paint.h>
#include <sim/resources.h>
#include <sim/ui.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "common/coremain.h"
#include "fresh_machine.h"
#include "parts_support.h"
#include "test_printer.h"
#include "ui/aboutdialog.h"
#include "ui/sheetcontext.h"
#include "ui/sheetdialogs.h"
#include "ui/versiondetaildialog.h"

namespace {

// Opens the about box through runAboutBox with a script in the user's place, and checks what the
// box shows and what it starts. Each test passes run a script that reads controls into the test's
// locals or clicks a button, and then ends the dialog. Checks on those locals come after run, once
// the modal call has returned. SetUp points the parameter block at the printer and the sheet
// context, and a test that needs other flags changes them before run.
std::u16string itemText(HWND hDlg, int id) {
  WCHAR text[1024] = {};
  GetDlgItemTextW(hDlg, id, text, 1024);
  return text;
}

std::u16string modelString(UINT id) {
  WCHAR text[512] = {};
  LoadStringW(getModelLibrary(), id, text, 512);
  return text;
}

class AboutDialogTest : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so printer_.get() can be used here. The shell record
  // is cleared so that a test counts only its own calls.
  void SetUp() override {
    sheet_.hModelLibrary = getModelLibrary();
    param_.cbSize = sizeof(param_);
    param_.hPrinter = printer_.get();
    param_.pPrinterName = const_cast<PWSTR>(u"KALP 4150");
    param_.hOEMHeap = GetProcessHeap();
    param_.pOEMUserData = &sheet_;
    sim::clearShellCalls();
  }
  // The about box run from the sheet's seam with the script.
  void run(sim::DialogScript script) {
    // The script has to be registered first, because runAboutBox is modal and nothing after it
    // runs until the dialog has ended.
    sim::scriptDialog(ABOUT_TEMPLATE, std::move(script));
    runAboutBox(nullptr, &param_);
  }

  // Members are built in this order and destroyed in reverse, so the machine is there before the
  // core and the printer and outlives both.
  FreshMachine machine_;
  uitest::AttachedCore core_;
  TestPrinter printer_{{.dataFile = u"TVLP4150.PPD", .copyPpd = true, .allModules = true}};
  SheetContext sheet_{};
  OEMUIPSPARAM param_{};
};

TEST_F(AboutDialogTest, ShowsTheProductNameAndTheVersionLines) {
  std::u16string name, version;
  bool homeEnabled = false, unusedVisible = true;
  run([&](HWND hDlg) {
    name = itemText(hDlg, ABOUT_PRODUCT_NAME);
    version = itemText(hDlg, ABOUT_VERSION_TEXT);
    homeEnabled = IsWindowEnabled(GetDlgItem(hDlg, ABOUT_HOME_PAGE)) != FALSE;
    unusedVisible = IsWindowVisible(GetDlgItem(hDlg, ABOUT_UNUSED)) != FALSE;
    EndDialog(hDlg, ABOUT_OK);
  });
  EXPECT_EQ(name, u"Color Lumaprint 4150D");
  const std::u16string host = modelString(IDS_HOST_VERSION_LINE);
  std::u16string hostLine = host;
  const size_t at = hostLine.find(u"%s");
  ASSERT_NE(at, std::u16string::npos) << "the host line names no version";
  // Replaces the two characters of "%s" with the driver version, as the dialog's own text must
  // show it.
  hostLine.replace(at, 2, u"6.0.100.1");
  // Only the part before the first line break is compared; without a break, find returns npos and
  // substr gives the whole text.
  EXPECT_EQ(hostLine.substr(0, hostLine.find(u'\n')), u"PostScript Printer Driver Version 6.0.100.1");
  // The parts linked into the test carry no version resource of their own.
  EXPECT_EQ(version, modelString(IDS_PLUGIN_DESCRIPTION) + u"\n\n" + modelString(IDS_PLATFORM_LINE) + u"\n\n" + hostLine);
  EXPECT_TRUE(homeEnabled);
  EXPECT_FALSE(unusedVisible);
}

TEST_F(AboutDialogTest, TheNameIsBoldArialAndTheVersionPlainArial) {
  struct Shown {
    LOGFONTW font;
    int dpi;
  };
  Shown name{}, version{};
  run([&](HWND hDlg) {
    HDC hdc = GetDC(hDlg);
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(hDlg, hdc);
    for (auto [id, shown] : {std::pair{ABOUT_PRODUCT_NAME, &name}, std::pair{ABOUT_VERSION_TEXT, &version}}) {
      HFONT hFont = (HFONT)SendDlgItemMessageW(hDlg, id, WM_GETFONT, 0, 0);
      EXPECT_NE(hFont, nullptr);
      // GetObjectW copies the font's description, so it can be checked after the dialog and its
      // fonts are gone.
      GetObjectW(hFont, sizeof(LOGFONTW), &shown->font);
      shown->dpi = dpi;
    }
    EndDialog(hDlg, ABOUT_OK);
  });
  struct Case {
    const Shown* shown;
    int points;
    LONG weight;
  };
  for (const Case& c : {Case{&name, 18, 700}, Case{&version, 9, 400}}) {
    EXPECT_EQ(std::u16string(c.shown->font.lfFaceName), u"Arial");
    // A negative lfHeight asks for a character height. At 96 dpi, 18 points give -MulDiv(18, 96,
    // 72) = -24 and 9 points give -12.
    EXPECT_EQ(c.shown->font.lfHeight, -MulDiv(c.points, c.shown->dpi, 72));
    EXPECT_EQ(c.shown->font.lfWeight, c.weight);
    EXPECT_EQ(c.shown->font.lfItalic, 0);
  }
}

TEST_F(AboutDialogTest, WithoutPermissionTheHomePageButtonIsDisabled) {
  param_.dwFlags = DM_NOPERMISSION;
  bool homeEnabled = true;
  run([&](HWND hDlg) {
    homeEnabled = IsWindowEnabled(GetDlgItem(hDlg, ABOUT_HOME_PAGE)) != FALSE;
    EndDialog(hDlg, ABOUT_OK);
  });
  EXPECT_FALSE(homeEnabled);
}

TEST_F(AboutDialogTest, TheHomePageButtonOpensTheModelsUrl) {
  run([&](HWND hDlg) {
    EXPECT_TRUE(sim::click(GetDlgItem(hDlg, ABOUT_HOME_PAGE)));
    EndDialog(hDlg, ABOUT_OK);
  });
  const std::vector<sim::ShellCall> calls = sim::shellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].verb, u"open");
  EXPECT_EQ(calls[0].file, modelString(IDS_HOME_PAGE_URL));
  EXPECT_EQ(calls[0].show, SW_SHOW);
}

TEST_F(AboutDialogTest, TheDetailsListEachDriverFileOnce) {
  std::vector<std::u16string> lines;
  // Registered before the about box runs, because the click in the outer script opens this dialog.
  // This script ends the details, and the outer one then ends the about box.
  sim::scriptDialog(VERSION_DETAIL_TEMPLATE, [&](HWND hDetail) {
    HWND hList = GetDlgItem(hDetail, DETAIL_FILE_LIST);
    const LRESULT count = SendMessageW(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      WCHAR text[512] = {};
      SendMessageW(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
      lines.emplace_back(text);
    }
    EndDialog(hDetail, DETAIL_OK);
  });
  run([&](HWND hDlg) {
    EXPECT_TRUE(sim::click(GetDlgItem(hDlg, ABOUT_DETAILS)));
    EndDialog(hDlg, ABOUT_OK);
  });
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), u"");  // the text ends with a line
  bool sawConfig = false;
  // Compares each pair once and leaves out the empty last line: with three lines, only 0 and 1 are
  // compared.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    for (size_t j = i + 1; j + 1 < lines.size(); ++j) EXPECT_NE(lines[i], lines[j]);
    if (lines[i].find(u"PS5UI.DLL") != std::u16string::npos) {
      sawConfig = true;
      EXPECT_EQ(lines[i].substr(0, 16), u"6.0.100.1       ");
    }
  }
  // Without this, a list that lacks PS5UI.DLL would pass, since the column check above would not
  // run.
  EXPECT_TRUE(sawConfig);
}

}  // namespace
