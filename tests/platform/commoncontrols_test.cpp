// InitCommonControls(Ex): the common controls' classes exist for the
// machine once either has run, and only then.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "fresh_machine.h"

namespace {

const LPCWSTR kClasses[] = {UPDOWN_CLASSW, TRACKBAR_CLASSW, DATETIMEPICK_CLASSW, WC_TREEVIEWW};

HWND make(LPCWSTR className) {
  return CreateWindowExW(0, className, nullptr, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(CommonControls, TheClassesComeWithInitCommonControlsEx) {
  FreshMachine machine;
  for (LPCWSTR name : kClasses) {
    EXPECT_EQ(make(name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  }
  INITCOMMONCONTROLSEX bad = {sizeof(INITCOMMONCONTROLSEX) + 1, ICC_DATE_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&bad));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_DATE_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  for (LPCWSTR name : kClasses) {
    HWND window = make(name);
    ASSERT_NE(window, nullptr);
    WCHAR text[32] = {};
    GetClassNameW(window, text, 32);
    EXPECT_EQ(std::u16string(text), name);
  }
}

TEST(CommonControls, InitCommonControlsRegistersThemOncePerMachine) {
  FreshMachine machine;
  InitCommonControls();
  InitCommonControls();
  EXPECT_NE(make(TRACKBAR_CLASSW), nullptr);
  FreshMachine next;
  EXPECT_EQ(make(TRACKBAR_CLASSW), nullptr);
  InitCommonControls();
  EXPECT_NE(make(TRACKBAR_CLASSW), nullptr);
}

}  // namespace
