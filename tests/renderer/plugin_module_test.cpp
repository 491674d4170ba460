// The built plug-in modules as the core driver meets them: the class object of
// CLSID_OEMRENDER by name and by ordinal, the factory and the rendering system
// it creates, reference counts and the module object count behind
// DllCanUnloadNow.
#include <windows.h>
#include <objbase.h>
#include <prcomoem.h>
#include <prcomoemps.h>

#include <sim/modules.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include <string>

#include "renderer_harness.h"
#include "renderer/renderingsystem.h"

namespace {

using rendertest::Owned;

// Runs the class object, factory and rendering system of a built plug-in DLL through COM calls,
// once per entry of the module table. The fixture installs the DLL on a fresh simulated machine,
// loads it and looks up its two named exports; the tests then create and release objects through
// them. The module's object count is seen only through DllCanUnloadNow, which TearDown asks once
// more before it frees the library, so a test has to release whatever it obtained. The log test at
// the end loads a module by itself and reads what the refusals wrote.
struct PluginModule {
  const char* fileName;
  RenderingMode mode;
  bool initializeOrdinal;  // ordinal 3 names DllInitialize
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing parameter
// would be printed as raw bytes of the struct.
void PrintTo(const PluginModule& m, std::ostream* os) { *os << m.fileName; }

const PluginModule kPluginModules[] = {
    {"kalpdrvr.dll", RENDERING_MODE_USER, false},
    {"kalpdrvk.dll", RENDERING_MODE_KERNEL, true},
};

class PluginModuleTest : public ::testing::TestWithParam<PluginModule> {
 protected:
  void SetUp() override {
    // Installing comes first because the path loaded next lies in the machine's driver directory.
    // A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(sim::installModule(GetParam().fileName)) << GetParam().fileName << " is not built";
    module = LoadLibraryW((machine->driverDir() + sim::toUtf16(GetParam().fileName)).c_str());
    ASSERT_NE(module, nullptr);
    getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
  }
  void TearDown() override {
    // The handle is null when SetUp stopped before or at the load. Owned locals of a test body are
    // already destroyed here, so their references no longer count.
    if (module) {
      EXPECT_EQ(canUnloadNow(), S_OK) << "an object or lock outlived the test";
      FreeLibrary(module);
    }
  }

  // Hands the caller one reference to release. It returns a value, so it can only use EXPECT and
  // not ASSERT; after a failed call the result may be null.
  IClassFactory* factory() {
    IClassFactory* result = nullptr;
    EXPECT_EQ(getClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&result)), S_OK);
    return result;
  }

  // Declared before the module handle and destroyed after TearDown, so the simulated machine still
  // exists while the library is freed.
  FreshMachine machine;
  HMODULE module = nullptr;
  LPFNGETCLASSOBJECT getClassObject = nullptr;
  LPFNCANUNLOADNOW canUnloadNow = nullptr;
};

TEST_P(PluginModuleTest, OtherClassIdsCreateNothing) {
  const CLSID kOther = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  for (const CLSID& clsid : {CLSID_OEMUI, kOther, CLSID{}}) {
    // The pointer starts as the non-null value 1, so the null check below proves that the refusing
    // call cleared it.
    void* object = reinterpret_cast<void*>(static_cast<uintptr_t>(1));
    EXPECT_EQ(getClassObject(clsid, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // Asked after each refusal, so a factory left behind is reported for the class id that caused
    // it.
    EXPECT_EQ(canUnloadNow(), S_OK);
  }
}

TEST_P(PluginModuleTest, ClassObjectAnswersItsInterfacesOnly) {
  struct Case {
    const char* name;
    IID iid;
    HRESULT expected;
  };
  const Case kCases[] = {
      {"IClassFactory", IID_IClassFactory, S_OK},
      {"IUnknown", IID_IUnknown, S_OK},
      {"IPrintOemPS2", IID_IPrintOemPS2, E_NOINTERFACE},
      {"IRenderingSystem", IID_IRenderingSystem, E_NOINTERFACE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // One IUnknown pointer serves all cases, since the vtable of a COM interface starts with the
    // three IUnknown methods and only Release is called.
    IUnknown* object = reinterpret_cast<IUnknown*>(static_cast<uintptr_t>(1));
    ASSERT_EQ(getClassObject(CLSID_OEMRENDER, c.iid, reinterpret_cast<void**>(&object)), c.expected);
    if (FAILED(c.expected)) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(canUnloadNow(), S_OK) << "the factory stays behind";
      continue;
    }
    // S_FALSE while the class object is held and S_OK after its last Release: the factory itself
    // counts as an object of the module.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(canUnloadNow(), S_OK);
  }
}

TEST_P(PluginModuleTest, UnknownOfTheFactoryIsItsOwnPart) {
  Owned<IUnknown> unknown;
  ASSERT_EQ(getClassObject(CLSID_OEMRENDER, IID_IUnknown, reinterpret_cast<void**>(unknown.out())), S_OK);
  Owned<IClassFactory> factory;
  ASSERT_EQ(unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(factory.out())), S_OK);
  // The cast to void pointers compares plain addresses; comparing the typed pointers would first
  // convert the factory pointer to its IUnknown base.
  EXPECT_NE(static_cast<void*>(factory.get()), static_cast<void*>(unknown.get()));
  Owned<IUnknown> again;
  // COM identity demands that a query for IUnknown gives the same pointer whichever interface of
  // the object is asked, so the way back has to end where it started.
  ASSERT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(again.out())), S_OK);
  EXPECT_EQ(again.get(), unknown.get()) << "one identity for the object";
}

