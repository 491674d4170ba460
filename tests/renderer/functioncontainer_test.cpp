// The function container: the order in which each rendering event reaches
// the system and job functions, functions retired by S_FALSE or failures,
// initialization and re-attachment, property routing, the job data written in
// the kernel-mode build, and createFunctionContainer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer_harness.h"
#include "renderer/functioncontainer.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeRenderingSystem;
using rendertest::Owned;
using rendertest::RecordingFunction;
using Log = std::vector<std::string>;

class FunctionContainerTest : public ::testing::Test {
 protected:
  explicit FunctionContainerTest(std::optional<DWORD> debugLevel = std::nullopt) : core(debugLevel) {}

  FakeRenderingSystem* newSystem(RenderingMode mode = RENDERING_MODE_USER) {
    auto* result = new FakeRenderingSystem(mode);
    result->devMode = devMode.devmode();
    result->jobInfo = &jobInfo;
    return result;
  }
  RecordingFunction* add(FunctionKind kind, const std::string& name) {
    auto* function = new RecordingFunction(name, &log);
    EXPECT_EQ(container->addFunction(kind, function), S_OK);
    return function;
  }
  // Job J1, system S1, job J2, system S2: registration order interleaves the kinds.
  void addFour() {
    add(FUNCTION_KIND_JOB, "J1");
    add(FUNCTION_KIND_SYSTEM, "S1");
    add(FUNCTION_KIND_JOB, "J2");
    add(FUNCTION_KIND_SYSTEM, "S2");
  }
  HRESULT fire(RenderingEvent event, const void* args = nullptr) {
    log.clear();
    return container->fireEvent(event, args, nullptr);
  }

  CoreContext core;
  rendertest::TestDevMode devMode;
  JobInfo jobInfo;
  Owned<FakeRenderingSystem> system{newSystem()};
  Owned<FunctionContainer> container{new FunctionContainer()};
  Log log;
};

