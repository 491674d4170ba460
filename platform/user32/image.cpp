// Images from resources: LoadBitmapW, LoadImageW, LoadIconW, LoadCursorW,
// DestroyIcon, DestroyCursor, GetIconInfo and the image sizes of
// GetSystemMetrics. Bitmaps become GDI bitmaps; icons and cursors user
// objects in the kernel handle table (user32/image.h).
#include "user32/image.h"

#include <resfmt.h>
#include <wingdi.h>

#include "gdi32/gdiobj.h"
#include "kernel32/loader.h"
#include "user32/uirecord.h"

#include <cstring>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform::image {

std::shared_ptr<IconObject> iconOf(HICON icon) {
  auto object = std::dynamic_pointer_cast<IconObject>(lookupHandle(icon));
  if (!object) SetLastError(ERROR_INVALID_CURSOR_HANDLE);
  return object;
}

std::vector<COLORREF> monochromePalette() { return {RGB(0, 0, 0), RGB(255, 255, 255)}; }

}  // namespace platform::image

namespace {

using namespace platform;
using gdi::PixelStore;
using image::IconObject;
using loader::guarded;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Set the error and answer NULL, or false.
std::nullptr_t failWith(DWORD error) {
  SetLastError(error);
  return nullptr;
}
bool failed(DWORD error) {
  SetLastError(error);
  return false;
}

// A resource's bytes; false with FindResource's error.
struct Bytes {
  HRSRC resource = nullptr;
  const BYTE* data = nullptr;
  size_t size = 0;
};

bool findBytes(HMODULE module, LPCWSTR name, LPCWSTR type, Bytes& out) {
  out.resource = FindResourceW(module, name, type);
  if (!out.resource) return false;
  out.data = static_cast<const BYTE*>(LockResource(LoadResource(module, out.resource)));
  out.size = out.data ? SizeofResource(module, out.resource) : 0;
  return true;
}

// A requested size: as given, else with LR_DEFAULTSIZE the system's, else 0
// (the resource's own).
int wantedSize(int requested, UINT flags, int systemSize) {
  if (requested) return requested;
  return (flags & LR_DEFAULTSIZE) ? systemSize : 0;
}

// An image decoded from its resource, before it has a handle.
struct Image {
  bool isBitmap = true;
  PixelStore pixels;  // bitmaps
  bool dibSection = false;
  std::shared_ptr<IconObject> icon;  // icons and cursors
};

HANDLE insertImage(Image& image, bool shared) {
  if (image.isBitmap) return gdi::insertBitmap(std::move(image.pixels), image.dibSection, shared);
  image.icon->shared = shared;
  return insertHandle(image.icon);
}

// ---- shared images: one handle per module, type and resource, never destroyed

struct SharedImages {
  std::mutex lock;
  // (module, IMAGE_*, the resource's HRSRC or a system image's id)
  std::map<std::tuple<uintptr_t, UINT, uintptr_t>, HANDLE> handles;
};

SharedImages& sharedImages() {
  static Immortal<SharedImages> instance;
  return instance.get();
}

// The shared image of the key, decoded on first use; without LR_SHARED
// decoded anew. No lock is held while decode() reads resources: a DllMain,
// which runs under the loader's lock, may load images too.
template <class Decode>
HANDLE load(bool shared, HMODULE module, UINT type, uintptr_t id, Decode decode) {
  Image image;
  if (!shared) return decode(image) ? insertImage(image, false) : nullptr;
  SharedImages& s = sharedImages();
  const auto key = std::make_tuple(reinterpret_cast<uintptr_t>(module), type, id);
  auto existing = [&]() -> HANDLE {
    auto it = s.handles.find(key);
    if (it == s.handles.end()) return nullptr;
    bool alive = type == IMAGE_BITMAP ? gdi::lookupObject(it->second) != nullptr : lookupHandle(it->second) != nullptr;
    return alive ? it->second : nullptr;
  };
  {
    std::lock_guard<std::mutex> lock(s.lock);
    if (HANDLE found = existing()) return found;
  }
  if (!decode(image)) return nullptr;
  std::lock_guard<std::mutex> lock(s.lock);
  if (HANDLE found = existing()) return found;  // another thread was quicker
  HANDLE made = insertImage(image, true);
  s.handles[key] = made;
  return made;
}

// ---- bitmaps

bool decodeBitmap(const Bytes& resource, int cx, int cy, UINT flags, Image& out) {
  if (!gdi::readPackedDib(resource.data, resource.size, out.pixels)) return failed(ERROR_INVALID_DATA);
  int width = cx ? cx : out.pixels.width();
  int height = cy ? cy : out.pixels.height();
  out.pixels = out.pixels.scaled(width, height);
  if (out.pixels.empty()) return failed(ERROR_INVALID_PARAMETER);
  out.isBitmap = true;
  out.dibSection = (flags & LR_CREATEDIBSECTION) != 0;
  return true;
}

// ---- icons and cursors

// One image of an RT_GROUP_ICON / RT_GROUP_CURSOR directory.
struct GroupEntry {
  int width;
  int height;
  int bitCount;
  WORD id;
};

bool readGroup(const Bytes& resource, bool isIcon, std::vector<GroupEntry>& out) {
  GRPICONDIR dir;
  if (resource.size < sizeof dir) return false;
  std::memcpy(&dir, resource.data, sizeof dir);
  if (dir.idReserved != 0 || dir.idType != (isIcon ? 1 : 2) || dir.idCount == 0) return false;
  static_assert(sizeof(GRPICONDIRENTRY) == sizeof(GRPCURSORDIRENTRY));
  if ((resource.size - sizeof dir) / sizeof(GRPICONDIRENTRY) < dir.idCount) return false;
  const BYTE* p = resource.data + sizeof dir;
  for (WORD i = 0; i < dir.idCount; ++i, p += sizeof(GRPICONDIRENTRY)) {
    if (isIcon) {
      GRPICONDIRENTRY e;
      std::memcpy(&e, p, sizeof e);
      int bits = e.wBitCount;
      if (!bits) bits = e.bColorCount == 0 ? 8 : e.bColorCount <= 2 ? 1 : e.bColorCount <= 16 ? 4 : 8;
      out.push_back({e.bWidth ? e.bWidth : 256, e.bHeight ? e.bHeight : 256, bits, e.nId});
    } else {
      GRPCURSORDIRENTRY e;
      std::memcpy(&e, p, sizeof e);
      out.push_back({e.wWidth, e.wHeight / 2, e.wBitCount, e.nId});
    }
  }
  return true;
}

// The nearest size first, then the deepest colours (the screen has 32 bits).
const GroupEntry& bestEntry(const std::vector<GroupEntry>& entries, int width, int height) {
  const GroupEntry* best = &entries.front();
  auto distance = [&](const GroupEntry& e) { return std::abs(e.width - width) + std::abs(e.height - height); };
  for (const GroupEntry& e : entries) {
    int d = distance(e), bestD = distance(*best);
    if (d < bestD || (d == bestD && e.bitCount > best->bitCount)) best = &e;
  }
  return *best;
}

bool isBlackAndWhite(const PixelStore& p) {
  const auto& pal = p.palette();
  return p.bitCount() == 1 && pal.size() == 2 &&
         ((pal[0] == kBlack && pal[1] == kWhite) || (pal[0] == kWhite && pal[1] == kBlack));
}

// RT_ICON: a DIB whose biHeight counts the colour rows and the 1-bit AND
// rows that follow them; RT_CURSOR: the hot spot, then the same.
bool readIconImage(const Bytes& resource, bool isIcon, IconObject& out) {
  const BYTE* data = resource.data;
  size_t size = resource.size;
  out.isIcon = isIcon;
  if (!isIcon) {
    CURSORHOTSPOT hotspot;
    if (size < sizeof hotspot) return false;
    std::memcpy(&hotspot, data, sizeof hotspot);
    out.xHotspot = hotspot.xHotspot;
    out.yHotspot = hotspot.yHotspot;
    data += sizeof hotspot;
    size -= sizeof hotspot;
  }
  gdi::DibLayout layout;
  if (!gdi::readDibHeader(data, size, layout, true)) return false;
  const BYTE* rows = data + layout.bitsOffset;
  size_t left = size - layout.bitsOffset;
  if (!gdi::readDibRows(rows, left, layout, out.color)) return false;
  gdi::DibLayout maskLayout;
  maskLayout.width = layout.width;
  maskLayout.height = layout.height;
  maskLayout.bitCount = 1;
  maskLayout.palette = image::monochromePalette();
  size_t colourBytes = out.color.bitsSize();
  if (!gdi::readDibRows(rows + colourBytes, left - colourBytes, maskLayout, out.mask)) return false;
  out.monochrome = isBlackAndWhite(out.color);
  return true;
}

bool resize(IconObject& icon, int width, int height) {
  int oldWidth = icon.width(), oldHeight = icon.height();
  if (width != oldWidth || height != oldHeight) {
    icon.color = icon.color.scaled(width, height);
    icon.mask = icon.mask.scaled(width, height);
    if (icon.color.empty() || icon.mask.empty()) return false;
  }
  if (icon.isIcon) {
    icon.xHotspot = static_cast<DWORD>(width / 2);
    icon.yHotspot = static_cast<DWORD>(height / 2);
  } else {
    icon.xHotspot = static_cast<DWORD>(static_cast<long long>(icon.xHotspot) * width / oldWidth);
    icon.yHotspot = static_cast<DWORD>(static_cast<long long>(icon.yHotspot) * height / oldHeight);
  }
  return true;
}

bool decodeIcon(HMODULE module, const Bytes& group, bool isIcon, int cx, int cy, UINT flags, Image& out) {
  std::vector<GroupEntry> entries;
  if (!readGroup(group, isIcon, entries)) return failed(ERROR_INVALID_DATA);
  int systemSize = isIcon ? image::kIconSize : image::kCursorSize;
  int width = wantedSize(cx, flags, systemSize);
  int height = wantedSize(cy, flags, systemSize);
  // Without a size, the first image's decides which one.
  const GroupEntry& entry = bestEntry(entries, width ? width : entries.front().width,
                                      height ? height : entries.front().height);
  Bytes imageBytes;
  if (!findBytes(module, MAKEINTRESOURCEW(entry.id), isIcon ? RT_ICON : RT_CURSOR, imageBytes))
    return failed(ERROR_INVALID_DATA);  // the group names an image the module lacks
  auto icon = std::make_shared<IconObject>();
  if (!readIconImage(imageBytes, isIcon, *icon)) return failed(ERROR_INVALID_DATA);
  if (!resize(*icon, width ? width : icon->width(), height ? height : icon->height()))
    return failed(ERROR_INVALID_PARAMETER);
  out.isBitmap = false;
  out.icon = std::move(icon);
  return true;
}

// ---- the system's images (NULL instance)

HANDLE loadSystemImage(LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  // No predefined bitmaps (OBM_*) here.
  if (type == IMAGE_BITMAP || !IS_INTRESOURCE(name)) return failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
  // Predefined images are shared ones only, as documented.
  if (!(flags & LR_SHARED)) return failWith(ERROR_INVALID_PARAMETER);
  bool isIcon = type == IMAGE_ICON;
  int systemSize = isIcon ? image::kIconSize : image::kCursorSize;
  int width = wantedSize(cx, flags, systemSize);
  int height = wantedSize(cy, flags, systemSize);
  WORD id = LOWORD(name);
  return load(true, nullptr, type, id, [&](Image& out) {
    out.isBitmap = false;
    out.icon = std::make_shared<IconObject>();
    if (!image::drawSystemImage(isIcon, id, width ? width : systemSize, height ? height : systemSize, *out.icon))
      return failed(ERROR_RESOURCE_NAME_NOT_FOUND);
    return true;
  });
}

HANDLE loadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (flags & LR_LOADFROMFILE) return failWith(ERROR_NOT_SUPPORTED);
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) return failWith(ERROR_INVALID_PARAMETER);
  if (cx < 0 || cy < 0 || cx > gdi::kMaxImageDimension || cy > gdi::kMaxImageDimension)
    return failWith(ERROR_INVALID_PARAMETER);
  if (!name) return failWith(ERROR_INVALID_PARAMETER);
  if (!instance) return loadSystemImage(name, type, cx, cy, flags);

  LPCWSTR resourceType = type == IMAGE_BITMAP ? RT_BITMAP : type == IMAGE_ICON ? RT_GROUP_ICON : RT_GROUP_CURSOR;
  Bytes top;
  if (!findBytes(instance, name, resourceType, top)) return nullptr;
  return load((flags & LR_SHARED) != 0, instance, type, reinterpret_cast<uintptr_t>(top.resource), [&](Image& out) {
    return type == IMAGE_BITMAP ? decodeBitmap(top, cx, cy, flags, out)
                                : decodeIcon(instance, top, type == IMAGE_ICON, cx, cy, flags, out);
  });
}

