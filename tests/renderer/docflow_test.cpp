// The document flow of the plug-in's rendering system: what reaches the
// spooler and in which order, in the deferred and the pass-through path.
#include <gtest/gtest.h>

#include <sim/faults.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docflow_harness.h"

namespace {

using flowtest::Flow;

struct PathCase {
  const char* name;
  bool deferred;
  int pages;
  std::string spooled;
};

const PathCase kPathCases[] = {
    {"deferred two pages", true, 2, "<HDR>%!PS<P1><P2><TRL>"},
    {"pass-through two pages", false, 2, "<HDR>%!PS<P1><P2><TRL>"},
    {"deferred no page flushed at the end", true, 0, "<HDR>%!PS<TRL>"},
    {"pass-through no page", false, 0, "<HDR>%!PS<TRL>"},
};

TEST(DocFlowTest, SpoolerGetsHeaderPostScriptTrailerInOrder) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    Flow flow(c.deferred);
    flow.document(c.pages);
    EXPECT_EQ(flow.system->spooled, c.spooled);
  }
}

TEST(DocFlowTest, DeferredHeldBytesGoInOneWriteAtTheFirstPage) {
  Flow flow(true);
  ASSERT_TRUE(flow.startDoc());
  flow.command(PSINJECT_BEGINSTREAM);
  flow.write("ab");
  flow.write("cd");
  EXPECT_EQ(flow.system->spooled, "");
  flow.sendPage();
  EXPECT_EQ(flow.system->spooled, "<HDR>abcd");
  EXPECT_EQ(flow.system->writeSizes, (std::vector<DWORD>{5, 4}));
  EXPECT_EQ(flow.driverCalls, (std::vector<std::string>{"drv.StartDoc", "drv.SendPage"}));
}

TEST(DocFlowTest, EventsOfOneDocumentPerPath) {
  struct Case {
    bool deferred;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {true,
       {"jcl.attach", "jcl.initialize", "jcl.onCommand(1)", "jcl.onStartDoc(Report,7)", "jcl.onBeginStreamFirst",
        "jcl.onBeginStream", "jcl.onAfterBeginStream", "jcl.onCommand(20)", "jcl.onBeforeEndStream",
        "jcl.onEndStream", "jcl.onEndStreamLast", "jcl.onEndDoc"}},
      {false,
       {"jcl.attach", "jcl.initialize", "jcl.onStartDoc(Report,7)", "jcl.onBeginStreamFirst", "jcl.onBeginStream",
        "jcl.onAfterBeginStream", "jcl.onCommand(1)", "jcl.onCommand(20)", "jcl.onBeforeEndStream",
        "jcl.onEndStream", "jcl.onEndStreamLast", "jcl.onEndDoc"}},
  };
  for (const Case& c : cases) {
    Flow flow(c.deferred);
    flow.document(1);
    EXPECT_EQ(flow.system->events, c.events);
  }
}

TEST(DocFlowTest, FlushThresholdIsStrictlyMoreThan0x3ff000HeldBytes) {
  struct Case {
    DWORD held;
    bool flushed;
  };
  for (const Case& c : {Case{0x3ff000, false}, Case{0x3ff001, true}}) {
    Flow flow(true);
    ASSERT_TRUE(flow.startDoc());
    flow.write(std::string(c.held - 1, 'x'));
    flow.write("y");
    EXPECT_EQ(flow.system->spooled.size(), c.flushed ? c.held + 5 : 0u) << c.held;
    flow.sendPage();
    EXPECT_EQ(flow.system->spooled.size(), c.held + 5);
    EXPECT_EQ(flow.system->writeSizes.size(), 2u);
  }
}

TEST(DocFlowTest, AbortedDocumentIsNotFlushed) {
  Flow flow(true);
  ASSERT_TRUE(flow.startDoc());
  flow.write("%!PS");
  EXPECT_TRUE(flow.endDoc(ED_ABORTDOC));
  EXPECT_EQ(flow.system->spooled, "");
}

TEST(DocFlowTest, SecondDocumentGetsNewFunctionsAndBuffersAgain) {
  Flow flow(true);
  flow.document(1);
  ASSERT_TRUE(flow.startDoc(8));
  // A new function whatever address the allocator hands it: initialized once more.
  const auto& events = flow.system->events;
  EXPECT_EQ(std::count(events.begin(), events.end(), "jcl.initialize"), 2);
  flow.command(PSINJECT_BEGINSTREAM);
  flow.write("%!PS2");
  EXPECT_EQ(flow.system->spooled, "<HDR>%!PS<P1><TRL>");
  flow.sendPage();
  flow.command(PSINJECT_ENDSTREAM);
  flow.endDoc();
  EXPECT_EQ(flow.system->spooled, "<HDR>%!PS<P1><TRL><HDR>%!PS2<TRL>");
}

