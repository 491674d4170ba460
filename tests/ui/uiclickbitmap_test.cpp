// The clickable picture beside the duplex list: the hand cursor, a click
// that steps the list once through the dialog's private command, a double
// click that steps no further, and pictures that take no clicks.
#include "ui/uiclickbitmap.h"

#include "ui/uicombobox.h"
#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

// Puts the duplex list and its picture on one page and follows a click from the picture through
// the posted command to the list's option. build() creates the list first, then the picture that
// names it, and the tests count the commands that reach the dialog in controlCommands_.
constexpr ControlDesc kDuplex = {"Duplex", 10913, 10912, 0};
constexpr ControlDesc kDuplexPicture = {"!DuplexBitmap", 10927, 0, 0};
constexpr ControlDesc kDevicePicture = {"!DeviceBitmap", 10904, 0, 0};

class ClickBitmapTest : public ControlDialogTest {
 protected:
  void build() {
    open(10900);
    if (HasFatalFailure()) return;
    // Starting from "None" makes the result of one step known: DuplexNoTumble.
    given({{"Duplex", "None"}});
    UIComboBox* combo = add(new UIComboBox(kDuplex, dialog_, 0, 0));
    ASSERT_NE(combo, nullptr);
    combo->initialize();
    // 12102 is the picture to show, 10913 the list that a click steps.
    picture_ = add(new UIClickBitmap(kDuplexPicture, dialog_, 12102, 10913));
    ASSERT_NE(picture_, nullptr);
    picture_->initialize();
    // Empties the queue of what building posted, so that the single pending message counted after
    // a click is the click's own.
    settle();
  }

  UIClickBitmap* picture_ = nullptr;
};

TEST_F(ClickBitmapTest, TheMouseOverItShowsTheHandCursor) {
  build();
  sim::clearCursors();
  ASSERT_TRUE(sim::hover(item(10927)));
  const auto cursors = sim::cursorsSet();
  ASSERT_FALSE(cursors.empty());
  // The last cursor set is the one the user sees; a null module marks it as a system cursor.
  EXPECT_EQ(cursors.back().module, nullptr);
  EXPECT_EQ(cursors.back().id, 32649);  // IDC_HAND
  EXPECT_EQ(controlCommands_, 0);
}

TEST_F(ClickBitmapTest, AClickStepsTheListBesideIt) {
  build();
  ASSERT_TRUE(sim::clickStatic(item(10927)));
  EXPECT_EQ(option("Duplex"), "None");  // the command is posted, not sent
  EXPECT_EQ(sim::pendingMessages(), 1u);
  settle();
  EXPECT_EQ(controlCommands_, 1);
  EXPECT_EQ(option("Duplex"), "DuplexNoTumble");
  EXPECT_EQ(entry(10913), optionName("Duplex", "DuplexNoTumble"));
}

TEST_F(ClickBitmapTest, ADoubleClickStepsOnlyOnce) {
  build();
  ASSERT_TRUE(sim::clickStatic(item(10927), true));
  settle();
  EXPECT_EQ(controlCommands_, 1);
  EXPECT_EQ(option("Duplex"), "DuplexNoTumble");
}

TEST_F(ClickBitmapTest, TheClickCommandCarriesTheListsId) {
  build();
  EXPECT_EQ(picture_->onClick(), 0);
  MSG msg = {};
  // Taken from the queue before dispatch, so the fields can be read as they were posted.
  ASSERT_TRUE(PeekMessageW(&msg, dialog_, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(UIM_CONTROLCOMMAND));
  EXPECT_EQ(msg.wParam, WPARAM(10913));
  EXPECT_EQ(msg.lParam, LPARAM(0));
}

TEST_F(ClickBitmapTest, APictureWithoutAListTakesNoClicks) {
  build();
  // A plain UIBitmap has no list id to send, so the click on it must leave the neighbouring list
  // alone.
  UIBitmap* device = add(new UIBitmap(kDevicePicture, dialog_, 12102));
  ASSERT_NE(device, nullptr);
  device->initialize();
  sim::clickStatic(item(10904));
  settle();
  EXPECT_EQ(controlCommands_, 0);
  EXPECT_EQ(option("Duplex"), "None");
}

TEST_F(ClickBitmapTest, ADisabledPictureCannotBeClicked) {
  build();
  EnableWindow(item(10927), FALSE);
  sim::clickStatic(item(10927));
  settle();
  EXPECT_EQ(controlCommands_, 0);
  EXPECT_EQ(option("Duplex"), "None");
}

}  // namespace
