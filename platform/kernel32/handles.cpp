#include "kernel32/handles.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Multiples of 4 as on Windows; far from small integers that look like handles by accident.
  uintptr_t next = 0x1000;
};

HandleTable& table() {
  static Immortal<HandleTable> instance;
  return instance.get();
}

}  // namespace

HANDLE insertHandle(std::shared_ptr<KernelObject> object) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  uintptr_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> lookupHandle(HANDLE handle) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool closeHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> dropped;  // destroyed outside the lock
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  dropped = std::move(it->second);
  t.objects.erase(it);
  return true;
}

}  // namespace platform

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (!platform::closeHandle(hObject)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
