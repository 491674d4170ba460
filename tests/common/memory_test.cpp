// Tagged memory blocks: header, validation, heaps, resize and their log lines.
#include <gtest/gtest.h>

#include <sim/faults.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "common/memory.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;
using coretest::countOf;

const coretest::Settings kLogAll = coretest::logAt(1);

MemBlock* headerOf(void* data) { return reinterpret_cast<MemBlock*>(static_cast<BYTE*>(data) - sizeof(MemBlock)); }

bool heapHolds(HANDLE heap, const void* block) { return HeapSize(heap, 0, block) != static_cast<SIZE_T>(-1); }

std::string hex8(const void* p) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

TEST(MemoryTest, BlockHeaderNamesHeapSizeAndData) {
  CoreHarness core(kLogAll);
  ASSERT_TRUE(core.attached());
  MemBlock* block = allocMemBlock(nullptr, 12, FALSE);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->dwSignature, 0x51567044u);
  EXPECT_EQ(block->hHeap, getPrivateHeap());
  EXPECT_EQ(block->dwSize, 12u);
  EXPECT_EQ(block->pData, reinterpret_cast<BYTE*>(block) + sizeof(MemBlock));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block->pData) % 16, 0u);
  EXPECT_EQ(HeapSize(getPrivateHeap(), 0, block), 12 + sizeof(MemBlock));
  EXPECT_TRUE(memFree(block->pData));
  EXPECT_FALSE(core.logExists());
}

TEST(MemoryTest, RefusedArgumentsLogNothing) {
  CoreHarness core(kLogAll);
  void* data = reinterpret_cast<void*>(0x1);
  struct Case {
    void** out;
    DWORD size;
  } const cases[] = {{&data, 0}, {nullptr, 8}};
  for (const auto& c : cases) {
    EXPECT_FALSE(memAlloc(nullptr, c.out, c.size));
    EXPECT_FALSE(memAllocZero(c.out, c.size));
  }
  EXPECT_EQ(data, reinterpret_cast<void*>(0x1));
  EXPECT_FALSE(memFree(nullptr));
  EXPECT_FALSE(memRealloc(nullptr, 8, TRUE));
  void* none = nullptr;
  EXPECT_FALSE(memRealloc(&none, 8, TRUE));
  EXPECT_FALSE(core.logExists());
}

TEST(MemoryTest, ZeroedAndUninitialisedData) {
  CoreHarness core;
  void* zeroed = nullptr;
  void* raw = nullptr;
  ASSERT_TRUE(memAllocZero(&zeroed, 64));
  ASSERT_TRUE(memAlloc(nullptr, &raw, 64));
  const BYTE* z = static_cast<const BYTE*>(zeroed);
  const BYTE* r = static_cast<const BYTE*>(raw);
  EXPECT_TRUE(std::all_of(z, z + 64, [](BYTE b) { return b == 0; }));
  EXPECT_FALSE(std::all_of(r, r + 64, [](BYTE b) { return b == 0; }));
  EXPECT_TRUE(memFree(zeroed));
  EXPECT_TRUE(memFree(raw));
}

TEST(MemoryTest, InvalidBlocksAreLoggedAndNotFreed) {
  CoreHarness core(kLogAll);
  void* data = nullptr;
  ASSERT_TRUE(memAlloc(nullptr, &data, 128));
  MemBlock* block = headerOf(data);
  BYTE* inside = static_cast<BYTE*>(data) + 40;

  EXPECT_FALSE(memFree(inside));
  block->dwSignature = 0x12345678;
  EXPECT_FALSE(memFree(data));
  void* moved = data;
  EXPECT_FALSE(memRealloc(&moved, 256, TRUE));
  EXPECT_EQ(moved, data);
  EXPECT_TRUE(heapHolds(getPrivateHeap(), block));

  std::string log = core.logText();
  EXPECT_EQ(countOf(log, "QVPS[INFO]: memory("), 3u) << log;
  EXPECT_EQ(countOf(log, "Invalid MemBlock, addr = " + hex8(inside - sizeof(MemBlock)) + ".\r\n"), 1u) << log;
  EXPECT_EQ(countOf(log, "Invalid MemBlock, addr = " + hex8(block) + ".\r\n"), 2u) << log;

  block->dwSignature = MEMBLOCK_SIGNATURE;
  EXPECT_TRUE(memFree(data));
  EXPECT_FALSE(heapHolds(getPrivateHeap(), block));
}

TEST(MemoryTest, BlockOfAnotherHeapGoesBackToIt) {
  CoreHarness core;
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  void* data = nullptr;
  ASSERT_TRUE(memAlloc(heap, &data, 32));
  MemBlock* block = headerOf(data);
  EXPECT_EQ(block->hHeap, heap);
  EXPECT_TRUE(heapHolds(heap, block));
  EXPECT_FALSE(heapHolds(getPrivateHeap(), block));
  EXPECT_TRUE(memFree(data));
  EXPECT_FALSE(heapHolds(heap, block));
  HeapDestroy(heap);
}

