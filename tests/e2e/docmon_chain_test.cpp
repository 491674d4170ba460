// The document monitor through the whole chain: the simulated monitor API
// registered as the family's client software registers it, one job printed
// in each path, what the monitor was asked, and the port's bytes whether the
// monitor runs, is missing, is turned off or fails.
#include <cstring>
#include <string>
#include <vector>

// The simulated monitor's libraries are built next to the modules.
#ifndef KALP_CORE_FIXTURE_DIR
#define KALP_CORE_FIXTURE_DIR KALP_MODULE_DIR "/../core-fixtures"
#endif

#include "jcl_expect.h"
#include "tests/common/fixtures/docmon_sim_host.h"

namespace e2e {
namespace {

constexpr DWORD kMonitorCapability = 0x2;
// Kind 1 shows every attribute; the monitor's id goes out as JCID "<client id>.<job id>".
const std::string kIdLine = "@JCID=" DOCMONSIM_DEFAULT_CLIENT_ID "." DOCMONSIM_DEFAULT_JOB_ID "\r\n";

std::string textAt(const std::vector<BYTE>& bytes, size_t at, size_t size) {
  if (at + size > bytes.size()) return "(outside the record)";
  const char* text = reinterpret_cast<const char*>(bytes.data() + at);
  return std::string(text, strnlen(text, size));
}

// The header without the monitor's id line.
std::string withoutId(std::string header) {
  const size_t at = header.find(kIdLine);
  if (at != std::string::npos) header.erase(at, kIdLine.size());
  return header;
}

class DocMonChainTest : public E2eTest {
 protected:
  void monitoredPrinter(Path path, DWORD capability = kMonitorCapability) {
    setJobControl(1, capability);
    setPassThrough(path == Path::PassThrough);
  }
  static JobRequest request(bool useMonitor = true) {
    return {.pages = 2, .settings = {{PrivateSetting::Bool, "$UseDocumentMonitor", "", u"", useMonitor ? 1u : 0u}}};
  }
  // The job printed, and the same job as it leaves without any monitor.
  static void expectSameJob(const Job& job, const Job& unmonitored, bool idInHeader) {
    ASSERT_TRUE(job.printed);
    ASSERT_TRUE(unmonitored.printed);
    EXPECT_EQ(job.header.find(kIdLine) != std::string::npos, idInHeader) << visible(job.header);
    EXPECT_EQ(visible(withoutId(job.header)), visible(unmonitored.header));
    EXPECT_EQ(job.postscript, unmonitored.postscript);
    EXPECT_EQ(visible(job.trailer), visible(unmonitored.trailer));
  }
};

TEST_F(DocMonChainTest, APassThroughJobIsFollowedFromItsStartToItsEnd) {
  monitoredPrinter(Path::PassThrough);
  const Job unmonitored = print(request());
  docmonsim::install();
  const Job job = print(request());
  expectSameJob(job, unmonitored, true);
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(1)));

  const auto calls = docmonsim::calls();
  ASSERT_EQ(docmonsim::entries(calls),
            (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_CREATE_CLIENT_ID,
                                DOCMONSIM_SET_DATA_EX, DOCMONSIM_EXEC, DOCMONSIM_UNINITIALIZE}));
  EXPECT_EQ(calls[0].arg, 0u) << "the monitor is initialised with 0";
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].arg, DWORD{DOCMONSIM_DEFAULT_CLIENT}) << i;

  const std::vector<BYTE>& data = calls[3].data;
  ASSERT_EQ(data.size(), sizeof(DocMonJobData) + sizeof(DocMonDestination));
  EXPECT_EQ(docmonsim::getDword(data, offsetof(DocMonJobData, cDestinations)), 1u);
  EXPECT_EQ(textAt(data, offsetof(DocMonJobData, szUser), DOCMON_USER_BYTES), "bob");
  EXPECT_EQ(textAt(data, offsetof(DocMonJobData, szPrinter), DOCMON_PRINTER_BYTES), "Office");
  const size_t destination = sizeof(DocMonJobData);
  EXPECT_EQ(textAt(data, destination + offsetof(DocMonDestination, szDocument), DOCMON_DOCUMENT_BYTES), "report");
  EXPECT_EQ(textAt(data, destination + offsetof(DocMonDestination, szJobId), DOCMON_ID_BYTES),
            DOCMONSIM_DEFAULT_JOB_ID);
  EXPECT_EQ(docmonsim::loadCount(), 0) << "the API library is unloaded after the job";
}

