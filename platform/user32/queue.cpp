// Posted messages: PostMessageW into the queue of the window's thread,
// PostQuitMessage, PeekMessageW, GetMessageW and DispatchMessageW, and the
// pump that drains the calling thread's queue for the simulation.
#include "user32/queue.h"

#include "kernel32/loader.h"
#include "machine/machine.h"
#include "user32/windowstate.h"

#include <cstdio>
#include <optional>

namespace platform::user32 {

namespace {

// A queue that refills itself at every message would keep the pump going for ever.
constexpr size_t kPumpBound = 1000000;

// The special filter -1 asks for the messages that were posted to the thread and not to a window.
HWND threadOnly() { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)); }

// A null hWnd lets everything through, -1 lets only messages without a window through, and any
// other handle must match exactly, so messages for its children do not count. A range of 0 to 0
// means no limit.
bool inFilter(const MSG& msg, HWND hWnd, UINT first, UINT last) {
  if (hWnd == threadOnly() ? msg.hwnd != nullptr : (hWnd && msg.hwnd != hWnd)) return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

MSG paintMessage(HWND hWnd) {
  MSG msg = {};
  msg.hwnd = hWnd;
  msg.message = WM_PAINT;
  msg.time = sim::Machine::current().tickCount();
  return msg;
}

// WM_PAINT for the filter when nothing posted matches; it stays until the
// window is validated.
std::optional<MSG> paintFor(WindowState& state, HWND hWnd, UINT first, UINT last) {
  // WM_PAINT belongs to a window, so the thread-only filter can never receive it, and neither can
  // a range that leaves it out.
  if (hWnd == threadOnly() || !((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)))
    return std::nullopt;
  HWND paint = nextToPaint(state, hWnd);
  if (!paint) return std::nullopt;
  return paintMessage(paint);
}

bool quitInFilter(UINT first, UINT last) {
  return (first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last);
}

// The first matching message of the calling thread's queue; lock held.
std::optional<MSG> take(WindowState& state, HWND hWnd, UINT first, UINT last, bool remove) {
  ThreadQueue& queue = state.queues[std::this_thread::get_id()];
  // The order here is the priority of the messages: posted ones first in the order of posting,
  // then the quit mark, and WM_PAINT last. A matching message may be taken from the middle of the
  // queue, past others that the filter holds back.
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!inFilter(*it, hWnd, first, last)) continue;
    MSG msg = *it;
    if (remove) queue.posted.erase(it);
    return msg;
  }
  // The window filter is not asked, so WM_QUIT also reaches a caller who waits for one window
  // only.
  if (queue.quit && quitInFilter(first, last)) {
    MSG msg = {};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(queue.quitCode);
    if (remove) queue.quit = false;
    return msg;
  }
  // The remove flag has no effect on WM_PAINT: it is made from the window's update mark and comes
  // again until the window is validated.
  return paintFor(state, hWnd, first, last);
}

// A filter window must be a window (or NULL, or -1 for the thread's own messages).
bool validFilter(WindowState& state, HWND hWnd) {
  return !hWnd || hWnd == threadOnly() || findWindow(state, hWnd);
}

}  // namespace

// Returns the number of posted messages handled. Paints use up turns of the bound but are not
// counted, and a waiting quit mark is neither handled nor cleared.
size_t pumpMessages() {
  size_t count = 0;
  for (size_t turns = 0; turns < kPumpBound; ++turns) {
    MSG msg = {};
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      ThreadQueue& queue = state.queues[std::this_thread::get_id()];
      if (!queue.posted.empty()) {
        msg = queue.posted.front();
        queue.posted.pop_front();
        ++count;
      } else if (HWND paint = nextToPaint(state, nullptr)) {
        msg = paintMessage(paint);
      } else {
        return count;
      }
    }
    // Dispatched after the lock's block has ended, since the window's procedure may post, paint or
    // destroy windows. DispatchMessageW also validates a painted window, which lets the loop come
    // to an end.
    DispatchMessageW(&msg);
  }
  std::fprintf(stderr, "sim::pump: stopped after %zu messages; the queue refills itself\n", count);
  return count;
}

size_t pendingMessages() {
  WindowState& state = windowState();
  Lock lock(state.lock);
  return state.queues[std::this_thread::get_id()].posted.size();
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    // Without a window the message goes to the caller's own queue; with one it goes to the queue
    // of the thread recorded for that window.
    std::thread::id thread = std::this_thread::get_id();
    if (hWnd) {
      std::shared_ptr<Window> window = findWindow(state, hWnd);
      if (!window) return FALSE;
      thread = window->thread;
    }
    MSG msg = {hWnd, Msg, wParam, lParam, sim::Machine::current().tickCount(), {0, 0}};
    state.queues[thread].posted.push_back(msg);
    return TRUE;
  });
}

extern "C" void WINAPI PostQuitMessage(int nExitCode) {
  guarded<int>(0, [&] {
    WindowState& state = windowState();
    Lock lock(state.lock);
    ThreadQueue& queue = state.queues[std::this_thread::get_id()];
    // Quit is a mark and not a queued message, so messages posted after this call are still given
    // out before WM_QUIT. A second call before the mark is taken only replaces the exit code.
    queue.quit = true;
    queue.quitCode = nExitCode;
    return 0;
  });
}

extern "C" BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    WindowState& state = windowState();
    Lock lock(state.lock);
    if (!validFilter(state, hWnd)) return FALSE;
    // Without PM_REMOVE the message stays where it is, and the same call finds it again.
    std::optional<MSG> msg = take(state, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0);
    if (!msg) return FALSE;
    *lpMsg = *msg;
    return TRUE;
  });
}

extern "C" BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return guarded<BOOL>(-1, [&]() -> BOOL {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    WindowState& state = windowState();
    Lock lock(state.lock);
    // The answer has three values despite its type: -1 for an error, FALSE for WM_QUIT and TRUE
    // for any other message.
    if (!validFilter(state, hWnd)) return -1;
    std::optional<MSG> msg = take(state, hWnd, wMsgFilterMin, wMsgFilterMax, true);
    // An empty queue does not block the caller: it gets -1 and ERROR_TIMEOUT at once, so a message
    // loop has to handle -1 or it may never end.
    if (!msg) {
      std::fprintf(stderr, "GetMessageW: no message is waiting; a headless thread would wait for ever\n");
      SetLastError(ERROR_TIMEOUT);
      return -1;
    }
    *lpMsg = *msg;
    return msg->message == WM_QUIT ? FALSE : TRUE;
  });
}

extern "C" LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  return guarded<LRESULT>(0, [&]() -> LRESULT {
    if (!lpMsg) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // A message posted to the thread has no window procedure to receive it and is dropped here
    // with the answer 0.
    if (!lpMsg->hwnd) return 0;
    LRESULT answer = callWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    // A procedure that ignores WM_PAINT would leave the update mark set and be offered the same
    // message for ever.
    if (lpMsg->message == WM_PAINT) validateAfterPaint(lpMsg->hwnd);
    return answer;
  });
}
