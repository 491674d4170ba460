// The serialised stream of the older generation as the engine passes it to
// the spooler: which property lines, at which call of the core driver, and
// how the spooler-side processor hands the data on to the spool file.
#include <algorithm>

#include "legacy_fixture.h"

namespace e2e {
namespace {

using host::render::StreamStart;

const std::string kPublicDm = "__Serialize__/__PublicDM__";
const std::string kJobInfo = "__Serialize__/__JobInfo__";
const std::string kJclState = "JclHandler/__Serialize__";
const std::string kStartDoc = "__Serialize__/__StartDoc__";
const std::string kBeginStream = "__Serialize__/__BeginStream__";

// The calls into the plug-in and the engine writes, in the order they happened.
struct Event {
  std::string call;  // empty for a write
  SeenWrite write;
};

class SerialisingTest : public LegacyTest {
 protected:
  std::vector<Event> printLogged(StreamStart start, int pages) {
    std::vector<Event> events;
    std::vector<SeenWrite> writes;
    engine::setWriteHook([&events](HANDLE printer, const BYTE* pb, DWORD cb, DWORD* written) {
      events.push_back({"", {std::string(reinterpret_cast<const char*>(pb), cb)}});
      return WritePrinter(printer, const_cast<BYTE*>(pb), cb, written);
    });
    job = print({.start = start, .pages = pages, .trace = [&events](const std::string& call) {
                   events.push_back({call, {}});
                 }});
    return events;
  }
  static size_t firstCall(const std::vector<Event>& events, const std::string& call, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i) {
      if (events[i].call == call) return i;
    }
    return events.size();
  }
  // Labels of the property lines in [from, to), "data" for each other write.
  static std::vector<std::string> writesBetween(const std::vector<Event>& events, size_t from, size_t to) {
    std::vector<std::string> out;
    for (size_t i = from; i < std::min(to, events.size()); ++i) {
      if (!events[i].call.empty()) continue;
      out.push_back(events[i].write.property() ? events[i].write.label() : "data");
    }
    return out;
  }
  void frame(bool passThrough) {
    setJobControl(2);
    setPassThrough(passThrough);
    useOlderGeneration();
  }
  Job job;
};

struct TimingCase {
  const char* name;
  StreamStart start;
  int pages;
};
const TimingCase kTimings[] = {
    {"AtFirstPage_OnePage", StreamStart::AtFirstPage, 1},
    {"AtFirstPage_ThreePages", StreamStart::AtFirstPage, 3},
    {"AtStartDoc_TwoPages", StreamStart::AtStartDoc, 2},
};

class DeferredLinesTest : public SerialisingTest, public testing::WithParamInterface<TimingCase> {};

// Nothing before the first page is sent; then six lines and the held PostScript in one write.
TEST_P(DeferredLinesTest, SixLinesAtTheFirstPageThenTheHeldPostScript) {
  frame(false);
  const auto events = printLogged(GetParam().start, GetParam().pages);
  ASSERT_TRUE(job.printed);
  const size_t firstPage = firstCall(events, "DrvSendPage hook");
  ASSERT_LT(firstPage, events.size());
  EXPECT_TRUE(writesBetween(events, 0, firstPage).empty());
  const auto sent = writesBetween(events, firstPage, events.size());
  const std::vector<std::string> six = {kPublicDm, kJobInfo, kJclState, kStartDoc, kPublicDm, kBeginStream};
  ASSERT_GT(sent.size(), six.size());
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 6), six);
  EXPECT_TRUE(std::all_of(sent.begin() + 6, sent.end(), [](const std::string& w) { return w == "data"; }));
  // The first data write carries everything held until the plug-in's DrvSendPage.
  const SeenWrite* held = nullptr;
  for (const Event& e : events) {
    if (e.call.empty() && !e.write.property()) {
      held = &e.write;
      break;
    }
  }
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->bytes.starts_with("%!PS-Adobe-3.0")) << visible(held->bytes.substr(0, 80));
  EXPECT_NE(held->bytes.find("%%Page: 1 1"), std::string::npos);
  EXPECT_NE(held->bytes.find(host::render::samplePage(1, GetParam().pages)), std::string::npos);
  EXPECT_EQ(job.postscript.find(kPropertyPrefix), std::string::npos);
}
INSTANTIATE_TEST_SUITE_P(Timings, DeferredLinesTest, testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

class PassThroughLinesTest : public SerialisingTest, public testing::WithParamInterface<TimingCase> {};

// Four lines inside DrvStartDoc, two at the begin of the stream, none at its end.
TEST_P(PassThroughLinesTest, FourAtStartDocTwoAtBeginStream) {
  frame(true);
  const auto events = printLogged(GetParam().start, GetParam().pages);
  ASSERT_TRUE(job.printed);
  const size_t startDoc = firstCall(events, "DrvStartDoc hook");
  const size_t beginStream = firstCall(events, "Command 1", startDoc);
  const size_t endStream = firstCall(events, "Command 20", beginStream);
  ASSERT_LT(endStream, events.size());
  EXPECT_TRUE(writesBetween(events, 0, startDoc).empty());
  EXPECT_EQ(writesBetween(events, startDoc, beginStream),
            (std::vector<std::string>{kPublicDm, kJobInfo, kJclState, kStartDoc}));
  const auto rest = writesBetween(events, beginStream, events.size());
  ASSERT_GE(rest.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(rest.begin(), rest.begin() + 2),
            (std::vector<std::string>{kPublicDm, kBeginStream}));
  EXPECT_TRUE(std::all_of(rest.begin() + 2, rest.end(), [](const std::string& w) { return w == "data"; }));
}
INSTANTIATE_TEST_SUITE_P(Timings, PassThroughLinesTest, testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

// Each data write of the engine reaches the spool file as one write of the
// same bytes; the lines never do; the header comes before and the trailer after.
TEST_F(SerialisingTest, DataKeepsItsBoundariesThroughTheProcessor) {
  for (bool passThrough : {false, true}) {
    SCOPED_TRACE(passThrough ? "pass-through" : "deferred");
    frame(passThrough);
    std::vector<SeenWrite> engineWrites;
    std::vector<SeenWrite> spooled;
    watchEngineWrites(engineWrites);
    watchSpoolWrites(spooled);
    job = print({.pages = 2});
    ASSERT_TRUE(job.printed);
    std::vector<std::string> data;
    for (const SeenWrite& w : engineWrites) {
      if (!w.property()) data.push_back(w.bytes);
    }
    ASSERT_FALSE(data.empty());
    auto first = std::find_if(spooled.begin(), spooled.end(), [&](const SeenWrite& w) { return w.bytes == data[0]; });
    ASSERT_NE(first, spooled.end());
    ASSERT_GE(static_cast<size_t>(spooled.end() - first), data.size());
    for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(first[static_cast<ptrdiff_t>(i)].bytes, data[i]) << i;
    std::string before;
    for (auto it = spooled.begin(); it != first; ++it) before += it->bytes;
    std::string after;
    for (auto it = first + static_cast<ptrdiff_t>(data.size()); it != spooled.end(); ++it) after += it->bytes;
    EXPECT_EQ(visible(before), visible(job.header));
    EXPECT_EQ(visible(after), visible(job.trailer));
    engine::setWriteHook({});
    sim::observeSpoolWrites({});
  }
}

// A newer-generation printer's documents go through the same processor
// (its printer data names it): without property lines nothing changes, not
// even where one write ends and the next begins.
TEST_F(SerialisingTest, StreamWithoutLinesPassesUnchangedWriteForWrite) {
  const auto named = data(u"SPLUserModePrinterDriver");
  ASSERT_TRUE(named);
  ASSERT_EQ(named->type, static_cast<DWORD>(REG_SZ));
  for (bool passThrough : {false, true}) {
    SCOPED_TRACE(passThrough ? "pass-through" : "deferred");
    setData(u"OEMSupportJCL", 2);
    setPassThrough(passThrough);
    std::vector<std::vector<SeenWrite>> runs;
    for (bool routed : {true, false}) {
      ASSERT_TRUE(sim::setUserModeProcessing(printer_test::kPrinter, routed));
      runs.emplace_back();
      watchSpoolWrites(runs.back());
      ASSERT_TRUE(print({.pages = 2}).printed);
      sim::observeSpoolWrites({});
    }
    ASSERT_GT(runs[1].size(), 1u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i].bytes, runs[1][i].bytes) << i;
  }
}

}  // namespace
}  // namespace e2e
