// The job-control frame through the whole chain: the bytes before the
// PostScript and after it, per dialect, path and stream timing, and for the
// capability bits and owner modes that shape the header.
#include <string>

#include "jcl_expect.h"
#include "pjl_grammar.h"

namespace e2e {
namespace {

using host::render::StreamStart;
using namespace std::string_literals;

struct DialectCase {
  const char* name;
  int kind;
  Path path;
  StreamStart start;
  int pages;
};

class DialectTest : public E2eTest, public testing::WithParamInterface<DialectCase> {};

TEST_P(DialectTest, HeaderAndTrailerAroundThePostScript) {
  const auto& c = GetParam();
  setJobControl(c.kind);
  setPassThrough(c.path == Path::PassThrough);
  const Job job = print({.start = c.start, .pages = c.pages});
  ASSERT_TRUE(job.printed);
  ASSERT_FALSE(job.postscript.empty()) << visible(job.bytes.substr(0, 400));
  EXPECT_EQ(visible(job.header), visible(ownerHeader(c.kind, c.path)));
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(c.kind)));
  if (c.kind != 0) {
    EXPECT_EQ(checkJobHeader(job.header), "");
  }
}

const DialectCase kDialects[] = {
    {"None_Deferred_AtFirstPage", 0, Path::Deferred, StreamStart::AtFirstPage, 1},
    {"None_Deferred_AtStartDoc", 0, Path::Deferred, StreamStart::AtStartDoc, 2},
    {"None_PassThrough_AtFirstPage", 0, Path::PassThrough, StreamStart::AtFirstPage, 2},
    {"None_PassThrough_AtStartDoc", 0, Path::PassThrough, StreamStart::AtStartDoc, 1},
    {"Own_Deferred_AtFirstPage", 1, Path::Deferred, StreamStart::AtFirstPage, 1},
    {"Own_Deferred_AtStartDoc", 1, Path::Deferred, StreamStart::AtStartDoc, 2},
    {"Own_PassThrough_AtFirstPage", 1, Path::PassThrough, StreamStart::AtFirstPage, 2},
    {"Own_PassThrough_AtStartDoc", 1, Path::PassThrough, StreamStart::AtStartDoc, 1},
    {"Pjl_Deferred_AtFirstPage", 2, Path::Deferred, StreamStart::AtFirstPage, 1},
    {"Pjl_Deferred_AtStartDoc", 2, Path::Deferred, StreamStart::AtStartDoc, 2},
    {"Pjl_PassThrough_AtFirstPage", 2, Path::PassThrough, StreamStart::AtFirstPage, 2},
    {"Pjl_PassThrough_AtStartDoc", 2, Path::PassThrough, StreamStart::AtStartDoc, 1},
    {"JobAttr_Deferred_AtFirstPage", 3, Path::Deferred, StreamStart::AtFirstPage, 1},
    {"JobAttr_Deferred_AtStartDoc", 3, Path::Deferred, StreamStart::AtStartDoc, 2},
    {"JobAttr_PassThrough_AtFirstPage", 3, Path::PassThrough, StreamStart::AtFirstPage, 2},
    {"JobAttr_PassThrough_AtStartDoc", 3, Path::PassThrough, StreamStart::AtStartDoc, 1},
    // "OEMSupportJCL" 4 is no dialect: nothing around the PostScript.
};
INSTANTIATE_TEST_SUITE_P(Dialects, DialectTest, testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(E2eTest, UnknownDialectFourWritesNoFrame) {
  setData(u"OEMSupportJCL", 4);
  const Job job = print({});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(job.header, "");
  EXPECT_EQ(job.trailer, "");
}

// Capability bits, kind 1 (every attribute visible), deferred path.
struct CapabilityCase {
  const char* name;
  DWORD bits;
  std::vector<PrivateSetting> settings;
  std::string body;  // between the job mode and the language lines
};

class CapabilityTest : public E2eTest, public testing::WithParamInterface<CapabilityCase> {};

TEST_P(CapabilityTest, OwnerAndBannerGroups) {
  setJobControl(1, GetParam().bits);
  const Job job = print({.settings = GetParam().settings});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(visible(job.header), visible(uel() + jobMode(1) + GetParam().body + enterLanguage(1)));
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(1)));
}

const std::string kOwner = "@NLPP=1\r\n@JOAU=@bob\\pc1\r\n";
// The account form over an empty account record: the user is the job's user,
// Password and AccountId go out empty, ACNA is the document name.
const std::string kAccountHead = "@CNAM=pc1\r\n@NLPP=1\r\n@JOAU=bob\r\n@JOEP=\r\n@DAID=\r\n";

