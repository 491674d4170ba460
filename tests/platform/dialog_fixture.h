// Dialogs for the dialog manager's conformance tests: templates built in
// memory, a DLGPROC and an item class of the tests' own that record what they
// get, and a check class answering BM_GETCHECK/BM_SETCHECK.
#pragma once

#include <gtest/gtest.h>
#include <sim/ui.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/bytebuilder.h"

namespace dialogtest {

inline constexpr WCHAR kItemClass[] = u"TestItem";
inline constexpr UINT kGetCheck = 0x00F0;
inline constexpr UINT kSetCheck = 0x00F1;

struct Item {
  DWORD id;
  std::u16string cls = kItemClass;
  DWORD style = WS_CHILD | WS_VISIBLE;
  std::u16string text = u"";
};

// A DLGTEMPLATEEX of the items, 100 x 50 units at (10, 20).
inline std::vector<BYTE> dialogTemplate(const std::vector<Item>& items, DWORD style = WS_POPUP | WS_CAPTION,
                                        std::u16string caption = u"Test") {
  fixture::ByteBuilder b;
  b.u16(1).u16(0xFFFF).u32(0).u32(0).u32(style).u16(static_cast<WORD>(items.size()));
  b.i16(10).i16(20).i16(100).i16(50);
  b.u16(0).u16(0).text(caption);
  for (const Item& item : items) {
    b.align(4).u32(0).u32(0).u32(item.style).i16(4).i16(8).i16(40).i16(16).u32(item.id);
    b.text(item.cls).text(item.text).u16(0);
  }
  return b.take();
}

inline const DLGTEMPLATE* asTemplate(const std::vector<BYTE>& bytes) {
  return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
}

struct Seen {
  std::string who;  // "dlg" or "item<id>"
  UINT message;
  WPARAM wParam;
  bool operator==(const Seen&) const = default;
};

inline void PrintTo(const Seen& seen, std::ostream* out) {
  *out << seen.who << ":0x" << std::hex << seen.message << std::dec;
  if (seen.wParam) *out << "(" << seen.wParam << ")";
}

inline std::vector<Seen>& log() {
  static std::vector<Seen> seen;
  return seen;
}

// Messages the tests follow.
inline bool followed(UINT message) {
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_INITDIALOG:
    case WM_MEASUREITEM:
    case WM_COMMAND:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
    case WM_CLOSE:
    case WM_HELP:
    case WM_CONTEXTMENU:
    case WM_NOTIFY:
    case WM_PAINT:
    case kSetCheck:
    case 0x0153:  // CB_SETITEMHEIGHT
      return true;
    default:
      return false;
  }
}

// A DLGPROC's answer instead of FALSE.
using DialogHandler = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;
inline DialogHandler& dialogHandler() {
  static DialogHandler current;
  return current;
}

inline INT_PTR CALLBACK recordingDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (followed(message)) log().push_back({"dlg", message, message == WM_COMMAND ? wParam : 0});
  return dialogHandler() ? dialogHandler()(hDlg, message, wParam, lParam) : FALSE;
}

inline LRESULT CALLBACK itemProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kGetCheck) return static_cast<LRESULT>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (followed(message)) log().push_back({"item" + std::to_string(GetDlgCtrlID(hWnd)), message, 0});
  if (message == kSetCheck) SetWindowLongPtrW(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log().clear();
    dialogHandler() = nullptr;
    ASSERT_TRUE(registerClass(kItemClass));
  }
  void TearDown() override { dialogHandler() = nullptr; }

  static HINSTANCE instance() { return GetModuleHandleW(nullptr); }

  static bool registerClass(LPCWSTR name) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = itemProc;
    wc.hInstance = instance();
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
  }

  HWND create(const std::vector<Item>& items, HWND parent = nullptr, LPARAM param = 0,
              DWORD style = WS_POPUP | WS_CAPTION) {
    bytes = dialogTemplate(items, style);
    return CreateDialogIndirectParamW(instance(), asTemplate(bytes), parent, recordingDialogProc, param);
  }

  INT_PTR runModal(const std::vector<Item>& items, HWND parent = nullptr, LPARAM param = 0) {
    std::vector<BYTE> modalBytes = dialogTemplate(items);
    return DialogBoxIndirectParamW(instance(), asTemplate(modalBytes), parent, recordingDialogProc, param);
  }

  // A plain top-level window to own dialogs.
  HWND makeOwner() {
    return CreateWindowExW(0, kItemClass, u"Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                           instance(), nullptr);
  }

  FreshMachine machine;
  std::vector<BYTE> bytes;
};

}  // namespace dialogtest
