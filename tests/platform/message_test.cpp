// Messages: SendMessageW synchronous and re-entrant, PostMessageW into the
// queue of the window's thread, drained only by the pump (sim::pump) or by
// PeekMessageW/GetMessageW/DispatchMessageW.
#include <sim/ui.h>

#include <string>
#include <thread>

#include "window_fixture.h"

namespace {

using namespace windowtest;

constexpr UINT kPing = WM_USER + 10;
constexpr UINT kPong = WM_USER + 11;
constexpr UINT kRefresh = 0x8001;

TEST_F(WindowTest, SendMessageAnswersAtOnceAndNests) {
  HWND a = make("a");
  HWND b = make("b");
  std::vector<std::string> trace;
  handler() = [&](HWND hWnd, UINT message, WPARAM wParam, LPARAM, LRESULT& answer) {
    if (message == kPing) {
      trace.push_back("a ping " + std::to_string(wParam));
      answer = wParam == 0 ? 0 : 10 * SendMessageW(b, kPong, wParam, 0);
      trace.push_back("a answers " + std::to_string(answer));
      return true;
    }
    if (message == kPong) {
      trace.push_back("b pong " + std::to_string(wParam));
      answer = 1 + SendMessageW(a, kPing, wParam - 1, 0);  // back into a while a waits
      return true;
    }
    (void)hWnd;
    return false;
  };
  EXPECT_EQ(SendMessageW(a, kPing, 2, 0), 10 * (1 + 10 * (1 + 0)));
  const std::vector<std::string> kExpected = {"a ping 2", "b pong 2",      "a ping 1", "b pong 1",
                                              "a ping 0", "a answers 0",   "a answers 10", "a answers 110"};
  EXPECT_EQ(trace, kExpected);
}

TEST_F(WindowTest, AWindowDestroyedInsideItsOwnMessageFinishesThatMessage) {
  HWND w = make("w");
  std::vector<std::string> trace;
  handler() = [&](HWND hWnd, UINT message, WPARAM, LPARAM, LRESULT& answer) {
    if (message != kPing) return false;
    DestroyWindow(hWnd);
    trace.push_back(IsWindow(hWnd) ? "still a window" : "gone, still running");
    answer = 5;
    return true;
  };
  EXPECT_EQ(SendMessageW(w, kPing, 0, 0), 5);
  EXPECT_EQ(trace, (std::vector<std::string>{"gone, still running"}));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, PostedMessagesWaitForThePumpAndArriveInOrder) {
  HWND a = make("a");
  HWND b = make("b");
  log().clear();
  EXPECT_TRUE(PostMessageW(a, kRefresh, 1, 0));
  EXPECT_TRUE(PostMessageW(b, kPing, 2, 0));
  EXPECT_TRUE(PostMessageW(a, kPong, 3, 0));
  SendMessageW(b, WM_USER, 0, 0);  // sent ones do not wait
  EXPECT_EQ(log(), (std::vector<Seen>{{"b", WM_USER}}));
  EXPECT_EQ(sim::pendingMessages(), 3u);
  log().clear();
  EXPECT_EQ(sim::pump(), 3u);
  EXPECT_EQ(log(), (std::vector<Seen>{{"a", kRefresh}, {"b", kPing}, {"a", kPong}}));
  EXPECT_EQ(sim::pendingMessages(), 0u);
  EXPECT_EQ(sim::pump(), 0u);
}

TEST_F(WindowTest, MessagesPostedWhileThePumpRunsAreDispatchedByTheSamePump) {
  HWND w = make("w");
  int refreshes = 0;
  handler() = [&](HWND hWnd, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == kPing && wParam < 3) PostMessageW(hWnd, kPing, wParam + 1, 0);
    if (message == kRefresh) ++refreshes;
    return false;
  };
  PostMessageW(w, kPing, 0, 0);
  PostMessageW(w, kRefresh, 0, 0);
  log().clear();
  EXPECT_EQ(sim::pump(), 5u);
  EXPECT_EQ(log(), (std::vector<Seen>{{"w", kPing}, {"w", kRefresh}, {"w", kPing}, {"w", kPing}, {"w", kPing}}));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(WindowTest, MessagesForAWindowDestroyedBeforeThePumpAreDropped) {
  HWND keep = make("keep");
  HWND gone = make("gone");
  PostMessageW(gone, kPing, 0, 0);
  PostMessageW(keep, kPing, 0, 0);
  DestroyWindow(gone);
  log().clear();
  EXPECT_EQ(sim::pump(), 1u);
  EXPECT_EQ(log(), (std::vector<Seen>{{"keep", kPing}}));
  SetLastError(0);
  EXPECT_FALSE(PostMessageW(gone, kPing, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, EachThreadDrainsOnlyItsOwnQueue) {
  HWND mine = make("mine");
  HWND theirs = nullptr;
  size_t theirPending = 0;
  size_t theirPumped = 0;
  std::thread other([&] {
    theirs = make("theirs");
    PostMessageW(mine, kPing, 0, 0);  // into the creating thread's queue
    theirPending = sim::pendingMessages();
  });
  other.join();
  EXPECT_EQ(theirPending, 0u);
  PostMessageW(theirs, kPong, 0, 0);  // into the other thread's queue
  log().clear();
  EXPECT_EQ(sim::pump(), 1u);
  EXPECT_EQ(log(), (std::vector<Seen>{{"mine", kPing}}));
  std::thread([&] { theirPumped = sim::pump(); }).join();
  EXPECT_EQ(theirPumped, 1u);
  EXPECT_EQ(log().back(), (Seen{"theirs", kPong}));
}

TEST_F(WindowTest, PeekMessageFiltersByWindowAndRangeAndRemovesOnlyWithPmRemove) {
  HWND a = make("a");
  HWND b = make("b");
  PostMessageW(a, kPing, 1, 0);
  PostMessageW(b, kPong, 2, 0);
  PostMessageW(nullptr, kRefresh, 3, 0);  // a thread message
  struct Case {
    const char* what;
    HWND filter;
    UINT first, last;
    UINT remove;
    bool found;
    UINT message;
  };
  const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
  const Case kCases[] = {
      {"any, kept", nullptr, 0, 0, PM_NOREMOVE, true, kPing},
      {"window b", b, 0, 0, PM_NOREMOVE, true, kPong},
      {"thread only", kThreadOnly, 0, 0, PM_NOREMOVE, true, kRefresh},
      {"range past kPing", nullptr, kPong, kRefresh, PM_NOREMOVE, true, kPong},
      {"window a outside its range", a, kPong, kPong, PM_NOREMOVE, false, 0},
      {"window a, taken", a, 0, 0, PM_REMOVE, true, kPing},
      {"window a, none left", a, 0, 0, PM_REMOVE, false, 0},
  };
  for (const Case& c : kCases) {
    MSG msg = {};
    EXPECT_EQ(PeekMessageW(&msg, c.filter, c.first, c.last, c.remove), c.found ? TRUE : FALSE) << c.what;
    if (c.found) {
      EXPECT_EQ(msg.message, c.message) << c.what;
    }
  }
  EXPECT_EQ(sim::pendingMessages(), 2u);
  log().clear();
  MSG msg = {};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageW(&msg), 0);
  EXPECT_EQ(log(), (std::vector<Seen>{{"b", kPong}}));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(DispatchMessageW(&msg), 0) << "a thread message reaches no window";
}

TEST_F(WindowTest, GetMessageEndsAtQuitAndNeverWaitsOnAnEmptyQueue) {
  HWND w = make("w");
  PostMessageW(w, kPing, 0, 0);
  PostQuitMessage(7);
  MSG msg = {};
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, kPing);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  testing::internal::CaptureStderr();
  SetLastError(0);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GetMessageW: no message is waiting"), std::string::npos);
}

TEST_F(WindowTest, ThePumpLeavesTheQuitRequestForTheLoop) {
  PostQuitMessage(0);
  EXPECT_EQ(sim::pump(), 0u);
  MSG msg = {};
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, CloseDestroysThroughDefWindowProc) {
  HWND w = make("w");
  log().clear();
  PostMessageW(w, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(w));
  sim::pump();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_DESTROY}, {"w", WM_NCDESTROY}}));
}

}  // namespace
