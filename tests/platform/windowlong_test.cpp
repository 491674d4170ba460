// Window longs at pointer size, the dialog slots, subclassing through
// GWLP_WNDPROC with CallWindowProcW, and window properties.
#include <functional>
#include <string>

#include "window_fixture.h"

namespace {

using namespace windowtest;

// Values that need all 64 bits.
constexpr LONG_PTR kWide = static_cast<LONG_PTR>(0x7FEDCBA987654321LL);
constexpr LONG_PTR kWide2 = static_cast<LONG_PTR>(0x1122334455667788LL);

TEST_F(WindowTest, LongsHoldWholePointers) {
  HWND w = make("w");
  struct Case {
    const char* what;
    int index;
  };
  const Case kCases[] = {
      {"GWLP_USERDATA", GWLP_USERDATA},
      {"GWLP_HINSTANCE", GWLP_HINSTANCE},
      {"DWLP_MSGRESULT", DWLP_MSGRESULT},
      {"DWLP_DLGPROC", static_cast<int>(DWLP_DLGPROC)},
      {"DWLP_USER", static_cast<int>(DWLP_USER)},
      {"last whole pointer of the extra bytes", kExtraBytes - static_cast<int>(sizeof(LONG_PTR))},
  };
  for (const Case& c : kCases) {
    SetLastError(1234);
    EXPECT_NE(SetWindowLongPtrW(w, c.index, kWide), kWide) << c.what;
    EXPECT_EQ(SetWindowLongPtrW(w, c.index, kWide2), kWide) << c.what;
    EXPECT_EQ(GetWindowLongPtrW(w, c.index), kWide2) << c.what;
    EXPECT_EQ(GetLastError(), 1234u) << c.what << ": success leaves the last error";
  }
}

TEST_F(WindowTest, DialogSlotsAreSeparatePointerSizedValues) {
  HWND dialog = make("dialog");
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, kWide);
  SetWindowLongPtrW(dialog, DWLP_DLGPROC, kWide2);
  SetWindowLongPtrW(dialog, DWLP_USER, ~kWide);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_MSGRESULT), kWide);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), kWide2);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), ~kWide);
  EXPECT_EQ(GetWindowLongW(dialog, DWLP_MSGRESULT), static_cast<LONG>(kWide));
  EXPECT_EQ(GetWindowLongW(dialog, DWLP_MSGRESULT + 4), static_cast<LONG>(kWide >> 32));
}

TEST_F(WindowTest, LongsOfCreationAreReadBack) {
  HWND parent = make("parent");
  HWND w = CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, nullptr, WS_CHILD | WS_TABSTOP, 0, 0, 5, 5, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(10915)), instance(), const_cast<char*>("w"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_ID), 10915);
  EXPECT_EQ(GetWindowLongW(w, GWL_ID), 10915);
  EXPECT_EQ(GetWindowLongW(w, GWL_STYLE), static_cast<LONG>(WS_CHILD | WS_TABSTOP));
  EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), static_cast<LONG>(WS_EX_CLIENTEDGE));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(instance()));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recordingProc));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 0);
  for (int offset = 0; offset + 4 <= kExtraBytes; offset += 4) EXPECT_EQ(GetWindowLongW(w, offset), 0) << offset;
}

TEST_F(WindowTest, BadIndicesAndPointerValuesThroughTheNarrowFormsAreRefused) {
  HWND w = make("w");
  struct Case {
    const char* what;
    std::function<LONG_PTR()> call;
  };
  const Case kCases[] = {
      {"pointer past the extra bytes", [&] { return GetWindowLongPtrW(w, kExtraBytes - 7); }},
      {"set pointer past the extra bytes", [&] { return SetWindowLongPtrW(w, kExtraBytes - 4, 1); }},
      {"long past the extra bytes", [&] { return GetWindowLongW(w, kExtraBytes - 3); }},
      {"unknown negative index", [&] { return GetWindowLongPtrW(w, -2); }},
      {"GetWindowLongW GWLP_WNDPROC", [&] { return GetWindowLongW(w, GWLP_WNDPROC); }},
      {"GetWindowLongW GWLP_HINSTANCE", [&] { return GetWindowLongW(w, GWLP_HINSTANCE); }},
      {"SetWindowLongW GWLP_HWNDPARENT", [&] { return SetWindowLongW(w, GWLP_HWNDPARENT, 0); }},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.what;
  }
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_WNDPROC, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recordingProc));
}

