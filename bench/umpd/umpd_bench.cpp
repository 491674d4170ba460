// DrvSplWritePrinter passing a 256 MiB stream without property lines to the
// job's spool file, in 64 KiB writes, against memcpy of the same bytes, a
// plain write(2) of them to a file, and the plain spooler without the
// processor; the ratios interleave the two sides in each iteration.
#include <windows.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char16_t kPrinter[] = u"Bench";
constexpr char16_t kProcessor[] = u"kalpdrvm.dll";
constexpr size_t kStreamBytes = 256u << 20;
constexpr size_t kWriteBytes = 64u << 10;

std::vector<char> chunk() { return std::vector<char>(kWriteBytes, 'x'); }

// PostScript-like text: 45-byte lines, no property line, 64 KiB per write.
std::vector<char> textChunk() {
  std::vector<char> out;
  char line[64];
  for (int n = 0; out.size() < kWriteBytes; ++n) {
    int len = std::snprintf(line, sizeof line, "%05d %04d moveto %05d %05d lineto stroke\r\n", n % 9000, n % 7000,
                            n % 5000, n % 3000);
    out.insert(out.end(), line, line + len);
  }
  out.resize(kWriteBytes);
  return out;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void preparePrinter(bool routed) {
  sim::Machine::reset({});
  sim::setAdministrator(true);
  sim::addDriver({.name = u"Bench PS", .dataFile = u"BENCH.PPD"});
  sim::addPrinter({.name = kPrinter, .driverName = u"Bench PS"});
  sim::installModule("kalpdrvm.dll");
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults);
  SetPrinterDataW(printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ,
                  reinterpret_cast<BYTE*>(const_cast<char16_t*>(kProcessor)), sizeof(kProcessor));
  ClosePrinter(printer);
  sim::setUserModeProcessing(kPrinter, routed);
}

// One job of the whole stream, cancelled at its end as a job is that the port refuses.
void spoolOnce(const std::vector<char>& data) {
  HANDLE printer = nullptr;
  OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr);
  DOC_INFO_1W info{const_cast<LPWSTR>(u"bench"), nullptr, nullptr};
  StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info));
  for (size_t done = 0; done < kStreamBytes; done += kWriteBytes) {
    DWORD written = 0;
    WritePrinter(printer, const_cast<char*>(data.data()), kWriteBytes, &written);
  }
  AbortPrinter(printer);
  ClosePrinter(printer);
}

void spoolStream(benchmark::State& state, bool routed) {
  preparePrinter(routed);
  std::vector<char> data = chunk();
  for (auto _ : state) spoolOnce(data);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

// The floor: the same bytes written to a new file of the spool folder in
// 64 KiB writes, the file removed after, as a cancelled job's is.
void plainWrite(const std::vector<char>& data) {
  const std::filesystem::path file = sim::Machine::current().root() / "plain-write.bin";
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  for (size_t done = 0; fd >= 0 && done < kStreamBytes; done += kWriteBytes) {
    if (::write(fd, data.data(), kWriteBytes) != static_cast<ssize_t>(kWriteBytes)) break;
  }
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

void BM_ProcessorPassThrough(benchmark::State& state) { spoolStream(state, true); }
void BM_SpoolerWithoutProcessor(benchmark::State& state) { spoolStream(state, false); }

void BM_PlainWrite(benchmark::State& state) {
  sim::Machine::reset({});
  std::vector<char> data = chunk();
  for (auto _ : state) plainWrite(data);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

// Both sides each iteration, alternating which goes first; `ratio` is the first
// side's total time over the second's.
template <class First, class Second>
void interleaved(benchmark::State& state, First first, Second second) {
  double firstSeconds = 0;
  double secondSeconds = 0;
  bool firstFirst = true;
  for (auto _ : state) {
    double taken[2] = {};
    for (int turn = 0; turn < 2; ++turn) {
      const bool isFirst = (turn == 0) == firstFirst;
      const auto start = std::chrono::steady_clock::now();
      if (isFirst) {
        first();
      } else {
        second();
      }
      taken[isFirst ? 0 : 1] = seconds(std::chrono::steady_clock::now() - start);
    }
    firstFirst = !firstFirst;
    firstSeconds += taken[0];
    secondSeconds += taken[1];
    state.SetIterationTime(taken[0]);
  }
  state.counters["ratio"] = firstSeconds / secondSeconds;
  state.counters["other_ms"] = secondSeconds * 1000 / static_cast<double>(state.iterations());
}

// The processor's path over a plain write(2) of the same bytes.
void BM_ProcessorOverPlainWrite(benchmark::State& state) {
  preparePrinter(true);
  std::vector<char> data = chunk();
  interleaved(state, [&] { spoolOnce(data); }, [&] { plainWrite(data); });
}

// The processor over the spooler alone, both on PostScript-like text.
void BM_ProcessorOverSpoolerOnText(benchmark::State& state) {
  preparePrinter(true);
  std::vector<char> data = textChunk();
  interleaved(
      state,
      [&] {
        sim::setUserModeProcessing(kPrinter, true);
        spoolOnce(data);
      },
      [&] {
        sim::setUserModeProcessing(kPrinter, false);
        spoolOnce(data);
      });
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<char> data = chunk();
  std::vector<char> target(kStreamBytes);
  for (auto _ : state) {
    for (size_t done = 0; done < kStreamBytes; done += kWriteBytes) std::memcpy(&target[done], data.data(), kWriteBytes);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessorPassThrough)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpoolerWithoutProcessor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessorOverPlainWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK(BM_ProcessorOverSpoolerOnText)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
