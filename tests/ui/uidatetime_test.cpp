// The time picker of the delayed print template: the stored hour x 256 +
// minute shown as " HH : mm", a picked time stored without a change notice.
#include "ui/uidatetime.h"

#include <sim/commctrl.h>

#include "uicontrol_fixture.h"

namespace {

using uctest::ControlDialogTest;

constexpr ControlDesc kStartTime = {"$StartPrintTime", 11112, 11111, 1};

class DateTimeTest : public ControlDialogTest {
 protected:
  // Opens the page with the delay capability and stores the time before initialize, which then has
  // to show it. A fatal failure in open returns from open alone, so it is checked here before the
  // dialog is used. The result is nullptr if opening or attaching failed.
  UIDateTime* picker(LONG stored) {
    open(11102, {}, featuretest::kStartCapabilities | FEATCAP_DELAY);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(f().storeNumber(kStartTime.pszKeyword, stored));
    UIDateTime* control = add(new UIDateTime(kStartTime, dialog_, 0));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->initialize();
    return control;
  }
};

struct TimeCase {
  LONG stored;
  std::u16string shown;
};

// The hour is in the high byte and the minute in the low one: 23 * 256 + 5 = 5893 reads back as 23
// and 5. Single digits are padded to two.
const TimeCase kShown[] = {
    {23 * 256 + 5, u" 23 : 05"},
    {0, u" 00 : 00"},
    {9 * 256 + 59, u" 09 : 59"},
};

class DateTimeShowTest : public DateTimeTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(DateTimeShowTest, TheStoredTimeIsShownInTheFormat) {
  ASSERT_NE(picker(GetParam().stored), nullptr);
  EXPECT_EQ(sim::dateTimeText(item(11112)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, DateTimeShowTest, testing::ValuesIn(kShown),
                         [](const testing::TestParamInfo<TimeCase>& info) {
                           // 5893 >> 8 is 23 and 5893 & 0xFF is 5, giving the name "at23h5".
                           return "at" + std::to_string(info.param.stored >> 8) + "h" +
                                  std::to_string(info.param.stored & 0xFF);
                         });

TEST_F(DateTimeTest, APickedTimeIsStoredWithoutAChangeNotice) {
  ASSERT_NE(picker(23 * 256 + 5), nullptr);
  ASSERT_TRUE(sim::setTime(item(11112), 7, 30));
  // 7:30 is stored as 7 * 256 + 30 = 1822, replacing the 5893 the picker started with.
  EXPECT_EQ(number(kStartTime.pszKeyword), 7 * 256 + 30);
  EXPECT_EQ(settle(), 0u);
  EXPECT_EQ(sim::dateTimeText(item(11112)), u" 07 : 30");
}

}  // namespace
