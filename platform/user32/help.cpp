// Context help, headless: WinHelpW and HtmlHelpW recorded with the help id
// each would show; the windows' context-help ids.
#include "internal/text.h"
#include "kernel32/loader.h"
#include "machine/machine.h"
#include "user32/uirecord.h"
#include "user32/windowstate.h"

namespace platform::user32 {

namespace {

// Maps longer than this are taken as unterminated.
constexpr size_t kMaxPairs = 4096;
// The window HtmlHelpW answers for the commands that show one.
HWND fakeHelpWindow() { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x00B10000)); }

std::vector<DWORD> readPairs(ULONG_PTR data) {
  std::vector<DWORD> pairs;
  const DWORD* map = reinterpret_cast<const DWORD*>(data);
  for (size_t i = 0; map && i < kMaxPairs && map[2 * i] != 0; ++i) {
    pairs.push_back(map[2 * i]);
    pairs.push_back(map[2 * i + 1]);
  }
  return pairs;
}

DWORD lookUp(const std::vector<DWORD>& pairs, HWND window) {
  DWORD id = static_cast<DWORD>(GetDlgCtrlID(window));
  for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == id) return pairs[i + 1];
  return 0;
}

void record(HWND window, LPCWSTR file, UINT command, ULONG_PTR data, bool html) {
  HelpCallRecord call;
  call.window = window;
  call.file = file ? file : u"";
  call.command = command;
  call.data = data;
  call.html = html;
  bool map = html ? (command == HH_TP_HELP_WM_HELP || command == HH_TP_HELP_CONTEXTMENU)
                  : (command == HELP_WM_HELP || command == HELP_CONTEXTMENU);
  bool context = html ? command == HH_HELP_CONTEXT : (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP);
  if (map) {
    call.pairs = readPairs(data);
    call.helpId = lookUp(call.pairs, window);
  } else if (context) {
    call.helpId = static_cast<DWORD>(data);
  }
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.help.push_back(std::move(call));
}

}  // namespace

UiRecords& uiRecords() { return sim::Machine::current().part<UiRecords>(); }

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" BOOL WINAPI WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    record(hWndMain, lpszHelp, uCommand, dwData, false);
    return TRUE;
  });
}

extern "C" HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  return guarded<HWND>(nullptr, [&]() -> HWND {
    record(hwndCaller, pszFile, uCommand, dwData, true);
    bool shows = uCommand != HH_CLOSE_ALL && uCommand != HH_TP_HELP_WM_HELP && uCommand != HH_TP_HELP_CONTEXTMENU &&
                 uCommand != HH_DISPLAY_TEXT_POPUP;
    return shows ? fakeHelpWindow() : nullptr;
  });
}

extern "C" BOOL WINAPI SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    if (!window) return FALSE;
    window->helpId = dwContextHelpId;
    return TRUE;
  });
}

extern "C" DWORD WINAPI GetWindowContextHelpId(HWND hWnd) {
  return guarded<DWORD>(0, [&]() -> DWORD {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hWnd);
    return window ? window->helpId : 0;
  });
}
