// The document-monitor functions: when the monitor takes part in a job, and
// the monitor job opened at the begin of the stream and run at its end; a
// missing or failing monitor never fails the job.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The simulated monitor's libraries are built next to the modules.
#ifndef KALP_CORE_FIXTURE_DIR
#define KALP_CORE_FIXTURE_DIR KALP_MODULE_DIR "/../core-fixtures"
#endif

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "renderer/docmonfunctions.h"
#include "renderer/functioncontainer.h"
#include "renderer_harness.h"
#include "test_printer.h"
#include "tests/common/fixtures/docmon_sim_host.h"

namespace {

using rendertest::CoreContext;
using rendertest::FakeRenderingSystem;
using rendertest::Owned;

const char16_t kDriver[] = u"TV C4150 PS";
const char16_t kPrinter[] = u"TV C4150";
const DWORD kMonitorCapability = 0x2;

struct Job {
  explicit Job(bool passThrough = true, DWORD capability = kMonitorCapability, bool useMonitor = true) {
    EXPECT_TRUE(core.attached());
    PDValue data(printer);
    EXPECT_TRUE(passThrough ? data.disablePsFeature(0) : data.enablePsFeature(0));
    EXPECT_TRUE(data.setCapability(capability));
    devmode()->dmSize = sizeof(DEVMODEW);
    devmode()->dmDriverExtra = OEMDEVMODE_SIZE;
    initOemDevmode(oem());
    EXPECT_TRUE(DevmodeValues(oem(), nullptr, nullptr).setBool("$UseDocumentMonitor", useMonitor));
    EXPECT_TRUE(jobInfo.setString(JOBINFO_PRINTER, "TV C4150"));
    devObj.hPrinter = printer;
    devObj.pPublicDM = devmode();
    devObj.pOEMDM = oem();
    system->printer = printer;
    system->devMode = devmode();
    system->jobInfo = &jobInfo;
    system->devObj = &devObj;
  }
  ~Job() { monitor.reset(); }
  DEVMODEW* devmode() { return reinterpret_cast<DEVMODEW*>(bytes.data()); }
  OemDevmode* oem() { return reinterpret_cast<OemDevmode*>(bytes.data() + sizeof(DEVMODEW)); }
  std::string monitorId() const {
    return jobInfo.itemLength(JOBINFO_DOCMON_ID) ? jobInfo.getString(JOBINFO_DOCMON_ID) : "(unset)";
  }
  HRESULT start() { return monitor->initialize(system->renderingSystemPart()); }

