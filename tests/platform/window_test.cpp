// Window objects: classes, creation and destruction with their messages in
// Windows' order, parents and owners, ancestors, and the window text.
#include <sim/text.h>

#include <functional>
#include <thread>

#include "window_fixture.h"

namespace {

using namespace windowtest;

constexpr LPARAM kRefuse = -1;

TEST_F(WindowTest, CreationSendsNcCreateCreateThenParentNotifyUpTheChain) {
  HWND top = make("top");
  HWND mid = child("mid", top, 5);
  log().clear();
  HWND leaf = child("leaf", mid, 7);
  ASSERT_NE(leaf, nullptr);
  const std::vector<Seen> kExpected = {
      {"leaf", WM_NCCREATE}, {"leaf", WM_CREATE}, {"mid", WM_PARENTNOTIFY}, {"top", WM_PARENTNOTIFY}};
  EXPECT_EQ(log(), kExpected);
}

TEST_F(WindowTest, ParentNotifyCarriesEventIdAndChildAndStopsAtNoParentNotify) {
  HWND top = make("top");
  HWND quiet = child("quiet", top, 3, WS_EX_NOPARENTNOTIFY);
  std::vector<std::pair<WPARAM, LPARAM>> notices;
  handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message == WM_PARENTNOTIFY) notices.emplace_back(wParam, lParam);
    return false;
  };
  HWND loud = child("loud", quiet, 9);  // notifies quiet, which does not pass it on
  ASSERT_NE(loud, nullptr);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, static_cast<WPARAM>(MAKELONG(WM_CREATE, 9)));
  EXPECT_EQ(notices[0].second, reinterpret_cast<LPARAM>(loud));
  notices.clear();
  EXPECT_TRUE(DestroyWindow(loud));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, static_cast<WPARAM>(MAKELONG(WM_DESTROY, 9)));
}

TEST_F(WindowTest, DestructionOrderOwnedFirstThenDestroyDownAndNcDestroyUp) {
  HWND top = make("top");
  HWND a = child("a", top, 1);
  child("a1", a, 2);
  child("b", top, 3);
  HWND popup = make("popup", WS_POPUP, a);  // owned by a's root: top
  ASSERT_NE(popup, nullptr);
  log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  const std::vector<Seen> kExpected = {
      {"popup", WM_DESTROY}, {"popup", WM_NCDESTROY}, {"top", WM_DESTROY},  {"a", WM_DESTROY},
      {"a1", WM_DESTROY},    {"a1", WM_NCDESTROY},    {"a", WM_NCDESTROY},  {"b", WM_DESTROY},
      {"b", WM_NCDESTROY},   {"top", WM_NCDESTROY}};
  EXPECT_EQ(log(), kExpected);
  for (auto& [handle, name] : names()) EXPECT_FALSE(IsWindow(handle)) << name;
}

TEST_F(WindowTest, ChildrenStillExistDuringDestroyAndTheWindowDuringNcDestroy) {
  HWND top = make("top");
  HWND kid = child("kid", top, 1);
  std::vector<std::string> alive;
  handler() = [&](HWND hWnd, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_DESTROY && hWnd == top) alive.push_back(IsWindow(kid) ? "kid at destroy" : "kid gone");
    if (message == WM_NCDESTROY && hWnd == top) {
      alive.push_back(IsWindow(kid) ? "kid at ncdestroy" : "kid gone at ncdestroy");
      alive.push_back(IsWindow(top) ? "top at ncdestroy" : "top gone");
    }
    return false;
  };
  ASSERT_TRUE(DestroyWindow(top));
  const std::vector<std::string> kExpected = {"kid at destroy", "kid gone at ncdestroy", "top at ncdestroy"};
  EXPECT_EQ(alive, kExpected);
}

TEST_F(WindowTest, RefusedCreationsAnswerNullWithTheirMessages) {
  struct Case {
    const char* what;
    UINT refusedAt;
    std::vector<Seen> expected;
  };
  const Case kCases[] = {
      {"WM_NCCREATE FALSE", WM_NCCREATE, {{"w", WM_NCCREATE}, {"w", WM_NCDESTROY}}},
      {"WM_CREATE -1",
       WM_CREATE,
       {{"w", WM_NCCREATE}, {"w", WM_CREATE}, {"w", WM_DESTROY}, {"w", WM_NCDESTROY}}},
  };
  for (const Case& c : kCases) {
    log().clear();
    HWND seen = nullptr;
    handler() = [&](HWND hWnd, UINT message, WPARAM, LPARAM, LRESULT& answer) {
      seen = hWnd;
      if (message != c.refusedAt) return false;
      answer = message == WM_NCCREATE ? FALSE : kRefuse;
      return true;
    };
    EXPECT_EQ(make("w"), nullptr) << c.what;
    EXPECT_EQ(log(), c.expected) << c.what;
    EXPECT_FALSE(IsWindow(seen)) << c.what;
  }
}

