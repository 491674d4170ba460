// The GDI object table, GetObjectW, GetObjectType and DeleteObject.
#include "gdi32/gdiobj.h"

#include "kernel32/handles.h"
#include "kernel32/loader.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {
namespace {

// Maps GDI handles to shared objects and implements the calls that work on any kind of object.
// Lookups hand out a shared_ptr, so an object in use on one thread outlives its removal from the
// table by another. The table's mutex guards the map and the handle counter, not the contents of
// the objects. DeleteObject first checks whether the object may go, and deleteObject then takes it
// out of the table.
struct Entry {
  std::shared_ptr<GdiObject> object;
  bool permanent;
};

struct ObjectTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, Entry> objects;
  // Multiples of 4 far above the kernel handles, which count up from 0x1000.
  uintptr_t next = 0x40000000;
};

ObjectTable& table() {
  static Immortal<ObjectTable> instance;
  return instance.get();
}

}  // namespace

int Bitmap::describe(int cb, void* out) const {
  if (!out) return sizeof(BITMAP);
  if (cb < static_cast<int>(sizeof(BITMAP))) return 0;
  const PixelStore& p = m_pixels;
  BITMAP bm = {};
  bm.bmType = 0;
  bm.bmWidth = p.width();
  bm.bmHeight = p.height();
  size_t rowBits = static_cast<size_t>(p.width()) * static_cast<size_t>(p.bitCount());
  // A device-dependent row is rounded up to whole 16-bit words: 3 pixels at 24 bits are 72 bits,
  // which take 5 words or 10 bytes.
  bm.bmWidthBytes = static_cast<LONG>(m_dibSection ? p.stride() : (rowBits + 15) / 16 * 2);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(p.bitCount());
  bm.bmBits = m_dibSection ? const_cast<BYTE*>(p.bits()) : nullptr;
  std::memcpy(out, &bm, sizeof bm);  // the caller's buffer need not be aligned
  return sizeof(BITMAP);
}

HGDIOBJ insertObject(std::shared_ptr<GdiObject> object, bool permanent) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  uintptr_t value = t.next;
  // The counter moves on under the lock and does not go back on deletion, so a stale handle does
  // not come to name a newer object.
  t.next += 4;
  t.objects.emplace(value, Entry{std::move(object), permanent});
  return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> lookupObject(HGDIOBJ handle) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second.object;
}

bool deleteObject(HGDIOBJ handle) {
  // Declared before the lock guard and therefore destroyed after it. An object whose destructor
  // came back to this table would otherwise block on the mutex its own thread holds.
  std::shared_ptr<GdiObject> dropped;  // destroyed outside the lock
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  // Reports success but keeps the entry, so the handle goes on working.
  if (it->second.permanent) return true;
  dropped = std::move(it->second.object);
  t.objects.erase(it);
  return true;
}

}  // namespace platform::gdi

using platform::loader::guarded;

extern "C" int WINAPI GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
  return guarded<int>(0, [&] {
    auto object = platform::gdi::objectAs<platform::gdi::GdiObject>(h);
    return object ? object->describe(c, pv) : 0;
  });
}

extern "C" DWORD WINAPI GetObjectType(HGDIOBJ h) {
  auto object = platform::gdi::objectAs<platform::gdi::GdiObject>(h);
  return object ? object->objectType() : 0;
}

extern "C" BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  // DCs go with DeleteDC; a bitmap stays while a DC holds it.
  auto object = platform::gdi::lookupObject(ho);
  auto bitmap = std::dynamic_pointer_cast<platform::gdi::Bitmap>(object);
  // An unknown handle is not refused here; it fails in deleteObject below and ends in the same
  // error.
  bool refused = object && (object->objectType() == OBJ_DC || object->objectType() == OBJ_MEMDC ||
                            (bitmap && bitmap->selectedInto));
  if (refused || !platform::gdi::deleteObject(ho)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
