// RenderingUnknown's counts, the RenderingSystem base with its defaults, the
// module clean-ups at the last rendering system, and loadFunctionModule over
// modules with and without a class object.
#include <windows.h>
#include <objbase.h>

#include <sim/modules.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer_harness.h"
#include "renderer/functioncontainer.h"
#include "renderer/renderingsystem.h"
#include "renderer/renderingunknown.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeRenderingSystem;
using rendertest::Owned;
using rendertest::RecordingFunction;

// Checks the lifetime and identity rules of the rendering objects, then the loading of a function
// module from its class object. The first tests follow reference counts, the module's object count
// and the clean-ups tied to the number of living rendering systems. For loading, a fake module
// hands out ContainerFactory, whose containers hold a RecordingFunction that reports to
// g_moduleLog. That log, the result given to new functions and the deletion flag are globals
// shared by the tests, so their order matters: the test expecting an empty log stands before those
// that load a module.
class Probe : public RenderingUnknown {
 public:
  explicit Probe(bool* deleted) : m_deleted(deleted) {}
  ~Probe() override { *m_deleted = true; }

 private:
  // Belongs to the test and must outlive the probe, since the destructor writes through it.
  bool* m_deleted;
};

TEST(RenderingUnknownTest, ReferencesAndTheModuleCount) {
  // The count covers the whole module, so the tests compare with its value at the start and not
  // with zero.
  const LONG before = moduleObjectCount();
  bool deleted = false;
  Probe* probe = new Probe(&deleted);
  EXPECT_EQ(moduleObjectCount(), before + 1);
  // A new object already has one reference, held by whoever created it, so the first AddRef gives
  // 2.
  EXPECT_EQ(probe->AddRef(), 2u);
  EXPECT_EQ(probe->Release(), 1u);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(moduleObjectCount(), before);
}

TEST(RenderingUnknownTest, ObjectDeletedOnAFailurePathGivesItsCountBack) {
  const LONG before = moduleObjectCount();
  bool deleted = false;
  // No Release runs here, so the module count has to be given back by the destructor. If Release
  // did it, an object deleted directly would leave the count one too high.
  delete new Probe(&deleted);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(moduleObjectCount(), before);
}

