// Jobs of the older generation end to end: the kernel-mode build serialises
// the job, the spooler-side processor rebuilds it, and the port receives the
// same job-control frame as the newer generation writes for the same settings.
#include <filesystem>

#include "jcl_expect.h"
#include "legacy_fixture.h"
#include "pjl_grammar.h"

namespace e2e {
namespace {

using host::render::StreamStart;

struct FrameCase {
  const char* name;
  DWORD dialect;  // "OEMSupportJCL"
  bool passThrough;
  StreamStart start;
  int pages;
  short copies;
  std::vector<PrivateSetting> settings;
  const char16_t* secureUser;  // printer data; nullptr: none
  const char16_t* securePin;
};

class LegacyFrameTest : public LegacyTest, public testing::WithParamInterface<FrameCase> {
 protected:
  Job printCase() {
    const FrameCase& c = GetParam();
    return print({.start = c.start, .pages = c.pages, .copies = c.copies, .settings = c.settings});
  }
};

TEST_P(LegacyFrameTest, SameFrameAsTheNewerGeneration) {
  const FrameCase& c = GetParam();
  setJobControl(c.dialect);
  setPassThrough(c.passThrough);
  if (c.secureUser) setText(u"OEMSecurePrintUserName", c.secureUser);
  if (c.securePin) setText(u"OEMSecurePrintPIN", c.securePin);
  fitHardDisk();
  const Job newer = printCase();
  ASSERT_TRUE(newer.printed);
  useOlderGeneration();
  const Job older = printCase();
  ASSERT_TRUE(older.printed);
  ASSERT_FALSE(older.postscript.empty()) << visible(older.bytes.substr(0, 600));
  EXPECT_EQ(visible(older.header), visible(newer.header));
  EXPECT_EQ(visible(older.trailer), visible(newer.trailer));
  EXPECT_EQ(older.bytes.find(kPropertyPrefix), std::string::npos) << "a property line reached the port";
  if (c.dialect >= 1 && c.dialect <= 3) {
    EXPECT_NE(older.header, "");
    EXPECT_EQ(checkJobHeader(older.header), "");
  }
}

const std::vector<PrivateSetting> kProof = {{PrivateSetting::Text, "$JobType", "Proof"},
                                            {PrivateSetting::Text, "$SpecifyDocName", "Auto"}};
const std::vector<PrivateSetting> kSecure = {{PrivateSetting::Text, "$JobType", "Secure"},
                                             {PrivateSetting::Text, "$SpecifyDocName", "Auto"}};

const FrameCase kFrames[] = {
    {"NoDialect_Deferred", 0, false, StreamStart::AtFirstPage, 1, 1, {}, nullptr, nullptr},
    {"Own_Deferred", 1, false, StreamStart::AtFirstPage, 2, 1, {}, nullptr, nullptr},
    {"Own_PassThrough", 1, true, StreamStart::AtStartDoc, 1, 1, {}, nullptr, nullptr},
    {"Pjl_Deferred_AtStartDoc", 2, false, StreamStart::AtStartDoc, 2, 1, {}, nullptr, nullptr},
    {"Pjl_PassThrough", 2, true, StreamStart::AtFirstPage, 2, 3, {}, nullptr, nullptr},
    {"JobAttr_PassThrough", 3, true, StreamStart::AtFirstPage, 1, 1, {}, nullptr, nullptr},
    {"Proof_Pjl_PassThrough", 2, true, StreamStart::AtFirstPage, 2, 2, kProof, u"alice", nullptr},
    {"Proof_Pjl_Deferred", 2, false, StreamStart::AtStartDoc, 1, 2, kProof, u"alice", nullptr},
    {"Secure_Own_PassThrough", 1, true, StreamStart::AtFirstPage, 1, 1, kSecure, u"alice", u"4711"},
    {"Secure_Pjl_PassThrough", 2, true, StreamStart::AtStartDoc, 2, 1, kSecure, u"alice", u"4711"},
    {"Secure_JobAttr_Deferred", 3, false, StreamStart::AtFirstPage, 1, 1, kSecure, u"alice", u"4711"},
};
INSTANTIATE_TEST_SUITE_P(Settings, LegacyFrameTest, testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// The worked example's Proof job, byte for byte, from the older generation.
TEST_F(LegacyTest, ProofJobHeaderByteForByte) {
  setData(u"OEMSupportJCL", 2);
  setCapability(0);
  setPassThrough(true);
  setText(u"OEMSecurePrintUserName", u"alice");
  fitHardDisk();
  useOlderGeneration();
  const Job job = print({.pages = 2, .copies = 2, .settings = kProof});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(visible(job.header), visible(proofExampleHeader()));
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(2)));
}

// The core driver loads the kernel-mode build as the engine does: its module
// semaphore lives from DllInitialize(1) to DllInitialize(0), and no engine
// memory outlives the DC.
TEST_F(LegacyTest, EngineModuleLivesWithTheDc) {
  useOlderGeneration();
  ASSERT_EQ(engine::liveSemaphores(), 0);
  std::string error;
  auto dc = host::render::PrintDC::create(printer_test::kPrinter, nullptr, 0, {}, error);
  ASSERT_TRUE(dc) << error;
  EXPECT_EQ(dc->driver().plugin()->generation(), host::render::Generation::Kernel);
  EXPECT_EQ(engine::liveSemaphores(), 1);
  EXPECT_NE(dc->pdev().devobj()->hEngine, nullptr);
  dc.reset();
  EXPECT_EQ(engine::liveSemaphores(), 0);
  EXPECT_TRUE(engine::liveBlocks().empty());
}

// Optional outside modules missing on the spooler's side: the job still prints.
struct MissingCase {
  const char* name;
  const char16_t* removedFile;  // nullptr: none
  std::vector<PrivateSetting> settings;
  DWORD capability;
  const char* absent;  // the attribute the missing part would have given
};

class LegacyMissingTest : public LegacyTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(LegacyMissingTest, PrintingGoesOn) {
  const MissingCase& c = GetParam();
  setJobControl(3, c.capability);
  setPassThrough(true);
  if (c.removedFile) {
    std::filesystem::path file;
    ASSERT_TRUE(machine_->toHostPath(machine_->driverDir() + c.removedFile, file));
    ASSERT_TRUE(std::filesystem::remove(file));
  }
  const Job newer = print({.pages = 2, .settings = c.settings});
  ASSERT_TRUE(newer.printed);
  useOlderGeneration();
  const Job older = print({.pages = 2, .settings = c.settings});
  ASSERT_TRUE(older.printed);
  ASSERT_FALSE(older.postscript.empty());
  EXPECT_EQ(visible(older.header), visible(newer.header));
  EXPECT_NE(older.header, "");
  EXPECT_EQ(older.header.find(c.absent), std::string::npos) << visible(older.header);
  EXPECT_EQ(older.trailer, trailerOf(2));
}

const MissingCase kMissing[] = {
    {"NoJobOwnerLibrary", u"kalzown32.dll", {}, 0, "HOAD"},
    {"NoDocumentMonitor", nullptr, {{PrivateSetting::Bool, "$UseDocumentMonitor", "", u"", 1}}, 0x2, "JCID"},
};
INSTANTIATE_TEST_SUITE_P(Parts, LegacyMissingTest, testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
