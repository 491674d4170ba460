// The Graphics page's decisions: the brightness scale, the output mode's
// picture, the image-quality button and template by the printer's colour
// corrections, and the Expert rule over the feature model.
#include "ui/graphicspage.h"

#include <gtest/gtest.h>

#include "features_fixture.h"
#include "ui/outputmodepicture.h"

namespace {

// Index and value add up to 5, so the same subtraction serves both ways: index 7 shows -2, and -2
// leads back to 7. The middle index, 5, shows 0.
TEST(Brightness, ShownValueIsFiveLessTheOptionIndex) {
  const struct {
    LONG index;
    LONG value;
  } cases[] = {{0, 5}, {5, 0}, {7, -2}, {10, -5}, {3, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(brightnessValueOf(c.index), c.value);
    EXPECT_EQ(brightnessIndexOf(c.value), c.index);
  }
}

// Option names are matched with regard to case, so "highquality" gets the standard picture, as do
// an unknown name and a null one. "PrintPage" and "HighSpeed" share a picture.
TEST(OutputModePicture, EachModeHasItsPictureAndAnyOtherTheStandardOne) {
  const struct {
    const char* option;
    DWORD bitmap;
  } cases[] = {{"Standard", 12218},  {"HighQuality", 12219}, {"PrintPage", 12221}, {"HighSpeed", 12221},
               {"HighResolution", 12220}, {"highquality", 12218}, {"Draft", 12218},   {nullptr, 12218}};
  for (const auto& c : cases) EXPECT_EQ(outputModePictureId(c.option), c.bitmap) << (c.option ? c.option : "NULL");
}

// The button depends on the RGB kind alone. The template looks at both: 12315 for RGB alone, 12300
// for RGB with CMYK, and 12316 whenever RGB is missing.
TEST(ImageQuality, ButtonAndTemplateFollowTheCorrectionKinds) {
  const struct {
    DWORD kinds;
    DWORD button;
    DWORD dialog;
  } cases[] = {{0, 12231, 12316},
               {CORRECTION_CMYK, 12231, 12316},
               {CORRECTION_RGB, 12216, 12315},
               {CORRECTION_RGB | CORRECTION_CMYK, 12216, 12300}};
  for (const auto& c : cases) {
    EXPECT_EQ(imageQualityButtonId(c.kinds), c.button) << c.kinds;
    EXPECT_EQ(imageQualityTemplateId(c.kinds), c.dialog) << c.kinds;
  }
}

class ExpertRule : public featuretest::FeaturesTest {
 protected:
  void SetUp() override {
    install();
    build();
  }
  std::string rgb() {
    LPCSTR option = f().getOptionKeyword("QVRGBCorrection");
    // A std::string must not be made from a null pointer, so a missing option becomes empty text.
    return option ? option : "";
  }
};

TEST_F(ExpertRule, AtPageInitOnlyExpertModeLeavesNone) {
  const struct {
    const char* mode;
    const char* before;
    BOOL anyMode;
    const char* after;
  } cases[] = {{"Expert", "None", FALSE, "Perceptual"}, {"General", "None", FALSE, "None"},
               {"General", "None", TRUE, "Perceptual"},  {"Expert", "Saturation", FALSE, "Saturation"},
               {"General", "Saturation", TRUE, "Saturation"}};
  for (const auto& c : cases) {
    // The rows share one model, so mode and correction are both set again each time. The assertion
    // after them makes sure that setting "None" in Expert mode has not already been corrected,
    // which would leave the rule nothing to do.
    ASSERT_TRUE(f().setOptionAndApply("$GraphicsMode", c.mode)) << c.mode;
    ASSERT_TRUE(f().setOptionAndApply("QVRGBCorrection", c.before)) << c.before;
    ASSERT_EQ(rgb(), c.before);
    // The rule answers TRUE whether or not it changes anything. With anyMode FALSE it replaces
    // "None" in Expert mode only; with TRUE it does so in General mode too. A real correction such
    // as "Saturation" is kept either way.
    EXPECT_TRUE(applyExpertRule(&f(), c.anyMode));
    EXPECT_EQ(rgb(), c.after) << c.mode << " " << c.before << " " << c.anyMode;
  }
}

TEST(ExpertRuleWithoutModel, ChangesNothing) {
  EXPECT_TRUE(applyExpertRule(nullptr, TRUE));
}

}  // namespace
