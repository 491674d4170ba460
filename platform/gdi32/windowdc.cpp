// GetDC and ReleaseDC over the windows' surfaces, and the same DCs for
// user32's BeginPaint.
#include "gdi32/windowdc.h"

#include "gdi32/dc.h"
#include "kernel32/handles.h"
#include "kernel32/loader.h"
#include "user32/windowdc.h"
#include "user32/windowstate.h"

#include <map>
#include <mutex>

namespace platform::gdi {
namespace {

struct Surfaces {
  std::mutex lock;
  std::map<HWND, HBITMAP> byRoot;
};

Surfaces& surfaces() {
  static Immortal<Surfaces> instance;
  return instance.get();
}

}  // namespace

bool clientInRoot(HWND window, HWND& root, RECT& rect) {
  auto& state = user32::windowState();
  user32::Lock lock(state.lock);
  auto w = user32::findWindow(state, window, false);
  if (!w) return false;
  // Windows have no frame: the client area is the window's rectangle.
  auto top = w;
  while (top->isChild()) {
    auto parent = user32::findWindow(state, top->parent, false);
    if (!parent || parent->handle == state.desktop) break;
    top = parent;
  }
  root = top->handle;
  POINT origin = user32::screenOrigin(state, window), rootOrigin = user32::screenOrigin(state, root);
  LONG x = origin.x - rootOrigin.x, y = origin.y - rootOrigin.y;
  rect = {x, y, x + (w->rect.right - w->rect.left), y + (w->rect.bottom - w->rect.top)};
  return true;
}

std::shared_ptr<Bitmap> surfaceOf(HWND root, HBITMAP* handle) {
  HWND top = nullptr;
  RECT client = {0, 0, 1, 1};
  clientInRoot(root, top, client);
  int width = std::max<LONG>(1, client.right - client.left), height = std::max<LONG>(1, client.bottom - client.top);
  Surfaces& s = surfaces();
  std::lock_guard<std::mutex> lock(s.lock);
  auto it = s.byRoot.find(root);
  std::shared_ptr<Bitmap> bitmap = it == s.byRoot.end() ? nullptr : objectAs<Bitmap>(it->second);
  if (!bitmap || bitmap->pixels().width() != width || bitmap->pixels().height() != height) {
    if (it != s.byRoot.end()) deleteObject(it->second);
    HBITMAP made = insertBitmap(PixelStore(width, height, 32), false);
    s.byRoot[root] = made;
    bitmap = objectAs<Bitmap>(made);
  }
  if (handle) *handle = s.byRoot[root];
  return bitmap;
}

HDC windowDc(HWND window, const RECT* clip) {
  HWND root = nullptr;
  RECT rect = {0, 0, 0, 0};
  if (!window) {
    // The screen: a DC for its capabilities, with nothing to draw on.
    auto dc = std::make_shared<DeviceContext>(GetDesktopWindow(), nullptr, rect);
    selectDefaults(*dc);
    return insertDc(std::move(dc));
  }
  if (!IsWindow(window)) return nullptr;
  if (!clientInRoot(window, root, rect)) root = window;
  HBITMAP handle = nullptr;
  auto surface = surfaceOf(root, &handle);
  auto dc = std::make_shared<DeviceContext>(window, surface, rect);
  selectDefaults(*dc);
  if (clip) dc->paintClip = RECT{rect.left + clip->left, rect.top + clip->top, rect.left + clip->right, rect.top + clip->bottom};
  dc->bitmapHandle = handle;
  return insertDc(std::move(dc));
}

}  // namespace platform::gdi

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

HDC acquirePaintDc(HWND window, const RECT& clip) { return windowDc(window, &clip); }
void releasePaintDc(HWND, HDC hdc) { deleteDc(hdc); }

// BeginPaint's DCs are these window DCs, clipped to the update area.
const bool g_providerInstalled = [] {
  platform::user32::setWindowDcProvider({acquirePaintDc, releasePaintDc});
  return true;
}();

}  // namespace

extern "C" {

HDC WINAPI GetDC(HWND hWnd) {
  return guarded<HDC>(nullptr, [&] { return windowDc(hWnd); });
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
  return guarded<int>(0, [&] {
    auto dc = dcOf(hDC);
    if (!dc || dc->isMemory()) return 0;
    return deleteDc(hDC) ? 1 : 0;
  });
}

}  // extern "C"
