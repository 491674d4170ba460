// The layout preview: the key of the current layout options and its picture
// in the landscape and portrait tables.
#include "ui/layoutpreview.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "features_fixture.h"

namespace {

// Checks the layout preview in its two steps: five option keywords become one key, and the key
// selects a picture. Each option fills one hex digit, with the orientation lowest and the volume
// highest. So 0x11231 reads from the right as Landscape, 4 pages, frame lines on, no signature and
// no volume. Most tests call the functions directly; LayoutPreviewModel checks that the key
// follows a feature model.
struct KeyCase {
  const char* orientation;
  const char* pages;
  const char* frame;
  const char* signature;
  const char* volume;
  DWORD key;
};

DWORD keyOf(const KeyCase& c) {
  // The order must be that of layoutPreviewFeature, because each option is looked up only in the
  // row of its position.
  const LPCSTR options[LAYOUT_PREVIEW_ROWS] = {c.orientation, c.pages, c.frame, c.signature, c.volume};
  return layoutPreviewKeyOf(options);
}

// A null or unknown option takes the first digit of its row, 2 for Portrait and 1 for the others,
// which gives 0x11112. Case matters, so landscape counts as unknown. LeftSig and LeftSigFold share
// the digit 2.
TEST(LayoutPreviewKey, EachRowOrsItsFirstEqualOptionElseItsFirst) {
  const KeyCase cases[] = {
      {"Portrait", "1", "False", "None", "None", 0x11212},
      {"Landscape", "4", "True", nullptr, nullptr, 0x11131},
      {"Landscape", "4", "False", nullptr, nullptr, 0x11231},
      {"Landscape", "Booklet", "False", "None", "None", 0x11271},
      {"Portrait", "16", "True", "None", "None", 0x11162},
      {"Portrait", "1", "True", "LeftSigFold", "None", 0x12112},
      {"Portrait", "1", "True", "LeftSig", "None", 0x12112},
      {"Landscape", "1", "True", "RightSigFold", "3Sheets", 0x23111},
      {"Landscape", "1", "True", "LeftSigCenterStaple", "1Sheet", 0x24111},
      {"Landscape", "1", "True", "RightSigCenterStaple", "20Sheets", 0x25111},
      {nullptr, nullptr, nullptr, nullptr, nullptr, 0x11112},
      {"Reverse", "3", "Maybe", "Top", "21Sheets", 0x11112},
      {"landscape", "booklet", "false", "leftsig", "1sheet", 0x11112},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(keyOf(c), c.key) << std::hex << c.key;
}

// Only a count of 1 is spelt in the singular. The top digit is 2 for all twenty counts, so the
// number of sheets does not affect the picture.
TEST(LayoutPreviewKey, EverySheetCountGivesTheSameVolumeBit) {
  for (int n = 1; n <= 20; ++n) {
    const std::string volume = std::to_string(n) + (n == 1 ? "Sheet" : "Sheets");
    const KeyCase c{"Portrait", "1", "True", "LeftSig", volume.c_str(), 0};
    EXPECT_EQ(keyOf(c), 0x22112u) << volume;
  }
}

TEST(LayoutPreviewKey, TheRowsAreTheFiveLayoutFeatures) {
  const char* expected[] = {"%Orientation", "%PagePerSheet", "$DisableFrameNup", "QVSignature", "QVSigVol"};
  for (WORD row = 0; row < LAYOUT_PREVIEW_ROWS; ++row) EXPECT_STREQ(layoutPreviewFeature(row), expected[row]);
  // The row just past the last gives null instead of a name.
  EXPECT_EQ(layoutPreviewFeature(LAYOUT_PREVIEW_ROWS), nullptr);
}

// Different keys may share a picture: with one page per sheet, 0x11111 and 0x11211 both give
// 11401, whatever the frame digit.
struct BitmapCase {
  DWORD key;
  DWORD bitmap;
};

// Every row of both tables.
constexpr BitmapCase kTables[] = {
    {0x11111, 11401}, {0x11211, 11401}, {0x21211, 11401}, {0x11121, 11404}, {0x11131, 11408}, {0x11141, 11412},
    {0x11151, 11416}, {0x11161, 11420}, {0x11171, 11440}, {0x11221, 11405}, {0x11231, 11409}, {0x11241, 11413},
    {0x11251, 11417}, {0x11261, 11421}, {0x11271, 11441}, {0x12111, 11426}, {0x13111, 11427}, {0x14111, 11428},
    {0x15111, 11429}, {0x22111, 11434}, {0x23111, 11435}, {0x24111, 11436}, {0x25111, 11437}, {0x12211, 11426},
    {0x13211, 11427}, {0x14211, 11428}, {0x15211, 11429}, {0x22211, 11434}, {0x23211, 11435}, {0x24211, 11436},
    {0x25211, 11437}, {0x11112, 11400}, {0x11212, 11400}, {0x21212, 11400}, {0x11122, 11402}, {0x11132, 11406},
    {0x11142, 11410}, {0x11152, 11414}, {0x11162, 11418}, {0x11172, 11438}, {0x11222, 11403}, {0x11232, 11407},
    {0x11242, 11411}, {0x11252, 11415}, {0x11262, 11419}, {0x11272, 11439}, {0x12112, 11422}, {0x13112, 11423},
    {0x14112, 11424}, {0x15112, 11425}, {0x22112, 11430}, {0x23112, 11431}, {0x24112, 11432}, {0x25112, 11433},
    {0x12212, 11422}, {0x13212, 11423}, {0x14212, 11424}, {0x15212, 11425}, {0x22212, 11430}, {0x23212, 11431},
    {0x24212, 11432}, {0x25212, 11433},
};

TEST(LayoutPreviewBitmap, EveryTableRowGivesItsPicture) {
  for (const BitmapCase& c : kTables) EXPECT_EQ(layoutPreviewBitmap(c.key), c.bitmap) << std::hex << c.key;
}

// A volume without a signature is not missing throughout: 0x21211 has a row in the table above,
// but 0x21111 has none.
TEST(LayoutPreviewBitmap, AKeyWithoutARowGivesNoPicture) {
  // Pages per sheet with a signature, volume without a signature, a key of no option.
  for (DWORD key : {0x12121u, 0x12122u, 0x21111u, 0x21112u, 0x11113u, 0u, 0xFFFFFFFFu}) {
    EXPECT_EQ(layoutPreviewBitmap(key), 0u) << std::hex << key;
  }
}

class LayoutPreviewModel : public featuretest::FeaturesTest {
 protected:
  void SetUp() override {
    install();
    build();
  }
};

// Only the lowest digit may change with the orientation. The other digits are taken from the first
// reading, so the test does not depend on the model's other current options.
TEST_F(LayoutPreviewModel, TheKeyFollowsTheModelsCurrentOptions) {
  ASSERT_TRUE(f().setOptionAndApply("%Orientation", "Landscape"));
  const DWORD key = layoutPreviewKey(&f());
  EXPECT_EQ(key & 0xF, 0x1u);
  ASSERT_TRUE(f().setOptionAndApply("%Orientation", "Portrait"));
  EXPECT_EQ(layoutPreviewKey(&f()), (key & ~0xFu) | 0x2);
}

// No model gives the same key as five null options.
TEST(LayoutPreviewKeyOfNoModel, IsTheFirstOptionOfEveryRow) {
  EXPECT_EQ(layoutPreviewKey(nullptr), 0x11112u);
}

}  // namespace