TEST(MemoryTest, ExhaustedHeapLogsNotice) {
  CoreHarness core(kLogAll);
  void* data = nullptr;
  ASSERT_TRUE(memAlloc(nullptr, &data, 16));
  sim::failAllocations(0);
  void* none = nullptr;
  EXPECT_FALSE(memAlloc(nullptr, &none, 12));
  EXPECT_FALSE(memAllocZero(&none, 13));
  void* kept = data;
  EXPECT_FALSE(memRealloc(&kept, 0x4000, TRUE));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(kept, data);
  sim::clearFaults();

  std::string log = core.logText();
  EXPECT_EQ(countOf(log, "QVPS[NOTICE]: memory("), 3u) << log;
  EXPECT_EQ(countOf(log, "): hHeap(00000000), dwSize(12).\r\n"), 1u) << log;
  EXPECT_EQ(countOf(log, "): dwSize(13).\r\n"), 1u) << log;
  EXPECT_EQ(countOf(log, "): dwSize(16384).\r\n"), 1u) << log;
  EXPECT_TRUE(memFree(data));
}

TEST(MemoryTest, ResizeKeepsTheBytesThatFit) {
  CoreHarness core(kLogAll);
  struct Case {
    DWORD from;
    DWORD to;
    BOOL allowMove;
  } const cases[] = {{64, 16, FALSE}, {64, 16, TRUE}, {16, 64, TRUE}, {16, 20, FALSE}, {100, 4000, TRUE}};
  for (const auto& c : cases) {
    void* data = nullptr;
    ASSERT_TRUE(memAlloc(nullptr, &data, c.from));
    for (DWORD i = 0; i < c.from; ++i) static_cast<BYTE*>(data)[i] = static_cast<BYTE>(i * 7 + 1);
    ASSERT_TRUE(memRealloc(&data, c.to, c.allowMove)) << c.from << "->" << c.to;
    MemBlock* block = headerOf(data);
    EXPECT_TRUE(isValidMemBlock(block));
    EXPECT_EQ(block->dwSize, c.to);
    for (DWORD i = 0; i < std::min(c.from, c.to); ++i) ASSERT_EQ(static_cast<BYTE*>(data)[i], static_cast<BYTE>(i * 7 + 1));
    EXPECT_TRUE(memFree(data));
  }
  EXPECT_EQ(countOf(core.logText(), "QVPS[INFO]: memory("), std::size(cases));
  EXPECT_EQ(countOf(core.logText(), "reallocMemBlock: pOld = 0x"), std::size(cases));
}

TEST(MemoryTest, RefusedInPlaceGrowthMovesTheBlock) {
  CoreHarness core(kLogAll);
  void* data = nullptr;
  ASSERT_TRUE(memAlloc(nullptr, &data, 16));
  std::memcpy(data, "0123456789abcdef", 16);
  MemBlock* old = headerOf(data);
  sim::refuseInPlaceGrowth(true);
  void* grown = data;
  ASSERT_TRUE(memRealloc(&grown, 4096, FALSE));
  sim::refuseInPlaceGrowth(false);
  EXPECT_NE(grown, data);
  EXPECT_EQ(std::memcmp(grown, "0123456789abcdef", 16), 0);
  EXPECT_FALSE(heapHolds(getPrivateHeap(), old));
  EXPECT_EQ(countOf(core.logText(), "reallocMemBlock: pOld = 0x" + hex8(old) + " pNew = 0x00000000 dwSize = 0x00001000\r\n"),
            1u)
      << core.logText();
  EXPECT_TRUE(memFree(grown));
}

TEST(MemoryTest, MaxHeapSizeBoundsThePrivateHeap) {
  struct Case {
    std::optional<DWORD> maxHeapSize;
    bool bounded;
  } const cases[] = {{0x100000, true}, {std::nullopt, false}, {0, false}};
  for (const auto& c : cases) {
    CoreHarness core(coretest::Settings().maxHeap(c.maxHeapSize));
    ASSERT_TRUE(core.attached());
    std::vector<void*> blocks;
    const DWORD chunk = 0x10000;
    for (int i = 0; i < 40; ++i) {
      void* data = nullptr;
      if (!memAlloc(nullptr, &data, chunk)) break;
      blocks.push_back(data);
    }
    if (c.bounded) {
      EXPECT_LT(blocks.size() * chunk, 0x100000u);
      EXPECT_GE(blocks.size(), 14u);
    } else {
      EXPECT_EQ(blocks.size(), 40u);
    }
    for (void* data : blocks) EXPECT_TRUE(memFree(data));
  }
}

}  // namespace
