// Walks a window tree onto its top-level window's surface.
#include "gdi32/painter.h"

#include "gdi32/windowdc.h"
#include "user32/windowstate.h"

#include <vector>

namespace platform::gdi {
namespace {

constexpr UINT kWmPaint = 0x000F;

bool sameClass(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

bool knownClass(const std::u16string& name) {
  static const char16_t* const kKnown[] = {u"Button",           u"Edit",           u"ComboBox",
                                           u"ListBox",          u"Static",         u"msctls_updown32",
                                           u"msctls_trackbar32", u"SysDateTimePick32", u"SysTreeView32",
                                           u"#32770"};
  for (const char16_t* k : kKnown)
    if (sameClass(name, k)) return true;
  return false;
}

// The window's facts and its children, read under the window manager's lock.
bool describe(HWND hwnd, bool parentDisabled, PaintedWindow& out, std::vector<HWND>& children) {
  auto& state = user32::windowState();
  user32::Lock lock(state.lock);
  auto w = user32::findWindow(state, hwnd, false);
  if (!w) return false;
  out.hwnd = hwnd;
  out.className = w->cls->name;
  out.style = w->style;
  out.disabled = parentDisabled || (w->style & WS_DISABLED);
  out.known = knownClass(out.className);
  // A dialog's own procedure (an about box's painting) is reached through
  // the dialog manager's, so dialogs always get WM_PAINT.
  out.ownPaint = sameClass(out.className, u"#32770") || !out.known || w->proc != w->cls->proc;
  children = w->children;
  return true;
}

std::u16string textOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// The window's own WM_PAINT over what is drawn beneath it, as after an
// invalidation with erase; then nothing of it is left for the pump.
void paintOwn(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  SendMessageW(hwnd, kWmPaint, 0, 0);
  ValidateRect(hwnd, nullptr);
}

// A frame for a window the painter does not know; its own WM_PAINT may draw over it.
void drawUnknown(HDC dc, int width, int height) {
  RECT r = {0, 0, width, height};
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
}

void paintTree(HWND hwnd, bool parentDisabled, bool top) {
  PaintedWindow w;
  std::vector<HWND> children;
  if (!describe(hwnd, parentDisabled, w, children)) return;
  if (!top && !(w.style & WS_VISIBLE)) return;
  HWND root = nullptr;
  RECT rect = {};
  if (!clientInRoot(hwnd, root, rect)) return;
  if (w.known) w.text = textOf(hwnd);
  HDC dc = GetDC(hwnd);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (top || sameClass(w.className, u"#32770")) {
    RECT face = {0, 0, width, height};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  } else if (w.known) {
    drawControl(dc, w, width, height);
  } else {
    drawUnknown(dc, width, height);
  }
  ReleaseDC(hwnd, dc);
  if (w.ownPaint) paintOwn(hwnd);
  // Children in reverse creation order lie below the earlier ones.
  for (auto it = children.rbegin(); it != children.rend(); ++it) paintTree(*it, w.disabled, false);
}

}  // namespace

HBITMAP paintWindow(HWND window) {
  if (!IsWindow(window)) return nullptr;
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root) root = window;
  HBITMAP handle = nullptr;
  surfaceOf(root, &handle);
  paintTree(root, false, true);
  return handle;
}

}  // namespace platform::gdi