TEST_P(PluginModuleTest, ReferenceCountsKeepTheModule) {
  IClassFactory* f = factory();
  ASSERT_NE(f, nullptr);
  IUnknown* instance = nullptr;
  ASSERT_EQ(f->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&instance)), S_OK);
  // Both objects start with the one reference their creation gave, so AddRef answers 2 and Release
  // goes back to 1. The static_cast gives the list a single element type.
  for (IUnknown* object : {static_cast<IUnknown*>(f), instance}) {
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
  }
  EXPECT_EQ(f->Release(), 0u);
  // The factory is gone at this point, so the remaining count can only come from the instance.
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "the rendering system is alive";
  EXPECT_EQ(instance->Release(), 0u);
  EXPECT_EQ(canUnloadNow(), S_OK);
}

// Locks belong to the module and not to the factory that took them. Two locks are taken through
// one factory, and two later factories give them back one by one: 2, 1, 0. Only at 0, with no
// factory left, does the module report S_OK.
TEST_P(PluginModuleTest, LocksKeepTheModuleUntilBalanced) {
  IClassFactory* f = factory();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->LockServer(TRUE), S_OK);
  EXPECT_EQ(f->LockServer(TRUE), S_OK);
  EXPECT_EQ(f->Release(), 0u);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  f = factory();
  EXPECT_EQ(f->LockServer(FALSE), S_OK);
  EXPECT_EQ(f->Release(), 0u);
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "one lock is left";
  f = factory();
  EXPECT_EQ(f->LockServer(FALSE), S_OK);
  EXPECT_EQ(f->Release(), 0u);
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_P(PluginModuleTest, AggregationIsRefusedWithoutAnObject) {
  Owned<IClassFactory> f(factory());
  // The outer object is a second real factory and the interface asked for is IUnknown, the one COM
  // allows in aggregation, so the refusal concerns aggregation itself.
  Owned<IClassFactory> outer(factory());
  IUnknown* instance = reinterpret_cast<IUnknown*>(static_cast<uintptr_t>(1));
  EXPECT_EQ(f->CreateInstance(outer.get(), IID_IUnknown, reinterpret_cast<void**>(&instance)), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(instance, nullptr);
  // Both factories count as module objects and have to go before the count can show that no
  // instance was left.
  f.reset();
  outer.reset();
  EXPECT_EQ(canUnloadNow(), S_OK) << "no rendering system was made";
}

TEST_P(PluginModuleTest, RenderingSystemAnswersThePluginInterfaces) {
  Owned<IClassFactory> f(factory());
  Owned<IUnknown> instance;
  ASSERT_EQ(f->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(instance.out())), S_OK);
  // The instance is used on without its factory, so it must not depend on the factory's lifetime.
  f.reset();

  Owned<IPrintOemPS2> oem2;
  Owned<IPrintOemPS> oem;
  Owned<IRenderingSystem> system;
  ASSERT_EQ(instance->QueryInterface(IID_IPrintOemPS2, reinterpret_cast<void**>(oem2.out())), S_OK);
  ASSERT_EQ(instance->QueryInterface(IID_IPrintOemPS, reinterpret_cast<void**>(oem.out())), S_OK);
  // The cast is an ordinary conversion to the base interface. Equal pointers mean that the older
  // interface is the base part of the newer one and not a second implementation.
  EXPECT_EQ(static_cast<IPrintOemPS*>(oem2.get()), oem.get()) << "one part for both versions";
  ASSERT_EQ(instance->QueryInterface(IID_IRenderingSystem, reinterpret_cast<void**>(system.out())), S_OK);
  EXPECT_EQ(system->getMode(), GetParam().mode);

  for (const IID& iid : {IID_IPrintCorePS2, IID_IClassFactory, IID_IPrintOemUI}) {
    void* other = reinterpret_cast<void*>(static_cast<uintptr_t>(1));
    EXPECT_EQ(instance->QueryInterface(iid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
  }
}

// Here the object is asked for an interface it lacks at creation time. The failing call must leave
// neither a pointer nor a counted object behind.
TEST_P(PluginModuleTest, InstanceOfAnotherInterfaceIsGoneAgain) {
  Owned<IClassFactory> f(factory());
  void* object = reinterpret_cast<void*>(static_cast<uintptr_t>(1));
  EXPECT_EQ(f->CreateInstance(nullptr, IID_IPrintCorePS2, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  f.reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_P(PluginModuleTest, GetInfoAnswersOneDword) {
  struct Case {
    DWORD mode;
    DWORD bufferSize;
    HRESULT expected;
    DWORD value;
  };
  const Case kCases[] = {
      {OEMGI_GETSIGNATURE, 4, S_OK, 0x46424644},
      {OEMGI_GETINTERFACEVERSION, 4, S_OK, 0x00010000},
      {OEMGI_GETVERSION, 8, S_OK, 0x30343130},
      {OEMGI_GETPUBLISHERINFO, 4, E_NOTIMPL, 0},
      {OEMGI_GETSIGNATURE, 3, E_FAIL, 0},
  };
  Owned<IClassFactory> f(factory());
  Owned<IPrintOemPS2> oem;
  ASSERT_EQ(f->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(oem.out())), S_OK);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    // Two DWORDs give the case with size 8 real room. Both the buffer and the needed size start at
    // 0, so the 4 checked below must have been written by the call, also when it fails.
    DWORD buffer[2] = {0, 0};
    DWORD needed = 0;
    EXPECT_EQ(oem->GetInfo(c.mode, buffer, c.bufferSize, &needed), c.expected);
    EXPECT_EQ(needed, 4u);
    EXPECT_EQ(buffer[0], c.value);
  }
  EXPECT_EQ(oem->GetInfo(OEMGI_GETSIGNATURE, nullptr, 4, nullptr), E_INVALIDARG);
}

TEST_P(PluginModuleTest, OrdinalsAnswerTheNamedExports) {
  // MAKEINTRESOURCEA passes the number in place of a name pointer, which makes GetProcAddress look
  // up by ordinal.
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(1)), reinterpret_cast<FARPROC>(canUnloadNow));
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(2)), reinterpret_cast<FARPROC>(getClassObject));
  // Ordinal 3 of the kernel-mode build stays empty until its DllInitialize exists.
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(3)), GetProcAddress(module, "DllInitialize"));
}

