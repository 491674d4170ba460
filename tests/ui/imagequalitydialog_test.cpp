// The image-quality dialog opened from the Graphics page's button: the
// template the printer's corrections call for, "None" RGB correction turned
// into "Perceptual" first, and the Expert-only lists.
#include "ui/imagequalitydialog.h"

#include <sim/controls.h>
#include <sim/ui.h>

#include "lgpage_fixture.h"
#include "ui/graphicspage.h"

namespace {

// Opens the Graphics page with "None" as RGB correction, then drives the dialog behind its
// image-quality button. The script has to be in place before the click, because the dialog is
// modal and the click returns only once it has ended.
class ImageQualityTest : public lgtest::PageTest {
 protected:
  void openWith(const char* mode) {
    openPage<GraphicsPage>(IDD_GRAPHICS_PAGE, HELP_GRAPHICS_PAGE, {},
                           {{"$GraphicsMode", mode}, {"QVRGBCorrection", "None"}});
  }
  // The button clicked; the script sees the dialog, then Cancel ends it.
  WORD run(const std::function<void(HWND)>& script) {
    // Earlier dialogs are forgotten, so the first event found afterwards belongs to this click.
    sim::clearDialogEvents();
    sim::scriptNextDialog([script](HWND dialog) {
      sim::pump();
      script(dialog);
      // Cancel follows every script, as otherwise the dialog would stay open and the click would
      // never return.
      sim::click(GetDlgItem(dialog, IDC_SUBDIALOG_CANCEL));
    });
    EXPECT_TRUE(sim::click(item(imageQualityButtonId(f().getCorrectionKinds()))));
    settle();
    const auto events = sim::dialogEvents();
    // Zero stands for no dialog having opened.
    return events.empty() ? 0 : events.front().templateId;
  }
  static bool enabledIn(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
};

TEST_F(ImageQualityTest, TheTemplateFollowsTheCorrectionsAndNoneBecomesPerceptual) {
  openWith("General");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(option("QVRGBCorrection"), "None");
  std::string during;
  // The option is captured while the dialog is open, which shows that the change comes before the
  // user can act in it.
  const WORD templateId = run([&](HWND) { during = option("QVRGBCorrection"); });
  EXPECT_EQ(templateId, imageQualityTemplateId(f().getCorrectionKinds()));
  EXPECT_EQ(during, "Perceptual");
}

struct ModeCase {
  const char* mode;
  bool expertLists;
};

TEST_F(ImageQualityTest, TheModeListsAreEnabledOnlyInExpertMode) {
  const ModeCase cases[] = {{"General", false}, {"Expert", true}};
  openWith("General");
  ASSERT_FALSE(HasFatalFailure());
  for (const ModeCase& c : cases) {
    given({{"$GraphicsMode", c.mode}});
    run([&](HWND dialog) {
      for (int id : {12302, 12210, 12304, 12303, 12308, 12307}) {
        // The templates do not all carry the same lists, so an absent one is skipped. Control
        // 12306 is expected in each and stays enabled in both modes.
        if (GetDlgItem(dialog, id) == nullptr) continue;
        EXPECT_EQ(enabledIn(dialog, id), c.expertLists) << c.mode << " " << id;
      }
      EXPECT_TRUE(enabledIn(dialog, 12306)) << c.mode;
    });
  }
}

}  // namespace
