// Heaps over malloc. Each heap tracks its blocks so that HeapSize, HeapFree of
// a stray pointer and HeapDestroy behave as on Windows. A block has room past
// its requested size so that HeapReAlloc can sometimes grow it where it stands.
//
// A heap with a maximum counts every live block as its requested bytes plus
// kBlockOverhead. Failures for lack of memory leave the last error alone, as
// documented for HeapAlloc and HeapReAlloc; GlobalAlloc and LocalAlloc set
// ERROR_NOT_ENOUGH_MEMORY.
#include <windows.h>

#include "machine/machine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "kernel32/handles.h"
#include "kernel32/heapfaults.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KALP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KALP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define KALP_CHECKED_HEAP 1
#else
#define KALP_CHECKED_HEAP 0
#define KALP_POISON(p, n) ((void)(p), (void)(n))
#define KALP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t kBlockOverhead = 16;
// Fresh memory is not zero, so that a caller who forgets HEAP_ZERO_MEMORY sees it.
constexpr unsigned char kFreshFill = 0xBA;
constexpr size_t kLargest = SIZE_MAX / 4;
// Above this a block is left as the system hands it out (no fill unless zeroed)
// and grows through realloc, which remaps such blocks instead of copying them;
// the sanitizer build fills and moves every block, to catch more misuse.
constexpr size_t kLargeBlock = 256 * 1024;

bool isLarge(size_t size) { return !KALP_CHECKED_HEAP && size >= kLargeBlock; }

// --- faults -------------------------------------------------------------

std::atomic<long> g_allocationsBeforeFailure{-1};  // negative: no fault
std::atomic<bool> g_refuseInPlaceGrowth{false};

// Takes one allocation from the fault budget; false when it must fail.
bool allocationAllowed() {
  long left = g_allocationsBeforeFailure.load();
  while (left >= 0) {
    if (left == 0) return false;
    if (g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

// Lives in the current machine, so that dropping the machine clears the faults.
struct FaultReset {
  ~FaultReset() { platform::heap::clearFaults(); }
};

// --- the observer of released blocks ------------------------------------

std::mutex g_observerLock;
platform::heap::FreeObserver g_freeObserver;
std::atomic<bool> g_observing{false};  // spares every release the lock while nobody looks

struct ObserverReset {
  ~ObserverReset() { platform::heap::setFreeObserver(nullptr); }
};

platform::heap::FreeObserver freeObserver() {
  if (!g_observing.load()) return {};
  std::lock_guard<std::mutex> lock(g_observerLock);
  return g_freeObserver;
}

// --- blocks ---------------------------------------------------------------

size_t capacityFor(size_t size) {
  size_t wanted = std::max<size_t>(size + size / 4, 1);
  return (wanted + 15) & ~size_t{15};
}

struct Block {
  size_t size;
  size_t capacity;
};

// `blockSize` is the block's whole new size: large blocks get only the zeros asked for.
void fill(unsigned char* from, size_t count, DWORD flags, size_t blockSize) {
  if (flags & HEAP_ZERO_MEMORY) {
    std::memset(from, 0, count);
  } else if (!isLarge(blockSize)) {
    std::memset(from, kFreshFill, count);
  }
}

class Heap {
 public:
  explicit Heap(size_t maximum) : m_maximum(maximum) {}
  ~Heap() {
    for (auto& [ptr, block] : m_blocks) std::free(ptr);
  }
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  void* alloc(DWORD flags, size_t size) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (size > kLargest || !fits(m_used + size + kBlockOverhead) || !allocationAllowed()) return nullptr;
    size_t capacity = capacityFor(size);
    auto* ptr = static_cast<unsigned char*>(std::malloc(capacity));
    if (!ptr) return nullptr;
    fill(ptr, size, flags, size);
    KALP_POISON(ptr + size, capacity - size);
    m_blocks.emplace(ptr, Block{size, capacity});
    m_used += size + kBlockOverhead;
    return ptr;
  }

  // Null when the block cannot be resized; `known` says whether it was one of ours.
  void* realloc(DWORD flags, void* mem, size_t size, bool& known) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_blocks.find(mem);
    known = it != m_blocks.end();
    if (!known || size > kLargest) return nullptr;
    Block& block = it->second;
    if (!fits(m_used - block.size + size)) return nullptr;
    bool growing = size > block.size;
    bool inPlace = size <= block.capacity && !(growing && g_refuseInPlaceGrowth.load());
    if (inPlace) return resizeInPlace(flags, static_cast<unsigned char*>(mem), block, size);
    if (flags & HEAP_REALLOC_IN_PLACE_ONLY) return nullptr;
    if (!allocationAllowed()) return nullptr;
    size_t capacity = capacityFor(size);
    size_t kept = std::min(block.size, size);
    // A refused in-place growth must really move, which realloc may not do.
    bool remap = isLarge(size) && !g_refuseInPlaceGrowth.load();
    auto* moved = remap ? static_cast<unsigned char*>(std::realloc(mem, capacity)) : moveBlock(mem, kept, capacity);
    if (!moved) return nullptr;
    fill(moved + kept, size - kept, flags, size);
    KALP_POISON(moved + size, capacity - size);
    m_used = m_used - block.size + size;
    m_blocks.erase(it);
    m_blocks.emplace(moved, Block{size, capacity});
    return moved;
  }

  bool free(void* mem, const platform::heap::FreeObserver& observer) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_blocks.find(mem);
    if (it == m_blocks.end()) return false;
    if (observer) observer(mem, it->second.size);
    m_used -= it->second.size + kBlockOverhead;
    m_blocks.erase(it);
    std::free(mem);
    return true;
  }

  bool sizeOf(const void* mem, size_t& size) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_blocks.find(const_cast<void*>(mem));
    if (it == m_blocks.end()) return false;
    size = it->second.size;
    return true;
  }

 private:
  bool fits(size_t used) const { return m_maximum == 0 || used <= m_maximum; }

  static unsigned char* moveBlock(void* mem, size_t kept, size_t capacity) {
    auto* moved = static_cast<unsigned char*>(std::malloc(capacity));
    if (!moved) return nullptr;
    std::memcpy(moved, mem, kept);
    std::free(mem);
    return moved;
  }

  void* resizeInPlace(DWORD flags, unsigned char* mem, Block& block, size_t size) {
    if (size > block.size) {
      KALP_UNPOISON(mem + block.size, size - block.size);
      fill(mem + block.size, size - block.size, flags, size);
    } else {
      KALP_POISON(mem + size, block.size - size);
    }
    m_used = m_used - block.size + size;
    block.size = size;
    return mem;
  }

  std::mutex m_lock;
  std::unordered_map<void*, Block> m_blocks;
  size_t m_maximum;
  size_t m_used = 0;
};

