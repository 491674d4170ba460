// The printer's "%CtrlDAfter" in the older generation: the kernel-mode build
// reads it from the core driver and hands it on in the stream, the core's
// Ctrl-D passes through it, and the spooler-side job processor writes the
// same frame as the newer generation.
#include <string>

#include "legacy_fixture.h"

namespace e2e {
namespace {

using host::render::StreamStart;

struct OlderCtrlDCase {
  const char* name;
  int kind;
  bool passThrough;
  StreamStart start;
};

class OlderCtrlDTest : public LegacyTest, public testing::WithParamInterface<OlderCtrlDCase> {};

TEST_P(OlderCtrlDTest, HeaderWithoutTrailerAsTheNewerGeneration) {
  const OlderCtrlDCase& c = GetParam();
  setJobControl(c.kind);
  setPassThrough(c.passThrough);
  setCtrlDAfter("True");
  const Job newer = print({.start = c.start, .pages = 2});
  ASSERT_TRUE(newer.printed);
  useOlderGeneration();
  const Job older = print({.start = c.start, .pages = 2});
  ASSERT_TRUE(older.printed);
  ASSERT_FALSE(older.postscript.empty()) << visible(older.bytes.substr(0, 600));
  EXPECT_NE(older.header, "");
  EXPECT_EQ(visible(older.header), visible(newer.header));
  // The Ctrl-D alone after the PostScript, no job-control trailer.
  EXPECT_EQ(visible(older.trailer), visible(host::render::kEndOfJob));
  EXPECT_EQ(visible(newer.trailer), visible(host::render::kEndOfJob));
  EXPECT_EQ(older.bytes.find(kPropertyPrefix), std::string::npos) << "a property line reached the port";
}

const OlderCtrlDCase kOlderCases[] = {
    {"Own_Deferred", 1, false, StreamStart::AtFirstPage},
    {"Own_PassThrough", 1, true, StreamStart::AtStartDoc},
    {"Pjl_Deferred", 2, false, StreamStart::AtStartDoc},
    {"Pjl_PassThrough", 2, true, StreamStart::AtFirstPage},
    {"JobAttr_Deferred", 3, false, StreamStart::AtFirstPage},
    {"JobAttr_PassThrough", 3, true, StreamStart::AtStartDoc},
};
INSTANTIATE_TEST_SUITE_P(Dialects, OlderCtrlDTest, testing::ValuesIn(kOlderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
