// The printer's "%CtrlDAfter" through the whole chain: the core driver
// answers it from the printer's sticky settings and ends the job with a
// Ctrl-D, and the job-control handler then writes the header but leaves the
// trailer to the device's end of job.
#include <algorithm>
#include <string>
#include <vector>

#include "jcl_expect.h"

namespace e2e {
namespace {

using host::render::StreamStart;

class CtrlDTest : public E2eTest {
 protected:
  void frame(int kind, Path path) {
    setJobControl(kind);
    setPassThrough(path == Path::PassThrough);
  }
};

using host::render::kEndOfJob;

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
    setCtrlDAfter(option);
    const Job job = print({.start = c.start, .pages = 2});
    ASSERT_TRUE(job.printed);
    ASSERT_FALSE(job.postscript.empty()) << visible(job.bytes.substr(0, 400));
    EXPECT_EQ(visible(job.header), visible(ownerHeader(c.kind, c.path)));
    const bool ctrlD = std::string(option) == "True";
    EXPECT_EQ(visible(job.trailer), visible(ctrlD ? std::string(kEndOfJob) : trailerOf(c.kind)));
    EXPECT_TRUE(!ctrlD || job.bytes.ends_with(std::string(kPsEnd) + std::string(kEndOfJob)))
        << "the job ends with the PostScript and the Ctrl-D";
    EXPECT_EQ(std::count(job.bytes.begin(), job.bytes.end(), kEndOfJob[0]), ctrlD ? 1 : 0);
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

// An EPS or archive file has no job-control frame and no end-of-job byte.
TEST_F(CtrlDTest, FileFormatsStayBareWithCtrlD) {
  setCtrlDAfter("True");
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

// The Ctrl-D is the stream's last byte, written before the plug-in's
// end-of-stream point: in either path it has reached the spool file by then.
TEST_F(CtrlDTest, TheCtrlDComesBeforeTheEndOfStream) {
  const std::string endStream = "Command " + std::to_string(PSINJECT_ENDSTREAM);
  const std::string ctrlD = "Ctrl-D reaches the spool file";
  setCtrlDAfter("True");
  for (Path path : {Path::Deferred, Path::PassThrough}) {
    SCOPED_TRACE(path == Path::PassThrough ? "pass-through" : "deferred");
    frame(2, path);
    std::vector<std::string> events;
    sim::observeSpoolWrites([&](const void* data, DWORD size) {
      if (std::string_view(static_cast<const char*>(data), size).find(kEndOfJob) != std::string_view::npos) {
        events.push_back(ctrlD);
      }
    });
    const Job job = print({.trace = [&](const std::string& call) {
      if (call == endStream) events.push_back(call);
    }});
    sim::observeSpoolWrites({});
    ASSERT_TRUE(job.printed);
    EXPECT_TRUE(job.bytes.ends_with(kEndOfJob));
    EXPECT_EQ(events, (std::vector<std::string>{ctrlD, endStream}));
  }
}

// The setting belongs to the printer: a record it cannot take leaves the trailer in place and sends no Ctrl-D.
TEST_F(CtrlDTest, AnOptionTheCoreDoesNotKnowIsOff) {
  frame(1, Path::Deferred);
  setCtrlDAfter("Yes");
  const Job job = print({});
  ASSERT_TRUE(job.printed);
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(1)));
}

}  // namespace
}  // namespace e2e
