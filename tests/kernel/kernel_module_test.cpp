// The kernel-mode build as the graphics engine meets it: DllInitialize and its
// module semaphore, and the host's objects in untagged engine memory.
#include <windows.h>
#include <objbase.h>
#include <prcomoem.h>
#include <prcomoemps.h>
#include <winddi.h>
#include <restable.h>

#include <sim/modules.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include "fresh_machine.h"
#include "host/engine/engine.h"

namespace {

using DllInitializeFn = ULONG (*)(ULONG);

class KernelModule : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    ASSERT_TRUE(sim::installModule("kalpdrvk.dll"));
    module = LoadLibraryW((machine->driverDir() + u"kalpdrvk.dll").c_str());
    ASSERT_NE(module, nullptr);
    initialize = reinterpret_cast<DllInitializeFn>(GetProcAddress(module, MAKEINTRESOURCEA(3)));
    getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(getClassObject, nullptr);
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  FreshMachine machine;
  HMODULE module = nullptr;
  DllInitializeFn initialize = nullptr;
  LPFNGETCLASSOBJECT getClassObject = nullptr;
};

TEST_F(KernelModule, DllInitializeKeepsOneSemaphoreFromAttachToDetach) {
  struct Case {
    ULONG reason;
    int failSemaphores;
    ULONG result;
    int liveAfter;
  };
  const Case kCases[] = {
      {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {7, 0, 1, 1}, {0, 0, 1, 0},
      {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 0},
  };
  for (const Case& c : kCases) {
    engine::failSemaphores(c.failSemaphores);
    EXPECT_EQ(initialize(c.reason), c.result) << c.reason;
    EXPECT_EQ(engine::liveSemaphores(), c.liveAfter) << c.reason;
  }
}

TEST_F(KernelModule, FactoryAndRenderingSystemLiveInUntaggedEngineMemory) {
  ASSERT_EQ(initialize(1), 1u);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ASSERT_EQ(engine::liveBlocks().size(), 1u);
  EXPECT_EQ(engine::liveBlocks()[0].tag, 0u);
  EXPECT_EQ(engine::liveBlocks()[0].flags, 0u);
  IUnknown* system = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&system)), S_OK);
  for (const engine::Block& block : engine::liveBlocks()) {
    EXPECT_TRUE(block.tag == 0 || block.tag == 0x51567044) << block.tag;
  }
  EXPECT_EQ(engine::allocatedTags().front(), 0u);
  system->Release();
  factory->Release();
  EXPECT_TRUE(engine::liveBlocks().empty());
  EXPECT_EQ(initialize(0), 1u);
}

// The module reads no string, so its resources hold no string table; what the
// loader finds under the agreed symbol has no string row and LoadStringW finds
// none of the module strings.
TEST_F(KernelModule, CarriesNoStringTable) {
  const auto* table = reinterpret_cast<const RESOURCE_TABLE*>(GetProcAddress(module, RESOURCE_TABLE_SYMBOL));
  ASSERT_NE(table, nullptr);
  for (DWORD i = 0; i < table->count; ++i) EXPECT_NE(table->entries[i].type, RT_STRING_ID) << i;
  for (UINT id : {1u, 2u, 5u, 6u, 7u, 8u}) {
    WCHAR text[64];
    EXPECT_EQ(LoadStringW(module, id, text, 64), 0) << id;
  }
}

}  // namespace
