// The table slot of a virtual method, for tests that pin the documented slot
// order of interfaces that modules call each other through.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace testsupport {

// The Itanium C++ ABI stores a pointer to a virtual member as 1 + its byte
// offset in the table.
template <class Method>
std::ptrdiff_t slotOf(Method method) {
  static_assert(sizeof(method) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  std::memcpy(words, &method, sizeof(words));
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct Slot {
  const char* name;
  std::ptrdiff_t actual;
  std::ptrdiff_t documented;
};

inline void expectSlots(std::initializer_list<Slot> slots) {
  for (const Slot& slot : slots) EXPECT_EQ(slot.actual, slot.documented) << slot.name;
}

}  // namespace testsupport
