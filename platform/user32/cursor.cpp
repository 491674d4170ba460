// The cursor, headless: SetCursor records what is shown; the loads of
// cursors are remembered so a record names the resource behind a handle.
#include "kernel32/loader.h"
#include "user32/uirecord.h"

namespace platform::user32 {

// Null handles are not remembered. A string name is stored as id 0, and a handle noted again takes
// the newer module and id.
void noteCursorLoaded(HCURSOR cursor, HINSTANCE module, LPCWSTR name) {
  if (!cursor) return;
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.loaded[cursor] = {module, IS_INTRESOURCE(name) ? LOWORD(name) : WORD{0}};
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

// The handle shown before comes back and the new one takes its place under one lock, so two
// callers cannot both get the same predecessor. A handle absent from the loaded map leaves the
// record's module and id at their defaults.
extern "C" HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  return guarded<HCURSOR>(nullptr, [&]() -> HCURSOR {
    UiRecords& records = uiRecords();
    std::lock_guard<std::mutex> lock(records.lock);
    CursorRecord record;
    record.cursor = hCursor;
    auto it = records.loaded.find(hCursor);
    if (it != records.loaded.end()) {
      record.module = it->second.first;
      record.id = it->second.second;
    }
    // A record is added for each call, even when the cursor is null or already current.
    records.cursors.push_back(record);
    HCURSOR previous = records.current;
    records.current = hCursor;
    return previous;
  });
}

extern "C" HCURSOR WINAPI GetCursor(void) {
  return guarded<HCURSOR>(nullptr, [&]() -> HCURSOR {
    UiRecords& records = uiRecords();
    std::lock_guard<std::mutex> lock(records.lock);
    return records.current;
  });
}

// The position comes from the recorded mouse point, not from a real pointer.
extern "C" BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpPoint) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    UiRecords& records = uiRecords();
    std::lock_guard<std::mutex> lock(records.lock);
    *lpPoint = records.mouse;
    return TRUE;
  });
}