BOOL destroyIcon(HICON icon) {
  auto object = image::iconOf(icon);
  if (!object) return FALSE;
  if (!object->shared) closeHandle(icon);
  return TRUE;
}

}  // namespace

extern "C" {

HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  return guarded<HANDLE>(nullptr, [&] {
    HANDLE image = loadImage(hInst, name, type, cx, cy, fuLoad);
    if (type == IMAGE_CURSOR) platform::user32::noteCursorLoaded(static_cast<HCURSOR>(image), hInst, name);
    return image;
  });
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  // A NULL instance asks for a predefined bitmap (OBM_*); there are none here.
  if (!hInstance) return static_cast<HBITMAP>(failWith(ERROR_RESOURCE_NAME_NOT_FOUND));
  return static_cast<HBITMAP>(LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  return static_cast<HICON>(LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  return static_cast<HCURSOR>(LoadImageW(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

BOOL WINAPI DestroyIcon(HICON hIcon) { return destroyIcon(hIcon); }

BOOL WINAPI DestroyCursor(HCURSOR hCursor) { return destroyIcon(hCursor); }

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    auto icon = image::iconOf(hIcon);
    if (!icon) return FALSE;
    if (!piconinfo) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    ICONINFO info = {};
    info.fIcon = icon->isIcon;
    info.xHotspot = icon->xHotspot;
    info.yHotspot = icon->yHotspot;
    if (icon->monochrome) {
      // AND rows above XOR rows, one bitmap twice the height.
      const int width = icon->width(), height = icon->height();
      PixelStore stacked(width, 2 * height, 1, image::monochromePalette());
      if (stacked.empty()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // taller than a bitmap may be
        return FALSE;
      }
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          stacked.setIndex(x, y, icon->mask.indexAt(x, y));
          stacked.setIndex(x, height + y, icon->color.colorAt(x, y) == kWhite ? 1 : 0);
        }
      }
      info.hbmMask = gdi::insertBitmap(std::move(stacked), false);
    } else {
      info.hbmColor = gdi::insertBitmap(icon->color, false);
      info.hbmMask = gdi::insertBitmap(icon->mask, false);
    }
    *piconinfo = info;
    return TRUE;
  });
}

int WINAPI GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
      return image::kIconSize;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return image::kCursorSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return image::kSmallIconSize;
    default:
      return 0;
  }
}

}  // extern "C"
