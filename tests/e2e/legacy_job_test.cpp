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

enum class JobType { Normal, Proof, Secure };
// The owner group of the header: the owner form, the account form of an
// accounting model, or the document server's owner string.
enum class OwnerGroup { Owner, Account, DocServer };

struct FrameCase {
  std::string name;
  DWORD dialect;  // "OEMSupportJCL"
  Path path;
  StreamStart start;
  JobType type;
  OwnerGroup group;
  int pages;
  short copies;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

const std::vector<PrivateSetting> kProof = {{PrivateSetting::Text, "$JobType", "Proof"},
                                            {PrivateSetting::Text, "$SpecifyDocName", "Auto"}};
const std::vector<PrivateSetting> kSecure = {{PrivateSetting::Text, "$JobType", "Secure"},
                                             {PrivateSetting::Text, "$SpecifyDocName", "Auto"}};

class LegacyFrameTest : public LegacyTest, public testing::WithParamInterface<FrameCase> {
 protected:
  void setFrame(const FrameCase& c) {
    setJobControl(c.dialect, c.group == OwnerGroup::Account ? kAccountingModel : 0);
    setPassThrough(c.path == Path::PassThrough);
    if (c.group == OwnerGroup::Account) setLines(u"OEMJobAccountInfo", kAccountRecord);
    if (c.group == OwnerGroup::DocServer) setData(u"OEMSupportVestrel", kDocServerOwnerString);
    if (c.type != JobType::Normal) setText(u"OEMSecurePrintUserName", u"alice");
    if (c.type == JobType::Secure) setText(u"OEMSecurePrintPIN", u"4711");
    fitHardDisk();
  }
  Job printCase() {
    const FrameCase& c = GetParam();
    const auto& settings = c.type == JobType::Proof    ? kProof
                           : c.type == JobType::Secure ? kSecure
                                                       : std::vector<PrivateSetting>{};
    return print({.start = c.start, .pages = c.pages, .copies = c.copies, .settings = settings});
  }
};

TEST_P(LegacyFrameTest, SameFrameAsTheNewerGeneration) {
  const FrameCase& c = GetParam();
  setFrame(c);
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
  // Kind 2 drops attributes, and only the pass-through path reads the printer's record here.
  if (c.dialect == 2 || c.path != Path::PassThrough) return;
  if (c.group == OwnerGroup::Account) {
    for (const std::string& a : kAccountAttributes) {
      EXPECT_NE(older.header.find(a), std::string::npos) << a;
    }
  }
  if (c.group == OwnerGroup::DocServer) {
    EXPECT_NE(older.header.find(kTypedOwner), std::string::npos);
  }
}

// Every dialect, path, timing, job type and owner group; without a dialect only
// the plain case, as nothing frames the PostScript then.
std::vector<FrameCase> frameCases() {
  static const char* const kDialects[] = {"NoDialect", "Own", "Pjl", "JobAttr"};
  static const char* const kTypes[] = {"", "Proof_", "Secure_"};
  static const char* const kGroups[] = {"", "_Account", "_DocServer"};
  std::vector<FrameCase> cases;
  for (DWORD dialect = 0; dialect <= 3; ++dialect) {
    for (Path path : {Path::Deferred, Path::PassThrough}) {
      for (StreamStart start : {StreamStart::AtFirstPage, StreamStart::AtStartDoc}) {
        for (JobType type : {JobType::Normal, JobType::Proof, JobType::Secure}) {
          for (OwnerGroup group : {OwnerGroup::Owner, OwnerGroup::Account, OwnerGroup::DocServer}) {
            if (dialect == 0 && (type != JobType::Normal || group != OwnerGroup::Owner)) continue;
            const size_t n = cases.size();
            // A Proof job is held only with more than one copy.
            const short copies = type == JobType::Proof ? 2 : (n % 3 == 0 ? 3 : 1);
            cases.push_back({std::string(kTypes[static_cast<int>(type)]) + kDialects[dialect] +
                                 (path == Path::PassThrough ? "_PassThrough" : "_Deferred") +
                                 (start == StreamStart::AtStartDoc ? "_AtStartDoc" : "_AtFirstPage") +
                                 kGroups[static_cast<int>(group)],
                             dialect, path, start, type, group, 1 + static_cast<int>(n % 2), copies});
          }
        }
      }
    }
  }
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Settings, LegacyFrameTest, testing::ValuesIn(frameCases()),
                         [](const auto& info) { return info.param.name; });

// The owner string's type character: the older generation selects it by the
// pages per sheet, the newer always as for one page, so only N-up differs.
struct NupCase {
  const char* pages;  // "%PagePerSheet"
  int olderColumn;    // the type character's column; the newer's is 0
};
void PrintTo(const NupCase& c, std::ostream* os) { *os << c.pages << " up"; }

class LegacyNupTest : public LegacyTest, public testing::WithParamInterface<NupCase> {
 protected:
  // The type character of the typed owner attribute, and the header without it.
  static std::pair<char, std::string> typeCharacter(const std::string& header) {
    const size_t at = header.find(kTypedOwner);
    if (at == std::string::npos || at + kTypedOwner.size() >= header.size()) return {'\0', header};
    std::string rest = header;
    const size_t typeAt = at + kTypedOwner.size();
    rest.erase(typeAt, 1);
    return {header[typeAt], rest};
  }
};

TEST_P(LegacyNupTest, TypeCharacterOfEachGeneration) {
  setJobControl(1);
  setPassThrough(true);
  setData(u"OEMSupportVestrel", kDocServerOwnerString);
  const JobRequest request{.features = {{"%PagePerSheet", GetParam().pages}}};
  const Job newer = print(request);
  ASSERT_TRUE(newer.printed);
  useOlderGeneration();
  const Job older = print(request);
  ASSERT_TRUE(older.printed);
  const auto [newerType, newerRest] = typeCharacter(newer.header);
  const auto [olderType, olderRest] = typeCharacter(older.header);
  // The printer's default paper source: row 0, so one page per sheet is the blank.
  EXPECT_EQ(newerType, ' ') << visible(newer.header);
  EXPECT_EQ(olderType, static_cast<char>(' ' + GetParam().olderColumn)) << visible(older.header);
  EXPECT_EQ(visible(olderRest), visible(newerRest));
}

const NupCase kNups[] = {{"1", 0}, {"2", 1}, {"4", 2}, {"6", 3}, {"9", 4}, {"16", 4}};
INSTANTIATE_TEST_SUITE_P(PagesPerSheet, LegacyNupTest, testing::ValuesIn(kNups),
                         [](const auto& info) { return std::string("Up") + info.param.pages; });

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
