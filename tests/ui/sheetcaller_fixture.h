// A machine for caller detection: the plug-in's parts attached beside the
// model library, the system's print dialog library and its multilingual
// fallback file where the system keeps them, and the windows of a document
// sheet (a page inside a frame owned by an application's window).
#pragma once

#include <gtest/gtest.h>
#include <printoem.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>
#include <windows.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "common/debuglog.h"
#include "fresh_machine.h"
#include "host/components/printdialog/printdialog.h"
#include "parts_support.h"
#include "ui/features.h"
#include "ui/propertysheetcaller.h"
#include "ui_support.h"

namespace callertest {

inline constexpr WCHAR kClass[] = u"CallerTestWindow";
inline constexpr WCHAR kDesktopKey[] = u"Control Panel\\Desktop";
inline constexpr WCHAR kLanguageValue[] = u"MultiUILanguageID";

inline std::u16string fallbackDir(WORD language) {
  char folder[8] = {};
  std::snprintf(folder, sizeof folder, "%04x", language);
  return sim::Machine::current().windowsDir() + u"MUI\\Fallback\\" + sim::toUtf16(folder) + u"\\";
}

inline void setLanguageValue(DWORD type, const std::u16string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  ASSERT_EQ(RegSetValueExW(key, kLanguageValue, 0, type, reinterpret_cast<const BYTE*>(text.c_str()), size),
            ERROR_SUCCESS);
  RegCloseKey(key);
}
inline void setLanguageText(const std::u16string& text) { setLanguageValue(REG_SZ, text); }

class SheetCallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::setDebugLevel(DBG_INFO);
    ASSERT_TRUE(sim::installModule("system/printui.dll", machine_->systemDir()));
    ASSERT_TRUE(sim::installModule("system/printui.dll.mui", fallbackDir(PRINTDIALOG_FALLBACK_LANGUAGE)));
    core_.emplace();
    registerClass(nullptr);
  }
  void TearDown() override {
    for (HWND window : windows_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
  }

  void registerClass(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  HWND window(const std::u16string& text, DWORD style, HWND parent, HINSTANCE instance = nullptr) {
    HWND created = CreateWindowExW(0, kClass, text.c_str(), style, 0, 0, 100, 100, parent,
                                   style & WS_CHILD ? reinterpret_cast<HMENU>(1) : nullptr, instance, nullptr);
    EXPECT_NE(created, nullptr) << sim::toUtf8(text);
    windows_.push_back(created);
    return created;
  }
  // The page of a sheet whose frame carries the title, owned by an application's window.
  HWND sheetPage(const std::u16string& title, HINSTANCE appInstance = nullptr) {
    HWND app = window(u"Application", WS_OVERLAPPED, nullptr, appInstance);
    HWND frame = window(title, WS_POPUP | WS_CAPTION, app);
    return window(u"Advanced", WS_CHILD, frame);
  }
  // The answer for a sheet of 5.1 or later with the user-default flag.
  WORD callerOf(const std::u16string& title, const char16_t* printer = uitest::kPrinter) {
    return getPropertySheetCaller(sheetPage(title), printer, TRUE, DM_USER_DEFAULT);
  }
  std::string logText() const {
    std::ifstream in(uitest::hostPath(machine_->tempDir() + u"kalpuitest.dll.log"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  FreshMachine machine_;
  std::optional<uitest::AttachedCore> core_;
  std::vector<HWND> windows_;
};

}  // namespace callertest
