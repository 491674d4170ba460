// Activation contexts, which change nothing here: made, activated and
// released as asked, and counted while they live.
#include <cstddef>

#include "kernel32/loader.h"
#include "user32/uirecord.h"

namespace {

// Handles of their own range; never reused.
HANDLE newContext() {
  static ULONG_PTR next = 0x00C10000;
  next += 4;
  return reinterpret_cast<HANDLE>(next);
}

bool validRecord(PCACTCTXW record) {
  if (!record || record->cbSize < offsetof(ACTCTXW, lpAssemblyDirectory)) return false;
  return record->lpSource || (record->dwFlags & ACTCTX_FLAG_HMODULE_VALID);
}

void count(int change) {
  platform::user32::UiRecords& records = platform::user32::uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.liveActivationContexts += change;
}

bool isContext(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

}  // namespace

using platform::loader::guarded;

extern "C" HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx) {
  return guarded<HANDLE>(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    if (!validRecord(pActCtx)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
    }
    count(1);
    return newContext();
  });
}

extern "C" void WINAPI AddRefActCtx(HANDLE hActCtx) {
  guarded<int>(0, [&] {
    if (isContext(hActCtx)) count(1);
    return 0;
  });
}

extern "C" void WINAPI ReleaseActCtx(HANDLE hActCtx) {
  guarded<int>(0, [&] {
    if (isContext(hActCtx)) count(-1);
    return 0;
  });
}

extern "C" BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpCookie) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *lpCookie = reinterpret_cast<ULONG_PTR>(hActCtx) | 1;
    return TRUE;
  });
}

extern "C" BOOL WINAPI DeactivateActCtx(DWORD, ULONG_PTR) { return TRUE; }