TEST_F(WindowTest, BadCreationsAndDestructionsAreRefused) {
  HWND top = make("top");
  HWND gone = make("gone");
  DestroyWindow(gone);
  struct Case {
    const char* what;
    std::function<bool()> refused;
    DWORD error;
  };
  const Case kCases[] = {
      {"unknown class",
       [&] {
         return !CreateWindowExW(0, u"NoSuchClass", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, instance(), nullptr);
       },
       ERROR_CANNOT_FIND_WND_CLASS},
      {"class of another instance",
       [&] {
         HINSTANCE other = reinterpret_cast<HINSTANCE>(0x1234);
         return !CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, other, nullptr);
       },
       ERROR_CANNOT_FIND_WND_CLASS},
      {"child without parent", [&] { return !make("c", WS_CHILD); }, ERROR_TLW_WITH_WSCHILD},
      {"destroyed parent", [&] { return !child("c", gone); }, ERROR_INVALID_WINDOW_HANDLE},
      {"menu on a top-level window", [&] { return !make("m", WS_OVERLAPPED, nullptr, 44); }, ERROR_INVALID_MENU_HANDLE},
      {"destroy twice", [&] { return !DestroyWindow(gone); }, ERROR_INVALID_WINDOW_HANDLE},
      {"destroy the desktop", [&] { return !DestroyWindow(GetDesktopWindow()); }, ERROR_ACCESS_DENIED},
      {"destroy another thread's window",
       [&] {
         BOOL result = TRUE;
         std::thread([&] { result = DestroyWindow(top); }).join();
         return !result && IsWindow(top);
       },
       ERROR_ACCESS_DENIED},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    bool refused = c.refused();
    EXPECT_TRUE(refused) << c.what;
    if (std::string(c.what) != "destroy another thread's window") {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
}

TEST_F(WindowTest, ClassesAreFoundByNameWithoutCaseOrByAtomAndUnregisteredOnlyWithoutWindows) {
  HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom), nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, instance(), nullptr);
  HWND byName = CreateWindowExW(0, u"recordingwindow", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, instance(), nullptr);
  ASSERT_NE(byAtom, nullptr);
  ASSERT_NE(byName, nullptr);
  WCHAR name[64];
  EXPECT_EQ(GetClassNameW(byName, name, 64), 15);
  EXPECT_EQ(std::u16string(name), kClassName);
  EXPECT_EQ(GetClassNameW(byName, name, 7), 6);
  EXPECT_EQ(std::u16string(name), u"Record");

  WNDCLASSEXW again = {};
  again.cbSize = sizeof again;
  again.lpfnWndProc = recordingProc;
  again.hInstance = instance();
  again.lpszClassName = u"RECORDINGWINDOW";
  SetLastError(0);
  EXPECT_EQ(RegisterClassExW(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  again.hInstance = reinterpret_cast<HINSTANCE>(0x1234);  // another module may use the name
  EXPECT_NE(RegisterClassExW(&again), 0);
  again.cbSize = 48;
  SetLastError(0);
  EXPECT_EQ(RegisterClassExW(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  SetLastError(0);
  EXPECT_FALSE(UnregisterClassW(kClassName, instance()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(byAtom);
  DestroyWindow(byName);
  EXPECT_TRUE(UnregisterClassW(kClassName, instance()));
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassW(kClassName, instance()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, ParentsOwnersAndAncestors) {
  HWND desktop = GetDesktopWindow();
  HWND frame = make("frame");
  HWND page = child("page", frame, 1);
  HWND button = child("button", page, 2);
  HWND sheet = make("sheet", WS_POPUP, button);  // owner: the root of button, frame
  HWND sheetPage = child("sheetPage", sheet, 3);
  HWND overlapped = make("overlapped", WS_OVERLAPPED, frame);
  struct Case {
    const char* what;
    HWND window;
    HWND parent, gaParent, gaRoot, gaRootOwner;
  };
  const Case kCases[] = {
      {"unowned top-level", frame, nullptr, desktop, frame, frame},
      {"child", page, frame, frame, frame, frame},
      {"grandchild", button, page, page, frame, frame},
      {"owned popup", sheet, frame, desktop, sheet, frame},
      {"child of an owned popup", sheetPage, sheet, sheet, sheet, frame},
      {"owned, not a popup", overlapped, nullptr, desktop, overlapped, overlapped},
      {"the desktop", desktop, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(GetParent(c.window), c.parent) << c.what;
    EXPECT_EQ(GetAncestor(c.window, GA_PARENT), c.gaParent) << c.what;
    EXPECT_EQ(GetAncestor(c.window, GA_ROOT), c.gaRoot) << c.what;
    EXPECT_EQ(GetAncestor(c.window, GA_ROOTOWNER), c.gaRootOwner) << c.what;
  }
  EXPECT_EQ(GetWindowLongPtrW(overlapped, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(frame));
  EXPECT_EQ(GetWindowLongPtrW(button, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(page));
}

TEST_F(WindowTest, TextRoundTripsThroughTheMessagesInUtf16) {
  HWND w = make("w", WS_OVERLAPPED, nullptr, 0, u"印刷設定");
  WCHAR buffer[16];
  EXPECT_EQ(GetWindowTextLengthW(w), 4);
  EXPECT_EQ(GetWindowTextW(w, buffer, 16), 4);
  EXPECT_EQ(std::u16string(buffer), u"印刷設定");
  struct Case {
    const char16_t* text;
    int capacity;
    int copied;
    const char16_t* read;
  };
  const Case kCases[] = {
      {u"Printing Preferences", 64, 20, u"Printing Preferences"},
      {u"Printing Preferences", 9, 8, u"Printing"},
      {u"\U0002000B\u200F\u200Fx", 64, 5, u"\U0002000B\u200F\u200Fx"},  // a surrogate pair and RTL marks
      {u"\U0002000Bab", 2, 1, u"\xD840"},                             // cut between the units of the pair
      {u"", 8, 0, u""},
      {u"abc", 1, 0, u""},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(SetWindowTextW(w, c.text)) << sim::toUtf8(c.text);
    EXPECT_EQ(GetWindowTextLengthW(w), static_cast<int>(std::char_traits<char16_t>::length(c.text)));
    std::vector<WCHAR> out(static_cast<size_t>(c.capacity) + 1, u'#');
    EXPECT_EQ(GetWindowTextW(w, out.data(), c.capacity), c.copied) << sim::toUtf8(c.text);
    EXPECT_EQ(std::u16string(out.data()), c.read) << sim::toUtf8(c.text);
  }
  EXPECT_TRUE(SetWindowTextW(w, nullptr));
  EXPECT_EQ(GetWindowTextLengthW(w), 0);
}

TEST_F(WindowTest, TextCallsGoThroughTheWindowProcedure) {
  HWND w = make("w", WS_OVERLAPPED, nullptr, 0, u"kept");
  std::vector<UINT> asked;
  handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    if (message == WM_GETTEXT) {
      asked.push_back(message);
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      std::u16string own = u"own";
      size_t n = std::min(own.size(), static_cast<size_t>(wParam) - 1);
      own.copy(out, n);
      out[n] = 0;
      answer = static_cast<LRESULT>(n);
      return true;
    }
    if (message == WM_SETTEXT || message == WM_GETTEXTLENGTH) asked.push_back(message);
    return false;
  };
  WCHAR buffer[16];
  EXPECT_EQ(GetWindowTextW(w, buffer, 16), 3);
  EXPECT_EQ(std::u16string(buffer), u"own");
  EXPECT_EQ(GetWindowTextLengthW(w), 4);
  EXPECT_TRUE(SetWindowTextW(w, u"new"));
  EXPECT_EQ((std::vector<UINT>{WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT}), asked);
}

TEST_F(WindowTest, AProcedureThatSkipsDefWindowProcAtNcCreateKeepsNoText) {
  handler() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& answer) {
    if (message != WM_NCCREATE) return false;
    answer = TRUE;
    return true;
  };
  HWND w = make("w", WS_OVERLAPPED, nullptr, 0, u"title");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowTextLengthW(w), 0);
}

TEST_F(WindowTest, CallsOnAnInvalidWindowFailWithInvalidWindowHandle) {
  HWND gone = make("gone");
  DestroyWindow(gone);
  WCHAR buffer[8] = u"x";
  struct Case {
    const char* what;
    std::function<bool()> failed;
  };
  const Case kCases[] = {
      {"IsWindow", [&] { return !IsWindow(gone); }},
      {"GetParent", [&] { return !GetParent(gone); }},
      {"GetAncestor", [&] { return !GetAncestor(gone, GA_ROOT); }},
      {"GetWindowTextW", [&] { return GetWindowTextW(gone, buffer, 8) == 0; }},
      {"GetWindowTextLengthW", [&] { return GetWindowTextLengthW(gone) == 0; }},
      {"SetWindowTextW", [&] { return !SetWindowTextW(gone, u"x"); }},
      {"GetClassNameW", [&] { return GetClassNameW(gone, buffer, 8) == 0; }},
      {"SendMessageW", [&] { return SendMessageW(gone, WM_USER, 0, 0) == 0; }},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_TRUE(c.failed()) << c.what;
    if (std::string(c.what) != "IsWindow") {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << c.what;
    }
  }
}

TEST_F(WindowTest, AFreshMachineHasNoneOfTheOldWindows) {
  HWND w = make("w");
  ASSERT_TRUE(IsWindow(w));
  sim::Machine::reset();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

}  // namespace