const CapabilityCase kCapabilities[] = {
    {"None", 0, {}, kOwner},
    // The monitor id needs item 9, which no monitor filled.
    {"ClientIdWithoutMonitorId", 0x2, {{PrivateSetting::Bool, "$UseDocumentMonitor", "", u"", 1}}, kOwner},
    {"BannerDevice", 0x8000, {{PrivateSetting::Text, "$BannerSheet", "UsePrinterSetting"}}, kOwner + "@BANR=DEVICE\r\n"},
    {"BannerStart", 0x8000, {{PrivateSetting::Text, "$BannerSheet", "PrintStartPage"}}, kOwner + "@BANR=START\r\n"},
    {"BannerOff", 0x8000, {{PrivateSetting::Text, "$BannerSheet", "None"}}, kOwner + "@BANR=OFF\r\n"},
    {"BannerWithoutCapability", 0, {{PrivateSetting::Text, "$BannerSheet", "None"}}, kOwner},
    // Without an owner password the encrypted-key names have nothing to rename.
    {"EncryptedKeysWithoutPassword", 0x10000, {}, kOwner},
    {"AccountForm", 0x20000, {}, kAccountHead + "@ACNA=report\r\n"},
    {"AccountFormStopsAfterId", 0x20000 | 0x80000, {}, kAccountHead},
};
INSTANTIATE_TEST_SUITE_P(Bits, CapabilityTest, testing::ValuesIn(kCapabilities),
                         [](const auto& info) { return std::string(info.param.name); });

// "OEMSpecifyJobOwner": user and host, or the owner name (item 11, empty here).
// Modes 2 and above 8 are left open, so they are not tested.
struct OwnerModeCase {
  DWORD mode;
  std::string joau;
};

class OwnerModeTest : public E2eTest, public testing::WithParamInterface<OwnerModeCase> {};

TEST_P(OwnerModeTest, JobOwnerAttribute) {
  setJobControl(1, 0, GetParam().mode);
  const Job job = print({});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(visible(job.header),
            visible(uel() + jobMode(1) + "@NLPP=1\r\n@JOAU=" + GetParam().joau + "\r\n" + enterLanguage(1)));
}

const OwnerModeCase kOwnerModes[] = {{0, "@bob\\pc1"}, {3, "@bob\\pc1"}, {7, "@bob\\pc1"}, {8, "@bob\\pc1"},
                                     {1, "@"},         {4, "@"},         {5, "@"},         {6, "@"}};
INSTANTIATE_TEST_SUITE_P(Modes, OwnerModeTest, testing::ValuesIn(kOwnerModes),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// The worked example: kind 2, a Proof job with two copies, a disk, the
// secure-print user alice, document report, no monitor. Item 16 comes from the
// printer data only in the pass-through path (no escape arrives here).
class ProofExampleTest : public E2eTest, public testing::WithParamInterface<StreamStart> {};

TEST_P(ProofExampleTest, HeaderOfTheWorkedExample) {
  setData(u"OEMSupportJCL", 2);
  setCapability(0);
  setPassThrough(true);
  setText(u"OEMSecurePrintUserName", u"alice");
  fitHardDisk();
  const Job job = print({.start = GetParam(),
                         .pages = 2,
                         .document = u"report",
                         .copies = 2,
                         .settings = {{PrivateSetting::Text, "$JobType", "Proof"},
                                      // the job name is then the document name (item 2)
                                      {PrivateSetting::Text, "$SpecifyDocName", "Auto"}}});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(visible(job.header), visible(proofExampleHeader()));
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(2)));
  EXPECT_EQ(checkJobHeader(job.header), "");
}
INSTANTIATE_TEST_SUITE_P(Timings, ProofExampleTest, testing::Values(StreamStart::AtStartDoc, StreamStart::AtFirstPage));

// Core-driver options that suppress part of the frame, in every dialect.
struct FrameOptionCase {
  const char* name;
  const char* feature;
  const char* option;
  bool header;
  bool trailer;
};

class FrameOptionTest : public E2eTest, public testing::WithParamInterface<FrameOptionCase> {};

TEST_P(FrameOptionTest, HeaderAndTrailerPresence) {
  for (int kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    setJobControl(kind);
    const Job job = print({.features = {{GetParam().feature, GetParam().option}}});
    ASSERT_TRUE(job.printed);
    EXPECT_EQ(visible(job.header), visible(GetParam().header ? ownerHeader(kind) : ""));
    EXPECT_EQ(visible(job.trailer), visible(GetParam().trailer ? trailerOf(kind) : ""));
  }
}

const FrameOptionCase kFrameOptions[] = {
    // "%CtrlDAfter" keeps the header and drops the trailer, but it is the printer's
    // setting, not the job's: CtrlDTest prints it.
    {"Eps", "%OutputFormat", "EPS", false, false},
    {"Archive", "%OutputFormat", "Archive", false, false},
};
INSTANTIATE_TEST_SUITE_P(Options, FrameOptionTest, testing::ValuesIn(kFrameOptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