TEST(RenderingUnknownTest, AnswersOnlyIUnknown) {
  bool deleted = false;
  Owned<Probe> probe(new Probe(&deleted));
  IUnknown* unknown = nullptr;
  ASSERT_EQ(probe->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(probe.get()));
  // QueryInterface added a reference for the caller. Giving it back leaves the one held by the
  // Owned wrapper.
  EXPECT_EQ(unknown->Release(), 1u);
  for (const IID& iid : {IID_IClassFactory, IID_IRenderingSystem, IID_IFunctionContainer}) {
    // Starts as a non-null value, so the null check shows that a refused query clears the out
    // pointer itself.
    void* other = reinterpret_cast<void*>(static_cast<uintptr_t>(1));
    EXPECT_EQ(probe->QueryInterface(iid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
  }
  EXPECT_EQ(probe->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
}

// The base with nothing but the writes a concrete class must give.
class BareRenderingSystem : public RenderingSystem {
 public:
  STDMETHODIMP writeProperty(LPCSTR, LPCSTR, DWORD, DWORD, const void*) override { return S_OK; }
  STDMETHODIMP write(const void*, DWORD) override { return S_OK; }
  STDMETHODIMP reserved() override { return E_NOTIMPL; }
  STDMETHODIMP writeDirect(const void*, DWORD) override { return S_OK; }
  STDMETHODIMP writeSpool(const void*, DWORD) override { return S_OK; }
};

TEST(RenderingSystemTest, BaseHasModeZeroAndGettersThatAreNotThere) {
  Owned<BareRenderingSystem> system(new BareRenderingSystem());
  EXPECT_EQ(system->getMode(), RENDERING_MODE_NONE);

  PDEVOBJ devObj = nullptr;
  IPrintCorePS2* helper = nullptr;
  HANDLE printer = nullptr;
  PDEVMODEW devMode = nullptr;
  JobInfo* jobInfo = nullptr;
  struct Case {
    const char* name;
    HRESULT withOut;
    HRESULT withNull;
  };
  // The calls are made while this table is being built; the loop merely compares the stored
  // results. A null out pointer is refused as a bad argument before the answer that the getter is
  // not implemented.
  const Case kCases[] = {
      {"getDevObj", system->getDevObj(&devObj), system->getDevObj(nullptr)},
      {"getDriverHelper", system->getDriverHelper(&helper), system->getDriverHelper(nullptr)},
      {"getPrinterHandle", system->getPrinterHandle(&printer), system->getPrinterHandle(nullptr)},
      {"getDevMode", system->getDevMode(&devMode), system->getDevMode(nullptr)},
      {"getJobInfo", system->getJobInfo(&jobInfo), system->getJobInfo(nullptr)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.withOut, E_NOTIMPL) << c.name;
    EXPECT_EQ(c.withNull, E_INVALIDARG) << c.name;
  }
}

TEST(RenderingSystemTest, AnswersItsInterfaceAndItsUnknown) {
  Owned<BareRenderingSystem> system(new BareRenderingSystem());
  Owned<IRenderingSystem> part;
  ASSERT_EQ(system->QueryInterface(IID_IRenderingSystem, reinterpret_cast<void**>(part.out())), S_OK);
  // The interface handed out by the query must be the same pointer that renderingSystemPart gives
  // to functions.
  EXPECT_EQ(part.get(), system->renderingSystemPart());
  Owned<IUnknown> unknown;
  ASSERT_EQ(part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.out())), S_OK);
  // COM identifies an object by its IUnknown pointer, so a query through either base must give the
  // same one. The class reaches IUnknown through more than one base, so the cast has to name
  // RenderingUnknown to be unambiguous.
  EXPECT_EQ(unknown.get(), static_cast<IUnknown*>(static_cast<RenderingUnknown*>(system.get())));
}

// Global because countCleanup takes no argument that could lead to a counter in the test.
int g_cleanupRuns = 0;
void countCleanup() { ++g_cleanupRuns; }

TEST(RenderingSystemTest, CleanupsRunWhenTheLastRenderingSystemGoes) {
  CoreContext core;
  ASSERT_TRUE(core.attached());
  // Registered before the first system is made, so the clean-up is waiting when the count falls
  // back to zero.
  ASSERT_TRUE(registerCleanup(countCleanup));
  auto* first = new BareRenderingSystem();
  auto* second = new BareRenderingSystem();
  EXPECT_EQ(renderingSystemCount(), 2);

  // The count goes from 2 to 1, which must not start the clean-ups.
  first->Release();
  EXPECT_EQ(g_cleanupRuns, 0) << "another job still runs";
  Owned<FunctionContainer> container(new FunctionContainer());
  container.reset();
  EXPECT_EQ(g_cleanupRuns, 0) << "a container is no rendering system";
  // The count reaches zero here, and the registered function runs once.
  second->Release();
  EXPECT_EQ(g_cleanupRuns, 1);

  (new BareRenderingSystem())->Release();
  // The count went up to 1 and back to zero again, yet the function does not run a second time. A
  // clean-up that is needed again has to be registered again.
  EXPECT_EQ(g_cleanupRuns, 1) << "running the clean-ups emptied the registry";
}

// A module whose class object makes function containers, one function in each.
std::vector<std::string> g_moduleLog;
// Read when the factory makes a function, so a test has to set it before it loads the module.
HRESULT g_initializeResult = S_OK;
// Its address goes to each function the factory makes, which lets a test see the deletion of an
// object it never holds.
bool g_functionDeleted = false;

// Counts its references but never deletes itself, since the one instance is a global. The count
// starts at zero, so zero after a load means that the loader gave back what it took.
class ContainerFactory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    auto* container = new FunctionContainer();
    auto* function = new RecordingFunction("Loaded", &g_moduleLog, &g_functionDeleted);
    function->results["initialize"] = g_initializeResult;
    // The container takes the function over; nothing here releases it separately.
    container->addFunction(FUNCTION_KIND_JOB, function);
    HRESULT hr = container->QueryInterface(riid, ppv);
    // Drops the creator's reference. After a successful query the caller's reference keeps the
    // container alive; after a failed one this call destroys it along with its function.
    container->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
  ULONG refs = 0;
};
ContainerFactory g_factory;

