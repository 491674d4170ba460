// The printer's "%CtrlDAfter" through the whole chain: the core driver
// answers it from the printer's sticky settings, and the job-control handler
// then writes the header but leaves the trailer to the device's end of job.
#include <string>

#include "e2e_fixture.h"
#include "host/coreui/featurekeyword.h"

namespace e2e {
namespace {

using host::render::StreamStart;

enum class Path { Deferred, PassThrough };

// The owner form with owner mode 0 and no capability: the host address only
// where the pass-through path reads it, pages per sheet, the job's owner.
std::string attribute(int kind, const std::string& nameValue) {
  if (kind == 1) return "@" + nameValue + "\r\n";
  if (kind == 3) return "@PJL SET JOBATTR=\"@" + nameValue + "\"\r\n";
  return "";
}
std::string ownerHeader(int kind, Path path) {
  if (kind == 0) return "";
  const std::string jobMode =
      kind == 1 ? "@JOMO=PRINTER\r\n" : kind == 2 ? "@PJL SET JOBMODE=PRINTER\r\n" : "@PJL JOB MODE=PRINTER\r\n";
  const std::string language = kind == 1 ? "@PL>PostScript\r\n" : "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
  const std::string hostAddress = path == Path::PassThrough ? attribute(kind, "HOAD=IC0A80A15") : "";
  return kUel + jobMode + hostAddress + attribute(kind, "NLPP=1") + attribute(kind, "JOAU=@bob\\pc1") + language;
}
std::string trailerOf(int kind) {
  if (kind == 0) return "";
  return std::string(kUel) + (kind == 1 ? "@EOJO\r\n" : "@PJL EOJ\r\n");
}

class CtrlDTest : public E2eTest {
 protected:
  void frame(int kind, Path path) {
    setData(u"OEMSupportJCL", static_cast<DWORD>(kind));
    setCapability(0);
    setData(u"OEMSpecifyJobOwner", 0);
    setPassThrough(path == Path::PassThrough);
  }
  void storeCtrlDAfter(const std::string& option) {
    std::string error;
    ASSERT_TRUE(host::coreui::writeFeatureKeywords(printer_, {{std::string(host::coreui::kCtrlDAfterFeature), option}},
                                                   error))
        << error;
  }
};

struct CtrlDCase {
  const char* name;
  int kind;
  Path path;
  StreamStart start;
};

class CtrlDFrameTest : public CtrlDTest, public testing::WithParamInterface<CtrlDCase> {};

TEST_P(CtrlDFrameTest, HeaderAlwaysTrailerOnlyWithoutCtrlD) {
  const CtrlDCase& c = GetParam();
  frame(c.kind, c.path);
  for (const char* option : {"False", "True", "False"}) {
    SCOPED_TRACE(option);
    storeCtrlDAfter(option);
    const Job job = print({.start = c.start, .pages = 2});
    ASSERT_TRUE(job.printed);
    ASSERT_FALSE(job.postscript.empty()) << visible(job.bytes.substr(0, 400));
    EXPECT_EQ(visible(job.header), visible(ownerHeader(c.kind, c.path)));
    const bool ctrlD = std::string(option) == "True";
    EXPECT_EQ(visible(job.trailer), visible(ctrlD ? "" : trailerOf(c.kind)));
    EXPECT_TRUE(!ctrlD || job.bytes.ends_with(kPsEnd)) << "the job ends with the PostScript";
  }
}

const CtrlDCase kCtrlDCases[] = {
    {"None_Deferred_AtFirstPage", 0, Path::Deferred, StreamStart::AtFirstPage},
    {"None_PassThrough_AtStartDoc", 0, Path::PassThrough, StreamStart::AtStartDoc},
    {"Own_Deferred_AtFirstPage", 1, Path::Deferred, StreamStart::AtFirstPage},
    {"Own_Deferred_AtStartDoc", 1, Path::Deferred, StreamStart::AtStartDoc},
    {"Own_PassThrough_AtFirstPage", 1, Path::PassThrough, StreamStart::AtFirstPage},
    {"Own_PassThrough_AtStartDoc", 1, Path::PassThrough, StreamStart::AtStartDoc},
    {"Pjl_Deferred_AtFirstPage", 2, Path::Deferred, StreamStart::AtFirstPage},
    {"Pjl_Deferred_AtStartDoc", 2, Path::Deferred, StreamStart::AtStartDoc},
    {"Pjl_PassThrough_AtFirstPage", 2, Path::PassThrough, StreamStart::AtFirstPage},
    {"Pjl_PassThrough_AtStartDoc", 2, Path::PassThrough, StreamStart::AtStartDoc},
    {"JobAttr_Deferred_AtFirstPage", 3, Path::Deferred, StreamStart::AtFirstPage},
    {"JobAttr_Deferred_AtStartDoc", 3, Path::Deferred, StreamStart::AtStartDoc},
    {"JobAttr_PassThrough_AtFirstPage", 3, Path::PassThrough, StreamStart::AtFirstPage},
    {"JobAttr_PassThrough_AtStartDoc", 3, Path::PassThrough, StreamStart::AtStartDoc},
};
INSTANTIATE_TEST_SUITE_P(Dialects, CtrlDFrameTest, testing::ValuesIn(kCtrlDCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An EPS or archive job has no frame at all, with or without Ctrl-D.
TEST_F(CtrlDTest, NoHeaderFormatsStayBareWithCtrlD) {
  storeCtrlDAfter("True");
  for (const char* format : {"EPS", "Archive"}) {
    for (Path path : {Path::Deferred, Path::PassThrough}) {
      SCOPED_TRACE(format);
      frame(2, path);
      const Job job = print({.features = {{"%OutputFormat", format}}});
      ASSERT_TRUE(job.printed);
      EXPECT_EQ(visible(job.header), "");
      EXPECT_EQ(visible(job.trailer), "");
    }
  }
}

// The setting belongs to the printer: a record it cannot take leaves the trailer in place.
TEST_F(CtrlDTest, AnOptionTheCoreDoesNotKnowIsOff) {
  frame(1, Path::Deferred);
  storeCtrlDAfter("Yes");
  const Job job = print({});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(1)));
}

}  // namespace
}  // namespace e2e
