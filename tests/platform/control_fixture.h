// The standard controls under a parent window that records every
// notification it gets (WM_COMMAND code and id, WM_DRAWITEM, WM_MEASUREITEM,
// mouse messages), for the control tests' tables.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace controltest {

inline constexpr WCHAR kParentClass[] = u"ControlParent";

struct Note {
  UINT message;
  UINT code;  // WM_COMMAND: the code; otherwise the wParam's low word
  UINT id;    // WM_COMMAND: the control's id
  bool operator==(const Note&) const = default;
};
inline Note command(UINT code, UINT id) { return {WM_COMMAND, code, id}; }

inline std::vector<Note>& notes() {
  static std::vector<Note> seen;
  return seen;
}
// A handler that answers before the record's default.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
inline Handler& parentHandler() {
  static Handler current;
  return current;
}

inline bool recorded(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

inline LRESULT CALLBACK parentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (recorded(message)) {
    bool isCommand = message == WM_COMMAND;
    notes().push_back({message, isCommand ? HIWORD(wParam) : LOWORD(wParam), isCommand ? LOWORD(wParam) : 0u});
  }
  LRESULT answer = 0;
  if (parentHandler() && parentHandler()(hWnd, message, wParam, lParam, answer)) return answer;
  if (message == WM_NCHITTEST) return HTCLIENT;
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notes().clear();
    parentHandler() = nullptr;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kParentClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
    parent = CreateWindowExW(0, kParentClass, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override { parentHandler() = nullptr; }

  // A visible child control of `cls` (a name or a template atom).
  HWND make(LPCWSTR cls, DWORD style, int id, LPCWSTR text = u"") {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  }
  static std::u16string textOf(HWND hWnd) {
    WCHAR buffer[512] = {};
    GetWindowTextW(hWnd, buffer, 512);
    return buffer;
  }
  static LRESULT send(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(hWnd, message, wParam, lParam);
  }
  // The WM_COMMAND notes only.
  static std::vector<Note> commands() {
    std::vector<Note> only;
    for (const Note& note : notes())
      if (note.message == WM_COMMAND) only.push_back(note);
    return only;
  }

  FreshMachine machine;
  HWND parent = nullptr;
};

}  // namespace controltest
