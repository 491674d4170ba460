// Growable output buffer: first allocation, doubling, text and format appends.
#include <gtest/gtest.h>

#include <string>

#include <sim/faults.h>

#include "common/growablebuffer.h"
#include "common/memory.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;

// The size the private heap holds for the buffer's data.
DWORD allocatedBytes(const GrowableBuffer& buffer) {
  // Steps back from the data by one block header, so data() must not be null: call this after an
  // append has succeeded.
  const MemBlock* block = reinterpret_cast<const MemBlock*>(buffer.data() - sizeof(MemBlock));
  EXPECT_TRUE(isValidMemBlock(block));
  return block->dwSize;
}

std::string contentOf(const GrowableBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length());
}

TEST(GrowableBufferTest, FirstAppendAllocatesTheCapacity) {
  CoreHarness core;
  GrowableBuffer buffer(0x8000);
  EXPECT_EQ(buffer.data(), nullptr);
  ASSERT_TRUE(buffer.append("PJL", 3));
  EXPECT_EQ(allocatedBytes(buffer), 0x8000u);
  EXPECT_EQ(buffer.capacity(), 0x8000u);
  EXPECT_EQ(contentOf(buffer), "PJL");
}

TEST(GrowableBufferTest, GrowsByDoubling) {
  CoreHarness core;
  // Doubling goes on until the request fits: 0x10000 becomes 0x20000, then 0x40000 for 0x30000
  // bytes. An exact fit does not grow. Doubling 0 leads nowhere, so there the request itself, 5,
  // becomes the capacity.
  struct Case {
    DWORD capacity;
    DWORD appended;
    DWORD grown;
  } const cases[] = {
      {0x10000, 3 * 0x10000, 4 * 0x10000},
      {0x10000, 0x10000, 0x10000},
      {0x10000, 0x10001, 0x20000},
      {0, 5, 5},
  };
  for (const auto& c : cases) {
    GrowableBuffer buffer(c.capacity);
    std::string bytes(c.appended, 'p');
    // A different last byte makes a copy that stops one short visible in the comparison.
    bytes[c.appended - 1] = 'z';
    ASSERT_TRUE(buffer.append(bytes.data(), c.appended));
    EXPECT_EQ(buffer.capacity(), c.grown);
    EXPECT_EQ(allocatedBytes(buffer), c.grown);
    EXPECT_EQ(contentOf(buffer), bytes);
  }
}

TEST(GrowableBufferTest, GrowthKeepsWhatWasAppended) {
  CoreHarness core;
  // The text comes to 290 bytes, 10 numbers of two characters and 90 of three, so a start of 4
  // forces repeated growth with content already in place.
  GrowableBuffer buffer(4);
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(buffer.appendFormat("%d;", i));
    expected += std::to_string(i) + ";";
  }
  EXPECT_EQ(contentOf(buffer), expected);
  EXPECT_EQ(buffer.data()[buffer.length()], '\0');
}

TEST(GrowableBufferTest, Strings) {
  CoreHarness core;
  GrowableBuffer buffer(16);
  // Unlike append() with length 0, an empty string succeeds, and it leaves a terminator to read.
  ASSERT_TRUE(buffer.appendString(""));
  EXPECT_EQ(buffer.length(), 0u);
  EXPECT_EQ(buffer.data()[0], '\0');
  ASSERT_TRUE(buffer.appendString("@PJL JOB\r\n"));
  ASSERT_TRUE(buffer.appendString("@PJL EOJ\r\n"));
  EXPECT_EQ(contentOf(buffer), "@PJL JOB\r\n@PJL EOJ\r\n");
  EXPECT_EQ(buffer.data()[buffer.length()], '\0');
}

TEST(GrowableBufferTest, FormatIsCutAt1023Characters) {
  CoreHarness core;
  GrowableBuffer buffer(0x8000);
  std::string text(2000, 'n');
  ASSERT_TRUE(buffer.appendFormat("%s", text.c_str()));
  EXPECT_EQ(buffer.length(), 1023u);
  // The second append has to start at offset 1023, right behind the cut text, with no terminator
  // left between.
  ASSERT_TRUE(buffer.appendFormat("@PJL SET QTY=%d\r\n", 2));
  EXPECT_EQ(contentOf(buffer), std::string(1023, 'n') + "@PJL SET QTY=2\r\n");
}

TEST(GrowableBufferTest, RefusedArgumentsKeepTheContent) {
  CoreHarness core;
  GrowableBuffer buffer(8);
  ASSERT_TRUE(buffer.append("ab", 2));
  EXPECT_FALSE(buffer.append(nullptr, 4));
  EXPECT_FALSE(buffer.append("x", 0));
  EXPECT_FALSE(buffer.appendString(nullptr));
  EXPECT_FALSE(buffer.appendFormat(nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // Doubling 8 reaches 0x80000000 and would then wrap to 0 in 32 bits, so a request this large has
  // to be refused.
  EXPECT_FALSE(buffer.reserve(0xFFFFFFFFu));
  EXPECT_EQ(contentOf(buffer), "ab");
  EXPECT_EQ(buffer.capacity(), 8u);
}

TEST(GrowableBufferTest, FailedGrowthKeepsTheContent) {
  CoreHarness core;
  GrowableBuffer buffer(4);
  ASSERT_TRUE(buffer.append("abcd", 4));
  // Both ways to grow are closed, extending the block where it lies and getting a new one; with
  // just one closed the append could still succeed.
  sim::refuseInPlaceGrowth(true);
  sim::failAllocations(0);
  EXPECT_FALSE(buffer.append("e", 1));
  sim::clearFaults();
  EXPECT_EQ(contentOf(buffer), "abcd");
  EXPECT_EQ(buffer.capacity(), 4u);
  EXPECT_TRUE(buffer.append("e", 1));
  EXPECT_EQ(contentOf(buffer), "abcde");
}

TEST(GrowableBufferTest, ClearKeepsTheMemoryForTheNextAppends) {
  CoreHarness core;
  GrowableBuffer buffer(0x10);
  std::string first(0x30, 'a');
  ASSERT_TRUE(buffer.append(first.data(), (DWORD)first.size()));
  // The 0x30 bytes took the capacity from 0x10 over 0x20 to 0x40. The pointer is kept to show that
  // the next append uses the same block.
  const BYTE* data = buffer.data();
  buffer.clear();
  EXPECT_EQ(buffer.length(), 0u);
  EXPECT_EQ(buffer.capacity(), 0x40u);
  ASSERT_TRUE(buffer.append("next", 4));
  EXPECT_EQ(buffer.data(), data);
  EXPECT_EQ(contentOf(buffer), "next");
}

}  // namespace