HRESULT STDAPICALLTYPE fakeGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  // Loading works just for this class and this interface, so a loader that asked for another pair
  // would fail the test.
  if (!IsEqualCLSID(rclsid, CLSID_OEMRENDER) || !IsEqualIID(riid, IID_IClassFactory)) return E_UNEXPECTED;
  // The pointer handed out carries a reference, which the loader has to release.
  g_factory.AddRef();
  *ppv = &g_factory;
  return S_OK;
}

FARPROC lookupWithClassObject(const char* name) {
  return std::string(name) == "DllGetClassObject" ? reinterpret_cast<FARPROC>(fakeGetClassObject) : nullptr;
}
FARPROC lookupNothing(const char*) { return nullptr; }

class LoadFunctionModuleTest : public ::testing::Test {
 protected:
  // The name is put under the driver directory, and lookup stands in for the module's export
  // table.
  HMODULE registerModule(const char16_t* name, FARPROC (*lookup)(const char*)) {
    return sim::registerProcessModule(sim::Machine::current().driverDir() + name, nullptr, lookup);
  }
  CoreContext core;
  rendertest::TestDevMode devMode;
  JobInfo jobInfo;
  Owned<FakeRenderingSystem> system{new FakeRenderingSystem()};
  void SetUp() override {
    system->devMode = devMode.devmode();
    system->jobInfo = &jobInfo;
  }
};

TEST_F(LoadFunctionModuleTest, MissingArgumentsAreRefused) {
  HMODULE module = registerModule(u"kalpload.dll", lookupWithClassObject);
  IFunctionContainer* container = nullptr;
  IRenderingSystem* part = system->renderingSystemPart();
  // Each call leaves out one argument. The empty log afterwards shows that no function was
  // attached or initialized before the refusal.
  EXPECT_EQ(system->loadFunctionModule(nullptr, &container, part), E_INVALIDARG);
  EXPECT_EQ(system->loadFunctionModule(module, nullptr, part), E_INVALIDARG);
  EXPECT_EQ(system->loadFunctionModule(module, &container, nullptr), E_INVALIDARG);
  EXPECT_TRUE(g_moduleLog.empty());
}

TEST_F(LoadFunctionModuleTest, ModuleWithoutClassObjectFails) {
  HMODULE module = registerModule(u"kalpnone.dll", lookupNothing);
  // A non-null start value, so the null afterwards proves that a failed load clears the caller's
  // pointer.
  IFunctionContainer* container = reinterpret_cast<IFunctionContainer*>(static_cast<uintptr_t>(1));
  EXPECT_EQ(system->loadFunctionModule(module, &container, system->renderingSystemPart()), E_FAIL);
  EXPECT_EQ(container, nullptr);
}

TEST_F(LoadFunctionModuleTest, ContainerComesInitializedWithTheGivenSystem) {
  HMODULE module = registerModule(u"kalpload.dll", lookupWithClassObject);
  Owned<IFunctionContainer> container;
  ASSERT_EQ(system->loadFunctionModule(module, container.out(), system->renderingSystemPart()), S_OK);
  // The function is attached to its container before it is initialized, and each step happens
  // once.
  EXPECT_EQ(g_moduleLog, std::vector<std::string>({"Loaded.attach", "Loaded.initialize"}));
  EXPECT_EQ(g_factory.refs, 0u) << "the factory is released";
  CommandEventArgs args = {PSINJECT_BEGINSETUP};
  EXPECT_EQ(container->fireEvent(RF_COMMAND, &args, nullptr), S_OK);
  // PSINJECT_BEGINSETUP is 16, so the event fired at the loaded container arrived at its function
  // with the command unchanged.
  EXPECT_EQ(g_moduleLog.back(), "Loaded.onCommand(16)");
}

TEST_F(LoadFunctionModuleTest, FailedInitReleasesTheContainer) {
  // Makes the function's initialize fail after the container exists, so the loader has to release
  // the container and pass the failure on.
  g_initializeResult = E_FAIL;
  HMODULE module = registerModule(u"kalpload.dll", lookupWithClassObject);
  IFunctionContainer* container = reinterpret_cast<IFunctionContainer*>(static_cast<uintptr_t>(1));
  EXPECT_EQ(system->loadFunctionModule(module, &container, system->renderingSystemPart()), E_FAIL);
  EXPECT_EQ(container, nullptr);
  EXPECT_TRUE(g_functionDeleted);
}

}  // namespace
