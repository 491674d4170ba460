// ShellExecuteW/A, headless: the call is recorded and nothing is launched.
#include "internal/ansi.h"
#include "kernel32/loader.h"
#include "user32/uirecord.h"

namespace {

// Any value above 32 tells the caller the launch succeeded.
HINSTANCE fakeInstance() { return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42)); }

std::u16string textOf(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

HINSTANCE shellExecute(platform::user32::ShellCallRecord call) {
  if (call.file.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(SE_ERR_FNF));
  }
  platform::user32::UiRecords& records = platform::user32::uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.shell.push_back(std::move(call));
  return fakeInstance();
}

}  // namespace

using platform::loader::guarded;

extern "C" HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                                          LPCWSTR lpDirectory, INT nShowCmd) {
  return guarded<HINSTANCE>(nullptr, [&]() -> HINSTANCE {
    return shellExecute({hwnd, textOf(lpOperation), textOf(lpFile), textOf(lpParameters), textOf(lpDirectory),
                         nShowCmd, false});
  });
}

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                          LPCSTR lpDirectory, INT nShowCmd) {
  return guarded<HINSTANCE>(nullptr, [&]() -> HINSTANCE {
    using platform::ansiToWide;
    return shellExecute({hwnd, ansiToWide(lpOperation), ansiToWide(lpFile), ansiToWide(lpParameters),
                         ansiToWide(lpDirectory), nShowCmd, true});
  });
}
