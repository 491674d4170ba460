// drvhost runs in processes of their own, on a state folder of this run:
// `print --pages 2` against `printers` (start-up, loading and teardown
// against a whole small job), and a generated document of 200 and of 20,000
// pages (the cost of one page and the memory a long job takes). Times are
// wall-clock; memory is the child's peak resident size (ru_maxrss).
//
// KALP_DRVHOST in the environment names another drvhost to measure.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run {
  double seconds = 0;
  long maxRssKiB = 0;
  bool ok = false;
};

std::string drvhostPath() {
  const char* overridden = std::getenv("KALP_DRVHOST");
  return overridden && *overridden ? overridden : KALP_DRVHOST;
}

const fs::path& workDir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "drvhost-bench-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
  }();
  return dir;
}

// drvhost --state <work>/state ARGS..., its output discarded.
Run drvhost(const std::vector<std::string>& args) {
  std::vector<std::string> words = {drvhostPath(), "--state", (workDir() / "state").string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      run.maxRssKiB = usage.ru_maxrss;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// The default printer installed once, so that every measured print finds it.
bool ready(benchmark::State& state) {
  static const bool installed = !workDir().empty() && drvhost({"print", "--pages", "0"}).ok;
  if (!installed) state.SkipWithError(("drvhost does not print: " + drvhostPath()).c_str());
  return installed;
}

// A document of `pages` small pages, split by drvhost at its %%Page: comments.
fs::path documentOf(int pages) {
  const fs::path file = workDir() / ("pages-" + std::to_string(pages) + ".ps");
  if (fs::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  out << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n%%BeginProlog\n"
      << "/box {72 72 moveto 540 720 lineto stroke} def\n%%EndProlog\n";
  for (int n = 1; n <= pages; ++n) out << "%%Page: " << n << ' ' << n << "\nbox showpage\n";
  out << "%%Trailer\n%%EOF\n";
  return file;
}

// `print --pages 2` over `printers`, interleaved; `ratio` is print over printers.
void BM_PrintOverPrinters(benchmark::State& state) {
  if (!ready(state)) return;
  double print = 0;
  double printers = 0;
  bool printFirst = true;
  for (auto _ : state) {
    Run runs[2];
    for (int turn = 0; turn < 2; ++turn) {
      const bool isPrint = (turn == 0) == printFirst;
      runs[isPrint ? 0 : 1] = isPrint ? drvhost({"print", "--pages", "2"}) : drvhost({"printers"});
    }
    if (!runs[0].ok || !runs[1].ok) {
      state.SkipWithError("drvhost failed");
      return;
    }
    printFirst = !printFirst;
    print += runs[0].seconds;
    printers += runs[1].seconds;
    state.SetIterationTime(runs[0].seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ratio"] = print / printers;
  state.counters["printers_ms"] = printers * 1000 / n;
}
BENCHMARK(BM_PrintOverPrinters)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Documents of 200 and 20,000 pages, interleaved: `us_per_page` is the time the
// extra pages took, each; `peak_MiB_*` the processes' peak resident sizes.
void BM_CostPerPage(benchmark::State& state) {
  if (!ready(state)) return;
  constexpr int kFew = 200;
  constexpr int kMany = 20000;
  const std::string few = documentOf(kFew).string();
  const std::string many = documentOf(kMany).string();
  double fewSeconds = 0;
  double manySeconds = 0;
  long fewRss = 0;
  long manyRss = 0;
  for (auto _ : state) {
    const Run a = drvhost({"print", few});
    const Run b = drvhost({"print", many});
    if (!a.ok || !b.ok) {
      state.SkipWithError("drvhost failed");
      return;
    }
    fewSeconds += a.seconds;
    manySeconds += b.seconds;
    fewRss = std::max(fewRss, a.maxRssKiB);
    manyRss = std::max(manyRss, b.maxRssKiB);
    state.SetIterationTime(b.seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["us_per_page"] = (manySeconds - fewSeconds) / n / (kMany - kFew) * 1e6;
  state.counters["peak_MiB_200"] = static_cast<double>(fewRss) / 1024;
  state.counters["peak_MiB_20000"] = static_cast<double>(manyRss) / 1024;
  state.counters["KiB_per_page"] = static_cast<double>(manyRss - fewRss) / (kMany - kFew);
}
BENCHMARK(BM_CostPerPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (!workDir().empty()) fs::remove_all(workDir(), ec);
  return 0;
}