TEST_F(WindowTest, StyleChangesAreAnnouncedAndTheProcedureMayAmendThem) {
  HWND w = make("w");
  std::vector<std::pair<DWORD, DWORD>> changes;
  handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
    if (message == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_STYLE)) change->styleNew |= WS_BORDER;
    if (message == WM_STYLECHANGED) changes.emplace_back(change->styleOld, change->styleNew);
    return false;
  };
  log().clear();
  EXPECT_EQ(SetWindowLongW(w, GWL_STYLE, WS_DISABLED), static_cast<LONG>(WS_OVERLAPPED));
  EXPECT_EQ(GetWindowLongW(w, GWL_STYLE), static_cast<LONG>(WS_DISABLED | WS_BORDER));
  EXPECT_EQ(SetWindowLongPtrW(w, GWL_EXSTYLE, WS_EX_STATICEDGE), 0);
  EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), static_cast<LONG>(WS_EX_STATICEDGE));
  const std::vector<Seen> kMessages = {
      {"w", WM_STYLECHANGING}, {"w", WM_STYLECHANGED}, {"w", WM_STYLECHANGING}, {"w", WM_STYLECHANGED}};
  EXPECT_EQ(log(), kMessages);
  const std::vector<std::pair<DWORD, DWORD>> kChanges = {{WS_OVERLAPPED, WS_DISABLED | WS_BORDER},
                                                         {0, WS_EX_STATICEDGE}};
  EXPECT_EQ(changes, kChanges);
}

TEST_F(WindowTest, OwnerIsSetThroughHwndParentOnTopLevelWindowsOnly) {
  HWND owner = make("owner");
  HWND popup = make("popup", WS_POPUP);
  HWND kid = child("kid", owner, 1);
  EXPECT_EQ(GetParent(popup), nullptr);
  EXPECT_EQ(SetWindowLongPtrW(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner)), 0);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner);
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrW(kid, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(popup)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetParent(kid), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup)) << "owned windows go with their owner";
}

// A chain of subclass procedures, each passing on to the one it replaced.
std::vector<std::string> g_chain;
WNDPROC g_before[2] = {};

template <int N>
LRESULT CALLBACK subclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) g_chain.push_back("subclass " + std::to_string(N));
  if (message == WM_USER + 1) return N;  // answered here, not passed on
  return CallWindowProcW(g_before[N], hWnd, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassesChainThroughCallWindowProcAndUnwindInOrder) {
  HWND w = make("w");
  g_chain.clear();
  auto subclass = [w](WNDPROC proc) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
  };
  g_before[0] = subclass(&subclassProc<0>);
  g_before[1] = subclass(&subclassProc<1>);
  EXPECT_EQ(g_before[0], &recordingProc);
  EXPECT_EQ(g_before[1], &subclassProc<0>);
  log().clear();
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(g_chain, (std::vector<std::string>{"subclass 1", "subclass 0"}));
  EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_USER}}));
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 1);

  subclass(g_before[1]);
  g_chain.clear();
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(g_chain, (std::vector<std::string>{"subclass 0"}));
  EXPECT_EQ(CallWindowProcW(nullptr, w, WM_USER, 0, 0), 0);
}

TEST_F(WindowTest, PropertiesByNameWithoutCaseAndByAtom) {
  HWND w = make("w");
  HANDLE info = reinterpret_cast<HANDLE>(kWide);
  HANDLE oldProc = reinterpret_cast<HANDLE>(&recordingProc);
  EXPECT_TRUE(SetPropW(w, u"QvpsAdvancedButtonInfo", info));
  EXPECT_TRUE(SetPropW(w, u"QvpsOldProc", oldProc));
  EXPECT_TRUE(SetPropW(w, MAKEINTATOM(0xC123), info));
  struct Case {
    LPCWSTR key;
    HANDLE expected;
  };
  const Case kCases[] = {
      {u"QvpsAdvancedButtonInfo", info}, {u"QVPSADVANCEDBUTTONINFO", info}, {u"QvpsOldProc", oldProc},
      {MAKEINTATOM(0xC123), info},       {MAKEINTATOM(0xC124), nullptr},    {u"Missing", nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : kCases) EXPECT_EQ(GetPropW(w, c.key), c.expected);
  EXPECT_TRUE(SetPropW(w, u"qvpsoldproc", info));  // replaces, whatever the case
  EXPECT_EQ(GetPropW(w, u"QvpsOldProc"), info);
  EXPECT_EQ(RemovePropW(w, u"QvpsOldProc"), info);
  EXPECT_EQ(GetPropW(w, u"QvpsOldProc"), nullptr);
  EXPECT_EQ(RemovePropW(w, u"QvpsOldProc"), nullptr);
  SetLastError(0);
  EXPECT_FALSE(SetPropW(w, nullptr, info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowTest, PropertiesLastUntilNcDestroyAndGoWithTheWindow) {
  HWND w = make("w");
  SetPropW(w, u"Mark", reinterpret_cast<HANDLE>(kWide));
  std::vector<HANDLE> seen;
  handler() = [&](HWND hWnd, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_DESTROY || message == WM_NCDESTROY) seen.push_back(GetPropW(hWnd, u"Mark"));
    return false;
  };
  DestroyWindow(w);
  EXPECT_EQ(seen, (std::vector<HANDLE>{reinterpret_cast<HANDLE>(kWide), reinterpret_cast<HANDLE>(kWide)}));
  SetLastError(0);
  EXPECT_EQ(GetPropW(w, u"Mark"), nullptr);
  EXPECT_FALSE(SetPropW(w, u"Mark", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
