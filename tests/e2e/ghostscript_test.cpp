// The PostScript part of every printed job (what follows the header, up to
// the trailer) runs through Ghostscript without error: the plug-in's additions
// must be valid PostScript in the driver's prolog. A job of a printer that
// wants Ctrl-D runs with the byte after it, as the device reads it.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "ghostscript_run.h"
#include "host/render/psdocument.h"

namespace e2e {
namespace {

using host::render::StreamStart;

// gs's exit status and what it printed for the PostScript on the null device.
std::pair<int, std::string> runOnNullDevice(const std::string& gs, const std::string& postscript) {
  // The folder lives until the return value is built, and runGhostscript waits for gs to exit, so
  // job.ps exists for as long as gs reads it.
  ScratchDir dir("e2e-job");
  return runGhostscript(gs, "-sDEVICE=nullpage " + dir.write("job.ps", postscript).string());
}

// The rows of kJobs fill this by position, so a new field belongs at the end with a default. A row
// that sets ctrlDAfter has to spell out the empty features, settings and capability before it.
struct GsCase {
  const char* name;
  int kind;
  bool passThrough;
  StreamStart start;
  int pages;
  std::vector<std::pair<std::string, std::string>> features{};
  std::vector<PrivateSetting> settings{};
  DWORD capability = 0;
  bool ctrlDAfter = false;  // the printer's "%CtrlDAfter"
};

class GhostscriptTest : public E2eTest, public testing::WithParamInterface<GsCase> {};

TEST_P(GhostscriptTest, PostScriptPartRunsWithoutError) {
  const std::string gs = ghostscript();
  if (gs.empty()) GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
  const auto& c = GetParam();
  // Written directly instead of through setJobControl, which would also write
  // "OEMSpecifyJobOwner".
  setData(u"OEMSupportJCL", static_cast<DWORD>(c.kind));
  setCapability(c.capability);
  setPassThrough(c.passThrough);
  // This replaces the whole "FeatureKeyword" value, so it runs before setCtrlDAfter; called later,
  // it would drop whatever was stored there.
  fitHardDisk();
  if (c.ctrlDAfter) setCtrlDAfter("True");
  const Job job = print(
      {.start = c.start, .pages = c.pages, .copies = 2, .settings = c.settings, .features = c.features});
  ASSERT_TRUE(job.printed);
  // split() leaves this part empty when the first or last PostScript line is missing; the start of
  // the raw bytes then shows what came out instead.
  ASSERT_FALSE(job.postscript.empty()) << visible(job.bytes.substr(0, 400));
  if (c.ctrlDAfter) {
    ASSERT_EQ(visible(job.trailer), visible(host::render::kEndOfJob));
  }
  // Only the Ctrl-D case adds its trailer. The trailers of kinds 1 to 3 are job-control lines such
  // as "@EOJO", which are not PostScript.
  const auto [status, output] = runOnNullDevice(gs, c.ctrlDAfter ? job.postscript + job.trailer : job.postscript);
  EXPECT_EQ(status, 0) << output;
  // The output includes stderr, so a reported error fails the test even when gs exits with 0.
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
}

const PrivateSetting kProof{PrivateSetting::Text, "$JobType", "Proof"};
const PrivateSetting kBooklet{PrivateSetting::Bool, "$BookletSetting", "", u"", 1};

// Each kind from 0 to 3 runs once per path and once per stream timing, not in every combination.
// The page counts also cover part-filled sheets: five pages at four per sheet leave one page on
// the second.
const GsCase kJobs[] = {
    {"None_OnePage", 0, false, StreamStart::AtFirstPage, 1},
    {"None_ThreePages", 0, true, StreamStart::AtStartDoc, 3},
    {"Own_OnePage", 1, false, StreamStart::AtStartDoc, 1},
    {"Own_ThreePages", 1, true, StreamStart::AtFirstPage, 3},
    {"Pjl_OnePage", 2, true, StreamStart::AtStartDoc, 1},
    {"Pjl_ThreePages", 2, false, StreamStart::AtFirstPage, 3},
    {"JobAttr_OnePage", 3, false, StreamStart::AtFirstPage, 1},
    {"JobAttr_ThreePages", 3, true, StreamStart::AtStartDoc, 3},
    {"TwoUp", 3, false, StreamStart::AtFirstPage, 4, {{"%PagePerSheet", "2"}}},
    {"FourUp", 1, true, StreamStart::AtStartDoc, 5, {{"%PagePerSheet", "4"}}},
    {"SixteenUp", 2, false, StreamStart::AtStartDoc, 3, {{"%PagePerSheet", "16"}}},
    {"Booklet", 3, true, StreamStart::AtFirstPage, 4, {{"%PagePerSheet", "Booklet"}}},
    {"BookletSetting", 1, false, StreamStart::AtFirstPage, 4, {}, {kBooklet}},
    {"ProofAccount", 1, true, StreamStart::AtStartDoc, 2, {}, {kProof}, 0x20000 | 0x8000},
    {"Landscape", 3, false, StreamStart::AtStartDoc, 2, {{"%Orientation", "Landscape"}}},
    {"CtrlDAfter", 2, true, StreamStart::AtFirstPage, 2, {}, {}, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Jobs, GhostscriptTest, testing::ValuesIn(kJobs),
                         [](const auto& info) { return std::string(info.param.name); });

// Files from other producers, printed as drvhost prints a file: each page
// of the file comes out once, whether the producer calls showpage by name or
// binds it into its procedures.
constexpr char kThreePages[] =
    "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
    "1 1 3 { 72 720 moveto (Page ) show 3 string cvs show showpage } for\n";
constexpr char kNamedShowpage[] =
    "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%BeginProlog\n/box {0 0 moveto 99 99 lineto stroke} def\n"
    "%%EndProlog\n%%Page: 1 1\nbox showpage\n%%Page: 2 2\nbox showpage\n%%Page: 3 3\nbox showpage\n%%Trailer\n%%EOF\n";
// It has neither a showpage nor page comments, yet one sheet is expected of it, so that sheet's
// showpage has to come from outside the source.
constexpr char kPlainEps[] = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 99 99\n0 0 moveto 99 99 lineto stroke\n";

struct ProducedCase {
  const char* name;
  const char* source;
  // gs devices that turn the source into the printed file, one after the other; none: the source itself
  std::vector<std::string> producers;
  // renderedSheets counts copies too, so these numbers hold for a job of one copy.
  int sheets;
};

class ProducedFileTest : public E2eTest, public testing::WithParamInterface<ProducedCase> {
 protected:
  // Returns a value, so gtest's ASSERT macros cannot be used here. On an early failure the empty
  // Job has printed false, which stops the calling test.
  Job printFile(const std::filesystem::path& file) {
    std::string error;
    auto document = host::render::PsDocumentReader::open(file, error);
    EXPECT_TRUE(document) << error;
    auto dc = host::render::PrintDC::create(printer_test::kPrinter, nullptr, 0, {}, error);
    EXPECT_TRUE(dc) << error;
    if (!document || !dc) return {};
    // Comes before startDoc because the stream can begin there already, as with
    // StreamStart::AtStartDoc.
    host::render::useDocumentProlog(*dc, *document);
    EXPECT_NE(dc->startDoc({.document = u"produced"}, error), 0u) << error;
    EXPECT_GT(host::render::printDocumentPages(*dc, *document, error), 0) << error;
    const bool ended = dc->endDoc(error);
    EXPECT_TRUE(ended) << error;
    auto bytes = dc->spool()->delivered();
    Job job = split(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    // Without delivered bytes this stays false, even if endDoc succeeded.
    job.printed = ended && bytes.has_value();
    return job;
  }
};

TEST_P(ProducedFileTest, EveryPagePrintsOnce) {
  const std::string gs = ghostscript();
  if (gs.empty()) GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
  const auto& c = GetParam();
  ScratchDir dir("e2e-produced");
  auto file = dir.write("source.ps", c.source);
  // Each producer reads the file the previous one made. For {"pdfwrite", "ps2write"}, source.ps
  // becomes made-0.ps, which holds PDF despite its suffix, and then made-1.ps, which is printed.
  for (size_t n = 0; n < c.producers.size(); ++n) {
    const auto made = dir.path() / ("made-" + std::to_string(n) + ".ps");
    const auto [status, output] =
        runGhostscript(gs, "-sDEVICE=" + c.producers[n] + " -sOutputFile=" + made.string() + " " + file.string());
    ASSERT_EQ(status, 0) << output;
    file = made;
  }
  const Job job = printFile(file);
  ASSERT_TRUE(job.printed);
  // A gs failure gives -1, which matches no expected count. The sheets go to a folder with another
  // prefix, so the source files here are not counted.
  EXPECT_EQ(renderedSheets(gs, job.postscript), c.sheets);
}

const ProducedCase kProduced[] = {
    {"Ps2writeFromPostScript", kThreePages, {"ps2write"}, 3},
    {"Ps2writeFromPdf", kThreePages, {"pdfwrite", "ps2write"}, 3},
    {"NamedShowpage", kNamedShowpage, {}, 3},
    {"WithoutPageComments", kThreePages, {}, 3},
    {"Encapsulated", kPlainEps, {}, 1},
    {"Eps2write", kPlainEps, {"eps2write"}, 1},
};
// gtest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Producers, ProducedFileTest, testing::ValuesIn(kProduced),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
