// "SysDateTimePick32": the time from the machine's clock, set and read by
// message (no notification), shown through its format, changed by the user.
#include "commctrl_fixture.h"

namespace {

using namespace cctest;

// Sets and reads a time picker by message and through the simulated user, and checks the text it
// shows and the notifications its parent receives. SetUp fixes the machine's clock, so the
// starting time is known in every test. Changes by message must stay silent, while a change by the
// user is notified once.
constexpr WCHAR kFormat[] = u"' 'HH' : 'mm";

class DateTimeTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Set before the picker is created, because the picker takes its starting time from the clock.
    machine->setClock(1766133900, 0);  // 2025-12-19 08:45:00 UTC
    picker = control(DATETIMEPICK_CLASSW, DTS_TIMEFORMAT | DTS_UPDOWN, 11112);
    ASSERT_NE(picker, nullptr);
  }
  // Fails the test if the control holds no valid time, then returns the zeroed structure. Tests
  // start from this value and change single fields, so the date stays valid.
  SYSTEMTIME time() const {
    SYSTEMTIME st = {};
    EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    return st;
  }

  HWND picker = nullptr;
};

TEST_F(DateTimeTest, TheTimeStartsAsTheMachinesLocalTime) {
  SYSTEMTIME st = time();
  EXPECT_EQ(st.wYear, 2025);
  EXPECT_EQ(st.wHour, 8);
  EXPECT_EQ(st.wMinute, 45);
  // Compares only the hour and minute part and leaves the seconds out.
  EXPECT_EQ(sim::dateTimeText(picker).substr(0, 5), u"8:45:");  // H:mm:ss, the locale's
}

TEST_F(DateTimeTest, TheFormatShowsQuotedTextHoursAndMinutes) {
  ASSERT_TRUE(SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(kFormat)));
  SYSTEMTIME st = time();
  st.wHour = 23;
  st.wMinute = 5;
  ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
  // The quoted parts are copied as they stand and the rest is filled in: a space, HH as 23, " : ",
  // then mm as 05 with its leading zero.
  EXPECT_EQ(sim::dateTimeText(picker), u" 23 : 05");
  WCHAR text[32] = {};
  GetWindowTextW(picker, text, 32);
  EXPECT_EQ(std::u16string(text), u" 23 : 05");
  // Neither the format nor the time set by message notifies the parent.
  EXPECT_TRUE(received().empty());
}

TEST_F(DateTimeTest, FormatElements) {
  SYSTEMTIME st = time();
  st.wHour = 7;
  st.wMinute = 3;
  st.wSecond = 9;
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  struct Case {
    const char16_t* format;
    const char16_t* shown;
  };
  // One letter gives no leading zero and two give one: 7:03:09 is "7:3:9" with H:m:s. Inside
  // quotes a doubled quote stands for one, so 'it''s' H gives "it's 7", and a quoted H is text.
  const Case kCases[] = {{u"HH:mm", u"07:03"},       {u"H:m:s", u"7:3:9"},     {u"hh tt", u"07 AM"},
                         {u"'it''s' H", u"it's 7"},  {u"yyyy/MM/dd", u"2025/12/19"}, {u"'H'H", u"H7"}};
  for (const Case& c : kCases) {
    SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(c.format));
    EXPECT_EQ(sim::dateTimeText(picker), c.shown);
  }
  // A null format brings back the default one, here H:mm:ss.
  SendMessageW(picker, DTM_SETFORMATW, 0, 0);
  EXPECT_EQ(sim::dateTimeText(picker), u"7:03:09");
}

TEST_F(DateTimeTest, BadTimesAreRefused) {
  SYSTEMTIME st = time();
  // One past the last valid hour, 23.
  st.wHour = 24;
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));  // no DTS_SHOWNONE
  // The refused calls left the starting hour in place.
  EXPECT_EQ(time().wHour, 8);
  // The user's path has the same limits: minute 60 and hour -1 are refused without a notification.
  EXPECT_FALSE(sim::setTime(picker, 12, 60));
  EXPECT_FALSE(sim::setTime(picker, -1, 0));
  EXPECT_TRUE(received().empty());
}

TEST_F(DateTimeTest, TheUsersTimeIsNotifiedWithTheNewTime) {
  SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(kFormat));
  ASSERT_TRUE(sim::setTime(picker, 23, 5));
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].code, DTN_DATETIMECHANGE);
  EXPECT_EQ(received()[0].from, picker);
  // The notification carries the new time itself, so the parent need not ask the control for it.
  EXPECT_EQ(received()[0].dateTime.dwFlags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(received()[0].dateTime.st.wHour, 23);
  EXPECT_EQ(received()[0].dateTime.st.wMinute, 5);
  EXPECT_EQ(sim::dateTimeText(picker), u" 23 : 05");
  EXPECT_EQ(time().wMinute, 5);
}

}  // namespace
