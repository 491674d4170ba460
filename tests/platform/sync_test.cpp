#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

#include "fresh_machine.h"

namespace {

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeCriticalSection(&cs); }
  void TearDown() override { DeleteCriticalSection(&cs); }
  // Whether another thread can enter the section right now.
  bool otherThreadCanEnter() {
    BOOL entered = FALSE;
    std::thread([&] {
      entered = TryEnterCriticalSection(&cs);
      if (entered) LeaveCriticalSection(&cs);
    }).join();
    return entered;
  }
  FreshMachine machine;
  CRITICAL_SECTION cs{};
};

TEST_F(SyncTest, CriticalSectionIsRecursive) {
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  EXPECT_EQ(cs.RecursionCount, 3);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  EXPECT_FALSE(otherThreadCanEnter());
  LeaveCriticalSection(&cs);
  EXPECT_EQ(cs.RecursionCount, 0);
  EXPECT_TRUE(otherThreadCanEnter());
}

TEST_F(SyncTest, LeaveByAnotherThreadIsIgnored) {
  EnterCriticalSection(&cs);
  std::thread([&] { LeaveCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherThreadCanEnter());
  LeaveCriticalSection(&cs);
  EXPECT_TRUE(otherThreadCanEnter());
}

TEST_F(SyncTest, CriticalSectionExcludesOtherThreads) {
  constexpr int kRounds = 20000;
  long counter = 0;  // deliberately not atomic: the section protects it
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      EnterCriticalSection(&cs);
      long seen = counter;
      counter = seen + 1;
      LeaveCriticalSection(&cs);
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 2L * kRounds);
}

TEST_F(SyncTest, InterlockedAnswers) {
  LONG volatile value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, -4), 9);
  EXPECT_EQ(value, 5);

  struct Case {
    LONG initial, exchange, comparand, after;
  };
  for (const Case& c : {Case{5, 7, 5, 7}, Case{5, 7, 6, 5}}) {
    LONG volatile target = c.initial;
    EXPECT_EQ(InterlockedCompareExchange(&target, c.exchange, c.comparand), c.initial);
    EXPECT_EQ(target, c.after);
  }

  int x = 0, y = 0;
  PVOID volatile pointer = &x;
  EXPECT_EQ(InterlockedExchangePointer(&pointer, &y), &x);
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &x, &x), &y);  // no match: unchanged
  EXPECT_EQ(pointer, &y);
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &x, &y), &y);
  EXPECT_EQ(pointer, &x);
}

TEST_F(SyncTest, InterlockedIncrementFromTwoThreads) {
  constexpr int kRounds = 50000;
  LONG volatile counter = 0;
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i) InterlockedIncrement(&counter);
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 2 * kRounds);
}

TEST_F(SyncTest, ThreadAndProcessIds) {
  DWORD mine = GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  DWORD other = 0;
  DWORD otherProcess = 0;
  std::thread([&] {
    other = GetCurrentThreadId();
    otherProcess = GetCurrentProcessId();
  }).join();
  EXPECT_NE(other, mine);
  EXPECT_NE(GetCurrentProcessId(), 0u);
  EXPECT_EQ(otherProcess, GetCurrentProcessId());
}

}  // namespace
