// The Paper/Output page as a user meets it: the template by the printer's
// capability, the pictures by the lists beside them, clicking a picture
// through its states, the job types with their dialogs, the stored-job check
// at leaving and cancelling, and the lists that open the custom size and
// mixed-size dialogs.
#include "paperoutputpage_fixture.h"
#include "ui/documentpages.h"

namespace potest {
namespace {

// The choice is asked of paperOutputTemplate() directly, without showing a sheet. The finishing
// counts only on the newer page, and 10938 needs both staple and punch to be missing: a stapler
// alone still gives 10937.
TEST_F(PaperOutputTest, TheTemplateFollowsTheCapabilityAndTheFinishing) {
  const struct {
    const char* what;
    DWORD capability;
    featuretest::PpdVariant variant;
    WORD templateId;
  } kCases[] = {
      {"the older page", kOlderCapabilities, {}, 10900},
      {"the newer page with finishing", featuretest::kAllCapabilities, {}, 10937},
      {"the newer page with a stapler only", featuretest::kAllCapabilities, {.punch = false}, 10937},
      {"the newer page without staple and punch", featuretest::kAllCapabilities,
       {.staple = false, .punch = false}, 10938},
  };
  bool first = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (!first) restart();
    first = false;
    open(c.capability, true, c.variant);
    EXPECT_EQ(paperOutputTemplate(&sheet_, printer_->get()), c.templateId);
  }
}

// Controls 10936 and 10939 do not exist in template 10900, so the page has to bind its job-type
// list without the picture that goes with it on the newer page.
TEST_F(PaperOutputTest, TheOlderTemplateWorksWithoutTheJobTypePicture) {
  open(kOlderCapabilities);
  run(10900, [&](PaperOutputPage&, HWND hPage, HWND) {
    EXPECT_EQ(GetDlgItem(hPage, 10936), nullptr);
    EXPECT_EQ(GetDlgItem(hPage, 10939), nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hPage, 10902)));
    EXPECT_EQ(shown(hPage, 10902), nameOf("$JobType", "Normal"));
  });
}

TEST_F(PaperOutputTest, TheFeedDirectionHasItsListAndPictureOnlyOnThePageWithoutFinishing) {
  open(featuretest::kAllCapabilities, true, {.staple = false, .punch = false});
  run(10938, [&](PaperOutputPage& page, HWND hPage, HWND) {
    ASSERT_NE(GetDlgItem(hPage, 10939), nullptr);
    UIBitmap* edge = picture(page, hPage, 10941);
    ASSERT_NE(edge, nullptr);
    const char* kOptions[] = {"LongEdge", "ShortEdge"};
    for (const char* o : kOptions) {
      SCOPED_TRACE(o);
      // An option that the description does not offer in this list has no picture to compare and
      // is passed over.
      if (entryOf(hPage, 10939, "QVMSILeadingEdge", o) < 0) continue;
      ASSERT_TRUE(f().storeOption("QVMSILeadingEdge", o));
      // No refresh is needed here: a picture asked with WM_PAINT works out its bitmap from the
      // model at that moment.
      EXPECT_EQ(edge->pictureId(10941, WM_PAINT, 0, 0), std::string(o) == "LongEdge" ? 12170u : 12171u);
    }
  });
}

// pictureId is the control on the page, bitmap the resource it must show while the keyword has
// this option.
struct PictureCase {
  const char* keyword;
  const char* option;
  int pictureId;
  DWORD bitmap;
};

TEST_F(PaperOutputTest, EachPictureShowsTheBitmapOfItsListsOption) {
  open(featuretest::kAllCapabilities);
  const PictureCase kCases[] = {
      {"QVColorMode", "Color", 10933, 12164},   {"QVColorMode", "Black", 10933, 12165},
      {"$UIStaple", "None", 10928, 12144},      {"$UIStaple", "UpperLeftSinglePort", 10928, 12160},
      {"$UIStaple", "TopDoubleLand", 10928, 12159}, {"QVFold", "None", 10930, 12106},
      {"$JobType", "Normal", 10936, 12166},     {"$JobType", "Proof", 10936, 12168},
      {"$UIPunch", "None", 10929, 12116},
  };
  run(10937, [&](PaperOutputPage& page, HWND hPage, HWND) {
    for (const PictureCase& c : kCases) {
      SCOPED_TRACE(std::string(c.keyword) + " " + c.option);
      // A missing option is recorded as a failure and the loop goes on, so the remaining rows are
      // still checked; an ASSERT would leave the script at the first one.
      if (f().optionList(c.keyword) == nullptr || !f().storeOption(c.keyword, c.option)) {
        ADD_FAILURE() << "no such option";
        continue;
      }
      PostMessageW(hPage, UIM_REFRESH, 0, 0);
      sim::pump();
      UIBitmap* bitmap = picture(page, hPage, c.pictureId);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->pictureId(c.pictureId, WM_PAINT, 0, 0), c.bitmap);
    }
  });
}