TEST_F(FunctionContainerTest, EachEventReachesTheFunctionsInItsOrder) {
  addFour();
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  const StartDocEventArgs startDoc = {u"report", 7};
  const CommandEventArgs command = {PSINJECT_BEGINPAGESETUP};
  struct Case {
    RenderingEvent event;
    const void* args;
    Log expected;
  };
  const Case kCases[] = {
      {RF_STARTDOC, &startDoc,
       {"S1.onStartDoc(report,7)", "S2.onStartDoc(report,7)", "J1.onStartDoc(report,7)", "J2.onStartDoc(report,7)"}},
      {RF_BEGINSTREAM, nullptr,
       {"S1.onBeginStreamFirst", "S2.onBeginStreamFirst", "S1.onBeginStream", "S2.onBeginStream", "J1.onBeginStream",
        "J2.onBeginStream"}},
      {RF_AFTERBEGINSTREAM, nullptr,
       {"S1.onAfterBeginStream", "S2.onAfterBeginStream", "J1.onAfterBeginStream", "J2.onAfterBeginStream"}},
      {RF_COMMAND, &command,
       {"S1.onCommand(101)", "S2.onCommand(101)", "J1.onCommand(101)", "J2.onCommand(101)"}},
      {RF_BEFOREENDSTREAM, nullptr,
       {"S1.onBeforeEndStream", "S2.onBeforeEndStream", "J1.onBeforeEndStream", "J2.onBeforeEndStream"}},
      {RF_ENDSTREAM, nullptr,
       {"S1.onEndStream", "S2.onEndStream", "J1.onEndStream", "J2.onEndStream", "S1.onEndStreamLast",
        "S2.onEndStreamLast"}},
      {RF_ENDDOC, nullptr, {"S1.onEndDoc", "S2.onEndDoc", "J1.onEndDoc", "J2.onEndDoc"}},
      {static_cast<RenderingEvent>(9), nullptr, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(fire(c.event, c.args), S_OK);
    EXPECT_EQ(log, c.expected);
  }
  EXPECT_EQ(fire(RF_RESERVED), E_NOTIMPL);
  EXPECT_TRUE(log.empty());
}

TEST_F(FunctionContainerTest, EventsWithoutTheirArgumentsAreRefused) {
  addFour();
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  EXPECT_EQ(fire(RF_STARTDOC), E_INVALIDARG);
  EXPECT_EQ(fire(RF_COMMAND), E_INVALIDARG);
  EXPECT_TRUE(log.empty());
}

TEST_F(FunctionContainerTest, SFalseFromInitializeKeepsAFunctionOutOfTheJob) {
  add(FUNCTION_KIND_JOB, "Monitor")->results["initialize"] = S_FALSE;
  add(FUNCTION_KIND_JOB, "Procs");
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  EXPECT_EQ(fire(RF_BEGINSTREAM), S_OK);
  EXPECT_EQ(fire(RF_ENDSTREAM), S_OK);
  EXPECT_EQ(log, Log({"Procs.onEndStream"}));
}

TEST_F(FunctionContainerTest, AFailedFunctionFailsEveryLaterEventWhileTheOthersGoOn) {
  add(FUNCTION_KIND_JOB, "J1")->results["onBeginStream"] = E_FAIL;
  add(FUNCTION_KIND_JOB, "J2")->results["onAfterBeginStream"] = S_FALSE;
  add(FUNCTION_KIND_SYSTEM, "S1");
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  EXPECT_EQ(fire(RF_AFTERBEGINSTREAM), S_OK) << "S_FALSE retires without failing";
  EXPECT_EQ(fire(RF_BEGINSTREAM), E_FAIL);
  EXPECT_EQ(fire(RF_ENDSTREAM), E_FAIL);
  EXPECT_EQ(log, Log({"S1.onEndStream", "S1.onEndStreamLast"}));
}

TEST_F(FunctionContainerTest, NothingIsFiredOrRoutedBeforeInit) {
  addFour();
  const BYTE state[] = {1};
  EXPECT_EQ(fire(RF_ENDDOC), E_FAIL);
  EXPECT_EQ(container->routeProperty("J1", kSerializeProperty, PROPERTY_TYPE_BINARY, 1, state), E_FAIL);
  EXPECT_TRUE(log.empty());
}

class FunctionContainerLogTest : public FunctionContainerTest {
 protected:
  FunctionContainerLogTest() : FunctionContainerTest(4) {}
};

TEST_F(FunctionContainerLogTest, FirstFailingInitializeStopsInitAndIsNamed) {
  add(FUNCTION_KIND_JOB, "J1");
  add(FUNCTION_KIND_JOB, "J2")->results["initialize"] = E_OUTOFMEMORY;
  add(FUNCTION_KIND_JOB, "J3");
  EXPECT_EQ(container->init(system->renderingSystemPart()), E_FAIL);
  EXPECT_EQ(log, Log({"J1.attach", "J1.initialize", "J2.attach", "J2.initialize"}));
  EXPECT_EQ(fire(RF_ENDDOC), E_FAIL) << "the container stays uninitialized";
  const std::string text = core.logText();
  EXPECT_NE(text.find("functioncontainer("), std::string::npos) << text;
  EXPECT_NE(text.find("Function[J2] initialization failed."), std::string::npos) << text;
}

TEST_F(FunctionContainerTest, LaterInitReattachesTheLiveFunctionsToTheNewSystem) {
  RecordingFunction* live = add(FUNCTION_KIND_JOB, "Live");
  add(FUNCTION_KIND_JOB, "Out")->results["initialize"] = S_FALSE;
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);

  Owned<FakeRenderingSystem> next(newSystem());
  next->printer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7777));
  log.clear();
  ASSERT_EQ(container->init(next->renderingSystemPart()), S_OK);
  EXPECT_EQ(log, Log({"Live.attach"}));
  EXPECT_EQ(live->printerHandle(), next->printer);
  EXPECT_EQ(live->renderingSystem(), next->renderingSystemPart());

  live->results["onEndDoc"] = E_FAIL;
  EXPECT_EQ(fire(RF_ENDDOC), E_FAIL);
  log.clear();
  EXPECT_EQ(container->init(system->renderingSystemPart()), E_FAIL) << "a failed function counts at re-init";
  EXPECT_TRUE(log.empty());
}

TEST_F(FunctionContainerTest, SixtyFourFunctionsAtMost) {
  EXPECT_EQ(container->addFunction(FUNCTION_KIND_JOB, nullptr), E_INVALIDARG);
  for (int i = 0; i < FUNCTION_CONTAINER_ENTRIES; ++i) add(FUNCTION_KIND_JOB, "F" + std::to_string(i));
  bool deleted = false;
  auto* extra = new RecordingFunction("Extra", &log, &deleted);
  EXPECT_EQ(container->addFunction(FUNCTION_KIND_SYSTEM, extra), E_OUTOFMEMORY);
  EXPECT_FALSE(deleted) << "a refused function stays the caller's";
  EXPECT_EQ(container->entryCount(), static_cast<DWORD>(FUNCTION_CONTAINER_ENTRIES));
  delete extra;
}

