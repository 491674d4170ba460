// IsBadReadPtr and IsBadWritePtr against the process's real mappings.
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "fresh_machine.h"

namespace {

const char kReadOnly[64] = "constant data";

// Two pages: the first readable and writable, the second inaccessible.
class Pages {
 public:
  Pages() : m_size(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* p = mmap(nullptr, 2 * m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_base = p == MAP_FAILED ? nullptr : static_cast<BYTE*>(p);
    if (m_base) mprotect(m_base + m_size, m_size, PROT_NONE);
  }
  ~Pages() {
    if (m_base) munmap(m_base, 2 * m_size);
  }
  BYTE* base() const { return m_base; }
  size_t size() const { return m_size; }

 private:
  size_t m_size;
  BYTE* m_base = nullptr;
};

struct Case {
  const char* name;
  const void* pointer;
  UINT_PTR size;
  BOOL badRead;
  BOOL badWrite;
};

TEST(MemCheck, Ranges) {
  FreshMachine machine;
  Pages pages;
  ASSERT_NE(pages.base(), nullptr);
  BYTE stack[32] = {};
  std::vector<BYTE> heap(4096);
  const BYTE* lastGood = pages.base() + pages.size() - 4;
  const Case kCases[] = {
      {"null with a size", nullptr, 4, TRUE, TRUE},
      {"null without a size", nullptr, 0, FALSE, FALSE},
      {"stack", stack, sizeof stack, FALSE, FALSE},
      {"heap", heap.data(), heap.size(), FALSE, FALSE},
      {"read-only data", kReadOnly, sizeof kReadOnly, FALSE, TRUE},
      {"inside the good page", lastGood, 4, FALSE, FALSE},
      {"into the inaccessible page", lastGood, 8, TRUE, TRUE},
      {"inaccessible page", pages.base() + pages.size(), 1, TRUE, TRUE},
      {"inaccessible page without a size", pages.base() + pages.size(), 0, FALSE, FALSE},
      {"wraps the address space", stack, UINTPTR_MAX, TRUE, TRUE},
      {"low address", reinterpret_cast<const void*>(0x10), 4, TRUE, TRUE},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsBadReadPtr(c.pointer, c.size), c.badRead) << c.name;
    EXPECT_EQ(IsBadWritePtr(const_cast<void*>(c.pointer), c.size), c.badWrite) << c.name;
  }
}

// The map of an earlier answer does not hide memory mapped after it.
TEST(MemCheck, MemoryMappedLaterIsFound) {
  FreshMachine machine;
  BYTE stack[16] = {};
  ASSERT_FALSE(IsBadWritePtr(stack, sizeof stack));
  Pages later;
  ASSERT_NE(later.base(), nullptr);
  EXPECT_FALSE(IsBadWritePtr(later.base(), later.size()));
  EXPECT_FALSE(IsBadReadPtr(later.base(), later.size()));
  EXPECT_TRUE(IsBadReadPtr(later.base() + later.size(), 1));
}

}  // namespace
