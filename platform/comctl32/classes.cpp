// Registration of the common controls' classes, InitCommonControls(Ex), and
// what every control shares: its state slot and its notifications.
#include "comctl32/classes.h"

#include "kernel32/loader.h"
#include "machine/machine.h"

#include <mutex>

namespace platform::comctl32 {

namespace {

struct Registered {
  std::once_flag once;
};

struct ClassRow {
  LPCWSTR name;
  WNDPROC proc;
  UINT style;
  int extra;
};

constexpr ClassRow kClasses[] = {
    {UPDOWN_CLASSW, upDownProc, CS_HREDRAW | CS_VREDRAW, sizeof(void*)},
    {TRACKBAR_CLASSW, trackBarProc, CS_HREDRAW | CS_VREDRAW, sizeof(void*)},
    {DATETIMEPICK_CLASSW, dateTimeProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, sizeof(void*)},
    {WC_TREEVIEWW, treeViewProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, sizeof(void*)},
    {kSheetFrameClass, sheetFrameProc, CS_DBLCLKS, DLGWINDOWEXTRA},
};

}  // namespace

void registerClasses() {
  Registered& done = sim::Machine::current().part<Registered>();
  std::call_once(done.once, [] {
    for (const ClassRow& row : kClasses) {
      WNDCLASSEXW wc = {};
      wc.cbSize = sizeof wc;
      wc.style = row.style | CS_GLOBALCLASS;
      wc.lpfnWndProc = row.proc;
      wc.cbWndExtra = row.extra;
      wc.lpszClassName = row.name;
      RegisterClassExW(&wc);
    }
  });
}

void* stateOf(HWND hWnd, LPCWSTR className) {
  WCHAR name[64] = {};
  if (!GetClassNameW(hWnd, name, 64)) return nullptr;
  if (std::u16string_view(name) != std::u16string_view(className)) return nullptr;
  return reinterpret_cast<void*>(GetWindowLongPtrW(hWnd, kStateSlot));
}

LRESULT notifyParent(HWND hWnd, UINT code, NMHDR* header) {
  header->hwndFrom = hWnd;
  header->idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(hWnd, GWLP_ID));
  header->code = code;
  HWND parent = GetParent(hWnd);
  return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

}  // namespace platform::comctl32

using platform::loader::guarded;

extern "C" void WINAPI InitCommonControls(void) {
  guarded<int>(0, [] {
    platform::comctl32::registerClasses();
    return 0;
  });
}

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    platform::comctl32::registerClasses();
    return TRUE;
  });
}