  CoreContext core{3};
  TestPrinter printer{{.name = kPrinter, .driver = kDriver, .dataFile = u"tvC4150.ppd"}};
  std::vector<BYTE> bytes = std::vector<BYTE>(sizeof(DEVMODEW) + OEMDEVMODE_SIZE);
  DEVOBJ devObj = {sizeof(DEVOBJ), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  JobInfo jobInfo;
  Owned<FakeRenderingSystem> system{new FakeRenderingSystem(RENDERING_MODE_USER)};
  std::unique_ptr<ExtendedDocumentMonitor> monitor{new ExtendedDocumentMonitor()};
};

struct TakePartCase {
  const char* name;
  bool passThrough;
  DWORD capability;
  bool useMonitor;
  bool privatePart;
  HRESULT expected;
};

class TakePartTest : public ::testing::TestWithParam<TakePartCase> {};

TEST_P(TakePartTest, OnlyAPassThroughJobOfACapableModelWithTheSettingOnTakesPart) {
  const TakePartCase& c = GetParam();
  Job job(c.passThrough, c.capability, c.useMonitor);
  if (!c.privatePart) {
    job.devObj.pOEMDM = nullptr;
    job.devmode()->dmDriverExtra = 0;
  }
  EXPECT_EQ(job.start(), c.expected);
  EXPECT_EQ(job.monitor->renderingSystem() != nullptr, c.expected == S_OK) << "a retired function lets go";
  LPCSTR name = nullptr;
  ASSERT_EQ(job.monitor->getName(&name), S_OK);
  EXPECT_STREQ(name, "DocumentMonitor");
}

INSTANTIATE_TEST_SUITE_P(Cases, TakePartTest,
                         ::testing::Values(TakePartCase{"PassThrough", true, 0x2, true, true, S_OK},
                                           TakePartCase{"OtherBitsToo", true, 0xB, true, true, S_OK},
                                           TakePartCase{"Deferred", false, 0x2, true, true, S_FALSE},
                                           TakePartCase{"NoCapability", true, 0x9, true, true, S_FALSE},
                                           TakePartCase{"SettingOff", true, 0x2, false, true, S_FALSE},
                                           TakePartCase{"NoPrivatePart", true, 0x2, true, false, E_FAIL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocMonFunctionsTest, TheMonitorJobOpensAtTheBeginOfTheStreamAndRunsAtItsEnd) {
  Job job;
  docmonsim::install();
  ASSERT_EQ(job.start(), S_OK);
  EXPECT_EQ(job.monitor->onBeginStream(), S_OK);
  EXPECT_EQ(job.monitorId(), "PC01.J0001") << "the job header reads the id from item 9";
  EXPECT_EQ(job.monitor->onEndStream(), S_OK);
  EXPECT_EQ(job.monitor->monitorJob().client(), 0u);
  EXPECT_EQ(docmonsim::entries(docmonsim::calls()),
            (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_CREATE_CLIENT_ID,
                                DOCMONSIM_SET_DATA_EX, DOCMONSIM_EXEC, DOCMONSIM_UNINITIALIZE}));
}

TEST(DocMonFunctionsTest, AJobThatNeverReachesItsEndStillReleasesItsClient) {
  Job job;
  docmonsim::install();
  ASSERT_EQ(job.start(), S_OK);
  EXPECT_EQ(job.monitor->onBeginStream(), S_OK);
  job.monitor.reset();
  EXPECT_EQ(docmonsim::entries(docmonsim::calls()).back(), static_cast<DWORD>(DOCMONSIM_UNINITIALIZE));
}

struct FailureCase {
  const char* name;
  bool installed;
  int failEntry;  // 0: none
};

class MonitorFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MonitorFailureTest, PrintingGoesOnThroughTheContainer) {
  const FailureCase& c = GetParam();
  Job job;
  if (c.installed) docmonsim::install();
  if (c.failEntry != 0) docmonsim::failEntry(static_cast<DocMonSimEntry>(c.failEntry));
  Owned<FunctionContainer> container(new FunctionContainer());
  ASSERT_EQ(container->addFunction(FUNCTION_KIND_JOB, job.monitor.release()), S_OK);
  ASSERT_EQ(container->init(job.system->renderingSystemPart()), S_OK);
  EXPECT_EQ(container->fireEvent(RF_BEGINSTREAM, nullptr, nullptr), S_OK);
  EXPECT_EQ(container->fireEvent(RF_ENDSTREAM, nullptr, nullptr), S_OK);
  EXPECT_EQ(container->entry(0)->hrLast, S_OK);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorFailureTest,
                         ::testing::Values(FailureCase{"NotInstalled", false, 0},
                                           FailureCase{"NoClient", true, DOCMONSIM_INITIALIZE},
                                           FailureCase{"NoHandOver", true, DOCMONSIM_SET_DATA_EX},
                                           FailureCase{"NoRun", true, DOCMONSIM_EXEC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocMonFunctionsTest, AMonitorTurnedOffIsSilentForTheWholeJob) {
  Job job(true, kMonitorCapability, false);
  docmonsim::install();
  Owned<FunctionContainer> container(new FunctionContainer());
  ASSERT_EQ(container->addFunction(FUNCTION_KIND_JOB, job.monitor.release()), S_OK);
  ASSERT_EQ(container->init(job.system->renderingSystemPart()), S_OK);
  EXPECT_EQ(container->fireEvent(RF_BEGINSTREAM, nullptr, nullptr), S_OK);
  EXPECT_EQ(container->fireEvent(RF_ENDSTREAM, nullptr, nullptr), S_OK);
  EXPECT_EQ(job.monitorId(), "(unset)");
  EXPECT_TRUE(docmonsim::calls().empty());
}

}  // namespace
