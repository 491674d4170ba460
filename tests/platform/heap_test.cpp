/*
 * Exercises the Win32 heap functions, and the Global and Local ones beside them, through
 * allocation, resizing, freeing and misuse. The tests run on a fixture that owns a FreshMachine
 * and clears injected faults afterwards. Faults from sim are switched on before the call they
 * should affect, which makes running out of memory and forced moves repeatable. Blocks are filled
 * with a known byte and compared after a resize, so lost content and missing zeros both show.
 * Where an error code matters, the last error is set to a known value just before the call.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <sim/faults.h>

#include <cstring>
#include <vector>

#include "fresh_machine.h"

namespace {

// Set before a call that should leave the last error alone; finding it unchanged afterwards proves
// that nothing overwrote it.
constexpr DWORD kSentinelError = 0xBEEF;
constexpr SIZE_T kBlockOverhead = 16;  // what a heap with a maximum counts per block

// A size of 0 gives true, as there is no byte to differ.
bool allBytesAre(const void* mem, size_t size, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(mem);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

class HeapTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a fault set by one test cannot reach the next. The
  // machine member is destroyed only later, with the fixture.
  void TearDown() override { sim::clearFaults(); }
  FreshMachine machine;
};

TEST_F(HeapTest, MaximumCountsRequestedBytesPlusOverhead) {
  constexpr SIZE_T kMaximum = 1024;
  constexpr SIZE_T kBytes = 100;
  HANDLE heap = HeapCreate(0, 0, kMaximum);
  ASSERT_NE(heap, nullptr);
  std::vector<void*> blocks;
  // Each block counts 100 + 16 = 116 bytes, so eight fit (928 of 1024) and the ninth, which would
  // reach 1044, must fail.
  for (SIZE_T used = 0; used + kBytes + kBlockOverhead <= kMaximum; used += kBytes + kBlockOverhead) {
    void* p = HeapAlloc(heap, 0, kBytes);
    ASSERT_NE(p, nullptr) << "block " << blocks.size();
    blocks.push_back(p);
  }
  SetLastError(kSentinelError);
  EXPECT_EQ(HeapAlloc(heap, 0, kBytes), nullptr);
  EXPECT_EQ(GetLastError(), kSentinelError);  // HeapAlloc does not set the last error
  // Freeing has to give back the overhead as well as the 100 bytes, or the next block would not
  // fit.
  ASSERT_TRUE(HeapFree(heap, 0, blocks.back()));
  EXPECT_NE(HeapAlloc(heap, 0, kBytes), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST_F(HeapTest, ReAllocGrowthPastMaximumFailsAndKeepsBlock) {
  HANDLE heap = HeapCreate(0, 0, 256);
  auto* p = static_cast<char*>(HeapAlloc(heap, 0, 100));
  ASSERT_NE(p, nullptr);
  std::memset(p, 'x', 100);
  // 300 bytes exceed the heap's maximum of 256 on their own. After the failure the caller still
  // owns the old block, with its size and content unchanged.
  EXPECT_EQ(HeapReAlloc(heap, 0, p, 300), nullptr);
  EXPECT_EQ(HeapSize(heap, 0, p), 100u);
  EXPECT_TRUE(allBytesAre(p, 100, 'x'));
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST_F(HeapTest, ZeroFlagDecidesFreshContent) {
  struct Case {
    DWORD flags;
    bool zero;
  };
  for (const Case& c : {Case{HEAP_ZERO_MEMORY, true}, Case{0, false}}) {
    for (SIZE_T size : {SIZE_T{1}, SIZE_T{64}, SIZE_T{4096}}) {
      void* p = HeapAlloc(GetProcessHeap(), c.flags, size);
      ASSERT_NE(p, nullptr);
      // Equality works both ways: without the flag the block must not be all zeros, even at one
      // byte, so code that forgets to initialise memory is noticed.
      EXPECT_EQ(allBytesAre(p, size, 0), c.zero) << "flags " << c.flags << " size " << size;
      EXPECT_EQ(HeapSize(GetProcessHeap(), 0, p), size);
      EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, p));
    }
  }
}

TEST_F(HeapTest, ZeroSizedBlocksAreDistinct) {
  void* a = HeapAlloc(GetProcessHeap(), 0, 0);
  void* b = HeapAlloc(GetProcessHeap(), 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // An empty block still needs an address of its own, so that each can be measured and freed
  // separately.
  EXPECT_NE(a, b);
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, a), 0u);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, a));
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, b));
}

TEST_F(HeapTest, ReAllocKeepsContentAndFillsGrowth) {
  struct Case {
    DWORD flags;
    bool zeroGrowth;
  };
  for (const Case& c : {Case{HEAP_ZERO_MEMORY, true}, Case{0, false}}) {
    auto* p = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, 10));
    std::memset(p, 'a', 10);
    auto* q = static_cast<char*>(HeapReAlloc(GetProcessHeap(), c.flags, p, 5000));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(allBytesAre(q, 10, 'a'));
    // Only the 4990 bytes past the original 10 depend on the flag: zeros when asked for, otherwise
    // at least one non-zero byte.
    EXPECT_EQ(allBytesAre(q + 10, 4990, 0), c.zeroGrowth);
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, q), 5000u);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, q));
  }
}

// Large blocks grow without a copy of their own; content and asked-for zeros are the same as for small ones.
TEST_F(HeapTest, LargeBlocksKeepContentAndZeroWhatIsAsked) {
  constexpr SIZE_T kLarge = 4 << 20;
  struct Case {
    SIZE_T from;
    SIZE_T to;
    bool refuseInPlace;
  };
  // The rows cross from small to large, double a large block with and without growth in place, and
  // shrink from large to small.
  const Case kCases[] = {
      {100, kLarge, false}, {kLarge, 2 * kLarge, false}, {kLarge, 2 * kLarge, true}, {kLarge, 100, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " refuse " << c.refuseInPlace);
    sim::refuseInPlaceGrowth(c.refuseInPlace);
    auto* p = static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, c.from));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allBytesAre(p, c.from, 0));
    // Overwrites the zeros from the first allocation, so any zeros found past the old size must
    // come from the resize.
    std::memset(p, 'L', c.from);
    auto* q = static_cast<char*>(HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, p, c.to));
    ASSERT_NE(q, nullptr);
    // Only a refusal guarantees a new address; without one the block may stay or move, so nothing
    // is checked.
    if (c.refuseInPlace) {
      EXPECT_NE(q, p);
    }
    // The smaller of the two sizes is what survives: all the old bytes on growth, only the first
    // 100 when shrinking from 4 MiB.
    EXPECT_TRUE(allBytesAre(q, std::min(c.from, c.to), 'L'));
    if (c.to > c.from) {
      EXPECT_TRUE(allBytesAre(q + c.from, c.to - c.from, 0));
    }
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, q), c.to);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, q));
  }
}

TEST_F(HeapTest, InPlaceOnlyResizes) {
  struct Case {
    SIZE_T from;
    SIZE_T to;
    bool refuseGrowth;
    bool succeeds;
  };
  const Case kCases[] = {
      {100, 10, false, true},      // shrinking always stays
      {100, 10, true, true},       // refusing growth does not refuse shrinking
      {10, 12, false, true},       // growth within the block's room
      {10, 12, true, false},       // ... unless growth in place is refused
      {10, 100000, false, false},  // far past the room
  };
  for (const Case& c : kCases) {
    sim::refuseInPlaceGrowth(c.refuseGrowth);
    auto* p = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, c.from));
    ASSERT_NE(p, nullptr);
    std::memset(p, 'k', c.from);
    void* q = HeapReAlloc(GetProcessHeap(), HEAP_REALLOC_IN_PLACE_ONLY | HEAP_ZERO_MEMORY, p, c.to);
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " refuse " << c.refuseGrowth);
    if (c.succeeds) {
      EXPECT_EQ(q, p);
      EXPECT_EQ(HeapSize(GetProcessHeap(), 0, p), c.to);
      EXPECT_TRUE(allBytesAre(p, std::min(c.from, c.to), 'k'));
      if (c.to > c.from) {
        EXPECT_TRUE(allBytesAre(p + c.from, c.to - c.from, 0));
      }
    } else {
      // A failed resize leaves the block with its caller, unchanged. Either way p remains the
      // valid pointer, which is why one HeapFree after the branches serves both.
      EXPECT_EQ(q, nullptr);
      EXPECT_EQ(HeapSize(GetProcessHeap(), 0, p), c.from);
      EXPECT_TRUE(allBytesAre(p, c.from, 'k'));
    }
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, p));
  }
}

TEST_F(HeapTest, RefusedInPlaceGrowthMovesTheBlock) {
  sim::refuseInPlaceGrowth(true);
  auto* p = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, 10));
  std::memcpy(p, "0123456789", 10);
  // One more byte could fit in place, as the 10 to 12 case above shows, so the new address is the
  // work of the refusal.
  auto* q = static_cast<char*>(HeapReAlloc(GetProcessHeap(), 0, p, 11));
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  EXPECT_EQ(std::memcmp(q, "0123456789", 10), 0);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, p));  // the old block is gone
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, q));
}

TEST_F(HeapTest, DestroyFreesEveryBlockAndTheHandle) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  // The pointers are not kept: HeapDestroy must cope with blocks nobody freed. A maximum of 0 lets
  // the heap grow as needed.
  for (int i = 0; i < 100; ++i) ASSERT_NE(HeapAlloc(heap, 0, 1000), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(HeapAlloc(heap, 0, 1), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(HeapDestroy(heap));
}

TEST_F(HeapTest, ProcessHeapCannotBeDestroyed) {
  HANDLE heap = GetProcessHeap();
  EXPECT_EQ(GetProcessHeap(), heap);
  EXPECT_FALSE(HeapDestroy(heap));
  // The refused destruction must leave the process heap working, so a block is allocated and freed
  // through it.
  void* p = HeapAlloc(heap, 0, 8);
  EXPECT_NE(p, nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, p));
}

TEST_F(HeapTest, StrayPointersAreRefused) {
  HANDLE other = HeapCreate(0, 0, 0);
  void* foreign = HeapAlloc(other, 0, 16);
  int onStack = 0;
  void* freed = HeapAlloc(GetProcessHeap(), 0, 16);
  ASSERT_TRUE(HeapFree(GetProcessHeap(), 0, freed));
  // Three kinds of stray: memory no heap gave out, a live block of another heap, and a block
  // already freed.
  for (void* stray : {static_cast<void*>(&onStack), foreign, freed}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, stray));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, stray), static_cast<SIZE_T>(-1));
    EXPECT_EQ(HeapReAlloc(GetProcessHeap(), 0, stray, 32), nullptr);
  }
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, nullptr));
  // Succeeds only if the refused calls above left the other heap's block alone.
  EXPECT_TRUE(HeapFree(other, 0, foreign));
  EXPECT_TRUE(HeapDestroy(other));
}

TEST_F(HeapTest, BadHeapHandlesAreRefused) {
  int notAHeap = 0;
  // Covers a null handle, the invalid-handle value and a real address that is no heap; each must
  // be recognised without being used as one.
  for (HANDLE bad : {HANDLE(nullptr), INVALID_HANDLE_VALUE, HANDLE(&notAHeap)}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(HeapAlloc(bad, 0, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(HeapFree(bad, 0, &notAHeap));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(HeapDestroy(bad));
    EXPECT_EQ(HeapSize(bad, 0, &notAHeap), static_cast<SIZE_T>(-1));
  }
}

TEST_F(HeapTest, GlobalAndLocalBlocks) {
  // The Global and Local functions share these signatures because HGLOBAL and HLOCAL are both
  // plain HANDLE types, so one loop covers both pairs.
  struct Case {
    HGLOBAL (*alloc)(UINT, SIZE_T);
    HGLOBAL (*release)(HGLOBAL);
  };
  for (const Case& c : {Case{GlobalAlloc, GlobalFree}, Case{LocalAlloc, LocalFree}}) {
    HGLOBAL zeroed = c.alloc(GPTR, 256);
    ASSERT_NE(zeroed, nullptr);
    // Fixed memory has its address as its handle, so the handle can be read directly.
    EXPECT_TRUE(allBytesAre(zeroed, 256, 0));
    HGLOBAL fresh = c.alloc(GMEM_FIXED, 256);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(allBytesAre(fresh, 256, 0));
    // These functions report success by returning null and failure by returning the handle.
    EXPECT_EQ(c.release(zeroed), nullptr);
    EXPECT_EQ(c.release(fresh), nullptr);
    EXPECT_EQ(c.release(nullptr), nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(c.release(zeroed), zeroed);  // already freed: the handle comes back
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(HeapTest, FailAllocationsAfterCount) {
  // The count is how many allocations still succeed: a and b use up the two, and the third fails.
  sim::failAllocations(2);
  void* a = HeapAlloc(GetProcessHeap(), 0, 8);
  void* b = HeapAlloc(GetProcessHeap(), 0, 8);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
  EXPECT_EQ(HeapReAlloc(GetProcessHeap(), 0, a, 100000), nullptr);  // a moving resize allocates
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, a), 8u);
  EXPECT_EQ(HeapReAlloc(GetProcessHeap(), 0, a, 4), a);  // shrinking does not
  SetLastError(ERROR_SUCCESS);
  // Unlike HeapAlloc, GlobalAlloc reports the shortage through the last error.
  EXPECT_EQ(GlobalAlloc(GPTR, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(LocalAlloc(LPTR, 8), nullptr);
  sim::clearFaults();
  void* c = HeapAlloc(GetProcessHeap(), 0, 8);
  EXPECT_NE(c, nullptr);
  for (void* p : {a, b, c}) EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, p));
}

TEST_F(HeapTest, FreshMachineClearsFaults) {
  // With a count of 0 the very next allocation fails, which proves the fault is active before the
  // new machine is made.
  sim::failAllocations(0);
  sim::refuseInPlaceGrowth(true);
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
  // Constructing a second machine, while the fixture's own still exists, must lift both faults:
  // the allocation succeeds again, and growth from 10 to 12 stays in place.
  FreshMachine next;
  void* p = HeapAlloc(GetProcessHeap(), 0, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HeapReAlloc(GetProcessHeap(), HEAP_REALLOC_IN_PLACE_ONLY, p, 12), p);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, p));
}

}  // namespace
