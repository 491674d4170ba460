#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <ctime>

#include "fresh_machine.h"

namespace {

struct Fields {
  WORD year, month, day, dayOfWeek, hour, minute;
};

// Every case sets the clock at second 30, so the minute holds however slowly the test runs.
struct Case {
  int64_t utcSeconds;
  int32_t biasMinutes;
  Fields local;
};

const Case kCases[] = {
    {1775001630, 540, {2026, 4, 1, 3, 9, 0}},      // the machine's default: Tokyo morning
    {1774989030, 540, {2026, 4, 1, 3, 5, 30}},     // local date is a day past the UTC date
    {1767236430, -300, {2025, 12, 31, 3, 22, 0}},  // a negative bias reaches back a year
    {1709208030, 0, {2024, 2, 29, 4, 12, 0}},      // leap day
    {4107542370, 0, {2100, 2, 28, 0, 23, 59}},     // 2100 is not a leap year ...
    {4107542430, 0, {2100, 3, 1, 1, 0, 0}},        // ... so March follows February 28
    {-30, 0, {1969, 12, 31, 3, 23, 59}},           // before the epoch
    {30, 0, {1970, 1, 1, 4, 0, 0}},
};

void expectFields(const SYSTEMTIME& st, const Fields& f) {
  EXPECT_EQ(st.wYear, f.year);
  EXPECT_EQ(st.wMonth, f.month);
  EXPECT_EQ(st.wDay, f.day);
  EXPECT_EQ(st.wDayOfWeek, f.dayOfWeek);
  EXPECT_EQ(st.wHour, f.hour);
  EXPECT_EQ(st.wMinute, f.minute);
  EXPECT_GE(st.wSecond, 30);
  EXPECT_LE(st.wSecond, 59);
  EXPECT_LE(st.wMilliseconds, 999);
}

class TimeTest : public ::testing::Test {
 protected:
  FreshMachine machine;
};

TEST_F(TimeTest, LocalTimeAppliesTheBias) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.utcSeconds << " bias " << c.biasMinutes);
    machine->setClock(c.utcSeconds, c.biasMinutes);
    SYSTEMTIME st{};
    GetLocalTime(&st);
    expectFields(st, c.local);
  }
}

TEST_F(TimeTest, SystemTimeIsUtc) {
  machine->setClock(1775001630, 540);
  SYSTEMTIME st{};
  GetSystemTime(&st);
  expectFields(st, {2026, 4, 1, 3, 0, 0});
}

TEST_F(TimeTest, HostTimeZoneDoesNotMatter) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  machine->setClock(1775001630, 540);
  SYSTEMTIME st{};
  GetLocalTime(&st);
  expectFields(st, {2026, 4, 1, 3, 9, 0});
}

TEST_F(TimeTest, SleepAdvancesTheTickCount) {
  DWORD before = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - before, 20u);
  Sleep(0);
}

}  // namespace
