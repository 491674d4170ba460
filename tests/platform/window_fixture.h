// Windows for the user32 conformance tests: a class whose procedure records
// every message it gets (by the window's name in the test) and then hands it
// to DefWindowProcW, or to a test's own handler first.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace windowtest {

inline constexpr WCHAR kClassName[] = u"RecordingWindow";
// Extra bytes of the class: room for the dialog slots and one more pointer.
inline constexpr int kExtraBytes = DLGWINDOWEXTRA + 2;

struct Seen {
  std::string window;
  UINT message;
  bool operator==(const Seen&) const = default;
};

inline std::vector<Seen>& log() {
  static std::vector<Seen> seen;
  return seen;
}
inline std::map<HWND, std::string>& names() {
  static std::map<HWND, std::string> known;
  return known;
}
// A handler that answers instead of DefWindowProcW when it says so.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
inline Handler& handler() {
  static Handler current;
  return current;
}

// Messages the tests follow; the rest are not recorded.
inline bool followed(UINT message) {
  switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_PARENTNOTIFY:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
      return true;
    default:
      return message >= WM_USER;
  }
}

inline LRESULT CALLBACK recordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (cs->lpCreateParams) names()[hWnd] = static_cast<const char*>(cs->lpCreateParams);
  }
  if (followed(message)) log().push_back({names()[hWnd], message});
  LRESULT answer = 0;
  if (handler() && handler()(hWnd, message, wParam, lParam, answer)) return answer;
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log().clear();
    names().clear();
    handler() = nullptr;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recordingProc;
    wc.cbWndExtra = kExtraBytes;
    wc.hInstance = instance();
    wc.lpszClassName = kClassName;
    atom = RegisterClassExW(&wc);
    ASSERT_NE(atom, 0);
  }
  void TearDown() override { handler() = nullptr; }

  static HINSTANCE instance() { return GetModuleHandleW(nullptr); }

  // A window of the recording class named `name` in the log.
  HWND make(const char* name, DWORD style = WS_OVERLAPPED, HWND parent = nullptr, int id = 0,
            LPCWSTR text = nullptr, DWORD exStyle = 0) {
    HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    return CreateWindowExW(exStyle, kClassName, text, style, 0, 0, 100, 50, parent, menu, instance(),
                           const_cast<char*>(name));
  }
  HWND child(const char* name, HWND parent, int id = 0, DWORD exStyle = 0) {
    return make(name, WS_CHILD | WS_VISIBLE, parent, id, nullptr, exStyle);
  }

  FreshMachine machine;
  ATOM atom = 0;
};

}  // namespace windowtest