TEST_F(FunctionContainerTest, LastResultOfEachFunctionThroughTheInterface) {
  RecordingFunction* failing = add(FUNCTION_KIND_SYSTEM, "JclHandler");
  RecordingFunction* retired = add(FUNCTION_KIND_JOB, "DocumentMonitor");
  RecordingFunction* live = add(FUNCTION_KIND_JOB, "PSProcServer");
  retired->results["initialize"] = S_FALSE;
  failing->results["onEndDoc"] = E_FAIL;
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  fire(RF_ENDDOC);
  RecordingFunction stranger("Stranger", &log);
  IFunctionContainer* part = container->containerPart();
  struct Case {
    const RenderingFunction* function;
    HRESULT answer;
    HRESULT last;
  };
  const Case kCases[] = {
      {failing, S_OK, E_FAIL},
      {retired, S_OK, S_FALSE},
      {live, S_OK, S_OK},
      {&stranger, S_FALSE, S_OK},
  };
  for (const Case& c : kCases) {
    HRESULT last = E_UNEXPECTED;
    EXPECT_EQ(part->lastResult(c.function, &last), c.answer);
    EXPECT_EQ(last, c.last);
  }
  HRESULT last = E_UNEXPECTED;
  EXPECT_EQ(part->lastResult(nullptr, &last), E_INVALIDARG);
  EXPECT_EQ(part->lastResult(live, nullptr), E_INVALIDARG);
}

TEST_F(FunctionContainerTest, DestructionDeletesEveryFunction) {
  bool deleted[2] = {false, false};
  container->addFunction(FUNCTION_KIND_JOB, new RecordingFunction("A", &log, &deleted[0]));
  container->addFunction(FUNCTION_KIND_SYSTEM, new RecordingFunction("B", &log, &deleted[1]));
  container.reset();
  EXPECT_TRUE(deleted[0] && deleted[1]);
}

TEST_F(FunctionContainerTest, PropertiesGoToTheFunctionTheyNameAsOwner) {
  RecordingFunction* jcl = add(FUNCTION_KIND_SYSTEM, "JclHandler");
  RecordingFunction* monitor = add(FUNCTION_KIND_JOB, "DocumentMonitor");
  monitor->results["initialize"] = S_FALSE;
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  const BYTE state[] = {0x01, 0x00};
  struct Case {
    const char* owner;
    const char* name;
    HRESULT expected;
  };
  const Case kCases[] = {
      {"JclHandler", kSerializeProperty, S_OK},
      {"DocumentMonitor", kSerializeProperty, S_OK},  // retired functions still get their state
      {"JclHandler", "__Other__", S_FALSE},
      {"jclhandler", kSerializeProperty, S_FALSE},
      {"Nobody", kSerializeProperty, S_FALSE},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(container->routeProperty(c.owner, c.name, PROPERTY_TYPE_BINARY, sizeof(state), state), c.expected)
        << c.owner << " " << c.name;
  }
  EXPECT_EQ(jcl->received, std::vector<BYTE>(state, state + 2));
  EXPECT_EQ(monitor->received, std::vector<BYTE>(state, state + 2));
  EXPECT_EQ(container->routeProperty(nullptr, kSerializeProperty, 1, 2, state), E_INVALIDARG);
  EXPECT_EQ(container->routeProperty("JclHandler", nullptr, 1, 2, state), E_INVALIDARG);
  EXPECT_EQ(container->routeProperty("JclHandler", kSerializeProperty, 1, 2, nullptr), E_INVALIDARG);
}

std::vector<BYTE> bytesOf(const void* data, size_t size) {
  const BYTE* p = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(p, p + size);
}

