// The PostScript part of every printed job (what follows the header, up to
// the trailer) runs through Ghostscript without error: the plug-in's additions
// must be valid PostScript in the driver's prolog. A job of a printer that
// wants Ctrl-D runs with the byte after it, as the device reads it.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_fixture.h"

namespace e2e {
namespace {

using host::render::StreamStart;

std::string ghostscript() {
  for (const char* dir : {"/usr/bin/gs", "/usr/local/bin/gs"}) {
    if (access(dir, X_OK) == 0) return dir;
  }
  return "";
}

// gs's exit status and what it printed.
std::pair<int, std::string> runGhostscript(const std::string& gs, const std::string& postscript) {
  const auto file = std::filesystem::temp_directory_path() / ("e2e-job-" + std::to_string(getpid()) + ".ps");
  std::ofstream(file, std::ios::binary) << postscript;
  const std::string command = gs + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + file.string() + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot run gs"};
  std::array<char, 4096> chunk{};
  size_t got = 0;
  while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), got);
  const int status = pclose(pipe);
  std::filesystem::remove(file);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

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
  setData(u"OEMSupportJCL", static_cast<DWORD>(c.kind));
  setCapability(c.capability);
  setPassThrough(c.passThrough);
  fitHardDisk();
  if (c.ctrlDAfter) setCtrlDAfter("True");
  const Job job = print(
      {.start = c.start, .pages = c.pages, .copies = 2, .settings = c.settings, .features = c.features});
  ASSERT_TRUE(job.printed);
  ASSERT_FALSE(job.postscript.empty()) << visible(job.bytes.substr(0, 400));
  if (c.ctrlDAfter) {
    ASSERT_EQ(visible(job.trailer), visible(host::render::kEndOfJob));
  }
  const auto [status, output] = runGhostscript(gs, c.ctrlDAfter ? job.postscript + job.trailer : job.postscript);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
}

const PrivateSetting kProof{PrivateSetting::Text, "$JobType", "Proof"};
const PrivateSetting kBooklet{PrivateSetting::Bool, "$BookletSetting", "", u"", 1};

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

}  // namespace
}  // namespace e2e
