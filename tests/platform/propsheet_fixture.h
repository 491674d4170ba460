// Property sheets for the PropertySheetW tests: pages made from in-memory
// templates whose dialog procedure records what each page gets (by the
// page's lParam, its index) and answers the notifications as a test says.
#pragma once

#include <commctrl.h>
#include <gtest/gtest.h>
#include <sim/commctrl.h>
#include <sim/ui.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/bytebuilder.h"

namespace sheettest {

struct Event {
  int page;
  std::string what;  // "init", "setactive", "killactive", "apply", "apply-ok", "reset", "help", "destroy", ...
  bool operator==(const Event&) const = default;
};
inline void PrintTo(const Event& e, std::ostream* os) { *os << e.page << ' ' << e.what; }

inline std::vector<Event>& events() {
  static std::vector<Event> all;
  return all;
}
// DWLP_MSGRESULT a page answers for a notification code (none: FALSE, default processing).
inline std::map<std::pair<int, UINT>, LRESULT>& answers() {
  static std::map<std::pair<int, UINT>, LRESULT> all;
  return all;
}
// Extra work a test wants done inside a page's notification.
inline std::function<void(HWND page, int index, UINT code)>& onNotice() {
  static std::function<void(HWND, int, UINT)> hook;
  return hook;
}
inline std::map<HWND, int>& pageIndex() {
  static std::map<HWND, int> all;
  return all;
}
// What WM_INITDIALOG handed the page.
struct InitSeen {
  DWORD dwSize;
  LPARAM lParam;
  DWORD trailer;  // the DWORD a test keeps right behind its record, if any
};
inline std::map<int, InitSeen>& inits() {
  static std::map<int, InitSeen> all;
  return all;
}

inline const char* noticeName(UINT code, LPARAM lParam) {
  switch (code) {
    case PSN_SETACTIVE:
      return "setactive";
    case PSN_KILLACTIVE:
      return "killactive";
    case PSN_APPLY:
      return lParam ? "apply-ok" : "apply";
    case PSN_RESET:
      return "reset";
    case PSN_HELP:
      return "help";
    case PSN_QUERYCANCEL:
      return "querycancel";
    default:
      return "notify";
  }
}

inline INT_PTR CALLBACK pageProc(HWND hDlg, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* page = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    int index = static_cast<int>(page->lParam);
    pageIndex()[hDlg] = index;
    DWORD trailer = 0;
    if (page->dwSize >= sizeof(PROPSHEETPAGEW) + sizeof(DWORD))
      std::memcpy(&trailer, reinterpret_cast<BYTE*>(page) + sizeof(PROPSHEETPAGEW), sizeof trailer);
    inits()[index] = {page->dwSize, page->lParam, trailer};
    events().push_back({index, "init"});
    return TRUE;
  }
  auto it = pageIndex().find(hDlg);
  if (it == pageIndex().end()) return FALSE;
  int index = it->second;
  if (msg == WM_DESTROY) {
    events().push_back({index, "destroy"});
    return FALSE;
  }
  if (msg == WM_APP + 1) {
    events().push_back({index, "posted"});
    return TRUE;
  }
  if (msg != WM_NOTIFY) return FALSE;
  auto* notice = reinterpret_cast<PSHNOTIFY*>(lParam);
  events().push_back({index, noticeName(notice->hdr.code, notice->lParam)});
  if (onNotice()) onNotice()(hDlg, index, notice->hdr.code);
  auto answer = answers().find({index, notice->hdr.code});
  if (answer == answers().end()) return FALSE;
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, answer->second);
  return TRUE;
}

// A child dialog template of no items with the caption given.
inline std::vector<BYTE> pageTemplate(std::u16string_view caption) {
  fixture::ByteBuilder b;
  b.u16(1).u16(0xFFFF).u32(0).u32(0).u32(WS_CHILD | DS_CONTROL | WS_CAPTION).u16(0);
  b.i16(0).i16(0).i16(200).i16(120).u16(0).u16(0).text(caption);
  return b.take();
}

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events().clear();
    answers().clear();
    onNotice() = nullptr;
    pageIndex().clear();
    inits().clear();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"Application";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    owner = CreateWindowExW(0, u"Application", u"Printers", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    for (const char16_t* title : {u"Advanced", u"Paper/Output", u"Layout"}) templates.push_back(pageTemplate(title));
  }
  void TearDown() override { onNotice() = nullptr; }

  PROPSHEETPAGEW page(int index) const {
    PROPSHEETPAGEW psp = {};
    psp.dwSize = PROPSHEETPAGEW_V3_SIZE;
    psp.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
    psp.hInstance = GetModuleHandleW(nullptr);
    psp.pResource = templates[static_cast<size_t>(index)].data();
    psp.pfnDlgProc = pageProc;
    psp.lParam = index;
    return psp;
  }
  std::vector<HPROPSHEETPAGE> handles(int count) const {
    std::vector<HPROPSHEETPAGE> out;
    for (int i = 0; i < count; ++i) {
      PROPSHEETPAGEW psp = page(i);
      out.push_back(CreatePropertySheetPageW(&psp));
    }
    return out;
  }
  // A modal sheet of the handles, run by script; PropertySheetW's answer.
  INT_PTR run(std::vector<HPROPSHEETPAGE> pages, std::function<void(HWND)> script, UINT start = 0,
              DWORD flags = 0) {
    PROPSHEETHEADERW psh = {};
    psh.dwSize = sizeof psh;
    psh.dwFlags = flags;
    psh.hwndParent = owner;
    psh.pszCaption = u"Front Desk Printing Preferences";
    psh.nPages = static_cast<UINT>(pages.size());
    psh.nStartPage = start;
    psh.phpage = pages.data();
    if (script) sim::onPropertySheet(std::move(script));
    return PropertySheetW(&psh);
  }
  // The events of one page, in order.
  std::vector<std::string> of(int index) const {
    std::vector<std::string> out;
    for (const Event& e : events())
      if (e.page == index) out.push_back(e.what);
    return out;
  }
  static sim::SheetInfo info(HWND sheet) {
    sim::SheetInfo out;
    EXPECT_TRUE(sim::sheetInfo(sheet, out));
    return out;
  }

  FreshMachine machine;
  HWND owner = nullptr;
  std::vector<std::vector<BYTE>> templates;
};

}  // namespace sheettest
