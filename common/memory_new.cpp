// The modules' operator new and delete over the private heap. Compiled into
// the modules only; their version scripts keep these definitions local, so
// the C++ runtime and the test programs keep their own allocator.
//
// Modules are built with -fno-exceptions -fcheck-new: the plain form returns
// NULL on failure, and the compiler checks that before running a constructor.
#include <new>

#include "common/memory.h"

static void* allocateData(size_t cbSize) {
  void* pv = NULL;
  if (cbSize == 0) cbSize = 1;
  if (cbSize > 0xFFFFFFFFu) return NULL;
  return memAlloc(NULL, &pv, (DWORD)cbSize) ? pv : NULL;
}

// The header keeps the data 16-aligned; no module type asks for more.
static void* allocateAligned(size_t cbSize, std::align_val_t align) {
  if ((size_t)align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return NULL;
  return allocateData(cbSize);
}

void* operator new(size_t cbSize) { return allocateData(cbSize); }
void* operator new[](size_t cbSize) { return allocateData(cbSize); }
void* operator new(size_t cbSize, const std::nothrow_t&) noexcept { return allocateData(cbSize); }
void* operator new[](size_t cbSize, const std::nothrow_t&) noexcept { return allocateData(cbSize); }
void* operator new(size_t cbSize, std::align_val_t align) { return allocateAligned(cbSize, align); }
void* operator new[](size_t cbSize, std::align_val_t align) { return allocateAligned(cbSize, align); }
void* operator new(size_t cbSize, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAligned(cbSize, align);
}
void* operator new[](size_t cbSize, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAligned(cbSize, align);
}

void operator delete(void* pv) noexcept { memFree(pv); }
void operator delete[](void* pv) noexcept { memFree(pv); }
void operator delete(void* pv, size_t) noexcept { memFree(pv); }
void operator delete[](void* pv, size_t) noexcept { memFree(pv); }
void operator delete(void* pv, const std::nothrow_t&) noexcept { memFree(pv); }
void operator delete[](void* pv, const std::nothrow_t&) noexcept { memFree(pv); }
void operator delete(void* pv, std::align_val_t) noexcept { memFree(pv); }
void operator delete[](void* pv, std::align_val_t) noexcept { memFree(pv); }
void operator delete(void* pv, size_t, std::align_val_t) noexcept { memFree(pv); }
void operator delete[](void* pv, size_t, std::align_val_t) noexcept { memFree(pv); }
void operator delete(void* pv, std::align_val_t, const std::nothrow_t&) noexcept { memFree(pv); }
void operator delete[](void* pv, std::align_val_t, const std::nothrow_t&) noexcept { memFree(pv); }
