// The standard control classes' shared parts: registration, notices to the
// parent and the reach test of the drivers.
#include "user32/controlbase.h"

#include <algorithm>

namespace platform::user32 {

namespace {

struct ClassRow {
  const char16_t* name;
  ATOM atom;
  UINT style;
  WNDPROC proc;
};

// Buttons repaint whole and take the parent's DC, so that a caller testing
// GCL_STYLE & 0x7 finds every button; statics take double clicks for STN_DBLCLK.
const ClassRow kClasses[] = {
    {u"Button", 0x0080, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC, buttonProc},
    {u"Edit", 0x0081, CS_DBLCLKS | CS_PARENTDC, editProc},
    {u"Static", 0x0082, CS_DBLCLKS | CS_PARENTDC, staticProc},
    {u"ListBox", 0x0083, CS_DBLCLKS | CS_PARENTDC, listBoxProc},
    {u"ComboBox", 0x0085, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, comboBoxProc},
};

}  // namespace

void addControlClasses(WindowState& state) {
  for (const ClassRow& row : kClasses) addSystemClass(state, row.name, row.atom, row.proc, 0, row.style);
}

bool windowFacts(HWND hWnd, WindowFacts& out) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  if (!window) return false;
  out.style = window->style;
  out.id = static_cast<int>(window->id);
  out.parent = window->isChild() ? window->parent : nullptr;
  out.className = window->cls->name;
  out.rect = window->rect;
  return true;
}

MousePoint centreOf(HWND hWnd, HWND target) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  if (!window) return {};
  POINT origin = screenOrigin(state, hWnd);
  POINT screen = {origin.x + (window->rect.right - window->rect.left) / 2,
                  origin.y + (window->rect.bottom - window->rect.top) / 2};
  POINT base = screenOrigin(state, target);
  auto pack = [](LONG x, LONG y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
  return {pack(screen.x - base.x, screen.y - base.y), pack(screen.x, screen.y)};
}

DWORD styleOf(HWND hWnd) {
  WindowFacts facts;
  return windowFacts(hWnd, facts) ? facts.style : 0;
}

void notifyParent(HWND hWnd, WORD code) {
  WindowFacts facts;
  if (!windowFacts(hWnd, facts) || !facts.parent) return;
  SendMessageW(facts.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(facts.id), code), reinterpret_cast<LPARAM>(hWnd));
}

bool reachable(HWND hWnd) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  if (!window) return false;
  while (window && window->handle != state.desktop) {
    if (window->life != Life::Alive) return false;
    if (!(window->style & WS_VISIBLE) || (window->style & WS_DISABLED)) return false;
    if (!window->isChild()) return true;
    window = findWindow(state, window->parent, false);
  }
  return true;
}

bool isClass(HWND hWnd, LPCWSTR name) {
  WindowFacts facts;
  return windowFacts(hWnd, facts) && sameName(facts.className, name);
}

std::vector<HWND> siblingsOf(HWND hWnd) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  std::shared_ptr<Window> window = findWindow(state, hWnd, false);
  if (!window) return {};
  std::shared_ptr<Window> parent = findWindow(state, window->parent, false);
  if (!parent) return {hWnd};
  return parent->children;
}

std::u16string textOf(LPARAM lParam) {
  auto* text = reinterpret_cast<LPCWSTR>(lParam);
  return text ? std::u16string(text) : std::u16string();
}

LRESULT copyOut(const std::u16string& text, LPARAM lParam) {
  auto* buffer = reinterpret_cast<LPWSTR>(lParam);
  if (!buffer) return -1;
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

void wipe(std::u16string& text) {
  std::fill(text.begin(), text.end(), u'\0');
  text.clear();
}

}  // namespace platform::user32