// Test names may hold only letters, digits and underscores, so the name is cut at the dot:
// "kalpdrvr.dll" gives "kalpdrvr".
std::string nameOf(const ::testing::TestParamInfo<PluginModule>& info) {
  std::string name = info.param.fileName;
  return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Builds, PluginModuleTest, ::testing::ValuesIn(kPluginModules), nameOf);

TEST(PluginModuleLogTest, RefusalsAreLoggedWithTheirSources) {
  FreshMachine machine;
  // The level is set before the module is loaded, because one of the expected texts names the
  // module's DLL entry.
  rendertest::setDebugLevel(4);
  ASSERT_TRUE(sim::installModule("kalpdrvr.dll"));
  HMODULE module = LoadLibraryW((machine->driverDir() + u"kalpdrvr.dll").c_str());
  ASSERT_NE(module, nullptr);
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  void* object = nullptr;
  // Three refusals follow, each with its own reason: a foreign class id, an interface the class
  // object lacks, and a non-null outer object.
  EXPECT_EQ(getClassObject(CLSID_OEMUI, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(getClassObject(CLSID_OEMRENDER, IID_IPrintOemPS2, &object), E_NOINTERFACE);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->CreateInstance(factory, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  factory->Release();
  FreeLibrary(module);

  const std::string log = rendertest::moduleLog(u"kalpdrvr.dll");
  // The list pairs sources with their messages. Each text is searched in the whole log, so neither
  // the order of the lines nor the pairing is checked.
  for (const char* expected : {"qvps_rm32_dllentry(", "unsupported class id.", "renderingunknown(",
                               "unsupported interface id.", "pluginclassfactory(", "non-Null pUnknownOuter."}) {
    EXPECT_NE(log.find(expected), std::string::npos) << expected << " in\n" << log;
  }
}

}  // namespace