TEST(DocFlowTest, ResetPdevMovesTheDocumentAndClearsTheOldEntries) {
  Flow flow(true);
  ASSERT_TRUE(flow.startDoc());
  flow.write("%!PS");
  OemPdev* old = flow.oem();
  DocumentInfo* document = old->pDocumentInfo;
  IFunctionContainer* container = old->pContainer;
  DEVOBJ fresh{};
  flow.enablePdev(fresh);
  ASSERT_EQ(flow.system->ResetPDEV(&flow.dev, &fresh), S_OK);
  EXPECT_EQ(old->pDocumentInfo, nullptr);
  EXPECT_EQ(old->pContainer, nullptr);
  EXPECT_EQ(old->pJclHandler, nullptr);
  EXPECT_EQ(old->pPropertyHandler, nullptr);
  auto* moved = static_cast<OemPdev*>(fresh.pdevOEM);
  EXPECT_EQ(moved->pDocumentInfo, document);
  EXPECT_EQ(moved->pContainer, container);
  EXPECT_EQ(flow.system->DisablePDEV(&flow.dev), S_OK);
  EXPECT_FALSE(flow.system->jclDeleted);
  flow.dev = fresh;
  flow.sendPage();
  EXPECT_EQ(flow.system->spooled, "<HDR>%!PS");
}

struct WriteCase {
  const char* name;
  bool deferred;
  bool failWrite;
  DWORD error;
  DWORD shortBy;
  bool noMemory;
  HRESULT result;
  DWORD written;
};

const WriteCase kWriteCases[] = {
    {"held append cannot grow", true, false, 0, 0, true, E_OUTOFMEMORY, 0},
    {"spooler refuses with a reason", false, true, ERROR_PRINT_CANCELLED, 0, false,
     HRESULT_FROM_WIN32(ERROR_PRINT_CANCELLED), 0},
    {"spooler refuses without a reason", false, true, 0, 0, false, E_FAIL, 0},
    {"spooler takes fewer bytes", false, false, 0, 2, false, E_FAIL, 6},
    {"spooler takes them all", false, false, 0, 0, false, S_OK, 8},
    {"held", true, false, 0, 0, false, S_OK, 8},
};

TEST(DocFlowTest, WriteFailuresAreReported) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    Flow flow(c.deferred);
    ASSERT_TRUE(flow.startDoc());
    flow.command(PSINJECT_BEGINSTREAM);
    flow.system->failWrite = c.failWrite;
    flow.system->failError = c.error;
    flow.system->shortBy = c.shortBy;
    if (c.noMemory) sim::failAllocations(0);
    DWORD written = 99;
    EXPECT_EQ(flow.write("12345678", &written), c.result);
    sim::clearFaults();
    EXPECT_EQ(written, c.written);
  }
}

TEST(DocFlowTest, FailedFlushFailsTheFirstPage) {
  Flow flow(true);
  ASSERT_TRUE(flow.startDoc());
  flow.write("%!PS");
  flow.system->failWrite = true;
  EXPECT_FALSE(flow.sendPage());
  EXPECT_EQ(flow.driverCalls.back(), "drv.SendPage");
}

TEST(DocFlowTest, HeldJobWithoutItsHeaderIsCancelled) {
  for (bool secure : {true, false}) {
    Flow flow(true);
    flow.system->headerResult = E_FAIL;
    if (secure) {
      OemDevmode record{};
      initOemDevmode(&record);
      setDevmodeField(&record, "$JobType", OEMDM_TYPE_ANSI, "Secure");
      flow.dev.pOEMDM = &record;
      ASSERT_TRUE(flow.startDoc());
      flow.write("%!PS");
      EXPECT_FALSE(flow.sendPage());
      flow.dev.pOEMDM = nullptr;
    } else {
      ASSERT_TRUE(flow.startDoc());
      flow.write("%!PS");
      EXPECT_TRUE(flow.sendPage());
    }
    EXPECT_EQ(flow.system->aborts, secure ? 1 : 0);
    EXPECT_EQ(flow.system->spooled, secure ? "" : "%!PS");
  }
}

TEST(DocFlowTest, CommandWithoutOemPs2AskedDoesNothing) {
  rendertest::CoreContext context;
  auto* system = new flowtest::TestSystem();
  DEVOBJ dev{};
  DWORD result = 0x55;
  EXPECT_EQ(system->Command(&dev, PSINJECT_BEGINSTREAM, nullptr, 0, &result), S_OK);
  EXPECT_EQ(result, 0x55u);
  EXPECT_EQ(system->Command(&dev, PSINJECT_BEGINSTREAM, nullptr, 0, nullptr), E_INVALIDARG);
  system->Release();
}

}  // namespace
