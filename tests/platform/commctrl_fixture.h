// A parent window for the common-control tests: it records what its
// controls send it (WM_NOTIFY codes with their records, WM_COMMAND,
// WM_HSCROLL/WM_VSCROLL) and may answer a notification as a test says.
#pragma once

#include <commctrl.h>
#include <gtest/gtest.h>
#include <sim/commctrl.h>
#include <sim/ui.h>

#include <functional>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace cctest {

struct Received {
  UINT message = 0;
  UINT code = 0;     // WM_NOTIFY: NMHDR.code; scroll: LOWORD(wParam); WM_COMMAND: HIWORD(wParam)
  int value = 0;     // scroll: HIWORD(wParam); NMUPDOWN.iDelta; WM_COMMAND: the id
  HWND from = nullptr;
  std::u16string text;  // the buddy's text when an up-down notified
  NMDATETIMECHANGE dateTime = {};
};

inline std::vector<Received>& received() {
  static std::vector<Received> all;
  return all;
}
// Answers a WM_NOTIFY instead of 0.
inline std::function<LRESULT(NMHDR*)>& notifyAnswer() {
  static std::function<LRESULT(NMHDR*)> answer;
  return answer;
}

inline LRESULT CALLBACK parentProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Received seen;
  seen.message = msg;
  switch (msg) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      seen.code = header->code;
      seen.from = header->hwndFrom;
      if (header->code == UDN_DELTAPOS) seen.value = reinterpret_cast<NMUPDOWN*>(lParam)->iDelta;
      if (header->code == DTN_DATETIMECHANGE) seen.dateTime = *reinterpret_cast<NMDATETIMECHANGE*>(lParam);
      received().push_back(seen);
      return notifyAnswer() ? notifyAnswer()(header) : 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      seen.code = LOWORD(wParam);
      seen.value = static_cast<short>(HIWORD(wParam));
      seen.from = reinterpret_cast<HWND>(lParam);
      received().push_back(seen);
      return 0;
    case WM_COMMAND:
      seen.code = HIWORD(wParam);
      seen.value = LOWORD(wParam);
      seen.from = reinterpret_cast<HWND>(lParam);
      received().push_back(seen);
      return 0;
    default:
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received().clear();
    notifyAnswer() = nullptr;
    InitCommonControls();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"ControlParent";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    parent = CreateWindowExW(0, u"ControlParent", u"parent", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override { notifyAnswer() = nullptr; }

  HWND control(LPCWSTR className, DWORD style, int id, LPCWSTR text = nullptr) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  }
  // Codes of what the parent received, of one message.
  std::vector<UINT> codes(UINT message) const {
    std::vector<UINT> out;
    for (const Received& seen : received())
      if (seen.message == message) out.push_back(seen.code);
    return out;
  }

  FreshMachine machine;
  HWND parent = nullptr;
};

}  // namespace cctest