// --- the heaps of the process -------------------------------------------

struct HeapTable {
  std::mutex lock;
  std::unordered_map<HANDLE, std::shared_ptr<Heap>> heaps;
  HANDLE processHeap = nullptr;

  HeapTable() {
    auto heap = std::make_shared<Heap>(0);
    processHeap = heap.get();
    heaps.emplace(processHeap, std::move(heap));
  }
};

HeapTable& heapTable() {
  static platform::Immortal<HeapTable> instance;
  return instance.get();
}

std::shared_ptr<Heap> findHeap(HANDLE hHeap) {
  auto& table = heapTable();
  std::lock_guard<std::mutex> lock(table.lock);
  auto it = table.heaps.find(hHeap);
  if (it == table.heaps.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

}  // namespace

namespace platform::heap {

void failAllocations(int afterCount) {
  sim::Machine::current().part<FaultReset>();
  g_allocationsBeforeFailure = std::max(afterCount, 0);
}

void refuseInPlaceGrowth(bool refuse) {
  sim::Machine::current().part<FaultReset>();
  g_refuseInPlaceGrowth = refuse;
}

void clearFaults() {
  g_allocationsBeforeFailure = -1;
  g_refuseInPlaceGrowth = false;
}

void setFreeObserver(platform::heap::FreeObserver observer) {
  if (observer) sim::Machine::current().part<ObserverReset>();
  std::lock_guard<std::mutex> lock(g_observerLock);
  g_freeObserver = std::move(observer);
  g_observing = static_cast<bool>(g_freeObserver);
}

}  // namespace platform::heap

extern "C" {

HANDLE WINAPI GetProcessHeap(void) { return heapTable().processHeap; }

HANDLE WINAPI HeapCreate(DWORD /*flOptions*/, SIZE_T /*dwInitialSize*/, SIZE_T dwMaximumSize) {
  auto heap = std::make_shared<Heap>(dwMaximumSize);
  HANDLE handle = heap.get();
  auto& table = heapTable();
  std::lock_guard<std::mutex> lock(table.lock);
  table.heaps.emplace(handle, std::move(heap));
  return handle;
}

BOOL WINAPI HeapDestroy(HANDLE hHeap) {
  std::shared_ptr<Heap> dropped;  // frees its blocks outside the table's lock
  auto& table = heapTable();
  std::lock_guard<std::mutex> lock(table.lock);
  if (hHeap == table.processHeap) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto it = table.heaps.find(hHeap);
  if (it == table.heaps.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  dropped = std::move(it->second);
  table.heaps.erase(it);
  return TRUE;
}

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  auto heap = findHeap(hHeap);
  return heap ? heap->alloc(dwFlags, dwBytes) : nullptr;
}

LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  auto heap = findHeap(hHeap);
  if (!heap) return nullptr;
  bool known = false;
  void* result = heap->realloc(dwFlags, lpMem, dwBytes, known);
  if (!known) SetLastError(ERROR_INVALID_PARAMETER);
  return result;
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD /*dwFlags*/, LPVOID lpMem) {
  auto heap = findHeap(hHeap);
  if (!heap) return FALSE;
  if (!lpMem) return TRUE;
  if (!heap->free(lpMem, freeObserver())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD /*dwFlags*/, LPCVOID lpMem) {
  auto heap = findHeap(hHeap);
  size_t size = 0;
  if (!heap || !heap->sizeOf(lpMem, size)) return static_cast<SIZE_T>(-1);
  return size;
}

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  void* mem = HeapAlloc(GetProcessHeap(), (uFlags & GMEM_ZEROINIT) ? HEAP_ZERO_MEMORY : 0, dwBytes);
  if (!mem) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return mem;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  if (!HeapFree(GetProcessHeap(), 0, hMem)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  return nullptr;
}

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) { return GlobalAlloc(uFlags, uBytes); }

HLOCAL WINAPI LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }

}  // extern "C"
