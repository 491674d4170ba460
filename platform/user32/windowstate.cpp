// The window manager's per-machine state and the call into a window procedure.
#include "user32/windowstate.h"

#include "user32/controlbase.h"

#include "internal/text.h"
#include "machine/machine.h"

#include <atomic>

namespace platform::user32 {

namespace {

constexpr char16_t kDesktopClass[] = u"#32769";
constexpr char16_t kDialogClass[] = u"#32770";
constexpr LONG kScreenWidth = 1920;
constexpr LONG kScreenHeight = 1080;

}  // namespace

WindowState::WindowState() {
  auto cls = std::make_shared<WindowClass>();
  cls->name = kDesktopClass;
  cls->atom = kDesktopAtom;
  cls->proc = DefWindowProcW;
  cls->system = true;
  cls->windows = 1;
  classes.push_back(cls);
  auto window = std::make_shared<Window>();
  window->handle = newHandle();
  window->cls = cls;
  window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  window->proc = cls->proc;
  window->thread = std::this_thread::get_id();
  window->rect = {0, 0, kScreenWidth, kScreenHeight};
  desktop = window->handle;
  windows.emplace(desktop, std::move(window));
  addSystemClass(*this, kDialogClass, kDialogAtom, DefDlgProcW, DLGWINDOWEXTRA, CS_DBLCLKS | CS_SAVEBITS);
  addControlClasses(*this);
}

void addSystemClass(WindowState& state, LPCWSTR name, ATOM atom, WNDPROC proc, int cbWndExtra, UINT style) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = name;
  cls->atom = atom;
  cls->style = style;
  cls->proc = proc;
  cls->cbWndExtra = cbWndExtra;
  cls->system = true;
  state.classes.push_back(cls);
}

WindowState& windowState() { return sim::Machine::current().part<WindowState>(); }

std::shared_ptr<Window> findWindow(WindowState& state, HWND handle, bool report) {
  auto it = handle ? state.windows.find(handle) : state.windows.end();
  if (it == state.windows.end() || it->second->life == Life::Gone) {
    if (report) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second;
}

// Even values far from the kernel's and GDI's handles; never reused, so a
// stale handle stays invalid across machines too.
HWND newHandle() {
  static std::atomic<uintptr_t> next{0x00A10010};
  return reinterpret_cast<HWND>(next.fetch_add(0x10));
}

bool sameName(const std::u16string& a, LPCWSTR b) { return b && sim::equalsNoCase(a, std::u16string_view(b)); }

LRESULT callWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  std::shared_ptr<Window> keep;  // alive while its procedure runs
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    keep = findWindow(state, hWnd);
    if (!keep) return 0;
    proc = keep->proc;
  }
  return proc ? proc(hWnd, message, wParam, lParam) : 0;
}

POINT screenOrigin(WindowState& state, HWND handle) {
  POINT origin = {0, 0};
  for (std::shared_ptr<Window> window = findWindow(state, handle, false); window && window->handle != state.desktop;
       window = findWindow(state, window->parent, false)) {
    origin.x += window->rect.left;
    origin.y += window->rect.top;
    if (!window->isChild()) break;
  }
  return origin;
}

void flushPosted(WindowState& state, HWND handle) {
  for (auto& [thread, queue] : state.queues)
    std::erase_if(queue.posted, [handle](const MSG& msg) { return msg.hwnd == handle; });
}

}  // namespace platform::user32