TEST_F(FunctionContainerTest, KernelModeWritesTheJobDataAfterTheFunctions) {
  Owned<FakeRenderingSystem> kernel(newSystem(RENDERING_MODE_KERNEL));
  add(FUNCTION_KIND_JOB, "J1")->state = {3};
  add(FUNCTION_KIND_SYSTEM, "S1")->state = {1, 2};
  ASSERT_TRUE(jobInfo.setDword(JOBINFO_JOB_ID, 5));
  ASSERT_EQ(container->init(kernel->renderingSystemPart()), S_OK);

  const StartDocEventArgs startDoc = {u"doc", 5};
  EXPECT_EQ(fire(RF_STARTDOC, &startDoc), S_OK);
  std::vector<BYTE> blob(jobInfo.serializedSize());
  ASSERT_EQ(jobInfo.serialize(blob.data(), static_cast<DWORD>(blob.size())), blob.size());
  struct Expected {
    const char* owner;
    const char* name;
    std::vector<BYTE> data;
  };
  const std::vector<Expected> kStartDoc = {
      {kSerializeProperty, kPropertyPublicDM, devMode.bytes},
      {kSerializeProperty, kPropertyJobInfo, blob},
      {"S1", kSerializeProperty, {1, 2}},
      {"J1", kSerializeProperty, {3}},
      {kSerializeProperty, kPropertyStartDoc, bytesOf(u"doc", 8)},
  };
  ASSERT_EQ(kernel->properties.size(), kStartDoc.size());
  for (size_t i = 0; i < kStartDoc.size(); ++i) {
    EXPECT_EQ(kernel->properties[i].owner, kStartDoc[i].owner) << i;
    EXPECT_EQ(kernel->properties[i].name, kStartDoc[i].name) << i;
    EXPECT_EQ(kernel->properties[i].type, static_cast<DWORD>(PROPERTY_TYPE_BINARY)) << i;
    EXPECT_EQ(kernel->properties[i].data, kStartDoc[i].data) << i;
  }
  EXPECT_EQ(log.front(), "S1.onStartDoc(doc,5)") << "the functions' own start comes first";

  kernel->properties.clear();
  EXPECT_EQ(fire(RF_BEGINSTREAM), S_OK);
  ASSERT_EQ(kernel->properties.size(), 2u);
  EXPECT_EQ(kernel->properties[0].name, kPropertyPublicDM);
  EXPECT_EQ(kernel->properties[1].name, kPropertyBeginStream);
  EXPECT_EQ(kernel->properties[1].data, std::vector<BYTE>({3, 0, 0, 0}));

  kernel->properties.clear();
  EXPECT_EQ(fire(RF_ENDSTREAM), S_OK);
  EXPECT_TRUE(kernel->properties.empty());
}

TEST_F(FunctionContainerTest, UserModeWritesNoJobData) {
  add(FUNCTION_KIND_JOB, "J1")->state = {3};
  ASSERT_EQ(container->init(system->renderingSystemPart()), S_OK);
  const StartDocEventArgs startDoc = {u"doc", 5};
  EXPECT_EQ(fire(RF_STARTDOC, &startDoc), S_OK);
  EXPECT_EQ(fire(RF_BEGINSTREAM), S_OK);
  EXPECT_TRUE(system->properties.empty());
}

TEST_F(FunctionContainerTest, KernelModeReturnsAFailedJobDataWriteAtOnce) {
  Owned<FakeRenderingSystem> kernel(newSystem(RENDERING_MODE_KERNEL));
  kernel->propertyResult = E_OUTOFMEMORY;
  add(FUNCTION_KIND_JOB, "J1")->state = {3};
  ASSERT_EQ(container->init(kernel->renderingSystemPart()), S_OK);
  const StartDocEventArgs startDoc = {u"doc", 5};
  EXPECT_EQ(fire(RF_STARTDOC, &startDoc), E_OUTOFMEMORY);
  ASSERT_EQ(kernel->properties.size(), 1u);
  EXPECT_EQ(kernel->properties[0].name, kPropertyPublicDM);
}

TEST_F(FunctionContainerTest, CreatedContainerHoldsThePairAsSystemFunctions) {
  bool deleted[2] = {false, false};
  auto* jcl = new RecordingFunction("JclHandler", &log, &deleted[0]);
  auto* property = new PropertyHandler();
  SystemFunction pair = {jcl, property};

  IFunctionContainer* created = reinterpret_cast<IFunctionContainer*>(static_cast<uintptr_t>(1));
  EXPECT_EQ(createFunctionContainer(nullptr, &pair, &created), E_INVALIDARG);
  EXPECT_EQ(created, nullptr);
  SystemFunction half = {jcl, nullptr};
  EXPECT_EQ(createFunctionContainer(system->renderingSystemPart(), &half, &created), E_INVALIDARG);
  EXPECT_EQ(createFunctionContainer(system->renderingSystemPart(), nullptr, &created), E_INVALIDARG);
  EXPECT_EQ(createFunctionContainer(system->renderingSystemPart(), &pair, nullptr), E_INVALIDARG);
  EXPECT_FALSE(deleted[0]);

  log.clear();
  ASSERT_EQ(createFunctionContainer(system->renderingSystemPart(), &pair, &created), S_OK);
  EXPECT_TRUE(log.empty()) << "init reaches only the job functions";
  EXPECT_EQ(created->fireEvent(RF_ENDDOC, nullptr, nullptr), S_OK);
  EXPECT_EQ(log, Log({"JclHandler.onEndDoc"}));
  EXPECT_EQ(created->Release(), 0u);
  EXPECT_TRUE(deleted[0]);
}

}  // namespace
