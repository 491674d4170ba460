// DocumentPage over a real feature model in the platform's sheet frame: the
// sheet's values are loaded when the first page is made, the active page is
// the model's owner window, and Defaults restores the page's keywords.
#include "tests/ui/features_fixture.h"

#include <prsht.h>
#include <sim/commctrl.h>
#include <sim/controls.h>
#include <sim/ui.h>

#include "common/pdvalue.h"
#include "control_double.h"
#include "dialog_template.h"
#include "ui/documentpage.h"
#include "ui/sheetcontext.h"

namespace {

using fwtest::ControlLog;
using fwtest::DialogTemplateBuilder;
using fwtest::RecordingControl;

// Runs document pages against a real feature model, with a recording control bound to
// $ImageRotation as the page's one keyword. The fixture builds the model, hangs it on the sheet
// context and passes that to the pages through the owner's pOEMUserData. Each case hands a script
// to the simulated sheet, works the pages from inside it and closes the sheet with Cancel.
class ModelPage : public DocumentPage {
 public:
  ModelPage(POEMUIPSPARAM owner, ControlLog& log) : DocumentPage(owner, 11200), log_(log) {}
  BOOL createControls() override {
    return addControl(new RecordingControl(log_, 10902, window(), 0, 0, 0, "$ImageRotation"));
  }

 private:
  ControlLog& log_;
};

class PageModelTest : public featuretest::FeaturesTest {
 protected:
  // The order matters: the model must exist before its address goes into the sheet context, and
  // the item class must be registered before the application window is created from it.
  void SetUp() override {
    install();
    build();
    fwtest::registerItemClass();
    sheet_.bUpdatePermission = TRUE;
    sheet_.pFeatures = &f();
    sheet_.bXPOrLater = TRUE;
    owner_.pOEMUserData = &sheet_;
    owner_.dwFlags = DM_USER_DEFAULT;  // the printing preferences, whose caller the titles tell
    t1_.add(10902).add(10002, 0, u"Defaults", u"Button");
    // The application that opens the sheet, with a title no sheet caller has.
    application_ = CreateWindowExW(0, fwtest::kItemClass, u"An application", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
  }
  PROPSHEETPAGEW record(ModelPage& page, DialogTemplateBuilder& t) {
    PROPSHEETPAGEW psp{};
    psp.dwSize = sizeof(psp);
    psp.dwFlags = PSP_DLGINDIRECT;
    // Points into the builder's own words, which another build() would rewrite, so the builder
    // must outlive the sheet and stay unchanged meanwhile.
    psp.pResource = t.build().data();
    psp.pfnDlgProc = pageDialogProc;
    // The page object travels in lParam, where pageDialogProc gets it.
    psp.lParam = reinterpret_cast<LPARAM>(&page);
    return psp;
  }
  void runSheet(std::vector<PROPSHEETPAGEW> pages, std::function<void(HWND)> script) {
    // The script has to be registered before PropertySheetW, which runs it while the sheet is
    // open.
    sim::onPropertySheet(std::move(script));
    PROPSHEETHEADERW psh{};
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_PROPSHEETPAGE;
    psh.nPages = static_cast<UINT>(pages.size());
    psh.ppsp = pages.data();
    psh.pszCaption = u"Sheet";
    psh.hwndParent = application_;
    PropertySheetW(&psh);
  }
  // Null when the sheet is unknown. The index is not checked and must lie below the number of
  // pages.
  static HWND pageWindow(HWND sheet, int index) {
    sim::SheetInfo info;
    return sim::sheetInfo(sheet, info) ? info.pages[index].window : nullptr;
  }

  HWND application_ = nullptr;
  SheetContext sheet_{};
  OEMUIPSPARAM owner_{};
  ControlLog log_;
  DialogTemplateBuilder t1_, t2_;
};

TEST_F(PageModelTest, TheActivePageOwnsTheModelsMessagesAndValuesAreLoadedOnce) {
  ModelPage first(&owner_, log_), second(&owner_, log_);
  // Taken before the sheet opens: the change of source seen in the script is therefore the work of
  // making the first page.
  EXPECT_EQ(f().dataSource(), static_cast<DWORD>(PDSOURCE_USER));
  runSheet({record(first, t1_), record(second, t2_)}, [&](HWND sheet) {
    EXPECT_EQ(f().dataSource(), static_cast<DWORD>(PDSOURCE_PRINTER_DEFAULT));  // no caller's title: the printer's defaults
    EXPECT_EQ(f().ownerWindow(), pageWindow(sheet, 0));
    ASSERT_TRUE(sim::selectPage(sheet, 1));
    EXPECT_EQ(f().ownerWindow(), pageWindow(sheet, 1));
    sim::pressCancel(sheet);
  });
}

TEST_F(PageModelTest, DefaultsRestoreThePagesKeywordsAndRefreshOnce) {
  ModelPage page(&owner_, log_);
  std::string restored;
  runSheet({record(page, t1_)}, [&](HWND sheet) {
    HWND hPage = pageWindow(sheet, 0);
    // Moves the keyword through the model directly, so that Defaults has something to restore.
    ASSERT_TRUE(f().setOptionAndApply("$ImageRotation", "LandOnly"));
    log_.calls.clear();
    ASSERT_TRUE(sim::click(GetDlgItem(hPage, 10002)));
    // The click merely posts the refresh; the control's update arrives when the queue is pumped.
    sim::pump();
    restored = f().getOptionKeyword("$ImageRotation");
    EXPECT_EQ(std::count(log_.calls.begin(), log_.calls.end(), "10902 update"), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hPage, 10002));
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(sheet, info));
    EXPECT_TRUE(info.changedSent);
    sim::pressCancel(sheet);
  });
  char fallback[64] = {};
  // The expected value is asked of the model and not written out, so the case holds whatever the
  // default is.
  ASSERT_TRUE(f().getDefaultOption("$ImageRotation", fallback, sizeof(fallback)));
  EXPECT_EQ(restored, fallback);
}

}  // namespace
