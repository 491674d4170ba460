// The modules' operator new and delete: every form lands on the module's
// private heap as a tagged block, and a refused allocation gives NULL.
#include <gtest/gtest.h>

#include <sim/faults.h>

#include "core_harness.h"

namespace {

template <class Fn>
Fn bind(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(MemoryNewTest, ModuleNewUsesThePrivateHeap) {
  FreshMachine machine;
  coretest::installFixture("kalpnew.dll", machine->driverDir());
  HMODULE module = LoadLibraryW((machine->driverDir() + u"kalpnew.dll").c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  auto tagged = bind<DWORD(WINAPI*)()>(module, "NewProbeTagged");
  auto refused = bind<BOOL(WINAPI*)()>(module, "NewProbeNull");
  ASSERT_NE(tagged, nullptr);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(tagged(), 7u);
  sim::failAllocations(0);
  EXPECT_TRUE(refused());
  sim::clearFaults();
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
