// The message boxes shown on the current machine and the answers scripted
// for the next ones.
#pragma once

#include <windows.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform::user32 {

struct ShownBox {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT style = 0;
  int answer = 0;
  bool answered = false;  // false: no fitting answer, the box failed
};

struct MessageBoxScript {
  std::mutex lock;
  std::deque<int> answers;
  std::vector<ShownBox> shown;
};

MessageBoxScript& messageBoxScript();

}  // namespace platform::user32
