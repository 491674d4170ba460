// The print path's cost through the host's whole chain (GDI's print path, the
// core driver, the rendering plug-in, the machine's spooler to a port that
// discards): jobs with and without the plug-in, their ratio, each job's peak
// memory in a process of its own, and a page-less document's cost.
//
// print_bench --peak-job=<MiB>,<0|1> runs one job and prints the process's
// VmHWM in KiB before and after it; BM_PeakMemory runs itself that way.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "print_setup.h"

namespace {

using printbench::kMiB;

// Installed once per process: every benchmark prints on the same machine.
bool ready(benchmark::State& state) {
  static std::string error;
  static const bool installed = printbench::installPrinter(error);
  if (!installed) state.SkipWithError(error.c_str());
  return installed;
}

std::unique_ptr<host::render::PrintDC> dcOrSkip(
    benchmark::State& state, bool plugin, host::render::StreamStart start = host::render::StreamStart::AtFirstPage) {
  std::string error;
  auto dc = printbench::createDC(plugin, error, start);
  if (!dc) state.SkipWithError(("CreateDC: " + error).c_str());
  return dc;
}

bool jobOrSkip(benchmark::State& state, host::render::PrintDC& dc, size_t bytes) {
  std::string error;
  if (printbench::printJob(dc, bytes, error)) return true;
  state.SkipWithError(("job: " + error).c_str());
  return false;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Args: MiB of page content, 1 with the rendering plug-in, 0 without.
void BM_Job(benchmark::State& state) {
  if (!ready(state)) return;
  const size_t bytes = static_cast<size_t>(state.range(0)) * kMiB;
  auto dc = dcOrSkip(state, state.range(1) != 0);
  if (!dc) return;
  for (auto _ : state) {
    if (!jobOrSkip(state, *dc, bytes)) return;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetLabel(state.range(1) ? "plug-in" : "no plug-in");
}
BENCHMARK(BM_Job)
    ->ArgNames({"MiB", "plugin"})
    ->ArgsProduct({{16, 64, 256}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both jobs per iteration, alternating which goes first, so that drift of the
// machine's disk and caches falls on both alike. The time shown is the
// plug-in's job; `ratio` is its total over the core driver's alone.
void BM_JobRatio(benchmark::State& state) {
  if (!ready(state)) return;
  const size_t bytes = static_cast<size_t>(state.range(0)) * kMiB;
  auto with = dcOrSkip(state, true);
  auto without = dcOrSkip(state, false);
  if (!with || !without) return;
  double withSeconds = 0;
  double withoutSeconds = 0;
  bool pluginFirst = true;
  for (auto _ : state) {
    double taken[2] = {};
    for (int turn = 0; turn < 2; ++turn) {
      const bool plugin = (turn == 0) == pluginFirst;
      const auto start = std::chrono::steady_clock::now();
      if (!jobOrSkip(state, plugin ? *with : *without, bytes)) return;
      taken[plugin ? 0 : 1] = seconds(std::chrono::steady_clock::now() - start);
    }
    pluginFirst = !pluginFirst;
    withSeconds += taken[0];
    withoutSeconds += taken[1];
    state.SetIterationTime(taken[0]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["ratio"] = withSeconds / withoutSeconds;
  state.counters["overhead_pct"] = (withSeconds / withoutSeconds - 1) * 100;
  state.counters["without_ms"] = withoutSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JobRatio)
    ->ArgName("MiB")
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(4.0);

// A page-less document on a live DC: the spooler's job, the core's DSC frame
// and, with the plug-in, its document set-up, job header and trailer.
void BM_EmptyDocument(benchmark::State& state) {
  if (!ready(state)) return;
  const bool plugin = state.range(0) != 0;
  auto dc = dcOrSkip(state, plugin);
  if (!dc) return;
  for (auto _ : state) {
    if (!jobOrSkip(state, *dc, 0)) return;
  }
  const std::vector<BYTE> last = sim::lastJobOutput();
  const std::string_view uel = "\x1b%-12345X";
  const bool header = last.size() >= uel.size() && std::memcmp(last.data(), uel.data(), uel.size()) == 0;
  state.counters["job_bytes"] = static_cast<double>(last.size());
  state.SetLabel(plugin ? (header ? "plug-in, job header" : "plug-in, no job header") : "no plug-in");
}
BENCHMARK(BM_EmptyDocument)->ArgName("plugin")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// StartDoc alone with the stream begun inside it: the spooler's job, the
// core's header comments, prolog and setup and, with the plug-in, its
// document set-up and job header; EndDoc is left out of the time.
void BM_DocumentHeader(benchmark::State& state) {
  if (!ready(state)) return;
  auto dc = dcOrSkip(state, state.range(0) != 0, host::render::StreamStart::AtStartDoc);
  if (!dc) return;
  std::string error;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const DWORD job = dc->startDoc({.document = u"Benchmark"}, error);
    state.SetIterationTime(seconds(std::chrono::steady_clock::now() - start));
    if (!job || !dc->endDoc(error)) {
      state.SkipWithError(("job: " + error).c_str());
      return;
    }
  }
  state.SetLabel(state.range(0) ? "plug-in" : "no plug-in");
}
BENCHMARK(BM_DocumentHeader)->ArgName("plugin")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

// VmHWM (the resident high-water mark) in KiB; -1 when unreadable.
long highWaterKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Args: MiB, plugin. One job in a fresh process of this program.
void BM_PeakMemory(benchmark::State& state) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    state.SkipWithError("no /proc/self/exe");
    return;
  }
  const std::string command = "'" + self.string() + "' --peak-job=" + std::to_string(state.range(0)) + "," +
                              std::to_string(state.range(1));
  long before = -1;
  long after = -1;
  for (auto _ : state) {
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
      state.SkipWithError("popen failed");
      return;
    }
    const int read = std::fscanf(child, "%ld %ld", &before, &after);
    if (pclose(child) != 0 || read != 2 || before < 0 || after < 0) {
      state.SkipWithError("the job's process failed");
      return;
    }
  }
  state.counters["peak_MiB"] = static_cast<double>(after) / 1024;
  state.counters["before_job_MiB"] = static_cast<double>(before) / 1024;
  state.counters["job_MiB"] = static_cast<double>(after - before) / 1024;
  state.SetLabel(state.range(1) ? "plug-in" : "no plug-in");
}
BENCHMARK(BM_PeakMemory)
    ->ArgNames({"MiB", "plugin"})
    ->ArgsProduct({{16, 64, 256}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The child of BM_PeakMemory: "<VmHWM before the job> <VmHWM after it>" on stdout.
int peakJob(const char* spec) {
  long mib = 0;
  int plugin = 0;
  if (std::sscanf(spec, "%ld,%d", &mib, &plugin) != 2 || mib < 0) return 2;
  std::string error;
  if (!printbench::installPrinter(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto dc = printbench::createDC(plugin != 0, error);
  if (!dc) {
    std::fprintf(stderr, "CreateDC: %s\n", error.c_str());
    return 1;
  }
  printbench::drawing();  // the application's own buffer, not the job's
  const long before = highWaterKiB();
  if (!printbench::printJob(*dc, static_cast<size_t>(mib) * kMiB, error)) {
    std::fprintf(stderr, "job: %s\n", error.c_str());
    return 1;
  }
  std::printf("%ld %ld\n", before, highWaterKiB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kPeakFlag = "--peak-job=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(kPeakFlag)) return peakJob(argv[1] + kPeakFlag.size());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
