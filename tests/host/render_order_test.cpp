// The order in which the core driver and GDI call into the plug-ins for one job.
#include <algorithm>

#include "render_fixture.h"

namespace render_test {
namespace {

using host::render::StreamStart;

const std::vector<std::string> kHeader = {"1", "2", "4", "7", "8", "9", "10", "5", "11", "12", "13", "14", "15", "16", "17"};
const std::vector<std::string> kPage = {"100", "107", "101", "200", "102", "201", "105", "103"};
const std::vector<std::string> kTrailer = {"18", "3", "6", "21", "19", "20"};

std::vector<std::string> join(std::initializer_list<const std::vector<std::string>*> parts) {
  std::vector<std::string> out;
  for (const auto* part : parts) out.insert(out.end(), part->begin(), part->end());
  return out;
}

struct TimingCase {
  const char* name;
  StreamStart start;
  int pages;
  std::vector<std::string> commands;
};

class CommandOrderTest : public RenderTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(CommandOrderTest, EveryInjectionPointInDocumentOrder) {
  auto dc = createDC({.streamStart = GetParam().start});
  ASSERT_TRUE(dc);
  print(*dc, GetParam().pages);
  EXPECT_EQ(callsOf("Command "), GetParam().commands);
}

const TimingCase kTimings[] = {
    {"LazyTwoPages", StreamStart::AtFirstPage, 2, join({&kHeader, &kPage, &kPage, &kTrailer})},
    {"EagerOnePage", StreamStart::AtStartDoc, 1, join({&kHeader, &kPage, &kTrailer})},
    {"NoPage", StreamStart::AtFirstPage, 0, join({&kHeader, &kTrailer})},
};
INSTANTIATE_TEST_SUITE_P(Timings, CommandOrderTest, testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

// The eager stream has its header before GDI's STARTDOCPOST; the lazy one after it.
class StreamStartTest : public RenderTest, public testing::WithParamInterface<StreamStart> {};

TEST_P(StreamStartTest, SetupEndsRelativeToStartDocPost) {
  auto dc = createDC({.streamStart = GetParam()});
  ASSERT_TRUE(dc);
  print(*dc, 1);
  const auto post = std::find(calls_.begin(), calls_.end(), "DocumentEvent 13");
  const auto setupEnd = std::find(calls_.begin(), calls_.end(), "Command 17");
  ASSERT_NE(post, calls_.end());
  ASSERT_NE(setupEnd, calls_.end());
  EXPECT_EQ(setupEnd < post, GetParam() == StreamStart::AtStartDoc);
}
INSTANTIATE_TEST_SUITE_P(Timings, StreamStartTest, testing::Values(StreamStart::AtStartDoc, StreamStart::AtFirstPage));

TEST_F(RenderTest, DcLifeInWindowsOrder) {
  auto dc = createDC();
  ASSERT_TRUE(dc);
  print(*dc, 1);
  dc.reset();
  std::vector<std::string> outer;
  for (const auto& call : calls_) {
    if (!call.starts_with("Command ")) outer.push_back(call);
  }
  const std::vector<std::string> expected = {
      "DocumentEvent 1",  "DevMode OEMDM_SIZE", "DevMode OEMDM_MERGE", "GetPDEVAdjustment", "EnablePDEV",
      "WritePrinter probe", "DocumentEvent 2", "DocumentEvent 5",    "DrvStartDoc hook",  "DocumentEvent 13",
      "DocumentEvent 6",  "DocumentEvent 7",    "DrvSendPage hook",    "DocumentEvent 8",   "DrvEndDoc hook",
      "DocumentEvent 12", "DocumentEvent 10",   "DisablePDEV"};
  EXPECT_EQ(outer, expected);
}

}  // namespace
}  // namespace render_test