// This picture depends on two options, so each duplex mode is tried with both orientations:
// DuplexTumble gives 12104 in portrait and 12105 in landscape.
TEST_F(PaperOutputTest, TheDuplexPictureFollowsTheOrientation) {
  open(featuretest::kAllCapabilities);
  const struct {
    const char* duplex;
    const char* orientation;
    DWORD bitmap;
  } kCases[] = {
      {"None", "Portrait", 12102},         {"None", "Landscape", 12103},         {"DuplexNoTumble", "Portrait", 12100},
      {"DuplexNoTumble", "Landscape", 12101}, {"DuplexTumble", "Portrait", 12104}, {"DuplexTumble", "Landscape", 12105},
  };
  run(10937, [&](PaperOutputPage& page, HWND hPage, HWND) {
    UIBitmap* bitmap = picture(page, hPage, 10927);
    ASSERT_NE(bitmap, nullptr);
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.duplex) + " " + c.orientation);
      ASSERT_TRUE(f().storeOption("Duplex", c.duplex));
      ASSERT_TRUE(f().storeOption("%Orientation", c.orientation));
      EXPECT_EQ(bitmap->pictureId(10927, WM_PAINT, 0, 0), c.bitmap);
    }
  });
}

// A click steps the list to its next option that may be chosen, wrapping
// around; the picture shows each option as it comes.
TEST_F(PaperOutputTest, ClickingAPictureStepsItsListThroughItsStates) {
  open(featuretest::kAllCapabilities);
  const struct {
    int pictureId;
    int comboId;
    const char* keyword;
  } kCases[] = {
      {10927, 10913, "Duplex"}, {10933, 10935, "QVColorMode"}, {10930, 10921, "QVFold"},
      {10929, 10917, "$UIPunch"}, {10928, 10915, "$UIStaple"}, {10936, 10902, "$JobType"},
  };
  // Stepping the punch and staple lists passes the mixed-size punch and
  // staples, each of which opens the mixed-size dialog.
  for (int i = 0; i < 3; ++i) sim::scriptDialog(11200, [](HWND dialog) { sim::pressEsc(dialog); });
  run(10937, [&](PaperOutputPage& page, HWND hPage, HWND) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.keyword);
      FeatureItem item;
      ASSERT_TRUE(item.bind(&f(), c.keyword));
      const LONG count = item.optionCount();
      ASSERT_GT(count, 1);
      const LONG start = item.selection();
      LONG expected = start;
      UIBitmap* bitmap = picture(page, hPage, c.pictureId);
      ASSERT_NE(bitmap, nullptr);
      for (LONG step = 0; step < count; ++step) {
        // Works out where the click should land: the next option in the normal state, wrapping at
        // the end. With four options, the current one 2 and 3 in conflict, it tries 3 and stops at
        // 0. States are read anew for every step, since the option just chosen may change them.
        // After count tries it is back where it began, so the loop ends even when no other option
        // may be chosen.
        for (LONG i = 0; i < count; ++i) {
          expected = (expected + 1) % count;
          if (item.optionState(expected) == FEATURE_STATE_NORMAL) break;
        }
        ASSERT_TRUE(sim::clickStatic(GetDlgItem(hPage, c.pictureId)));
        sim::pump();
        EXPECT_EQ(item.selection(), expected);
        EXPECT_EQ(shown(hPage, c.comboId), item.optionName(expected));
        // The picture's last bitmap must equal a newly asked one, which shows that the click
        // brought it up to date and did not leave it at the option before.
        EXPECT_EQ(bitmap->lastPictureId(), bitmap->pictureId(c.pictureId, WM_PAINT, 0, 0));
        // Skipped options make the round shorter than count steps, so the walk ends as soon as it
        // is back at the start.
        if (expected == start) break;
      }
      // Every list is left as it was found, so that its option does not put options of the next
      // list in conflict.
      EXPECT_EQ(item.selection(), start);
    }
    // One opening each for MixPunch, MixStapleSingle and MixStapleDouble: a full round passes each
    // of them once.
    EXPECT_EQ(opened(), (std::vector<WORD>{11200, 11200, 11200}));
  });
}

TEST_F(PaperOutputTest, PunchOffDisablesTheHoleCountAndItsPictureClickBringsItBack) {
  open(kOlderCapabilities);
  run(10900, [&](PaperOutputPage& page, HWND hPage, HWND sheet) {
    ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10917), entryOf(hPage, 10917, "$UIPunch", "LeftPort")));
    sim::pump();
    // The count is fixed at two so that the picture is known: LeftPort with two holes is 12123.
    ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10919), entryOf(hPage, 10919, "QVNumPunchHoles", "2Holes")));
    sim::pump();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hPage, 10919)));
    EXPECT_EQ(picture(page, hPage, 10929)->pictureId(10929, WM_PAINT, 0, 0), 12123u);
    ASSERT_TRUE(sim::pickCombo(GetDlgItem(hPage, 10917), entryOf(hPage, 10917, "$UIPunch", "None")));
    // The pick leaves a single message queued, and the controls are checked only after it has been
    // handled.
    EXPECT_EQ(sim::pendingMessages(), 1u);
    sim::pump();
    // Without punching, the hole count stays visible and is only disabled, so the page's layout
    // does not change.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hPage, 10919)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hPage, 10919)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hPage, 10918)));
    // Reads what the picture last showed and does not ask it anew, so the change from 12123 to
    // 12116 must have come from the page's own update.
    EXPECT_EQ(picture(page, hPage, 10929)->lastPictureId(), 12116u);
    EXPECT_EQ(option("$UIPunch"), "None");
    sim::SheetInfo info;
    ASSERT_TRUE(sim::sheetInfo(sheet, info));
    EXPECT_TRUE(info.changedSent);
    ASSERT_TRUE(sim::clickStatic(GetDlgItem(hPage, 10929)));
    sim::pump();
    // The click steps from None to the next option that may be chosen; which one that is does not
    // matter here, only that punching is on and the hole count usable again.
    EXPECT_NE(option("$UIPunch"), "None");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hPage, 10919)));
  });
}

}  // namespace
}  // namespace potest