// In the deferred path the user-interface side runs the monitor; the rendering side leaves it alone.
TEST_F(DocMonChainTest, ADeferredJobLeavesTheMonitorToTheUserInterfaceSide) {
  monitoredPrinter(Path::Deferred);
  const Job unmonitored = print(request());
  docmonsim::install();
  const Job job = print(request());
  expectSameJob(job, unmonitored, false);
  EXPECT_TRUE(docmonsim::calls().empty());
}

struct MonitorCase {
  const char* name;
  docmonsim::Install install;
  bool installed;
  int failEntry;  // 0: none
  bool useMonitor;
  DWORD capability;
  bool idInHeader;
};

class MonitorTroubleTest : public DocMonChainTest, public testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorTroubleTest, PrintingGoesOnWithTheSameBytes) {
  const MonitorCase& c = GetParam();
  monitoredPrinter(Path::PassThrough, c.capability);
  const Job unmonitored = print(request(c.useMonitor));
  if (c.installed) docmonsim::install(c.install);
  if (c.failEntry != 0) docmonsim::failEntry(static_cast<DocMonSimEntry>(c.failEntry));
  const Job job = print(request(c.useMonitor));
  expectSameJob(job, unmonitored, c.idInHeader);
  EXPECT_EQ(docmonsim::loadCount(c.install.apiFile.empty() ? docmonsim::kFullApi : c.install.apiFile), 0);
}

const docmonsim::Install kFull{};
const MonitorCase kTroubles[] = {
    {"NotInstalled", kFull, false, 0, true, kMonitorCapability, false},
    {"ApiLibraryMissing", {.apiFile = ""}, true, 0, true, kMonitorCapability, false},
    {"ProgramMissing", {.program = "", .programValue = docmonsim::kProgram}, true, 0, true, kMonitorCapability, false},
    {"RequiredEntryMissing", {.apiFile = docmonsim::kBadApi}, true, 0, true, kMonitorCapability, false},
    {"TurnedOff", kFull, true, 0, false, kMonitorCapability, false},
    {"ModelWithoutMonitor", kFull, true, 0, true, 0, false},
    {"NoClient", kFull, true, DOCMONSIM_INITIALIZE, true, kMonitorCapability, false},
    {"NoJobId", kFull, true, DOCMONSIM_CREATE_JOB_ID, true, kMonitorCapability, false},
    {"NoClientId", kFull, true, DOCMONSIM_CREATE_CLIENT_ID, true, kMonitorCapability, false},
    {"NoHandOver", kFull, true, DOCMONSIM_SET_DATA_EX, true, kMonitorCapability, true},
    {"NoRun", kFull, true, DOCMONSIM_EXEC, true, kMonitorCapability, true},
    {"NoEnd", kFull, true, DOCMONSIM_UNINITIALIZE, true, kMonitorCapability, true},
    {"OlderApi", {.apiFile = docmonsim::kOldApi}, true, 0, true, kMonitorCapability, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, MonitorTroubleTest, testing::ValuesIn(kTroubles),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the optional entries the job data goes over in the older layout, the run still at the end.
TEST_F(DocMonChainTest, AnOlderApiGetsTheOlderRecordAndStillRuns) {
  monitoredPrinter(Path::PassThrough);
  docmonsim::install({.apiFile = docmonsim::kOldApi});
  const Job job = print(request());
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(docmonsim::entries(docmonsim::calls()),
            (std::vector<DWORD>{DOCMONSIM_INITIALIZE, DOCMONSIM_CREATE_JOB_ID, DOCMONSIM_CREATE_CLIENT_ID,
                                DOCMONSIM_SET_DATA, DOCMONSIM_EXEC, DOCMONSIM_UNINITIALIZE}));
}

}  // namespace
}  // namespace e2e
